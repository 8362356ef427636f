// The lifecycle and process call as careless hosts drive them: calls out of
// order, missing or odd buffers, reset, flush in both states, and the
// threading contract with and without the host's thread check.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fixture.hpp"

namespace {

using claptest::Session;

// Gives the tests separate left and right buffers with a repeatable signal, and a hand-built
// process struct for calls that the plug-in wrapper does not make. The tests take Sessions through
// activation, processing, flush and reset, then check return values, samples or the host's record
// of callbacks. Sound comparisons are exact and set a run against one from a separate instance, so
// that state left in the filters cannot blur the result.
struct Buffers {
    explicit Buffers(uint32_t n, float level = 0.5f) : l(n), r(n), ol(n), orr(n) {
        for (uint32_t i = 0; i < n; ++i) {
            // The factor scatters the steps over 0 to 199, so samples run from -level to just
            // below +level. At level 0.5, i = 0 gives -0.5 and i = 1 gives 0.5 * 1.19 - 0.5 =
            // 0.095. A level of 0 gives silence.
            l[i] = level * static_cast<float>((i * 7919) % 200) / 100.0f - level;
            // The right channel is the left one inverted and halved, so swapped or merged channels
            // would show in a comparison.
            r[i] = -l[i] * 0.5f;
        }
    }
    std::vector<float> l, r, ol, orr;
    // Members are initialised in declaration order, so these pointers must stay below the vectors
    // they point into. Resizing a vector, or copying the whole struct, would leave them pointing
    // at the wrong storage.
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
};

clap::Process processOf(uint32_t frames, const clap::AudioBuffer* in, uint32_t inCount,
                        clap::AudioBuffer* out, uint32_t outCount,
                        const claphost::InputList& events) {
    // Value initialisation leaves each field not set below null or zero, the output event list
    // among them.
    clap::Process p{};
    // In CLAP, -1 says that the host has no steady time to offer.
    p.steady_time = -1;
    p.frames_count = frames;
    p.audio_inputs = in;
    p.audio_inputs_count = inCount;
    p.audio_outputs = out;
    p.audio_outputs_count = outCount;
    // The struct only borrows the list, so `events` has to outlive the process call made with it.
    p.in_events = events.get();
    return p;
}

TEST(ClapLifecycle, RefusesCallsOutOfOrder) {
    Session s(claptest::kBlockId);
    const clap::Plugin* p = s.plugin.get();
    Buffers b(64);
    claphost::InputList none;
    EXPECT_EQ(s.plugin.Process(b.in, b.out, 64, none), clap::kProcessError) << "inactive";
    // The wrapper's calls return an error that is true on failure, while the raw calls through `p`
    // return true on success. EXPECT_TRUE here and EXPECT_FALSE below therefore both mean a
    // refusal.
    EXPECT_TRUE(s.plugin.StartProcessing()) << "inactive";
    // The three refusals are a zero sample rate, a minimum of 65 frames above the maximum of 64,
    // and a maximum of zero.
    EXPECT_FALSE(p->activate(p, 0, 1, 64));
    EXPECT_FALSE(p->activate(p, 48000, 65, 64));
    EXPECT_FALSE(p->activate(p, 48000, 1, 0));
    ASSERT_FALSE(s.plugin.Activate(48000, 1, 64));
    EXPECT_FALSE(p->activate(p, 48000, 1, 64)) << "already active";
    EXPECT_EQ(s.plugin.Process(b.in, b.out, 64, none), clap::kProcessError) << "not processing";
    ASSERT_FALSE(s.plugin.StartProcessing());
    // The buffers hold 64 frames, so the refusal of 65 has to come before any sample is touched.
    EXPECT_EQ(s.plugin.Process(b.in, b.out, 65, none), clap::kProcessError) << "beyond max";
    EXPECT_EQ(s.plugin.Process(b.in, b.out, 64, none), clap::kProcessContinue);
    // A block of zero frames is a valid call, not an error.
    EXPECT_EQ(s.plugin.Process(b.in, b.out, 0, none), clap::kProcessContinue);
    // Deactivation without stop ends processing too; activation works again.
    p->deactivate(p);
    EXPECT_EQ(s.plugin.Process(b.in, b.out, 64, none), clap::kProcessError);
    EXPECT_TRUE(p->activate(p, 96000, 1, 128));
    // start_processing belongs to the audio thread, so this scope gives the test thread that role.
    // Locals are destroyed in reverse order, so the scope ends before the session is torn down.
    claphost::Host::AudioScope audio;
    EXPECT_TRUE(p->start_processing(p));
    // Destroy while processing (the session's end) tidies up.
}

TEST(ClapProcess, MissingBuffersAreSilenceOrAnError) {
    for (const char* id : {claptest::kBlockId, claptest::kRetainedId}) {
        SCOPED_TRACE(id);
        // Two instances are needed: a single one would enter the second run with the filter state
        // of the first.
        Session withSilence(id), withNone(id);
        ASSERT_FALSE(withSilence.plugin.Start(48000, 256));
        ASSERT_FALSE(withNone.plugin.Start(48000, 256));
        claphost::InputList none;
        Buffers b(256, 0.0f);
        // Only the output half of `ref` is used; its input signal is never played.
        Buffers ref(256);
        ASSERT_EQ(withSilence.plugin.Process(b.in, ref.out, 256, none), clap::kProcessContinue);

        // No input port at all, and an input port without channels.
        std::vector<float> l(256, 1.0f), r(256, 1.0f);
        float* out[2] = {l.data(), r.data()};
        clap::AudioBuffer outBuf{out, nullptr, 2, 0, 0};
        clap::Process p = processOf(256, nullptr, 0, &outBuf, 1, none);
        ASSERT_EQ(withNone.plugin.get()->process(withNone.plugin.get(), &p),
                  clap::kProcessContinue);
        EXPECT_EQ(l, ref.ol);
        EXPECT_EQ(r, ref.orr);
        p.in_events = nullptr;  // and no event lists at all
        EXPECT_EQ(withNone.plugin.get()->process(withNone.plugin.get(), &p),
                  clap::kProcessContinue);

        clap::Process noOut = processOf(256, nullptr, 0, nullptr, 0, none);
        EXPECT_EQ(withNone.plugin.get()->process(withNone.plugin.get(), &noOut),
                  clap::kProcessError);
        // This port claims two channels but has neither a 32-bit nor a 64-bit data pointer.
        clap::AudioBuffer noData{nullptr, nullptr, 2, 0, 0};
        clap::Process nullData = processOf(256, nullptr, 0, &noData, 1, none);
        EXPECT_EQ(withNone.plugin.get()->process(withNone.plugin.get(), &nullData),
                  clap::kProcessError);
        EXPECT_EQ(withNone.plugin.get()->process(withNone.plugin.get(), nullptr),
                  clap::kProcessError);
    }
}

// A parameter sent once per frame may not crowd out another's point in the
// same block: the block sounds as with one point of the first.
TEST(ClapProcess, AnotherParametersPointSurvivesOnePointPerFrame) {
    constexpr uint32_t kBlock = 128;
    const auto render = [](const char* id, uint32_t points, bool count) {
        Session s(id);
        EXPECT_FALSE(s.plugin.Start(48000, kBlock));
        std::vector<float> heard;
        // Events arrive in block 1 only: block 0 runs on the defaults, and the two blocks after it
        // let a lasting difference be heard.
        for (int block = 0; block < 4; ++block) {
            Buffers b(kBlock);
            claphost::InputList events;
            if (block == 1) {
                for (uint32_t k = 0; k < points; ++k) {
                    // One point lands on frame 0 and 128 points land on frames 0 to 127. All carry
                    // 0.3, so the extra ones should change nothing.
                    events.AddValue(k * kBlock / points, claptest::kTransition, 0.3);
                }
                // Added last and at the last frame, the count's point is the likeliest to be
                // dropped if room for events runs out.
                if (count) events.AddValue(kBlock - 1, claptest::kCount, 1);
            }
            EXPECT_EQ(s.plugin.Process(b.in, b.out, kBlock, events), clap::kProcessContinue);
            heard.insert(heard.end(), b.ol.begin(), b.ol.end());
        }
        return heard;
    };
    for (const char* id : {claptest::kBlockId, claptest::kRetainedId}) {
        SCOPED_TRACE(id);
        const std::vector<float> once = render(id, 1, true);
        EXPECT_EQ(render(id, kBlock, true), once) << "the count's point was lost";
        // Without this check the comparison above would also pass if the count never had an
        // effect.
        EXPECT_NE(render(id, 1, false), once) << "the count change must be heard";
    }
}

TEST(ClapProcess, ResetStartsTheFiltersAgain) {
    for (const char* id : {claptest::kBlockId, claptest::kRetainedId}) {
        SCOPED_TRACE(id);
        Session used(id), fresh(id);
        ASSERT_FALSE(used.plugin.Start(48000, 128));
        ASSERT_FALSE(fresh.plugin.Start(48000, 128));
        claphost::InputList none;
        // `second` and `expected` share a level and so the same input, while the louder `first`
        // leaves a different history in the filters.
        Buffers first(128, 0.9f), second(128, 0.3f), expected(128, 0.3f);
        ASSERT_EQ(used.plugin.Process(first.in, first.out, 128, none), clap::kProcessContinue);
        used.plugin.Reset();
        ASSERT_EQ(used.plugin.Process(second.in, second.out, 128, none), clap::kProcessContinue);
        ASSERT_EQ(fresh.plugin.Process(expected.in, expected.out, 128, none),
                  clap::kProcessContinue);
        EXPECT_EQ(second.ol, expected.ol);
        EXPECT_EQ(second.orr, expected.orr);
    }
}

TEST(ClapParams, FlushAppliesValuesInactiveAndActive) {
    Session s(claptest::kRetainedId);
    claphost::InputList events;
    events.AddValue(0, claptest::kCount, 9);
    events.AddValue(0, claptest::kTransition, 2.5);  // beyond the range: clamped
    claphost::OutputList out;
    s.plugin.Flush(events, &out);
    EXPECT_EQ(s.plugin.Value(claptest::kCount).value, 9);
    EXPECT_EQ(s.plugin.Value(claptest::kTransition).value, 1);
    ASSERT_FALSE(s.plugin.Start(48000, 64));
    events.Clear();
    events.AddValue(0, claptest::kCount, 3);
    s.plugin.Flush(events, &out);
    EXPECT_EQ(s.plugin.Value(claptest::kCount).value, 3);
    // Neither flush cleared this list, so it covers both: values the host sent are not echoed back
    // to it.
    EXPECT_TRUE(out.events().empty());
    EXPECT_EQ(s.host.record.violations, 0);
}

TEST(ClapParams, TheTransitionResetIsNeverSentToTheHost) {
    // A count change in the block class resets its transition internally; a
    // host sees its own values only.
    Session s(claptest::kBlockId);
    ASSERT_FALSE(s.plugin.Start(48000, 64));
    Buffers b(64);
    claphost::InputList events;
    events.AddValue(10, claptest::kCount, 24);
    claphost::OutputList out;
    ASSERT_EQ(s.plugin.Process(b.in, b.out, 64, events, &out), clap::kProcessContinue);
    events.Clear();
    events.AddValue(3, claptest::kTransition, 0.4);
    // The count comes two frames after the transition, so the internal reset follows the host's
    // 0.4. The value reported below must still be 0.4.
    events.AddValue(5, claptest::kCount, 2);
    ASSERT_EQ(s.plugin.Process(b.in, b.out, 64, events, &out), clap::kProcessContinue);
    EXPECT_TRUE(out.events().empty());
    EXPECT_EQ(s.plugin.Value(claptest::kTransition).value, 0.4);
    // None of these counters can be negative, so a sum of zero means that each of them is zero.
    EXPECT_EQ(s.host.record.flushRequests + s.host.record.rescans + s.host.record.dirtyMarks, 0);
}

TEST(ClapThreads, WrongThreadCallsFailWhereTheHostCanTell) {
#ifndef NDEBUG
    // The skip returns from the test, so the calls below never reach the assertions, which would
    // abort the whole test program.
    GTEST_SKIP() << "debug builds assert on a wrong-thread call";
#endif
    Session s(claptest::kBlockId);
    const clap::Plugin* p = s.plugin.get();
    const auto* params = s.plugin.extension<clap::PluginParams>(clap::kExtParams);
    {
        claphost::Host::AudioScope audio;  // main-thread calls in the audio role
        double v = 0;
        EXPECT_FALSE(params->get_value(p, claptest::kCount, &v));
        EXPECT_FALSE(p->activate(p, 48000, 1, 64));
        EXPECT_TRUE(s.plugin.Save().err);
    }
    // Success here also shows that the activation refused above left the plug-in inactive.
    ASSERT_FALSE(s.plugin.Activate(48000, 1, 64));
    EXPECT_FALSE(p->start_processing(p)) << "an audio-thread call on the main thread";
    ASSERT_FALSE(s.plugin.StartProcessing());

    // Without the thread check the plug-in takes the host's word for it.
    Session trusting(claptest::kBlockId, false);
    {
        // The same Save in the same role failed above. Here it succeeds, as the plug-in cannot ask
        // which thread it is on.
        claphost::Host::AudioScope audio;
        EXPECT_FALSE(trusting.plugin.Save().err);
    }
    EXPECT_FALSE(trusting.plugin.Activate(48000, 1, 64));
    EXPECT_TRUE(trusting.plugin.get()->start_processing(trusting.plugin.get()));
}

}  // namespace
