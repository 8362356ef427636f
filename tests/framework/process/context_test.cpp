/*
 * Builds contexts with NewContext and checks what block processing relies on: buffer sizes, the
 * sample count, the parameter change list, transport, buses and events. Much of this concerns the
 * change list: changes are added until it is full, merged or dropped by rules that depend on the
 * registry, sorted by offset, then read back or applied to registered parameters.
 * ResetParameterChanges starts a new block and also clears the counts of merged and dropped
 * changes. The last test repeats the whole cycle of a host call and expects no memory allocation.
 */
#include "framework/process/context.hpp"
#include "sort_check.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "alloc/counting_allocator.hpp"
#include "framework/param/builder.hpp"

namespace framework::process {
namespace {

// Room for changes follows the block size but is held between 128 and 16384, while each scratch
// buffer has exactly the block's length, with a negative block counted as 0. So 64 gives 128
// changes and 64 samples, 100000 gives 16384 and 100000, and -5 gives 128 and 0.
TEST(Context, SizesFromTheMaximumBlock) {
    struct Case {
        int32_t block;
        size_t changes, scratch;
    } cases[] = {{64, 128, 64},      {128, 128, 128},         {1000, 1000, 1000},
                 {8192, 8192, 8192}, {100000, 16384, 100000}, {-5, 128, 0}};
    for (const Case& c : cases) {
        const auto ctx = NewContext(c.block, nullptr);
        EXPECT_EQ(ctx->ParameterChangeCapacity(), c.changes) << c.block;
        EXPECT_EQ(ctx->WorkBuffer().size(), c.scratch) << c.block;
        EXPECT_EQ(ctx->TempBuffer().size(), c.scratch) << c.block;
    }
    // One more entry per registered parameter.
    param::Registry reg;
    ASSERT_TRUE(reg.Add({param::New(0, "A").Build(), param::New(9, "B").Build(),
                         param::New(70000, "C").Build()})
                    .ok());
    for (const Case& c : cases) {
        EXPECT_EQ(NewContext(c.block, &reg)->ParameterChangeCapacity(), c.changes + 3) << c.block;
    }
    EXPECT_TRUE(NewContext(8192, nullptr, false)->WorkBuffer().empty()) << "scratch not asked for";
    EXPECT_TRUE(NewContext(8192, nullptr, false)->TempBuffer().empty());
    const auto ctx = NewContext(64, nullptr);
    EXPECT_GE(ctx->SampleIn().capacity(), maxScratchChannels);
    EXPECT_GE(ctx->SampleOut().capacity(), maxScratchChannels);
    EXPECT_GE(ctx->EventScratch().capacity(), eventScratchCapacity);
    EXPECT_GE(ctx->DispatchScratch().capacity(), eventScratchCapacity);
    EXPECT_EQ(ctx->Events().Input().Capacity(), midi::defaultQueueCapacity);
    EXPECT_EQ(ctx->Events().Output().Capacity(), midi::defaultQueueCapacity);
    EXPECT_EQ(ctx->Buses, nullptr);
}

// A count that was set wins, with negative ones reported as 0. Without it NumSamples uses the
// first input's length, then the first output's if there is no input or it is empty. A fresh
// context has neither and reports 0.
TEST(Context, NumSamplesFallsBackToChannelLengths) {
    std::vector<float> a(10), b(20);
    auto ctx = NewContext(64, nullptr);
    EXPECT_EQ(ctx->NumSamples(), 0);
    ctx->Output.push_back(b);
    EXPECT_EQ(ctx->NumSamples(), 20);  // no inputs: first output
    ctx->Input.push_back(std::span<float>(a.data(), 0));
    EXPECT_EQ(ctx->NumSamples(), 20);  // empty first input: still the output
    ctx->Input.front() = a;
    EXPECT_EQ(ctx->NumSamples(), 10);
    ctx->SetNumSamples(-3);
    EXPECT_EQ(ctx->NumSamples(), 0);
    ctx->SetNumSamples(7);
    EXPECT_EQ(ctx->NumSamples(), 7);
}

// One parameter sending more points than the shared room holds crowds out
// no other parameter: each registered parameter's first point is kept, and
// later points merge into their parameter's latest entry.
TEST(Context, FullChangeListKeepsEveryParametersLastChange) {
    param::Registry reg;
    ASSERT_TRUE(reg.Add({param::New(0, "A").Build(), param::New(1, "B").Build(),
                         param::New(2, "C").Build()})
                    .ok());
    auto ctx = NewContext(64, &reg);  // 128 shared entries and one per parameter
    ASSERT_EQ(ctx->ParameterChangeCapacity(), 131u);
    // ID 0 may use the 128 shared entries and its own one, so points 0 to 128 are stored at the
    // same indices. Points 129 to 199 find no room and overwrite index 128, leaving the last two
    // entries for IDs 1 and 2.
    for (int i = 0; i < 200; ++i) ctx->AddParameterChange({0, i / 1000.0, i});
    ctx->AddParameterChange({1, 0.5, 5});
    ctx->AddParameterChange({1, 0.6, 6});   // merges into its own entry
    ctx->AddParameterChange({42, 0.5, 3});  // not registered: no room of its own
    ctx->AddParameterChange({2, 0.7, 7});
    // Merging goes to ID 0's latest entry at index 128, not to the end of the list. The offset is
    // replaced too, so the list can be out of order until it is sorted.
    ctx->AddParameterChange({0, 0.9, 500});
    const auto changes = ctx->GetParameterChanges();
    ASSERT_EQ(changes.size(), 131u);
    struct Want {
        size_t index;
        uint32_t id;
        double value;
        int64_t offset;
    } want[] = {
        {0, 0, 0, 0}, {127, 0, 0.127, 127}, {128, 0, 0.9, 500}, {129, 1, 0.6, 6}, {130, 2, 0.7, 7}};
    for (const Want& w : want) {
        EXPECT_EQ(changes[w.index].ParamID, w.id) << w.index;
        EXPECT_EQ(changes[w.index].Value, w.value) << w.index;
        EXPECT_EQ(changes[w.index].SampleOffset, w.offset) << w.index;
    }
    // Merged are 200 - 129 = 71 points of ID 0 from the loop, one of ID 1 and the late one of ID
    // 0. The unregistered 42 counts as dropped instead.
    EXPECT_EQ(ctx->CoalescedParameterChanges(), 71 + 1 + 1);
    EXPECT_EQ(ctx->DroppedParameterChanges(), 1);
    ctx->ResetParameterChanges();
    EXPECT_FALSE(ctx->HasParameterChanges());
    EXPECT_EQ(ctx->CoalescedParameterChanges() + ctx->DroppedParameterChanges(), 0);
    // A new block: every parameter starts afresh.
    ctx->AddParameterChange({1, 0.25, 0});
    // Merging waits until room runs out: with space left, a second point for the same parameter
    // gets an entry of its own.
    ctx->AddParameterChange({1, 0.75, 1});
    ASSERT_EQ(ctx->GetParameterChanges().size(), 2u);
    EXPECT_EQ(ctx->GetParameterChanges()[1].Value, 0.75);
}

// Without a registry every change shares the room: the rest are dropped.
TEST(Context, FullChangeListWithoutRegistryDrops) {
    auto ctx = NewContext(64, nullptr);  // 128 entries
    // The first 128 changes stay in arrival order, so index 127 holds offset 127. The last two are
    // dropped, not merged, though their IDs 0 and 1 are already in the list.
    for (int i = 0; i < 130; ++i) ctx->AddParameterChange({static_cast<uint32_t>(i % 4), 0.1, i});
    ASSERT_EQ(ctx->GetParameterChanges().size(), 128u);
    EXPECT_EQ(ctx->GetParameterChanges()[127].SampleOffset, 127);
    EXPECT_EQ(ctx->CoalescedParameterChanges(), 0);
    EXPECT_EQ(ctx->DroppedParameterChanges(), 2);
}

// Sorting moves the entries: a change added afterwards merges into no
// other parameter's entry.
TEST(Context, ChangeAfterASortMergesIntoNoOtherParameter) {
    param::Registry reg;
    ASSERT_TRUE(reg.Add({param::New(0, "A").Build(), param::New(1, "B").Build()}).ok());
    auto ctx = NewContext(64, &reg);  // 130 entries
    ctx->AddParameterChange({1, 0.5, 100});
    // Together with ID 1's entry these fill all 130 places without a merge, so the change added
    // after the sort finds no free room.
    for (int i = 0; i < 129; ++i) ctx->AddParameterChange({0, 0.1, i});
    ASSERT_EQ(ctx->GetParameterChanges().size(), 130u);
    ctx->SortParameterChanges();  // ID 1's entry moves from the front to offset 100's place
    // Index 0 now holds ID 0's point at offset 0. If the context still took it for ID 1's latest
    // entry, 0.9 would land there; instead the change is dropped and the loop finds only 0.1 and
    // 0.5.
    ctx->AddParameterChange({1, 0.9, 3});
    for (const ParameterChange& c : ctx->GetParameterChanges()) {
        EXPECT_EQ(c.Value, c.ParamID == 0 ? 0.1 : 0.5) << c.ParamID << " at " << c.SampleOffset;
    }
    EXPECT_EQ(ctx->DroppedParameterChanges(), 1);
}

TEST(Context, SortIsStableByOffset) {
    auto ctx = NewContext(64, nullptr);
    const int64_t offsets[] = {5, 0, 5, 0};
    for (uint32_t i = 0; i < 4; ++i) ctx->AddParameterChange({i, 0, offsets[i]});
    ctx->SortParameterChanges();
    const auto c = ctx->GetParameterChanges();
    const uint32_t wantID[] = {1, 3, 0, 2};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(c[i].ParamID, wantID[i]) << i;
}

TEST(Context, SortMatchesStableSortOnRandomLists) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 50; ++round) {
        const int n = static_cast<int>(rng() % 3000);
        // Offsets run from -5 up to at most 94, so long lists hold many ties. The ID is the
        // position in the unsorted list, which exposes any tie that changes order.
        const int spread = 1 + static_cast<int>(rng() % 100);
        auto ctx = NewContext(4096, nullptr);
        std::vector<ParameterChange> changes;
        for (int i = 0; i < n; ++i) {
            changes.push_back(
                {static_cast<uint32_t>(i), 0, static_cast<int64_t>(rng() % spread) - 5});
        }
        ExpectSortedLikeStableSort(*ctx, changes,
                                   "round " + std::to_string(round) + " n " + std::to_string(n) +
                                       " spread " + std::to_string(spread));
    }
    // A full list in descending runs: the most the scratch must hold.
    auto ctx = NewContext(4097, nullptr);
    std::vector<ParameterChange> full;
    // Integer division puts up to three neighbours on one offset: 4096 and 4095 give 1365, 4094
    // gives 1364. These ties must keep their order while the groups are reversed, and the list
    // fills the capacity of 4097 exactly.
    for (int i = 0; i < 4097; ++i) full.push_back({static_cast<uint32_t>(i), 0, (4096 - i) / 3});
    ExpectSortedLikeStableSort(*ctx, full, "full descending list of 4097");
}

