/*
 * Checks the Butterworth low-pass design through its refusals, the layout of its sections, and the
 * gain computed from its coefficients. The single-section low-pass and the pole quality formula
 * are tested by value. At the end, one first-order filter is run on real samples to confirm that
 * the coefficients and the section that applies them fit together.
 */
#include "dsp/pass/butterworth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "dsp/lowpass/lowpass.hpp"

namespace dsp::pass {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The order is checked first, then the rate, then the frequency, so three zeros report the order.
// The last two cases lie inside the frequency range and are refused only for the sections they
// lead to. lowpass::Butterworth answers the same input with an empty vector instead of an error.
TEST(ButterworthLP, RejectsBadParametersWithTheFirstFailingCheck) {
    struct Case {
        int order;
        double freq;
        double rate;
        const char* message;
    };
    const Case cases[] = {
        {0, 1000, 48000, "order 0 outside [1, 64]"},
        {65, 1000, 48000, "order 65 outside [1, 64]"},
        {0, 0, 0, "order 0 outside [1, 64]"},
        {2, 1000, 0, "sample rate 0 must be finite and positive"},
        {2, 1000, kNaN, "sample rate NaN must be finite and positive"},
        {2, 1000, -INFINITY, "sample rate -Inf must be finite and positive"},
        {2, 0, 48000, "frequency 0 outside (0, 24000)"},
        {2, 24000, 48000, "frequency 24000 outside (0, 24000)"},
        {3, kNaN, 1, "frequency NaN outside (0, 0.5)"},
        {2, 1e-10, 1, "section 0 has a vanishing numerator (edge too close to DC or Nyquist)"},
        {3, 0.49999999999999994, 1,
         "section 0 is not strictly stable after rounding (edge too close to DC or Nyquist)"},
    };
    for (const Case& c : cases) {
        auto designed = ButterworthLP(c.order, c.freq, c.rate);
        EXPECT_TRUE(designed.err.Is(ErrInvalidParams)) << c.message;
        EXPECT_EQ(designed.err.message(),
                  std::string("ButterworthLP: pass: invalid parameters: ") + c.message);
        EXPECT_TRUE(lowpass::Butterworth(c.order, c.freq, c.rate).empty()) << c.message;
    }
}

// Evaluates the cascade on the unit circle, with f as a fraction of the sample rate. The leading 1
// of the denominator is not stored, and A1 and A2 are added, so they carry the sign of the
// denominator's own terms.
std::complex<double> response(const std::vector<biquad::Coefficients>& sections, double f) {
    const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * f);
    std::complex<double> h = 1;
    for (const auto& c : sections) {
        h *= (c.B0 + z1 * (c.B1 + z1 * c.B2)) / (1.0 + z1 * (c.A1 + z1 * c.A2));
    }
    return h;
}

TEST(ButterworthLP, HasUnityGainAtDCAndMinus3dBAtTheCutoff) {
    struct Case {
        int order;
        size_t secondOrder;
        bool firstOrderLast;
    };
    // An order of N gives N / 2 second-order sections, and an odd order adds a first-order one at
    // the end: 5 gives two and one, 64 gives 32.
    const Case cases[] = {
        {1, 0, true}, {2, 1, false}, {4, 2, false}, {5, 2, true}, {64, 32, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order);
        const double fc = 3000, rate = 44100;
        auto designed = ButterworthLP(c.order, fc, rate);
        ASSERT_TRUE(designed.ok()) << designed.err.message();
        ASSERT_EQ(designed.value.size(), c.secondOrder + (c.firstOrderLast ? 1 : 0));
        for (size_t i = 0; i < c.secondOrder; ++i) EXPECT_NE(designed.value[i].A2, 0);
        if (c.firstOrderLast) {
            EXPECT_EQ(designed.value.back().B2, 0);
            EXPECT_EQ(designed.value.back().A2, 0);
        }
        EXPECT_NEAR(std::abs(response(designed.value, 0)), 1, 1e-9);
        EXPECT_NEAR(std::abs(response(designed.value, fc / rate)), std::sqrt(0.5), 1e-9);
        // Maximally flat: -3 dB per order an octave above the cutoff, roughly.
        EXPECT_LT(std::abs(response(designed.value, 2 * fc / rate)), std::pow(0.5, c.order) * 1.5);
    }
}

// A frequency or rate that cannot be used gives a filter that passes the signal unchanged. A Q
// that is zero, negative or infinite gives the same coefficients as 0.7071.
TEST(LowpassRBJ, FallsBackToIdentityOrDefaultQ) {
    const biquad::Coefficients identity{.B0 = 1};
    auto same = [](const biquad::Coefficients& a, const biquad::Coefficients& b) {
        return a.B0 == b.B0 && a.B1 == b.B1 && a.B2 == b.B2 && a.A1 == b.A1 && a.A2 == b.A2;
    };
    EXPECT_TRUE(same(LowpassRBJ(0, 0.7, 48000), identity));
    EXPECT_TRUE(same(LowpassRBJ(30000, 0.7, 48000), identity));
    EXPECT_TRUE(same(LowpassRBJ(1000, 0.7, kNaN), identity));
    const auto byDefault = LowpassRBJ(1000, 0.7071067811865476, 48000);
    EXPECT_TRUE(same(LowpassRBJ(1000, 0, 48000), byDefault));
    EXPECT_TRUE(same(LowpassRBJ(1000, -1, 48000), byDefault));
    EXPECT_TRUE(same(LowpassRBJ(1000, INFINITY, 48000), byDefault));
}

TEST(ButterworthQ, GivesTheButterworthPoleQualities) {
    // The expected values follow 1 / (2 sin((2i + 1) pi / (2n))). For order 4 that is about 1.307
    // at index 0 and 0.541 at index 1, so the sharpest section has the lowest index.
    EXPECT_DOUBLE_EQ(butterworthQ(2, 0), std::sqrt(0.5));
    EXPECT_NEAR(butterworthQ(4, 0), 1.3065629648763766, 1e-15);
    EXPECT_NEAR(butterworthQ(4, 1), 0.5411961001461971, 1e-15);
}

// The saturator's low-pass: order 1 at 0.475 of the rate.
TEST(SaturatorLowpass, PassesDCAndRemovesNyquist) {
    const auto sections = lowpass::Butterworth(1, 0.475, 1);
    ASSERT_EQ(sections.size(), 1u);
    const biquad::Coefficients c = sections[0];
    // t is about 12.71, so B0 and B1 are about 0.927 and A1 about 0.854. Equal B0 and B1 cancel a
    // signal that changes sign at each sample.
    const double t = std::tan(0.475 * M_PI);
    EXPECT_EQ(c.B0, c.B1);
    EXPECT_NEAR(c.B0, t / (1 + t), 1e-15);
    EXPECT_NEAR(c.A1, (t - 1) / (1 + t), 1e-15);

    // Each signal needs its own section, since the state carries over between samples. 2000
    // samples are ample, as the start-up error shrinks by about 0.854 per sample.
    biquad::Section constant{c}, alternating{c};
    double settled = 0, decayed = 1;
    for (int i = 0; i < 2000; ++i) {
        settled = constant.ProcessSample(1);
        decayed = alternating.ProcessSample(i % 2 ? -1 : 1);
    }
    EXPECT_NEAR(settled, 1, 1e-12);
    EXPECT_NEAR(decayed, 0, 1e-12);

    constant.Reset();
    // With zero input, any state left after Reset would show up as output other than 0.
    EXPECT_EQ(constant.ProcessSample(0), 0);
}

}  // namespace
}  // namespace dsp::pass
