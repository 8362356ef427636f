/*
 * Checks that the vectorised shaper paths agree with the plain one, and that two tanh
 * approximations stay close to std::tanh. The comparisons build two identical Stereo sets, run one
 * through shaper::Run on the plain path and the other on a vectorised path, then compare the
 * outputs and, for finite signals, the filter state. Since the filters carry state, both sets must
 * see the same calls in the same order. Paths that are not supported are skipped, so a run covers
 * only what the machine offers.
 */
#include "dsp/shaper/pipeline.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "common/fpmode.hpp"
#include "dsp/hilbert/designer.hpp"
#include "dsp/lowpass/lowpass.hpp"
#include "dsp/shaper/tanh.hpp"

namespace dsp::shaper {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Results at and beyond the limits, 64 for publishedTanh and 32 for retainedTanh, must be exactly
// one in magnitude. NaN needs its own checks because it compares unequal even to itself;
// retainedTanh must hand back the same bits, payload included.
TEST(Tanh, SaturatesExactlyAndKeepsZeroAndNaN) {
    struct Case {
        float (*f)(float);
        float x;
        float expected;
    };
    const Case cases[] = {
        {publishedTanh, 64, 1},   {publishedTanh, 1000, 1}, {publishedTanh, -64, -1},
        {publishedTanh, 0, 0},    {retainedTanh, 32, 1},    {retainedTanh, -32, -1},
        {retainedTanh, 1e30f, 1}, {retainedTanh, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.f(c.x), c.expected) << c.x;
    EXPECT_TRUE(std::isnan(publishedTanh(kNaN)));
    const float payload = std::bit_cast<float>(0x7fc01234u);
    EXPECT_EQ(std::bit_cast<uint32_t>(retainedTanh(payload)), 0x7fc01234u);
}

// The sweep crosses 32 on both sides, so the join to the constant in retainedTanh is measured as
// well. The difference is taken in double, since a float reference would add its own rounding
// error next to a tolerance of 2e-6.
TEST(Tanh, BothApproximationsFollowTanh) {
    struct Case {
        float (*f)(float);
        double tolerance;
    };
    for (const Case& c : {Case{publishedTanh, 1e-3}, Case{retainedTanh, 2e-6}}) {
        double worst = 0;
        for (float x = -40; x <= 40; x += 0.001f) {
            worst = std::max(worst, std::fabs(c.f(x) - std::tanh(static_cast<double>(x))));
            EXPECT_LE(std::fabs(c.f(x)), 1.0f);
        }
        EXPECT_LE(worst, c.tolerance);
    }
}

// Four resamplers and two low-passes, set up the way the saturator sets them up.
struct Stereo {
    // The resamplers are created with 32 stages and then given count coefficients, so the design
    // for 0.25 is replaced before any sample runs.
    Stereo(int count, double transition) {
        std::vector<double> coefficients(static_cast<size_t>(count));
        EXPECT_TRUE(hilbert::DesignCoefficientsTo(coefficients, transition).ok());
        const auto lp = lowpass::Butterworth(1, 0.475, 1);
        for (int c = 0; c < 2; ++c) {
            up[c] = std::move(resample::NewAllpassUpsampler2x32(32, 0.25).value);
            down[c] = std::move(resample::NewAllpassDownsampler2x32(32, 0.25).value);
            EXPECT_TRUE(up[c]->setCoefficients(coefficients).ok());
            EXPECT_TRUE(down[c]->setCoefficients(coefficients).ok());
            lowpass[c].coefficients = lp[0];
            // The channel holds raw pointers, one of them into this object's own lowpass array, so
            // a Stereo must outlive its runs and stay where it was built.
            channels[c] = {up[c].get(), down[c].get(), &lowpass[c]};
        }
    }

    // Every bit of state, for comparing two runs.
    std::vector<uint64_t> state() const {
        // Values are stored as bits so that -0 and +0 differ. Both channels are included even when
        // a run uses one, which also catches a path that writes to the idle channel's state. With
        // three stages each channel gives 2 * 3 * 2 + 2 = 14 entries.
        std::vector<uint64_t> bits;
        for (int c = 0; c < 2; ++c) {
            for (const auto* stages : {&up[c]->stages, &down[c]->stages}) {
                for (int i = 0; i < stages->size(); ++i) {
                    bits.push_back(std::bit_cast<uint32_t>((*stages)[i].previousInput));
                    bits.push_back(std::bit_cast<uint32_t>((*stages)[i].previousOutput));
                }
            }
            bits.push_back(std::bit_cast<uint64_t>(lowpass[c].d0));
            bits.push_back(std::bit_cast<uint64_t>(lowpass[c].d1));
        }
        return bits;
    }

    std::unique_ptr<resample::AllpassUpsampler2x32> up[2];
    std::unique_ptr<resample::AllpassDownsampler2x32> down[2];
    biquad::Section lowpass[2];
    Channel channels[2];
};

// Each vectorised path in both floating-point modes the paths may run in: the
// default, and the saturator's own (subnormals flushed); plain and vectorised
// always run in the same one.
struct Variant {
    Path path;
    bool flushing;
};
constexpr Variant kVariants[] = {
    {Path::sse2, false}, {Path::avx2, false}, {Path::sse2, true}, {Path::avx2, true}};

// The vectorised paths against the plain one on seeded random signals, over
// several calls so the state carried between calls is compared too.
TEST(Pipeline, VectorisedPathsEqualPlainBitForBit) {
    // Lengths 1, 37 and 5 are not multiples of four or eight, so a path working in such groups has
    // frames left over; 256 leaves none.
    const int calls[] = {1, 37, 256, 5};
    for (const Variant& v : kVariants) {
        const Path path = v.path;
        if (!Supported(path)) continue;
        // The mode object lives to the end of this iteration, so the plain and the vectorised runs
        // of a variant both happen under it.
        std::optional<common::AudioFloatMode> mode;
        if (v.flushing) mode.emplace();
        for (Shape shape : {Shape::published, Shape::retained}) {
            for (int count = 1; count <= 32; ++count) {
                for (double transition : {0.0001, 0.01, 0.1, 0.4999}) {
                    for (size_t channels : {1, 2}) {
                        // The seed leaves out path, shape, transition and mode, so these are
                        // compared on the same signal. Count 3 with two channels gives 23759.
                        const uint32_t seed = static_cast<uint32_t>(count * 7919 + channels);
                        std::mt19937 rng(seed);
                        std::uniform_real_distribution<float> dist(-80, 80);
                        Stereo plain(count, transition), fast(count, transition);
                        bool same = true;
                        for (int frames : calls) {
                            std::vector<float> in[2], outPlain[2], outFast[2];
                            for (int c = 0; c < 2; ++c) {
                                for (int i = 0; i < frames; ++i) {
                                    // Mostly moderate levels, some far into saturation.
                                    const float x = dist(rng);
                                    // Every ninth sample keeps the full range of -80 to 80, past
                                    // both tanh limits; the rest shrink to within 1.25 of zero.
                                    in[c].push_back(i % 9 == 0 ? x : x / 64);
                                }
                                outPlain[c] = std::vector<float>(frames, -7.0f);
                                outFast[c] = in[c];  // in place
                            }
                            const float* inPtr[2] = {in[0].data(), in[1].data()};
                            float* plainPtr[2] = {outPlain[0].data(), outPlain[1].data()};
                            float* fastPtr[2] = {outFast[0].data(), outFast[1].data()};
                            shaper::Run(Path::plain, shape, {plain.channels, channels}, inPtr,
                                        plainPtr, frames);
                            // The plain path wrote to a separate buffer while this one works in
                            // place, so equality also shows that sharing input and output does not
                            // disturb the result.
                            shaper::Run(path, shape, {fast.channels, channels}, fastPtr, fastPtr,
                                        frames);
                            for (size_t c = 0; c < channels; ++c) {
                                // memcmp compares bits, so a zero of the wrong sign counts as a
                                // difference. One flag gathers all calls, so each combination is
                                // reported once, with its seed.
                                same = same && std::memcmp(outPlain[c].data(), outFast[c].data(),
                                                           frames * sizeof(float)) == 0;
                            }
                        }
                        same = same && plain.state() == fast.state();
                        EXPECT_TRUE(same)
                            << "reproduce: path " << Name(path) << " shape "
                            << (shape == Shape::published ? "published" : "retained") << " count "
                            << count << " transition " << transition << " channels " << channels
                            << " seed " << seed << " flushing " << v.flushing;
                    }
                }
            }
        }
    }
}

// Values that take the other branches: the tanh limits, NaN and infinities
// (which then fill the filters), signed zero, and tails that decay through
// the subnormal range. NaN payloads are not compared.
TEST(Pipeline, VectorisedPathsEqualPlainOnSpecialInputs) {
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float big = std::numeric_limits<float>::max();
    struct Case {
        const char* name;
        float value;  // at frame 40 of noise
    };
    const Case cases[] = {
        {"NaN", kNaN},
        {"+inf", inf},
        {"-inf", -inf},
        {"max", big},
        {"-0", -0.0f},
        {"subnormal", tiny},
        {"just below 32", 31.99f},
        {"32", 32},
        {"-64", -64},
        {"impulse then silence", 1},
    };
    // NaN in both matches whatever the payload; NaN in only one fails through the bit comparison,
    // as does a zero of the other sign.
    const auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
        for (size_t i = 0; i < a.size(); ++i) {
            const bool bothNaN = std::isnan(a[i]) && std::isnan(b[i]);
            if (!bothNaN && std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) {
                return false;
            }
        }
        return true;
    };
    for (const Variant& v : kVariants) {
        const Path path = v.path;
        if (!Supported(path)) continue;
        std::optional<common::AudioFloatMode> mode;
        if (v.flushing) mode.emplace();
        for (Shape shape : {Shape::published, Shape::retained}) {
            for (int count : {1, 2, 3, 4, 5, 32}) {
                for (const Case& c : cases) {
                    const bool silence = std::string_view(c.name) == "impulse then silence";
                    std::mt19937 rng(static_cast<uint32_t>(count));
                    std::normal_distribution<float> noise(0, silence ? 0 : 20);
                    std::vector<float> in[2];
                    for (auto& ch : in) {
                        // The impulse case runs 2000 frames instead of 80, which leaves 1959 after
                        // the impulse for the tail to die away.
                        for (int i = 0; i < (silence ? 2000 : 80); ++i) ch.push_back(noise(rng));
                        ch[40] = c.value;
                    }
                    Stereo plain(count, 0.01), fast(count, 0.01);
                    std::vector<float> outPlain[2] = {in[0], in[1]}, outFast[2] = {in[0], in[1]};
                    float* plainPtr[2] = {outPlain[0].data(), outPlain[1].data()};
                    float* fastPtr[2] = {outFast[0].data(), outFast[1].data()};
                    const int frames = static_cast<int>(in[0].size());
                    // Two calls, so the special value also meets a call's start.
                    for (int from : {0, 40}) {
                        float* p[2] = {plainPtr[0] + from, plainPtr[1] + from};
                        float* f[2] = {fastPtr[0] + from, fastPtr[1] + from};
                        const int n = from == 0 ? 40 : frames - 40;
                        shaper::Run(Path::plain, shape, plain.channels, p, p, n);
                        shaper::Run(path, shape, fast.channels, f, f, n);
                    }
                    // Only outputs are compared here, because after a NaN or an infinity the state
                    // can hold NaNs with different payloads.
                    EXPECT_TRUE(same(outPlain[0], outFast[0]) && same(outPlain[1], outFast[1]))
                        << "reproduce: path " << Name(path) << " shape "
                        << (shape == Shape::published ? "published" : "retained") << " count "
                        << count << " case " << c.name << " flushing " << v.flushing;
                }
            }
        }
    }
}

// The vectorised low-pass is first order only; a channel with a second-order
// one is still processed right.
TEST(Pipeline, SecondOrderLowpassStillEqualsPlain) {
    const auto second = lowpass::Butterworth(2, 0.3, 1);
    ASSERT_EQ(second.size(), 1u);
    std::mt19937 rng(3);
    std::normal_distribution<float> noise(0, 2);
    std::vector<float> in[2];
    for (auto& ch : in) {
        for (int i = 0; i < 300; ++i) ch.push_back(noise(rng));
    }
    for (const Variant& v : kVariants) {
        if (!Supported(v.path)) continue;
        std::optional<common::AudioFloatMode> mode;
        if (v.flushing) mode.emplace();
        Stereo plain(6, 0.1), fast(6, 0.1);
        for (Stereo* st : {&plain, &fast}) {
            // The channels point at these sections, so replacing the coefficients after
            // construction is enough to change the order.
            for (auto& lp : st->lowpass) lp.coefficients = second[0];
        }
        std::vector<float> outPlain[2] = {in[0], in[1]}, outFast[2] = {in[0], in[1]};
        float* p[2] = {outPlain[0].data(), outPlain[1].data()};
        float* f[2] = {outFast[0].data(), outFast[1].data()};
        shaper::Run(Path::plain, Shape::retained, plain.channels, p, p, 300);
        shaper::Run(v.path, Shape::retained, fast.channels, f, f, 300);
        EXPECT_EQ(outPlain[0], outFast[0]) << Name(v.path);
        EXPECT_EQ(outPlain[1], outFast[1]) << Name(v.path);
        EXPECT_TRUE(plain.state() == fast.state()) << Name(v.path);
    }
}

TEST(Pipeline, BestPathIsSupported) {
    EXPECT_TRUE(Supported(BestPath()));
    // SSE2 belongs to every x86-64 processor, so a vectorised path is expected there; on a machine
    // with none this check fails.
    EXPECT_NE(BestPath(), Path::plain);
}

}  // namespace
}  // namespace dsp::shaper