TEST(Context, ApplyParameterChangeSetsRegisteredValues) {
    param::Registry reg;
    const auto p = param::New(3, "P").Build();
    ASSERT_TRUE(reg.Add({p}).ok());
    auto ctx = NewContext(64, &reg);
    // The cases share one parameter, so their order matters: NaN comes after 1.5 was clamped to 1
    // and must leave that 1 in place, and the unregistered ID 9 must leave the 0 from the case
    // before.
    struct Case {
        uint32_t id;
        double value, want;
    } cases[] = {{3, 0.25, 0.25},
                 {3, 1.5, 1},
                 {3, std::numeric_limits<double>::quiet_NaN(), 1},
                 {3, -1, 0},
                 {9, 0.7, 0}};
    for (const Case& c : cases) {
        ctx->ApplyParameterChange({c.id, c.value, 12});
        EXPECT_EQ(p->GetNormalized(), c.want) << c.id << " " << c.value;
    }
    NewContext(64, nullptr)->ApplyParameterChange({3, 0.5, 0});  // no registry: ignored
    EXPECT_EQ(p->GetNormalized(), 0);
}

TEST(Context, TransportSamplesPerBeat) {
    TransportInfo t;
    t.Tempo = 120;
    EXPECT_EQ(t.GetSamplesPerBeat(48000), 0);  // tempo not supplied
    t.HasTempo = true;
    // At 120 beats per minute a beat lasts half a second, which is 24000 samples at 48000 per
    // second. Tempos of zero or below give 0, which also avoids a division by zero.
    EXPECT_EQ(t.GetSamplesPerBeat(48000), 24000);
    t.Tempo = 0;
    EXPECT_EQ(t.GetSamplesPerBeat(48000), 0);
    t.Tempo = -1;
    EXPECT_EQ(t.GetSamplesPerBeat(48000), 0);
}

