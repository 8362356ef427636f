/*
 * Tests the effect from the outside: its parameters, the settings derived from them, its audio,
 * its float mode and its saved state. The audio tests largely ask for exact equality, between two
 * Harness instances that differ in one respect or between a processor and Reference, which runs
 * the same filters sample by sample. Settings are read back after a process call, since that call
 * brings parameter changes in. Input is seeded noise, so instances being compared can be fed
 * identical samples.
 */
#include "morvane/processor.hpp"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "common/fpmode.hpp"
#include "dsp/hilbert/designer.hpp"
#include "framework/state/io.hpp"
#include "harness.hpp"

namespace morvane {
namespace {

using testing::Harness;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Processor, DescribesItsParametersBusesAndLatency) {
    struct Case {
        kind mode;
        double countDefault, transitionDefault;
        const char *countText, *transitionText;
        int latency;
    };
    // One table serves both kinds: the defaults and the latency differ, and the checks below that
    // don't use c hold for both.
    for (const Case& c : {Case{kind::published, 16, 0.01, "16", "0.01", 16},
                          Case{kind::retained, 4, 0.5, "4", "0.5", 0}}) {
        auto p = newProcessor(c.mode);
        auto* params = p->GetParameters();
        ASSERT_EQ(params->Count(), 2);
        const auto* count = params->GetByIndex(0);
        const auto* transition = params->GetByIndex(1);
        EXPECT_EQ(count->ID, countID);
        EXPECT_EQ(count->Name, "Number of Coeffs");
        EXPECT_EQ(count->ShortName, "CoefCnt");
        EXPECT_EQ(count->Min, 1);
        EXPECT_EQ(count->Max, 32);
        // Without steps the control can stand at fractions such as 8.5; the whole number of
        // coefficients comes from the rounding in coefficientCount.
        EXPECT_EQ(count->StepCount, 0);
        EXPECT_EQ(count->Flags, framework::param::CanAutomate);
        // The count is normalized over its range of 1 to 32, so a default of 16 is stored as 15 /
        // 31, about 0.484, and a default of 4 as 3 / 31.
        EXPECT_EQ(count->DefaultValue, (c.countDefault - 1) / 31);
        EXPECT_EQ(count->FormatValue(count->GetNormalized()), c.countText);
        EXPECT_EQ(transition->ID, transitionID);
        EXPECT_EQ(transition->Name, "Transition");
        EXPECT_EQ(transition->ShortName, "Transit");
        // The transition runs from 0 to 1, so its normalized and plain values are the same number
        // and need no conversion, unlike the count's.
        EXPECT_EQ(transition->DefaultValue, c.transitionDefault);
        EXPECT_EQ(transition->FormatValue(transition->GetNormalized()), c.transitionText);
        EXPECT_FALSE(transition->HasParser());

        const auto& buses = p->GetBuses()->AudioBuses();
        ASSERT_EQ(buses.size(), 2u);
        EXPECT_EQ(buses[0].Name, "Input");
        EXPECT_EQ(buses[0].ChannelCount, 2);
        EXPECT_EQ(buses[1].Name, "Output");
        EXPECT_EQ(buses[1].Direction, framework::bus::DirectionOutput);
        EXPECT_TRUE(buses[1].DefaultActive());
        EXPECT_TRUE(p->GetBuses()->EventBuses().empty());

        EXPECT_EQ(p->GetLatencySamples(), c.latency);
        EXPECT_EQ(p->GetTailSamples(), 0);
        const auto programs = p->FactoryPrograms();
        EXPECT_EQ(programs.ID, 0);
        EXPECT_EQ(programs.Name, "Factory Programs");
        EXPECT_EQ(programs.ParameterID, programID);
        EXPECT_EQ(programs.Names, std::vector<std::string>{"Init"});
        EXPECT_EQ(programs.DefaultIndex, 0);
    }
}

TEST(Processor, InitializeRefusesRatesThatAreNotFinitePositive) {
    struct Case {
        double rate;
        const char* message;
    };
    // An empty message stands for success. No plausible range is imposed on these rates: 1 Hz and
    // 10 MHz are both accepted.
    const Case cases[] = {{0, "Morvane: invalid sample rate 0"},
                          {-44100, "Morvane: invalid sample rate -44100"},
                          {kNaN, "Morvane: invalid sample rate NaN"},
                          {INFINITY, "Morvane: invalid sample rate +Inf"},
                          {1, ""},
                          {44100, ""},
                          {1e7, ""}};
    for (const Case& c : cases) {
        auto p = newProcessor(kind::published);
        EXPECT_EQ(p->Initialize(c.rate, 512).message(), c.message);
        // A successful Initialize has already taken up the default count of 16, before any process
        // call; a refused one leaves the order at 0.
        EXPECT_EQ(p->order(), *c.message ? 0 : 16) << c.rate;
    }
}

TEST(FormatControl, FourSignificantDigitsAtMost) {
    struct Case {
        double plain;
        const char* text;
    };
    // Trailing zeros are dropped, so 31.99999 becomes "32", and 1e-5 is written with an exponent
    // while 0.00012345 is not. Neither 12.345 nor 0.00012345 is exact in binary, so what looks
    // like a tie is settled by the stored value: the first goes up, the second down.
    const Case cases[] = {
        {16, "16"},        {15.5, "15.5"},   {0.01, "0.01"},
        {0, "0"},          {1e-5, "1e-05"},  {1.234567e-5, "1.235e-05"},
        {12.345, "12.35"}, {31.99999, "32"}, {0.123456, "0.1235"},
        {0.5, "0.5"},      {1, "1"},         {0.00012345, "0.0001234"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatControl(c.plain), c.text) << c.plain;
}

// Through float twice, then ties to even: values a hair off a half in double
// land on the half in float.
TEST(CoefficientCount, RoundsThroughFloatTiesToEven) {
    struct Case {
        double normalized;
        int count;
    };
    // The plain value is 1 + 31 * normalized, so 7.5 / 31 gives 8.5 and ties down to 8, while 8.5
    // / 31 gives 9.5 and ties up to 10. Floats near 8.5 are about 1e-6 apart, so an excess of
    // 3.1e-9 vanishes and the tie rule decides. Values outside 0 to 1 end at the limits: -0.5
    // would otherwise give -14.5, and 1.5 would give 47.5.
    const Case cases[] = {
        {0, 1},
        {1, 32},
        {7.5 / 31, 8},              // plain 8.5
        {0.24193548397096776, 8},   // plain 8.5000000031: 9 in double arithmetic
        {0.016129030858064514, 2},  // plain 1.4999999566: 1 in double arithmetic
        {8.5 / 31, 10},             // plain 9.5
        {-0.5, 1},
        {1.5, 32},
    };
    for (const Case& c : cases) EXPECT_EQ(coefficientCount(c.normalized), c.count) << c.normalized;
}

// The rules of the coefficient count and the transition bandwidth.
TEST(Processor, DerivesCountAndBandwidthFromTheParameters) {
    struct Case {
        kind mode;
        double count;
        int order;
    };
    for (const Case& c :
         {Case{kind::published, 8.5, 8}, Case{kind::published, 2.5, 2}, Case{kind::retained, 1, 1},
          Case{kind::retained, 32, 32}, Case{kind::published, 9.5, 10}}) {
        Harness h(c.mode);
        h.setPlain(countID, c.count);
        // A single sample is enough to bring the new count in; order() is read after it for that
        // reason.
        h.process({{0}, {0}}, 2, 1);
        EXPECT_EQ(h.p->order(), c.order) << c.count;
    }

    Harness published(kind::published);
    // Runs a one-sample call first, so the bandwidth returned reflects whatever was changed since
    // the last call.
    const auto transitionOf = [](Harness& h) {
        h.process({{0}, {0}}, 2, 1);
        return h.p->transition();
    };
    // The parameter passes through float before it is scaled, hence the cast: 0.01f is slightly
    // less than 0.01, and exact equality would fail without it. The result is about 0.00598.
    EXPECT_EQ(transitionOf(published), 0.001 + 0.498 * static_cast<double>(0.01f));
    published.setPlain(transitionID, 1);
    // In the published kind, a controller change of the count sets transitionReset. The bandwidth
    // is then a fixed 0.01, although the transition parameter stands at 1 and would by itself give
    // 0.499.
    published.p->ControllerParameterChanged(countID, 0.3);
    EXPECT_TRUE(published.p->transitionReset());
    EXPECT_EQ(transitionOf(published), 0.01);
    // Automation with NaN or a value outside 0 to 1 is ignored altogether, so it must not clear
    // the flag either.
    for (double ignored : {kNaN, 1.5, -0.1}) {
        published.p->AutomationParameterChanged(transitionID, ignored);
        EXPECT_TRUE(published.p->transitionReset()) << ignored;
    }
    // An ID that belongs to neither parameter leaves the flag as it was.
    published.p->ControllerParameterChanged(7, 0.5);
    EXPECT_TRUE(published.p->transitionReset());
    // A valid automation value for the transition clears the flag, and the bandwidth follows the
    // parameter again.
    published.p->AutomationParameterChanged(transitionID, 1);
    EXPECT_EQ(transitionOf(published), 0.001 + 0.498);

    // The retained kind scales the transition with its own constants and has no such reset: the
    // same two steps leave the flag off, and the bandwidth is 0.4999 instead of the fixed 0.01.
    Harness retained(kind::retained);
    retained.setPlain(transitionID, 1);
    retained.p->ControllerParameterChanged(countID, 0.3);
    EXPECT_FALSE(retained.p->transitionReset());
    EXPECT_EQ(transitionOf(retained), 0.0001 + 0.4998);
}

// Gaussian noise, where `level` is the standard deviation, so peaks go well beyond it. The same
// seed, length and level give the same samples, which the comparisons between instances rely on.
// Standard libraries may turn the same seed into different normal values, so tests should compare
// two runs and not hold expected samples.
std::vector<float> noise(uint32_t seed, size_t n, float level = 1) {
    std::mt19937 rng(seed);
    std::normal_distribution<float> dist(0, level);
    std::vector<float> v(n);
    for (float& x : v) x = dist(rng);
    return v;
}

TEST(Processor, BlockVariantDelaysBy16AndPerSampleVariantAnswersAtOnce) {
    for (kind mode : {kind::published, kind::retained}) {
        Harness h(mode);
        std::vector<float> impulse(64, 0.0f);
        impulse[0] = 1;
        const auto out = h.process({impulse, impulse}, 2, 64);
        const int latency = mode == kind::published ? 16 : 0;
        for (int i = 0; i < latency; ++i) EXPECT_EQ(out[0][i], 0) << i;
        // The filters answer an impulse in the very sample it reaches them, so the reported
        // latency is just the wait for a full block: index 16 for the published kind, 0 for the
        // retained one.
        EXPECT_NE(out[0][latency], 0);
        EXPECT_EQ(out[0], out[1]);

        Harness loud(kind::published);
        // Exactly one block long: what comes out is the block held before this input was shaped,
        // which is still all zeros however loud the input is.
        const auto first = loud.process({noise(1, 16, 5), noise(2, 16, 5)}, 2, 16);
        EXPECT_EQ(first[0], std::vector<float>(16, 0.0f));
        EXPECT_EQ(first[1], std::vector<float>(16, 0.0f));
    }
}

// The Part's per-sample algorithm written out, as the reference for the
// processor's chunked pipeline.
struct Reference {
    // Each channel has its own filters and lowpass, because they carry state from sample to
    // sample. The bandwidth has to be the one the processor under test reports, or the two would
    // run with different coefficients and no output would match bit for bit.
    Reference(kind mode, int count, double bandwidth) : mode(mode) {
        std::vector<double> a(static_cast<size_t>(count));
        EXPECT_TRUE(dsp::hilbert::DesignCoefficientsTo(a, bandwidth).ok());
        for (int c = 0; c < 2; ++c) {
            up[c] = std::move(dsp::resample::NewAllpassUpsampler2x32(32, 0.25).value);
            down[c] = std::move(dsp::resample::NewAllpassDownsampler2x32(32, 0.25).value);
            EXPECT_TRUE(up[c]->setCoefficients(a).ok());
            EXPECT_TRUE(down[c]->setCoefficients(a).ok());
            lowpass[c].coefficients = lowpassCoefficients();
        }
    }

    // Replaces io with the expected output. The retained kind shapes every sample as it arrives.
    // The published kind trades each input sample for one from the previous block and shapes the
    // collected inputs once 16 are there.
    void process(std::vector<std::vector<float>>& io) {
        const size_t channels = io.size();
        for (size_t i = 0; i < io[0].size(); ++i) {
            if (mode == kind::retained) {
                for (size_t c = 0; c < channels; ++c) {
                    io[c][i] = dsp::shaper::ProcessSample(dsp::shaper::Shape::retained,
                                                          {up[c].get(), down[c].get(), &lowpass[c]},
                                                          io[c][i]);
                }
                continue;
            }
            // Input and output share io, so the input is stored before the next line overwrites
            // it. A sample stored at position 3 is shaped when the block fills and handed out the
            // next time position is 3, which is 16 samples later.
            for (size_t c = 0; c < channels; ++c) pending[c][position] = io[c][i];
            for (size_t c = 0; c < channels; ++c) io[c][i] = output[c][position];
            // Advances once per sample, after all channels have used the position, so that the
            // channels stay in step.
            if (++position < 16) continue;
            position = 0;
            for (size_t c = 0; c < channels; ++c) {
                for (int k = 0; k < 16; ++k) {
                    // This shape is called without a lowpass; the retained one above is given the
                    // channel's Section.
                    output[c][k] = dsp::shaper::ProcessSample(dsp::shaper::Shape::published,
                                                              {up[c].get(), down[c].get(), nullptr},
                                                              pending[c][k]);
                }
            }
        }
    }

    kind mode;
    std::unique_ptr<dsp::resample::AllpassUpsampler2x32> up[2];
    std::unique_ptr<dsp::resample::AllpassDownsampler2x32> down[2];
    dsp::biquad::Section lowpass[2];
    float pending[2][16] = {};
    // Starts at zero, which gives the published kind its 16 silent samples at the beginning.
    float output[2][16] = {};
    // Place within the current block, common to both channels. It is kept between calls, so a
    // block begun in one call can be completed in a later one.
    int position = 0;
};

// Calls of any length, in one or two channels, or stereo and mono calls in
// turn (0), all on one instance. (In turn, the block variant's second channel
// picks up whatever its block held when it was last processed, a matter of
// no definition; only the first channel is compared there.)
TEST(Processor, OutputEqualsThePerSampleReferenceAcrossCallsOfAnyLength) {
    // Together with the settling sample, these lengths start the calls at block positions 1, 2, 7,
    // 7, 8, 4, 12, 15 and 15, so blocks of the published kind are split across calls in many ways.
    const size_t lengths[] = {1, 5, 16, 17, 300, 1000, 3, 256, 31};
    for (dsp::shaper::Path path : {dsp::shaper::Path::plain, dsp::shaper::BestPath()}) {
        for (kind mode : {kind::published, kind::retained}) {
            for (size_t channels : {1, 2, 0}) {
                Harness h(mode, path);
                h.setPlain(countID, 7);
                h.setPlain(transitionID, 0.3);
                h.process({{0}, {0}}, 2, 1);  // bring in the settings
                // Built after the call above, because the bandwidth reported before it would not
                // yet reflect the transition of 0.3.
                Reference ref(mode, 7, h.p->transition());
                std::vector<std::vector<float>> settle(2, std::vector<float>{0.0f});
                // The harness has already consumed one zero sample to bring the settings in. The
                // reference takes one as well, or its block position would lag by one for the rest
                // of the test.
                ref.process(settle);
                uint32_t seed = 10;
                size_t call = 0;
                for (size_t n : lengths) {
                    // For the value 0 this gives 2, 1, 2, 1 and so on, starting with stereo.
                    const size_t now = channels != 0 ? channels : 2 - call++ % 2;
                    std::vector<std::vector<float>> in;
                    for (size_t c = 0; c < now; ++c) in.push_back(noise(seed++, n, 3));
                    const auto out = h.process(in, now, n);
                    // Turns `in` into the expected output, so it has to follow h.process, which
                    // worked on its own copy.
                    ref.process(in);
                    const size_t compared = channels == 0 && mode == kind::published ? 1 : now;
                    for (size_t c = 0; c < compared; ++c) {
                        // Compares bytes rather than values, so even a zero of the wrong sign
                        // counts as a difference.
                        EXPECT_EQ(std::memcmp(out[c].data(), in[c].data(), n * sizeof(float)), 0)
                            << "reproduce: path " << dsp::shaper::Name(path) << " mode "
                            << int(mode) << " channels " << channels << " call length " << n
                            << " seed " << seed;
                    }
                }
            }
        }
    }
}

// Settings that change between calls (a new count restarts the filters, a
// new transition keeps their state) reach the vectorised path's kept state
// exactly as the plain path's.
TEST(Processor, VectorisedPathFollowsSettingChangesLikeThePlainPath) {
    struct Step {
        double count, transition;
        size_t length;
    };
    // After the first row, each step changes just one of the two settings, so a mismatch points to
    // either a count change or a transition change.
    const Step steps[] = {{16, 0.01, 300}, {16, 0.2, 64},  {16, 0.3, 7},     {5, 0.3, 512},
                          {5, 0.9, 33},    {32, 0.9, 100}, {32, 0.05, 1000}, {1, 0.05, 40}};
    for (kind mode : {kind::published, kind::retained}) {
        // Both instances live through all the steps, so state that goes astray in one step also
        // shows in the outputs of later ones.
        Harness plain(mode, dsp::shaper::Path::plain), fast(mode);
        uint32_t seed = 40;
        for (const Step& st : steps) {
            for (Harness* h : {&plain, &fast}) {
                h->setPlain(countID, st.count);
                h->setPlain(transitionID, st.transition);
                // Automation clears transitionReset. With that flag set, the published kind would
                // keep its fixed bandwidth and the step's transition would have no effect.
                h->p->AutomationParameterChanged(transitionID, st.transition);
            }
            const std::vector<std::vector<float>> in = {noise(seed, st.length, 2),
                                                        noise(seed + 1, st.length, 2)};
            seed += 2;
            EXPECT_EQ(plain.process(in, 2, st.length), fast.process(in, 2, st.length))
                << "mode " << int(mode) << " count " << st.count << " transition " << st.transition;
        }
    }
}

TEST(Processor, InitializeAgainEqualsAFreshInstance) {
    for (kind mode : {kind::published, kind::retained}) {
        Harness used(mode), fresh(mode);
        // 501 samples are 31 blocks and 5 samples, so besides the filters' history there is a
        // part-filled block that Initialize has to discard.
        used.process({noise(3, 501, 4), noise(4, 501, 4)}, 2, 501);
        // Uses another rate and block size than the fresh instance has, so the equality below also
        // shows that the output depends on neither. The 300 samples that follow even exceed the 64
        // given here.
        ASSERT_TRUE(used.p->Initialize(96000, 64).ok());
        const std::vector<std::vector<float>> in = {noise(5, 300), noise(6, 300)};
        EXPECT_EQ(used.process(in, 2, 300), fresh.process(in, 2, 300)) << int(mode);
    }
}

TEST(Processor, FillsOutputsItDoesNotProcessWithZeros) {
    for (kind mode : {kind::published, kind::retained}) {
        Harness threeOut(mode);
        // The effect handles two channels. A third output must be written with zeros, not skipped,
        // since the harness fills it with 9 beforehand.
        const auto a = threeOut.process({noise(1, 64), noise(2, 64)}, 3, 64);
        EXPECT_EQ(a[2], std::vector<float>(64, 0.0f));

        // With one input and two outputs, the first channel must sound just as it does in stereo,
        // and the output that has no input must be silent.
        Harness mono(mode), stereo(mode);
        const auto b = mono.process({noise(1, 64)}, 2, 64);
        const auto s = stereo.process({noise(1, 64), noise(2, 64)}, 2, 64);
        EXPECT_EQ(b[0], s[0]);
        EXPECT_EQ(b[1], std::vector<float>(64, 0.0f));

        Harness longer(mode);
        // Processing stops where the input ends. The last 24 samples are plain zeros, even in the
        // published kind, which still holds shaped samples of its last full block at that point.
        const auto c = longer.process({noise(1, 40), noise(2, 40)}, 2, 64);
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_EQ(std::vector<float>(c[ch].begin() + 40, c[ch].end()),
                      std::vector<float>(24, 0.0f));
        }
    }
}

TEST(Processor, InPlaceBuffersGiveTheSameOutput) {
    for (kind mode : {kind::published, kind::retained}) {
        Harness apart(mode), inPlace(mode);
        std::vector<float> left = noise(7, 700, 2), right = noise(8, 700, 2);
        // Has to run first: processInPlace overwrites left and right, while this call works on
        // copies.
        const auto expected = apart.process({left, right}, 2, 700);
        inPlace.processInPlace(left, right);
        EXPECT_EQ(left, expected[0]);
        EXPECT_EQ(right, expected[1]);
    }
}

bool allFinite(const std::vector<std::vector<float>>& out) {
    for (const auto& ch : out) {
        for (float v : ch) {
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}

// Input no signal carries (a fault upstream) keeps no hold on the output: that
// call is silent and the effect starts again as freshly set up, so from the
// next call on it answers like a fresh instance fed from there. Values below
// the bound are processed, and even at the filters' highest gain (32
// coefficients, narrowest transition) nothing overflows.
TEST(Processor, RecoversFromInputNoSignalCarries) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float value;
        bool wholeBlock;  // both channels, every sample (signs of noise); else one sample
        bool resets;
    };
    // The bound lies somewhere between 1e29 and 3e38. The latter is still finite, but so close to
    // the largest float, about 3.4e38, that it is treated like infinity and causes a restart.
    const Case cases[] = {
        {"NaN", std::numeric_limits<float>::quiet_NaN(), false, true},
        {"+inf", inf, false, true},
        {"-inf", -inf, false, true},
        {"3e38 block", 3e38f, true, true},
        {"1e29 block", 1e29f, true, false},
        {"1e29 sample", -1e29f, false, false},
    };
    const size_t after[] = {512, 100, 37, 600};
    for (dsp::shaper::Path path : {dsp::shaper::Path::plain, dsp::shaper::BestPath()}) {
        for (kind mode : {kind::published, kind::retained}) {
            for (const Case& c : cases) {
                const auto setUp = [&](Harness& h) {
                    h.setPlain(countID, 32);
                    // A transition of 0 gives the smallest bandwidth either formula yields: 0.001
                    // for the published kind and 0.0001 for the retained one.
                    h.setPlain(transitionID, 0);
                };
                Harness h(mode, path), fresh(mode, path);
                setUp(h);
                setUp(fresh);
                // Leaves history in the filters and, as 700 is 43 blocks and 12 samples, a
                // part-filled block. A restart has to clear both to match `fresh`, which is not
                // called until after the faulty input.
                h.process({noise(1, 700), noise(2, 700)}, 2, 700);
                std::vector<std::vector<float>> bad = {noise(3, 512), noise(4, 512)};
                for (size_t ch = 0; ch < 2; ++ch) {
                    for (float& v : bad[ch]) {
                        // Takes the size from the case and the sign from the noise, so the block
                        // jumps between both extremes.
                        if (c.wholeBlock) v = std::copysign(c.value, v);
                    }
                }
                // One bad sample in the second channel, well into the call. Where the case resets,
                // the whole call must still be silent in both channels, including the samples
                // before it.
                if (!c.wholeBlock) bad[1][200] = c.value;
                const auto during = h.process(bad, 2, 512);
                const std::string where = std::string("reproduce: path ") +
                                          dsp::shaper::Name(path) + " mode " +
                                          std::to_string(int(mode)) + " case " + c.name;
                EXPECT_TRUE(allFinite(during)) << where;
                if (c.resets) {
                    EXPECT_EQ(during, std::vector<std::vector<float>>(2, std::vector<float>(512)))
                        << where;
                }
                uint32_t seed = 20;
                for (size_t n : after) {
                    const std::vector<std::vector<float>> in = {noise(seed, n), noise(seed + 1, n)};
                    seed += 2;
                    const auto out = h.process(in, 2, n);
                    EXPECT_TRUE(allFinite(out)) << where << " call of " << n;
                    const auto expected = fresh.process(in, 2, n);
                    // Without a restart, the filters still carry the huge input, so their output
                    // may differ from a fresh instance's and is just required to be finite.
                    if (c.resets) {
                        EXPECT_EQ(out, expected) << where;
                    }
                }
            }
        }
    }
}

// The SSE control word as a host might leave it, around one process call.
struct CallerWord {
    // Sets the word for the whole thread until the end of the scope, where the destructor puts
    // back the one found here. Other code in that scope runs under it too.
    explicit CallerWord(unsigned word) : saved(_mm_getcsr()) { _mm_setcsr(word); }
    ~CallerWord() { _mm_setcsr(saved); }
    unsigned saved;
};

// The effect computes in its own mode (subnormals flushed, round to nearest)
// whatever the caller's, and hands the caller's word back: a host that
// flushes and one that does not get the same bits.
TEST(Processor, ProcessesInItsOwnFloatModeAndRestoresTheCallers) {
    struct Case {
        const char* name;
        unsigned word;
    };
    // The last row is 0x2f80. With the precision exception unmasked, any inexact result computed
    // under the caller's word would trap, so the effect must switch modes before its first
    // rounding operation.
    const Case cases[] = {
        {"default", 0x1f80},
        {"default with sticky flags", 0x1fbf},
        {"flush-to-zero", 0x9f80},
        {"denormals-are-zero", 0x1fc0},
        {"both, the effect's own", common::kAudioMXCSR},
        {"round toward zero, flushing", 0xff80},
        {"round down, precision exception unmasked", 0x3f80 & ~0x1000u},
    };
    for (kind mode : {kind::published, kind::retained}) {
        std::vector<std::vector<std::vector<float>>> reference;
        for (const Case& c : cases) {
            Harness h(mode);
            std::vector<std::vector<std::vector<float>>> outs;
            // Noise, then the tail through the subnormal range.
            const std::vector<std::vector<float>> signal = {noise(1, 4800, 0.5f),
                                                            noise(2, 4800, 0.5f)};
            const std::vector<std::vector<float>> silence(2, std::vector<float>(9600));
            for (const auto* in : {&signal, &silence, &silence}) {
                std::vector<std::vector<float>> out;
                unsigned after;
                {
                    CallerWord caller(c.word);
                    // The noise is 4800 samples long and the outputs 9600, so the second half of
                    // the first call is zero fill. The filters' decay comes out in the two silent
                    // calls after it. Harness copies buffers under the caller's word here, so it
                    // should do no inexact arithmetic.
                    out = h.process(*in, 2, 9600);
                    // Read inside the scope, because the CallerWord destructor would replace the
                    // value to be checked.
                    after = _mm_getcsr();
                }
                // The status flags only gather (a caller already in this mode
                // sees the effect's); the control bits are the caller's.
                EXPECT_EQ(after & ~0x3fu, c.word & ~0x3fu) << c.name;
                outs.push_back(std::move(out));
            }
            // The first case, the default word, supplies the outputs the other cases are held to.
            if (reference.empty()) reference = outs;
            EXPECT_TRUE(outs == reference) << "mode " << int(mode) << ": " << c.name;
        }
    }
}

// Once the signal stops the output decays to exact zeros, never through
// subnormal numbers (which cost many times a normal operation, here and in
// every plug-in after this one).
TEST(Processor, SilentTailAfterNoiseIsExactZeros) {
    for (dsp::shaper::Path path : {dsp::shaper::Path::plain, dsp::shaper::BestPath()}) {
        for (kind mode : {kind::published, kind::retained}) {
            Harness h(mode, path);
            std::vector<float> left = noise(1, 4800, 0.5f), right = noise(2, 4800, 0.5f);
            h.processInPlace(left, right);
            int subnormal = 0, nonzero = 0;
            for (int call = 0; call < 200; ++call) {  // 2.1 s
                // New zero buffers for every call, since processing in place leaves output in
                // them.
                std::vector<float> l(512), r(512);
                h.processInPlace(l, r);
                for (const auto* ch : {&l, &r}) {
                    for (float v : *ch) {
                        subnormal += std::fpclassify(v) == FP_SUBNORMAL;
                        // The first 100 calls, about 1.07 s, are left for the decay. Nonzero
                        // output is allowed there, though subnormal values are counted from the
                        // start.
                        if (call >= 100) nonzero += v != 0;
                    }
                }
            }
            EXPECT_EQ(subnormal, 0) << dsp::shaper::Name(path) << " mode " << int(mode);
            EXPECT_EQ(nonzero, 0) << dsp::shaper::Name(path) << " mode " << int(mode);
        }
    }
}

// Writers and readers that misbehave on purpose.
struct ShortWriter : framework::state::Writer {
    // Reports one byte fewer than it was given, and no error, so the caller has to notice by
    // comparing counts. Meant for non-empty writes: with an empty span the count would wrap round.
    common::Result<size_t> Write(std::span<const uint8_t> p) override { return {p.size() - 1, {}}; }
};
// Shared by the failing writer and reader, so that Is() can tell that the error coming back is
// theirs and not one the processor made up.
constinit const common::Error errBroken{"broken"};
struct FailingWriter : framework::state::Writer {
    common::Result<size_t> Write(std::span<const uint8_t>) override { return {0, errBroken}; }
};
struct FailingReader : framework::state::Reader {
    common::Result<size_t> Read(std::span<uint8_t>) override { return {0, errBroken}; }
};

TEST(CustomState, SavesSixBytesAndLoadsOnlyItsOwnValidChunk) {
    auto published = newProcessor(kind::published);
    // Sets transitionReset, which becomes the last byte of the chunk. The count itself is not part
    // of the custom state.
    published->ControllerParameterChanged(countID, 0.5);
    framework::state::BufferWriter w;
    ASSERT_TRUE(published->SaveCustomState(w).ok());
    const std::vector<uint8_t> saved = w.Bytes();
    // Four bytes of signature, then the kind (0 published, 1 retained), then transitionReset as 0
    // or 1.
    EXPECT_EQ(saved, (std::vector<uint8_t>{'M', 'V', '0', '1', 0, 1}));

    struct Case {
        kind mode;
        std::vector<uint8_t> chunk;
        bool accepted;
        bool resetAfter;
    };
    // Refused are the other kind's chunk, a set flag for the retained kind, which has no reset, a
    // different signature, a flag above 1, and any length but six. To refuse the seven-byte chunk,
    // the loader has to look beyond the last byte it needs.
    const Case cases[] = {
        {kind::published, saved, true, true},
        {kind::published, {'M', 'V', '0', '1', 0, 0}, true, false},
        {kind::retained, {'M', 'V', '0', '1', 1, 0}, true, false},
        {kind::retained, saved, false, false},
        {kind::retained, {'M', 'V', '0', '1', 1, 1}, false, false},
        {kind::published, {'M', 'V', '0', '1', 0}, false, false},
        {kind::published, {'M', 'V', '0', '1', 0, 1, 0}, false, false},
        {kind::published, {'M', 'V', '0', '2', 0, 1}, false, false},
        {kind::published, {'M', 'V', '0', '1', 0, 2}, false, false},
        {kind::published, {}, false, false},
    };
    for (const Case& c : cases) {
        auto p = newProcessor(c.mode);
        framework::state::BytesReader r(c.chunk);
        const common::Error err = p->LoadCustomState(r);
        EXPECT_EQ(err.ok(), c.accepted) << c.chunk.size();
        if (!c.accepted) {
            EXPECT_EQ(err.message(), "Morvane: invalid custom state");
        }
        // A refused chunk must leave the flag off as in a new processor, even where its sixth byte
        // is 1, so nothing may be applied before the whole chunk is checked.
        EXPECT_EQ(p->transitionReset(), c.resetAfter);
    }

    ShortWriter shortWriter;
    // The writer reported no error, so this one comes from the byte count alone.
    EXPECT_EQ(published->SaveCustomState(shortWriter).message(), "short write");
    FailingWriter failingWriter;
    EXPECT_TRUE(published->SaveCustomState(failingWriter).Is(errBroken));
    FailingReader failingReader;
    EXPECT_TRUE(published->LoadCustomState(failingReader).Is(errBroken));
    // Still set from the controller change at the top: a load that fails must not clear it.
    EXPECT_TRUE(published->transitionReset());
}

}  // namespace
}  // namespace morvane
