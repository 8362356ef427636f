// The block runner as a format adapter drives it: a context filled with the
// whole block, changes in any order, and an effect that records what each
// stretch saw.
#include "framework/process/block.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "alloc/counting_allocator.hpp"
#include "framework/bus/bus.hpp"
#include "framework/param/builder.hpp"

namespace framework::process {
namespace {

// One record per ProcessAudio call, taken while the effect runs, because the runner puts the whole
// block back afterwards. Fields a and b hold the normalised values of parameters 0 and 1 at that
// moment.
struct Seen {
    int64_t samples = 0;
    size_t events = 0;
    bool ordered = true;  // the stretch's events in offset order
    float first = 0;      // first input sample of the stretch
    double a = 0, b = 0;
    int64_t projectTime = 0;
    // Offset of the stretch's first event, counted from the start of the stretch; -1 when it has
    // none.
    int32_t eventOffset = -1;
};

// Both parameters start at 0. What the effect saw and what it was told are kept in separate lists,
// so a test can tell a value that was applied from a change that was announced.
class recordingEffect : public effect::Processor, public effect::AutomationParameterProcessor {
  public:
    recordingEffect() {
        common::MustOk(params.Add({param::New(0, "A").Build(), param::New(1, "B").Build()}));
        // Room is set aside here because the lists are filled inside Run, where the tests count
        // allocations and expect none.
        seen.reserve(16);
        told.reserve(16);
    }
    param::Registry* GetParameters() override { return &params; }
    bus::Configuration* GetBuses() override { return &buses; }
    common::Error Initialize(double, int32_t) override { return {}; }
    common::Error SetActive(bool) override { return {}; }
    int32_t GetLatencySamples() override { return 0; }
    int32_t GetTailSamples() override { return 0; }
    void ProcessAudio(Context& ctx) override {
        const auto events = ctx.Events().Input().EventsUnlocked();
        const bool ordered = std::is_sorted(events.begin(), events.end(),
                                            [](auto& x, auto& y) { return x.Offset < y.Offset; });
        // The adapter's input is a ramp in which each sample equals its position, so the first
        // sample of a stretch is also its start within the block.
        seen.push_back({ctx.NumSamples(), events.size(), ordered, ctx.Input[0][0],
                        params.Get(0)->GetNormalized(), params.Get(1)->GetNormalized(),
                        ctx.Transport.ProjectTimeSamples, events.empty() ? -1 : events[0].Offset});
    }
    void AutomationParameterChanged(uint32_t id, double v) override { told.push_back({id, v}); }

    param::Registry params;
    bus::Configuration buses =
        bus::NewBuilder().WithAudioInput("In", 2).WithAudioOutput("Out", 2).MustBuild();
    std::vector<Seen> seen;
    std::vector<std::pair<uint32_t, double>> told;
};

// What an adapter builds at setup and fills per block.
struct adapter {
    // The output copies the shape of the input, which relies on in being declared before out. The
    // effect comes before the context and the runner because both are set up from it and are
    // destroyed ahead of it.
    explicit adapter(int32_t block) : in(2, std::vector<float>(block)), out(in) {
        ctx = NewContext(block, effect.GetParameters());
        ctx->Buses = NewMultiBusContext(*ctx, &effect.buses);
        for (const bus::Info& b : effect.buses.AudioBuses()) ctx->Buses->AddBus(b);
        ctx->Input.reserve(2);
        ctx->Output.reserve(2);
        // The last argument is the room for events: the flood test sees exactly 1024 of them kept.
        runner.Prepare(effect, *ctx, 1024);
        for (int32_t i = 0; i < block; ++i) in[0][i] = in[1][i] = static_cast<float>(i);
    }
    // Call this before adding changes for a block, since it discards those of the block before.
    // Channel lists are rebuilt from empty, and the buses are given them only once they are
    // complete.
    void fill() {
        ctx->ResetParameterChanges();
        ctx->Input.clear();
        ctx->Output.clear();
        for (size_t ch = 0; ch < 2; ++ch) {
            ctx->Input.push_back(in[ch]);
            ctx->Output.push_back(out[ch]);
        }
        ctx->Buses->InputBuses[0].Channels = ctx->Input;
        ctx->Buses->OutputBuses[0].Channels = ctx->Output;
        ctx->SetNumSamples(static_cast<int64_t>(in[0].size()));
        ctx->Transport = {};
        ctx->Transport.IsPlaying = true;
        // A start other than zero shows that stretches add to the block's position instead of
        // replacing it.
        ctx->Transport.ProjectTimeSamples = 1000;
    }

