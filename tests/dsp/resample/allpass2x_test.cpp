/*
 * Tests the twofold allpass resamplers from creation to frequency response. The upsampler turns
 * one input into a pair of samples and the downsampler turns a pair into one, both through a list
 * of allpass stages that carry state between calls. The tests read those stages directly, compare
 * short runs with closed formulas, and follow what new coefficients or Reset do to the state. The
 * last test measures tones in both directions against an attenuation computed from count and
 * transition alone.
 */
#include "dsp/resample/allpass2x.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/hilbert/designer.hpp"

namespace dsp::resample {
namespace {

std::unique_ptr<AllpassUpsampler2x32> upsampler(int count, double transition) {
    auto made = NewAllpassUpsampler2x32(count, transition);
    EXPECT_TRUE(made.ok()) << made.err.message();
    return std::move(made.value);
}

std::unique_ptr<AllpassDownsampler2x32> downsampler(int count, double transition) {
    auto made = NewAllpassDownsampler2x32(count, transition);
    EXPECT_TRUE(made.ok()) << made.err.message();
    return std::move(made.value);
}

// Creation must reserve room for exactly the requested stages and start them silent. The field
// itself is wider than float: setCoefficients keeps a value such as 0.6 unrounded.
TEST(AllpassResampler, CreationRoundsDesignedCoefficientsToFloat) {
    auto up = upsampler(5, 0.1);
    auto designed = hilbert::DesignCoefficients(5, 0.1).value;
    ASSERT_EQ(up->stages.size(), 5);
    EXPECT_EQ(up->stages.capacity(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(up->stages[i].coefficient, static_cast<float>(designed[i]));
        EXPECT_EQ(up->stages[i].previousInput, 0);
        EXPECT_EQ(up->stages[i].previousOutput, 0);
    }
}

TEST(AllpassResampler, CreationFailures) {
    struct Case {
        int count;
        double transition;
        const char* message;
    };
    const Case cases[] = {
        {4, 0.5,
         "resample: allpass design: hilbert: transition must be finite and in (0, 0.5): 0.5"},
        {0, 0.1, "resample: allpass design: hilbert: number of coefficients must be >= 1: 0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewAllpassUpsampler2x32(c.count, c.transition).err.message(), c.message);
        EXPECT_EQ(NewAllpassDownsampler2x32(c.count, c.transition).err.message(), c.message);
    }
    // So narrow a transition that the last coefficients round to 1 in single precision.
    const auto unstable = NewAllpassUpsampler2x32(32, 1e-12);
    EXPECT_EQ(unstable.value, nullptr);
    const std::string text = unstable.err.message();
    // rfind with position 0 is a starts-with test. The index is left out, since which coefficient
    // rounds to 1 first depends on the design.
    EXPECT_EQ(text.rfind("resample: allpass coefficient ", 0), 0u) << text;
    EXPECT_NE(text.find(" is unstable at float32 precision: 1"), std::string::npos) << text;
}

TEST(AllpassResampler, OneSectionIsAFirstOrderAllpassBesideAPlainPath) {
    auto up = upsampler(1, 0.1);
    const double a = up->stages[0].coefficient;
    // Impulse response of (a + z^-1) / (1 + a z^-1): a, then (1 - a^2)(-a)^(n-1).
    for (int n = 0; n < 12; ++n) {
        const float x = n == 0 ? 1.0f : 0.0f;
        const auto [first, second] = up->ProcessSample(x);
        // For n = 1 the power is 1 and the expected value 1 - a^2; each later sample is the one
        // before times -a.
        const double expected = n == 0 ? a : (1 - a * a) * std::pow(-a, n - 1);
        EXPECT_NEAR(first, expected, 1e-6) << "sample " << n;
        EXPECT_EQ(second, x);
    }
    auto down = downsampler(1, 0.1);
    const float out = down->ProcessSample(0.75f, 0.0f);
    EXPECT_EQ(out, static_cast<float>(0.5 * 0.75));  // chain 1 passes first unchanged
}

// With a = 0 the section (a + z^-1) / (1 + a z^-1) reduces to z^-1, and two sections put one in
// each path. For inputs 1 then -2 the downsampler gets the pairs (1, 2) and (-2, -4), so it
// returns 0 and then 1.5. These values are exact in float, which allows EXPECT_EQ.
TEST(AllpassResampler, ZeroCoefficientsAreOneSampleDelays) {
    auto up = upsampler(2, 0.1);
    auto down = downsampler(2, 0.1);
    const double zeros[] = {0, 0};
    ASSERT_TRUE(up->setCoefficients(zeros).ok());
    ASSERT_TRUE(down->setCoefficients(zeros).ok());
    float previousX = 0, previousFirst = 0, previousSecond = 0;
    const float input[] = {1, -2, 3.5f, 0.25f, -1};
    for (float x : input) {
        const auto [first, second] = up->ProcessSample(x);
        EXPECT_EQ(first, previousX);
        EXPECT_EQ(second, previousX);
        const float y = down->ProcessSample(x, 2 * x);
        EXPECT_EQ(y, static_cast<float>(0.5 * (double(previousSecond) + previousFirst)));
        previousX = x;
        previousFirst = x;
        previousSecond = 2 * x;
    }
}

TEST(AllpassResampler, SetCoefficientsRefusesBadListsAndKeepsWhatIsInForce) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    auto up = upsampler(32, 0.1);
    const std::vector<double> good(4, 0.5);
    ASSERT_TRUE(up->setCoefficients(good).ok());
    struct Case {
        std::vector<double> coefficients;
        const char* message;
    };
    const Case cases[] = {
        {{}, "resample: allpass coefficient count 0 outside 1..32"},
        {std::vector<double>(33, 0.1), "resample: allpass coefficient count 33 outside 1..32"},
        {{0.1, 0.2, 1},
         "resample: allpass coefficient 2 must be finite with magnitude below one: 1"},
        {{-1}, "resample: allpass coefficient 0 must be finite with magnitude below one: -1"},
        {{0.1, kNaN},
         "resample: allpass coefficient 1 must be finite with magnitude below one: NaN"},
    };
    for (const Case& c : cases) {
        // The twin gets the same good coefficients and samples but not the refused list, so equal
        // outputs show that neither coefficients nor state changed. In {0.1, 0.2, 1} only the last
        // entry is bad: storing values while checking them would overwrite two stages before the
        // error.
        auto twin = upsampler(32, 0.1);
        ASSERT_TRUE(twin->setCoefficients(good).ok());
        up->ProcessSample(0.5f);
        twin->ProcessSample(0.5f);
        EXPECT_EQ(up->setCoefficients(c.coefficients).message(), c.message);
        EXPECT_EQ(up->stages.size(), 4);
        for (int i = 0; i < 3; ++i) {
            const float x = 0.1f * i;
            EXPECT_EQ(up->ProcessSample(x), twin->ProcessSample(x)) << c.message;
        }
        // The next case compares with a new twin, so the state must be zero again; Reset leaves
        // the coefficients in place.
        up->Reset();
    }
}

// Zero input makes the output depend on stored state alone: nonzero after going from four
// coefficients to four others, zero after going to five and after Reset.
TEST(AllpassResampler, SameCountKeepsStateAndNewCountRestartsFromSilence) {
    auto down = downsampler(32, 0.1);
    const std::vector<double> four(4, 0.3), otherFour(4, 0.6), five(5, 0.3);
    ASSERT_TRUE(down->setCoefficients(four).ok());
    down->ProcessSample(1, 0.5f);
    ASSERT_TRUE(down->setCoefficients(otherFour).ok());
    EXPECT_EQ(down->stages[0].coefficient, 0.6);  // full double precision
    EXPECT_NE(down->ProcessSample(0, 0), 0);
    ASSERT_TRUE(down->setCoefficients(five).ok());
    EXPECT_EQ(down->ProcessSample(0, 0), 0);
    down->ProcessSample(1, 1);
    down->Reset();
    EXPECT_EQ(down->ProcessSample(0, 0), 0);
}

// Attenuation of the elliptic half-band pair in dB, from its order and transition.
double predictedAttenuation(int count, double t) {
    // With count 2 and transition 0.05, r is about 0.854, k 0.729 and q 0.0473; the order 2 * 2 +
    // 1 = 5 then gives 4 * q^2.5 = 0.00195, or 27.1 dB.
    const double r = std::tan(M_PI * (1 - 2 * t) * 0.25);
    const double k = r * r;
    const double s = std::pow(1 - k * k, 0.25);
    const double e = 0.5 * (1 - s) / (1 + s);
    const double e4 = std::pow(e, 4);
    const double q = e * (1 + e4 * (2 + e4 * (15 + 150 * e4)));
    return -10 * std::log10(4 * std::pow(q, (2 * count + 1) / 2.0));
}

// Amplitude of the component at that frequency (cycles per sample).
double amplitude(const std::vector<double>& x, double cyclesPerSample) {
    // This is a single DFT bin. hypot drops the phase, so filter delay does not matter, and the
    // factor 2 / N makes a unit sine over whole cycles give 1.
    double re = 0, im = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        re += x[i] * std::cos(2 * M_PI * cyclesPerSample * i);
        im += x[i] * std::sin(2 * M_PI * cyclesPerSample * i);
    }
    return 2 * std::hypot(re, im) / x.size();
}

// Sines at whole bins of the analysis window (so no leakage) through the
// upsampler (image at 1 - f) and the downsampler (input at 1 - f aliases to f).
TEST(AllpassResampler, ResponseIsFlatInPassBandAndAttenuatesImagesAsDesigned) {
    struct Case {
        int count;
        double transition;
    };
    const Case cases[] = {{2, 0.05}, {2, 0.2}, {4, 0.1}, {6, 0.05}, {8, 0.05}, {5, 0.15}};
    constexpr int kLength = 2048, kSettle = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " transition " << c.transition);
        const double predicted = predictedAttenuation(c.count, c.transition);
        // The pass band may lose only the power that leaks into the stop band: at 27.1 dB that is
        // 0.00195 of the whole, a loss of 0.0085 dB.
        const double ripple = -20 * std::log10(std::sqrt(1 - std::pow(10, -predicted / 10)));
        double leastUp = 1e9, leastDown = 1e9;
        // Bins stay below 0.5 - transition, the pass-band edge. For a transition of 0.05 the limit
        // is 921.6, so they run from 9 to 906.
        for (int bin = 9; bin < kLength * (0.5 - c.transition); bin += 23) {
            const double f = static_cast<double>(bin) / kLength;  // of the input rate
            auto up = upsampler(c.count, c.transition);
            auto down = downsampler(c.count, c.transition);
            std::vector<double> upOut, downOut, downImage;
            for (int i = 0; i < kSettle + kLength; ++i) {
                const auto [first, second] = up->ProcessSample(std::sin(2 * M_PI * f * i));
                const float passed = down->ProcessSample(std::cos(M_PI * f * 2 * i),
                                                         std::cos(M_PI * f * (2 * i + 1)));
                if (i < kSettle) continue;
                // Interleaving the pair gives 4096 samples at twice the rate, where the tone sits
                // at f / 2 and its image at (1 - f) / 2, both still whole bins.
                upOut.push_back(first);
                upOut.push_back(second);
                downOut.push_back(passed);
            }
            auto imageDown = downsampler(c.count, c.transition);
            for (int i = 0; i < kSettle + kLength; ++i) {
                const float y = imageDown->ProcessSample(std::cos(M_PI * (1 - f) * 2 * i),
                                                         std::cos(M_PI * (1 - f) * (2 * i + 1)));
                if (i >= kSettle) downImage.push_back(y);
            }
            const double passUp = 20 * std::log10(amplitude(upOut, f / 2));
            const double passDown = 20 * std::log10(amplitude(downOut, f));
            EXPECT_LE(std::fabs(passUp), ripple + 1e-5) << "bin " << bin;
            EXPECT_LE(std::fabs(passDown), ripple + 1e-5) << "bin " << bin;
            leastUp = std::min(leastUp, -20 * std::log10(amplitude(upOut, (1 - f) / 2)));
            leastDown = std::min(leastDown, -20 * std::log10(amplitude(downImage, f)));
        }
        // Equiripple: the worst image sits at the predicted attenuation.
        EXPECT_NEAR(leastUp, predicted, 0.3);
        EXPECT_NEAR(leastDown, predicted, 0.3);
    }
}

}  // namespace
}  // namespace dsp::resample
