// The process call through the instance's IAudioProcessor table: stretches
// cut at the changes' offsets, buses seen whole or not at all, the transport
// of each stretch, and note events in and out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/block.hpp"
#include "host/instance.hpp"
#include "host/recorder.hpp"
#include "host/recorder_fixture.hpp"
#include "plugin/component.hpp"
#include "plugin/wrapper.hpp"
#include "vst3/component.hpp"

namespace {

using testhost::Block;
using testhost::Instance;
using testhost::kGain;
using testhost::kMix;
using testhost::Recorder;

// Fixture for tests that run blocks of at most 64 samples and compare what the recorder effect saw
// in each stretch with what the host passed in and got back.
class ProcessCall : public testhost::RecorderTest {
  protected:
    // The rate enters the expected numbers: at 48000 Hz and 120 beats per minute a beat lasts
    // 24000 samples, which the transport test divides by.
    void start() { ASSERT_NO_FATAL_FAILURE(inst->Start(48000, 1024)); }
    // Copies just the first stretchCount entries; whatever the recorder's storage holds behind
    // them is not part of the recording.
    std::vector<Recorder::Stretch> stretches() const {
        return {rec->stretches.begin(), rec->stretches.begin() + rec->stretchCount};
    }
};

// Two different outcomes: a call before processing starts succeeds and writes silence, while a
// call with null data or 64-bit samples is refused and runs no stretch.
TEST_F(ProcessCall, DoesNothingBeforeProcessingAndRefusesWhatItCannotRun) {
    ASSERT_EQ(inst->c->lpVtbl->initialize(inst->c, nullptr), vst3::kResultOk);
    Block b(32);
    EXPECT_EQ(inst->process(b.get()), vst3::kResultOk);
    EXPECT_EQ(rec->stretchCount, 0u);
    EXPECT_EQ(b.out[0], std::vector<float>(32, 0.0f)) << "outputs must be silent";

    start();
    // The first call left zeros here. Filling with -1 again makes a buffer the refused calls never
    // touched distinguishable from one they silenced.
    for (auto& channel : b.out) std::fill(channel.begin(), channel.end(), -1.0f);
    EXPECT_EQ(inst->process(nullptr), vst3::kResultFalse);
    b.data.symbolicSampleSize = vst3::kSample64;
    EXPECT_EQ(inst->process(b.get()), vst3::kResultFalse);
    EXPECT_EQ(rec->stretchCount, 0u);
    EXPECT_EQ(b.out[0][0], -1);
}

// An instance that does not process a block leaves no stale host data on
// its outputs: before processing starts or after it stops (answered true),
// or processing without a successful setup (answered false).
TEST(ProcessThatDoesNotRun, WritesSilence) {
    // How far the case goes with setProcessing: no call at all, switched on, or switched on and
    // off again.
    enum class run { never, running, stopped };
    struct Case {
        const char* name;
        testhost::TestClass cls;
        double rate;          // of the one setup tried
        int32_t sampleSize;   // -1 for no setup at all
        vst3::tresult setup;  // its answer
        run processing;
        vst3::tresult want;
    };
    // The expected answer follows from the last steps taken: processing switched on without an
    // accepted setup gives false, and processing not switched on gives true whether or not a setup
    // was made. The setup column is not read where sampleSize is -1.
    const Case cases[] = {
        {"never set up", testhost::kRecorder, 0, -1, vst3::kResultOk, run::running,
         vst3::kResultFalse},
        {"setup refused for 64-bit samples", testhost::kRecorder, 48000, vst3::kSample64,
         vst3::kResultFalse, run::running, vst3::kResultFalse},
        {"setup refused for a NaN rate", testhost::kMorvane,
         std::numeric_limits<double>::quiet_NaN(), vst3::kSample32, vst3::kResultFalse,
         run::running, vst3::kResultFalse},
        {"neither set up nor processing", testhost::kRecorder, 0, -1, vst3::kResultOk, run::never,
         vst3::kResultOk},
        {"set up, processing never started", testhost::kRecorder, 48000, vst3::kSample32,
         vst3::kResultOk, run::never, vst3::kResultOk},
        {"the saturator set up, processing never started", testhost::kMorvane, 48000,
         vst3::kSample32, vst3::kResultOk, run::never, vst3::kResultOk},
        {"processing stopped", testhost::kRecorder, 48000, vst3::kSample32, vst3::kResultOk,
         run::stopped, vst3::kResultOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto inst = Instance::Create(c.cls);
        ASSERT_EQ(inst->c->lpVtbl->initialize(inst->c, nullptr), vst3::kResultOk);
        if (c.sampleSize >= 0) {
            vst3::ProcessSetup s{vst3::kRealtime, c.sampleSize, 1 << 20, c.rate};
            ASSERT_EQ(inst->a->lpVtbl->setupProcessing(inst->a, &s), c.setup);
        }
        // Activation and setProcessing succeed even when the setup was refused or never made, so
        // the missing setup shows up only in the answer of the process call.
        ASSERT_EQ(inst->c->lpVtbl->setActive(inst->c, 1), vst3::kResultOk);
        if (c.processing != run::never) {
            ASSERT_EQ(inst->setProcessing(true), vst3::kResultOk);
        }
        if (c.processing == run::stopped) {
            ASSERT_EQ(inst->setProcessing(false), vst3::kResultOk);
        }
        Block b(32);
        // A change inside the block would normally cut it into two stretches; here it must not
        // make the effect run at all.
        b.changes.add(kGain, {{4, 0.5}});
        EXPECT_EQ(inst->process(b.get()), c.want);
        for (const auto& channel : b.out) {
            EXPECT_EQ(channel, std::vector<float>(32, 0.0f)) << "the host's buffers must be silent";
        }
        // Only the recorder keeps a stretch count; for the saturator the silent buffers are the
        // whole check.
        if (c.cls == testhost::kRecorder) {
            EXPECT_EQ(testhost::RecorderOf(inst->c)->stretchCount, 0u);
        }
        inst->Stop();
    }
}

// One automation point: a sample offset from the block's start, which may be negative or past the
// end, and a normalized value.
struct Point {
    uint32_t id;
    int32_t offset;
    double value;
};
// One stretch the effect should be given, with the parameter values it should read while rendering
// it.
struct Expected {
    int64_t start, samples;
    double gain, mix;
};
// The stretches hold what the effect sees during the call; gainAfter and mixAfter hold what the
// parameters read once it has returned. They differ when a point lies at or past the block's end.
struct SplitCase {
    const char* name;
    int32_t samples;
    std::vector<Point> points;  // one queue per parameter, in this order
    std::vector<Expected> stretches;
    double gainAfter, mixAfter;
};

// In the first case the offsets 16 and 40 cut 64 samples into lengths 16, 24 and 24; offset 0
// makes no cut and the two points at 16 share one. A point at 64 or 100 is applied after the last
// stretch, so the effect still sees gain 0 while the parameter ends at 0.7. A negative offset
// applies before the first sample. With zero samples, changes are applied without running the
// effect, but a block without changes still gives it one empty stretch.
const SplitCase kSplits[] = {
    {"offsets 0, 16, 16, 40",
     64,
     {{kGain, 0, 0.1}, {kGain, 16, 0.2}, {kGain, 40, 0.4}, {kMix, 16, 0.3}},
     {{0, 16, 0.1, 0.5}, {16, 24, 0.2, 0.3}, {40, 24, 0.4, 0.3}},
     0.4,
     0.3},
    {"beyond the block", 64, {{kGain, 100, 0.7}}, {{0, 64, 0, 0.5}}, 0.7, 0.5},
    {"at the block end", 64, {{kGain, 64, 0.7}}, {{0, 64, 0, 0.5}}, 0.7, 0.5},
    {"before the block", 64, {{kGain, -5, 0.7}}, {{0, 64, 0.7, 0.5}}, 0.7, 0.5},
    {"zero samples with changes", 0, {{kGain, 0, 0.7}, {kMix, 3, 0.2}}, {}, 0.7, 0.2},
    {"zero samples without changes", 0, {}, {{0, 0, 0, 0.5}}, 0, 0.5},
    {"last sample", 8, {{kGain, 7, 0.9}}, {{0, 7, 0, 0.5}, {7, 1, 0.9, 0.5}}, 0.9, 0.5},
};

// One started instance serves all cases in turn, so parameters and recordings carry over unless
// they are reset.
TEST_F(ProcessCall, SplitsTheBlockAtEveryDistinctChangeOffset) {
    start();
    for (const SplitCase& c : kSplits) {
        SCOPED_TRACE(c.name);
        // Puts back the starting values the table assumes, gain 0 and mix 0.5, since the previous
        // case's changes persist in the instance.
        inst->setParam(kGain, 0);
        inst->setParam(kMix, 0.5);
        rec->clear();
        Block b(c.samples);
        std::vector<std::pair<int32_t, double>> gain, mix;
        // Sorts the points into one queue per parameter, as a host delivers them; merging the
        // queues by offset is left to the process call.
        for (const Point& p : c.points)
            (p.id == kGain ? gain : mix).emplace_back(p.offset, p.value);
        if (!gain.empty()) b.changes.add(kGain, gain);
        if (!mix.empty()) b.changes.add(kMix, mix);
        ASSERT_EQ(inst->process(b.get()), vst3::kResultOk);

        const auto got = stretches();
        ASSERT_EQ(got.size(), c.stretches.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            const Expected& want = c.stretches[i];
            EXPECT_EQ(got[i].samples, want.samples);
            EXPECT_EQ(got[i].inputLength, static_cast<size_t>(want.samples));
            // Each input sample holds its own index in the block, so the first one seen must equal
            // the stretch's start. An empty stretch has no sample to look at.
            if (want.samples > 0) {
                EXPECT_EQ(got[i].firstInput, want.start);
            }
            EXPECT_EQ(got[i].gain, want.gain);
            EXPECT_EQ(got[i].mix, want.mix);
            // The recorder fills its output with the stretch's number counted from 1, so a sample
            // at 20 in the first case must read 2. This catches output spans that overlap, leave
            // gaps or start at the wrong place.
            for (int64_t s = want.start; s < want.start + want.samples; ++s) {
                ASSERT_EQ(b.out[1][s], 1 + i) << "sample " << s << " written by another stretch";
            }
        }
        EXPECT_EQ(inst->param(kGain), c.gainAfter);
        EXPECT_EQ(inst->param(kMix), c.mixAfter);
    }
}

// Covers points that are out of range, not a number, for an unknown parameter, in a null queue, or
// that cannot be read.
TEST_F(ProcessCall, TellsTheEffectOfEveryAppliedPointClamped) {
    start();
    Block b(32);
    b.changes.add(kGain, {{0, 1.5}, {4, std::numeric_limits<double>::quiet_NaN()}, {8, -2}});
    b.changes.add(99, {{2, 0.5}});
    b.changes.addNull();
    // Reading the second point fails, so 0.75 is never applied and offset 9 makes no cut.
    b.changes.add(kMix, {{6, 0.25}, {9, 0.75}}).failPoint(1, vst3::kResultFalse);
    ASSERT_EQ(inst->process(b.get()), vst3::kResultOk);
    // Ordered by offset across the queues, not queue by queue: mix at 6 comes between gain at 0
    // and gain at 8. The value 1.5 arrives as 1.0 and -2 as 0.
    const std::vector<std::pair<uint32_t, double>> want = {{kGain, 1.0}, {kMix, 0.25}, {kGain, 0}};
    EXPECT_EQ(std::vector(rec->automation.begin(), rec->automation.begin() + rec->automationCount),
              want);
    // Offsets 2, 4, 6 and 8 end stretches; the NaN and the unknown ID change nothing.
    ASSERT_EQ(rec->stretchCount, 5u);
    EXPECT_EQ(rec->stretches[0].gain, 1.0);
    // This stretch starts at offset 4, where the NaN sits, and keeps the gain set at 0.
    EXPECT_EQ(rec->stretches[2].gain, 1.0);
    EXPECT_EQ(rec->stretches[3].mix, 0.25);
    EXPECT_EQ(rec->stretches[4].gain, 0);
    EXPECT_EQ(inst->param(kMix), 0.25);
}

// One way of altering the host's buses, applied after the block is built and before the call, with
// the channel counts the effect should then see.
struct BusCase {
    const char* name;
    void (*mutate)(Block&, Instance&);
    size_t inputs, outputs;
    float heard;  // in every reachable output channel: the effect's 1, silence 0, the host's -1
    int32_t outChannels = 2;
};

// A bus that does not fit is withheld as a whole: one host channel on the stereo input gives the
// effect 0 input channels, not 1, and it still runs and writes its 1. Where the host passes no
// output bus or no pointer array, there is nothing to write through and the buffers keep -1.
const BusCase kBuses[] = {
    {"matching stereo", [](Block&, Instance&) {}, 2, 2, 1},
    {"host input of one channel", [](Block& b, Instance&) { b.inBus.numChannels = 1; }, 0, 2, 1},
    {"a null channel pointer", [](Block& b, Instance&) { b.inPtrs[1] = nullptr; }, 0, 2, 1},
    {"no channel pointers", [](Block& b, Instance&) { b.outPtrs.clear(); }, 2, 0, -1},
    {"no output buses", [](Block& b, Instance&) { b.data.numOutputs = 0; }, 2, 0, -1},
    {"inactive input bus",
     [](Block&, Instance& i) { i.c->lpVtbl->activateBus(i.c, vst3::kAudio, vst3::kInput, 0, 0); },
     0, 2, 1},
    // Output channels the effect cannot be given are silenced, not left stale.
    {"a null output channel pointer", [](Block& b, Instance&) { b.outPtrs[1] = nullptr; }, 2, 0, 0},
    {"three channels on the stereo output", [](Block&, Instance&) {}, 2, 0, 0, 3},
    {"inactive output bus",
     [](Block&, Instance& i) { i.c->lpVtbl->activateBus(i.c, vst3::kAudio, vst3::kOutput, 0, 0); },
     2, 0, 0},
};

TEST_F(ProcessCall, SeesABusWholeOrNotAtAll) {
    start();
    for (const BusCase& c : kBuses) {
        SCOPED_TRACE(c.name);
        rec->clear();
        Block b(16, 2, c.outChannels);
        c.mutate(b, *inst);
        vst3::ProcessData* data = b.get();
        // An empty vector need not return null from data(), so the pointer is cleared by hand, and
        // after get() so that nothing set there replaces it.
        if (b.outPtrs.empty()) b.outBus.channelBuffers32 = nullptr;
        ASSERT_EQ(inst->process(data), vst3::kResultOk);
        ASSERT_EQ(rec->stretchCount, 1u);
        EXPECT_EQ(rec->stretches[0].inputs, c.inputs);
        EXPECT_EQ(rec->stretches[0].busInputs, c.inputs);
        EXPECT_EQ(rec->stretches[0].outputs, c.outputs);
        for (size_t ch = 0; ch < b.out.size(); ++ch) {
            // The host handed over no pointer for this channel, so its buffer could not be
            // reached. With no pointers at all the channels are still checked, for the untouched
            // -1.
            if (ch < b.outPtrs.size() && b.outPtrs[ch] == nullptr) continue;
            EXPECT_EQ(b.out[ch], std::vector<float>(16, c.heard)) << "output channel " << ch;
        }
        // Bus activation stays with the instance, so both buses are switched back on for the next
        // case.
        inst->c->lpVtbl->activateBus(inst->c, vst3::kAudio, vst3::kInput, 0, 1);
        inst->c->lpVtbl->activateBus(inst->c, vst3::kAudio, vst3::kOutput, 0, 1);
    }
}

// Runs the same block four times with different transports and compares its two stretches, the
// second of which starts at sample 16.
TEST_F(ProcessCall, EachStretchSeesTheTransportFromItsOwnStart) {
    start();
    Block b(64);
    b.withTransport = true;
    // The cycle range is marked valid but cycling itself is not switched on, so IsCycling must be
    // false although the range is passed on.
    b.transport.state = vst3::kPlaying | vst3::kTempoValid | vst3::kProjectTimeMusicValid |
                        vst3::kContTimeValid | vst3::kBarPositionValid | vst3::kCycleValid |
                        vst3::kTimeSigValid | vst3::kClockValid | vst3::kRecording;
    b.transport.tempo = 120;
    b.transport.projectTimeSamples = 1000;
    b.transport.projectTimeMusic = 2;
    b.transport.continousTimeSamples = 5000;
    b.transport.barPositionMusic = 1;
    b.transport.cycleStartMusic = 4;
    b.transport.cycleEndMusic = 8;
    b.transport.timeSigNumerator = 7;
    b.transport.timeSigDenominator = 8;
    b.transport.samplesToNextClock = 12;
    // This change stays in the block for the later calls too, so each of them is again cut at 16.
    b.changes.add(kGain, {{16, 0.5}});
    ASSERT_EQ(inst->process(b.get()), vst3::kResultOk);
    ASSERT_EQ(rec->stretchCount, 2u);
    const auto& first = rec->stretches[0].transport;
    const auto& second = rec->stretches[1].transport;
    EXPECT_TRUE(first.IsPlaying && first.IsRecording && !first.IsCycling);
    EXPECT_EQ(first.ProjectTimeSamples, 1000);
    EXPECT_EQ(first.ProjectTimeMusic, 2);
    EXPECT_EQ(first.TimeSigNumerator, 7);
    EXPECT_EQ(first.TimeSigDenominator, 8);
    EXPECT_EQ(first.SamplesToNextClock, 12);
    EXPECT_EQ(first.CycleEndMusic, 8);
    EXPECT_EQ(second.ProjectTimeSamples, 1016);
    EXPECT_EQ(second.ContinuousTimeSamples, 5016);
    // 16 samples at 24000 per beat move the musical position by 16/24000. The bar position and
    // cycle start below mark fixed places and stay put.
    EXPECT_EQ(second.ProjectTimeMusic, 2 + 16.0 / 24000);
    EXPECT_EQ(second.BarPositionMusic, 1);
    EXPECT_EQ(second.CycleStartMusic, 4);
    // The block's own transport is back once the call returns.
    const auto* ctx = plugin::lookupComponent(testhost::HandleOf(inst->c))->component->context();
    EXPECT_EQ(ctx->Transport.ProjectTimeSamples, 1000);
    EXPECT_EQ(ctx->Transport.ProjectTimeMusic, 2);

    // Stopped: stretches do not move; flags without values give zeros.
    rec->clear();
    // The block still carries continuous time 5000, clock 12 and a 7/8 signature from above; with
    // their flags cleared these must read as zero rather than leak through.
    b.transport.state = vst3::kTempoValid | vst3::kProjectTimeMusicValid;
    ASSERT_EQ(inst->process(b.get()), vst3::kResultOk);
    ASSERT_EQ(rec->stretchCount, 2u);
    EXPECT_EQ(rec->stretches[1].transport.ProjectTimeSamples, 1000);
    EXPECT_EQ(rec->stretches[1].transport.ProjectTimeMusic, 2);
    EXPECT_FALSE(rec->stretches[1].transport.HasContinuousTime);
    EXPECT_EQ(rec->stretches[1].transport.ContinuousTimeSamples, 0);
    EXPECT_EQ(rec->stretches[1].transport.SamplesToNextClock, 0);
    EXPECT_EQ(rec->stretches[1].transport.TimeSigNumerator, 0);

    // Near the end of time a stretch's position stops at the largest one.
    rec->clear();
    b.transport.state = vst3::kPlaying | vst3::kContTimeValid;
    // Adding 16 to the largest value less 5 would overflow, so the position is held at the largest
    // value. The continuous time starts 20 below it and still fits, ending 4 below.
    b.transport.projectTimeSamples = std::numeric_limits<int64_t>::max() - 5;
    b.transport.continousTimeSamples = std::numeric_limits<int64_t>::max() - 20;
    ASSERT_EQ(inst->process(b.get()), vst3::kResultOk);
    ASSERT_EQ(rec->stretchCount, 2u);
    EXPECT_EQ(rec->stretches[1].transport.ProjectTimeSamples, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(rec->stretches[1].transport.ContinuousTimeSamples,
              std::numeric_limits<int64_t>::max() - 4);

    // No transport at all: every field zero.
    rec->clear();
    b.withTransport = false;
    ASSERT_EQ(inst->process(b.get()), vst3::kResultOk);
    EXPECT_EQ(rec->stretches[1].transport.ProjectTimeSamples, 0);
    EXPECT_FALSE(rec->stretches[1].transport.HasTempo);
}

// The scale is 127 with rounding to nearest: 0.5 gives 63.5 and so 64, 0.25 gives 31.75 and so 32.
// Values outside 0 to 1 are clamped and NaN becomes 0.
TEST_F(ProcessCall, ConvertsHostVelocitiesToMidi) {
    struct Case {
        float velocity;
        uint8_t midi;
    };
    const Case cases[] = {{0.5f, 64},
                          {1.0f, 127},
                          {2.0f, 127},
                          {-0.5f, 0},
                          {0.0f, 0},
                          {0.25f, 32},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    start();
    Block b(32);
    for (const Case& c : cases)
        b.events.events.push_back(vst3host::EventList::NoteOn(0, 1, 60, c.velocity));
    ASSERT_EQ(inst->process(b.get()), vst3::kResultOk);
    // A note-on whose velocity converts to 0 is still delivered, and events sharing an offset keep
    // their order, which the comparison by index relies on.
    ASSERT_EQ(rec->stretches[0].eventCount, std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(rec->stretches[0].events[i].Data2, cases[i].midi)
            << "velocity " << cases[i].velocity;
    }
}

// The cut at 16 gives stretches of 16 and 48 samples. Incoming offsets are made relative to the
// stretch, outgoing ones relative to the block again.
TEST_F(ProcessCall, HandsEachStretchItsNotesAndSendsItsOutputNotesAtBlockOffsets) {
    start();
    Block b(64);
    b.changes.add(kGain, {{16, 0.5}});
    // Offset 20 lands in the second stretch at 4. Channel 0x102 keeps 2 and pitch 0x13C keeps
    // 0x3C, which is 60.
    b.events.events = {
        vst3host::EventList::NoteOn(20, 0x102, 0x13C, 1.0f),  // low 8 bits of channel and pitch
        vst3host::EventList::NoteOff(3, 1, 60, 0.5f),
        vst3host::EventList::NoteOn(64, 1, 61, 1.0f),  // beyond the block
        vst3host::EventList::NoteOn(-1, 1, 62, 1.0f),  // before it
        vst3host::EventList::NoteOn(5, 1, 63, 1.0f),   // getEvent fails
    };
    // Its offset lies within the block, so only its type keeps it from the effect.
    vst3::Event pressure = vst3host::EventList::NoteOn(2, 1, 64, 1.0f);
    pressure.type = vst3::kPolyPressureEvent;
    b.events.events.push_back(pressure);
    b.events.failIndex = 4;

    // Sets the type afterwards so that one helper also builds note-offs and a control change.
    auto note = [](framework::midi::EventType t, uint8_t ch, uint8_t key, uint8_t vel, int32_t at) {
        framework::midi::Event e = framework::midi::NewNoteOn(ch, key, vel, at);
        e.Type = t;
        return e;
    };
    using framework::midi::EventTypeControlChange;
    using framework::midi::EventTypeNoteOff;
    using framework::midi::EventTypeNoteOn;
    // The first argument is the stretch index and the last the offset within it. Offset 47 is the
    // final sample of the second stretch, 48 the first one past it; channel 15 is the highest
    // accepted.
    rec->emitDuring(1, note(EventTypeNoteOn, 2, 70, 127, 3));
    rec->emitDuring(1, note(EventTypeNoteOff, 15, 71, 64, 47));
    rec->emitDuring(1, note(EventTypeNoteOn, 2, 72, 100, 48));  // not within the stretch
    rec->emitDuring(1, note(EventTypeNoteOn, 16, 73, 100, 1));  // channel out of range
    rec->emitDuring(1, note(EventTypeNoteOn, 2, 128, 100, 1));  // note out of range
    rec->emitDuring(1, note(EventTypeNoteOn, 2, 74, 128, 1));   // velocity out of range
    rec->emitDuring(1, note(EventTypeControlChange, 2, 7, 100, 1));
    // Queued last but emitted in the first stretch, so it must come out first.
    rec->emitDuring(0, note(EventTypeNoteOff, 0, 75, 0, 15));
    ASSERT_EQ(inst->process(b.get()), vst3::kResultOk);

    ASSERT_EQ(rec->stretchCount, 2u);
    ASSERT_EQ(rec->stretches[0].eventCount, 1u);
    EXPECT_EQ(rec->stretches[0].events[0].String(), "NoteOff{ch:1, note:60, vel:64, offset:3}");
    ASSERT_EQ(rec->stretches[1].eventCount, 1u);
    EXPECT_EQ(rec->stretches[1].events[0].String(), "NoteOn{ch:2, note:60, vel:127, offset:4}");

    const auto& sent = b.outEvents.events;
    // Of the eight emitted events five are dropped: one for its offset, three for a value out of
    // range and one for being a control change.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].type, vst3::kNoteOffEvent);
    EXPECT_EQ(sent[0].sampleOffset, 15);
    EXPECT_EQ(sent[0].noteOff.pitch, 75);
    EXPECT_EQ(sent[1].type, vst3::kNoteOnEvent);
    // 3 within the stretch plus its start at 16.
    EXPECT_EQ(sent[1].sampleOffset, 19);
    EXPECT_EQ(sent[1].noteOn.channel, 2);
    EXPECT_EQ(sent[1].noteOn.pitch, 70);
    EXPECT_EQ(sent[1].noteOn.velocity, 1.0f);
    // VST3 uses -1 for a note without an identifier.
    EXPECT_EQ(sent[1].noteOn.noteId, -1);
    EXPECT_EQ(sent[2].type, vst3::kNoteOffEvent);
    EXPECT_EQ(sent[2].sampleOffset, 63);
    // The way back divides by 127, so an incoming 0.5, stored as 64, would leave as about 0.504.
    EXPECT_EQ(sent[2].noteOff.velocity, 64.0f / 127);

    // An inactive note output bus sends nothing, and nothing is left over.
    rec->clear();
    // The host's list collects events across calls, so the three from above have to go first.
    b.outEvents.events.clear();
    rec->emitDuring(0, note(EventTypeNoteOn, 2, 70, 127, 3));
    inst->c->lpVtbl->activateBus(inst->c, vst3::kEvent, vst3::kOutput, 0, 0);
    ASSERT_EQ(inst->process(b.get()), vst3::kResultOk);
    inst->c->lpVtbl->activateBus(inst->c, vst3::kEvent, vst3::kOutput, 0, 1);
    // Drops the queued emission, so with the bus active again a note could only come from the call
    // before. The output list is not cleared in between, and its being empty at the end covers
    // both calls.
    rec->clear();
    ASSERT_EQ(inst->process(b.get()), vst3::kResultOk);
    EXPECT_TRUE(b.outEvents.events.empty());
}

}  // namespace