    recordingEffect effect;
    std::unique_ptr<Context> ctx;
    BlockRunner runner;
    std::vector<std::vector<float>> in, out;
};

// Changes at 16 and 40 cut 64 samples into stretches of 16, 24 and 24. Offset -3 counts as 0, so
// its value 1.5, clamped to 1, already holds in the first stretch. Offset 100 lies past the block,
// so 0.7 is applied after the last stretch and no stretch sees it. The note at 20 falls into the
// second stretch, 4 samples after its start.
TEST(BlockRunner, RunsAStretchPerDistinctOffsetWithItsChangesAppliedAndTold) {
    adapter a(64);
    a.fill();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const ParameterChange& c : std::vector<ParameterChange>{{1, 0.3, 40},
                                                                 {0, 0.5, 16},
                                                                 {0, 1.5, -3},
                                                                 {1, nan, 16},
                                                                 {99, 0.5, 16},
                                                                 {0, 0.7, 100}}) {
        a.ctx->AddParameterChange(c);
    }
    a.runner.Events().Clear();
    a.runner.Events().Add(midi::NewNoteOn(0, 60, 100, 20));
    // Only Run is counted; setup and the vectors of the test itself may allocate.
    const size_t allocations = testalloc::CountAllocations([&] { a.runner.Run(*a.ctx); });

    ASSERT_EQ(a.effect.seen.size(), 3u);
    const Seen want[] = {{16, 0, true, 0, 1.0, 0, 1000, -1},
                         {24, 1, true, 16, 0.5, 0, 1016, 4},
                         {24, 0, true, 40, 0.5, 0.3, 1040, -1}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.effect.seen[i].samples, want[i].samples);
        EXPECT_EQ(a.effect.seen[i].events, want[i].events);
        EXPECT_EQ(a.effect.seen[i].first, want[i].first);
        EXPECT_EQ(a.effect.seen[i].a, want[i].a);
        EXPECT_EQ(a.effect.seen[i].b, want[i].b);
        EXPECT_EQ(a.effect.seen[i].projectTime, want[i].projectTime);
        EXPECT_EQ(a.effect.seen[i].eventOffset, want[i].eventOffset);
    }
    // The NaN and the unknown ID change nothing and are not told.
    const std::vector<std::pair<uint32_t, double>> told = {{0, 1.0}, {0, 0.5}, {1, 0.3}, {0, 0.7}};
    // Told in offset order rather than in the order added, and with the clamped value 1.0 rather
    // than 1.5.
    EXPECT_EQ(a.effect.told, told);
    EXPECT_EQ(a.effect.params.Get(0)->GetNormalized(), 0.7);
    // The whole block is back in the context.
    EXPECT_EQ(a.ctx->NumSamples(), 64);
    // During a stretch the context describes only that part, so channel lengths, bus channels and
    // transport must all be restored for the caller.
    EXPECT_EQ(a.ctx->Input.size(), 2u);
    EXPECT_EQ(a.ctx->Input[0].size(), 64u);
    EXPECT_EQ(a.ctx->Buses->OutputBuses[0].Channels.size(), 2u);
    EXPECT_EQ(a.ctx->Transport.ProjectTimeSamples, 1000);
    if (testalloc::CountingAvailable()) {
        EXPECT_EQ(allocations, 0u);
    }
}