TEST(Context, BusViewsReferToKeptCopiesOfTheBuses) {
    bus::Configuration cfg =
        bus::NewBuilder().WithAudioInput("Input", 2).WithAudioOutput("Output", 2).MustBuild();
    auto ctx = NewContext(64, nullptr);
    ctx->Buses = NewMultiBusContext(*ctx, &cfg);
    for (const bus::Info& b : cfg.AudioBuses()) ctx->Buses->AddBus(b);
    ASSERT_EQ(ctx->Buses->InputBuses.size(), 1u);
    ASSERT_EQ(ctx->Buses->OutputBuses.size(), 1u);
    const BusBuffers& in = ctx->Buses->InputBuses[0];
    EXPECT_EQ(in.BusInfo->Name, "Input");
    EXPECT_NE(in.BusInfo, &cfg.AudioBuses()[0]);
    EXPECT_GE(in.Channels.capacity(), 2u);
    EXPECT_EQ(&ctx->Buses->context(), ctx.get());
    ASSERT_TRUE(cfg.SetBusActive(bus::MediaTypeAudio, bus::DirectionInput, 0, false).ok());
    EXPECT_FALSE(in.BusInfo->Active());  // the copy follows the live flag
}

TEST(Context, RefillingForAHostCallAllocatesNothing) {
    if (!testalloc::CountingAvailable()) GTEST_SKIP() << "allocation counting off";
    param::Registry reg;
    const auto p = param::New(1, "P").Build();
    ASSERT_TRUE(reg.Add({p}).ok());
    bus::Configuration cfg =
        bus::NewBuilder().WithAudioInput("Input", 2).WithAudioOutput("Output", 2).MustBuild();
    auto ctx = NewContext(256, &reg);
    ctx->Buses = NewMultiBusContext(*ctx, &cfg);
    for (const bus::Info& b : cfg.AudioBuses()) ctx->Buses->AddBus(b);
    ctx->Input.reserve(2);
    ctx->Output.reserve(2);
    std::vector<float> l(256), r(256);
    std::vector<midi::Event> out;
    // What the test itself fills is reserved before counting starts. There is no warm-up pass: the
    // very first of the 20 calls must do without allocations too.
    out.reserve(midi::defaultQueueCapacity);
    double sink = 0;
    const size_t n = testalloc::CountAllocations([&] {
        for (int call = 0; call < 20; ++call) {
            ctx->ResetParameterChanges();
            ctx->ClearAllEvents();
            ctx->Input.clear();
            ctx->Output.clear();
            for (BusBuffers& v : ctx->Buses->InputBuses) v.Channels.clear();
            ctx->SetNumSamples(256);
            ctx->Transport = TransportInfo{};
            ctx->Input.push_back(l);
            ctx->Input.push_back(r);
            ctx->Buses->InputBuses[0].Channels.push_back(l);
            ctx->Buses->InputBuses[0].Channels.push_back(r);
            ctx->Output.push_back(l);
            // The list has 256 + 1 entries, so at least 43 of the 300 changes get none. Only ID 1
            // is registered and can merge; 0 and 2 are dropped once the room is gone.
            for (int i = 0; i < 300; ++i) {  // overflows into coalescing and dropping
                ctx->AddParameterChange({static_cast<uint32_t>(i % 3), 0.5, (i * 13) % 256});
            }
            ctx->SortParameterChanges();
            for (const ParameterChange& c : ctx->GetParameterChanges())
                ctx->ApplyParameterChange(c);
            for (int i = 0; i < 16; ++i) ctx->AddInputEvent(midi::NewNoteOn(0, 60, 90, 255 - i));
            ctx->Events().Output().Add(midi::NewNoteOn(0, 61, 90, 3));
            out.clear();
            ctx->AppendOutputEvents(out);
            ctx->SampleIn().assign(2, 0.f);
            sink += static_cast<double>(ctx->NumSamples() + ctx->DroppedParameterChanges()) +
                    ctx->WorkBuffer()[0];
        }
    });
    EXPECT_EQ(n, 0u);
    EXPECT_GT(sink, 0);
}

}  // namespace
}  // namespace framework::process