TEST(BlockRunner, HooksTakeTheirChangesAndFollowEveryStretch) {
    // Hooks let a format claim changes for itself: returning true from TakeChange keeps the runner
    // from applying the change or telling the effect. StretchDone receives the start within the
    // block, while the context still has the length of the stretch.
    struct hooks {
        bool TakeChange(const ParameterChange& c) {
            taken.push_back(c.SampleOffset);
            return c.ParamID == 1;
        }
        void StretchDone(Context& ctx, int64_t start) { done.push_back({start, ctx.NumSamples()}); }
        std::vector<int64_t> taken;
        std::vector<std::pair<int64_t, int64_t>> done;
    } h;
    adapter a(32);
    a.fill();
    a.ctx->AddParameterChange({1, 0.9, 8});
    a.ctx->AddParameterChange({0, 0.25, 8});
    a.runner.Run(*a.ctx, h);
    // Both changes are offered, including the one that is not taken.
    EXPECT_EQ(h.taken, (std::vector<int64_t>{8, 8}));
    // Pairs of start and length: 8 samples from 0, then the remaining 24 from 8.
    EXPECT_EQ(h.done, (std::vector<std::pair<int64_t, int64_t>>{{0, 8}, {8, 24}}));
    EXPECT_EQ(a.effect.params.Get(1)->GetNormalized(), 0) << "a taken change is the format's";
    EXPECT_EQ(a.effect.told, (std::vector<std::pair<uint32_t, double>>{{0, 0.25}}));

    // Without changes: one run over the whole block.
    h.done.clear();
    a.fill();
    a.runner.Run(*a.ctx, h);
    EXPECT_EQ(h.done, (std::vector<std::pair<int64_t, int64_t>>{{0, 32}}));
}

// Notes beyond the room are dropped on arrival and counted, so the first 1024 stay. Offsets
// descend from 4095, and the last note kept, number 1023, has 18976 * 4096 / 20000 = 3886. All of
// them therefore lie after the change at 2048, which leaves the first stretch without events.
TEST(BlockRunner, SortsAFloodOfNotesWithinItsRoomAndCountsTheRest) {
    adapter a(4096);
    a.fill();
    a.ctx->AddParameterChange({0, 0.5, 2048});
    constexpr int kNotes = 20000;
    a.runner.Events().Clear();
    for (int i = 0; i < kNotes; ++i) {  // descending offsets, in runs of equal ones
        a.runner.Events().Add(midi::NewNoteOn(0, static_cast<uint8_t>(i % 128), 100,
                                              (kNotes - 1 - i) * 4096 / kNotes));
    }
    EXPECT_EQ(a.runner.Events().Dropped(), kNotes - 1024);
    // Sorting happens inside Run, so the count also shows that it needs no heap memory, even with
    // the notes arriving in reverse.
    const size_t allocations = testalloc::CountAllocations([&] { a.runner.Run(*a.ctx); });
    ASSERT_EQ(a.effect.seen.size(), 2u);
    EXPECT_EQ(a.effect.seen[0].events, 0u);
    EXPECT_EQ(a.effect.seen[1].events, 1024u);
    EXPECT_TRUE(a.effect.seen[1].ordered);
    // Equal offsets keep their order of arrival.
    const auto kept = a.ctx->Events().Input().EventsUnlocked();
    for (size_t i = 1; i < kept.size(); ++i) {
        if (kept[i].Offset == kept[i - 1].Offset) {
            // Note numbers follow arrival modulo 128, so within one offset each must be one above
            // its neighbour, with 127 followed by 0.
            ASSERT_EQ(kept[i].Data1, (kept[i - 1].Data1 + 1) % 128) << i;
        }
    }
    if (testalloc::CountingAvailable()) {
        EXPECT_EQ(allocations, 0u);
    }
}

TEST(StretchTransport, MovesSamplePositionsWithoutOverflow) {
    constexpr int64_t top = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t block, start, want;
    };
    // Positions stop at the largest 64-bit value: five below it plus 16 gives the maximum instead
    // of wrapping round to a negative one. A negative position, as before the start of a project,
    // moves normally from -20 to -4.
    const Case cases[] = {{1000, 16, 1016}, {top - 5, 16, top}, {top, 1, top}, {-20, 16, -4}};
    for (const Case& c : cases) {
        TransportInfo block;
        block.IsPlaying = true;
        block.HasContinuousTime = true;
        // Both positions start out equal, so one expected value serves for the two checks.
        block.ProjectTimeSamples = block.ContinuousTimeSamples = c.block;
        TransportInfo t;
        StretchTransport(t, block, c.start, 48000);
        EXPECT_EQ(t.ProjectTimeSamples, c.want) << c.block;
        EXPECT_EQ(t.ContinuousTimeSamples, c.want) << c.block;
    }
}

}  // namespace
}  // namespace framework::process
