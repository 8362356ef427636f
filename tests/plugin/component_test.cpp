// The instance's own state in-process: contexts built at creation and setup,
// the reset on deactivation, the program word and the None answers.
#include "plugin/component.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "host/stereo_effect.hpp"
#include "plugin/entries.hpp"
#include "plugin/programs.hpp"
#include "plugin/wrapper.hpp"
#include "processors.hpp"
#include "tools/host/vst3/handler.hpp"

namespace {

using plugin::componentImpl;

// Only the block size varies between callers. The rate stays at 48000, the value the sampleRate()
// checks below compare with.
vst3::ProcessSetup setupOf(int32_t maxBlock) {
    return {vst3::kRealtime, vst3::kSample32, maxBlock, 48000};
}

// Each mask has as many bits set as the bus has channels, so 5 channels give 0x37 with five bits
// and 0 channels give an empty mask.
TEST(BusArrangement, FollowsTheChannelCount) {
    // Up to eight channels the masks name speaker layouts: 7 channels give 0x637 and the eighth
    // adds bit 0x8, the Lfe, for 0x63F. The rows from 9 up just fill the low bits, 9 giving 0x1FF.
    // At 63 the one has to be 64 bits wide before it is shifted.
    const std::pair<int32_t, uint64_t> cases[] = {
        {1, 0x80000}, {2, 3},           {3, 7},     {4, 0x33},
        {5, 0x37},    {6, 0x3F},        {7, 0x637}, {8, 0x63F},
        {9, 0x1FF},   {32, 0xFFFFFFFF}, {0, 0},     {63, (uint64_t{1} << 63) - 1},
    };
    for (const auto& [channels, want] : cases) {
        EXPECT_EQ(plugin::busArrangementFor(channels), want) << channels;
    }
}

// Creation alone leaves the context null and the rate at 0, so code that reads the context must
// cope with null until a setup has succeeded.
TEST(ComponentContext, NothingIsBuiltBeforeTheFirstSetup) {
    componentImpl c(probe::NewFullProcessor());
    EXPECT_EQ(c.context(), nullptr);
    EXPECT_EQ(c.sampleRate(), 0);
    EXPECT_FALSE(c.isProcessing());
    // The reset done on deactivation has nothing to clear here and must still report success.
    EXPECT_TRUE(c.SetActive(false).ok()) << "deactivation without a context";
}

// Reads the context's scratch buffers, so it gets them.
class scratchEffect : public testhost::StereoEffect, public plugin::ScratchBufferUser {};

// Both components go through the same setups, so the scratch buffers can differ only because of
// the effect's type.
TEST(ComponentContext, SetupSizesTheContextFromTheMaximumBlock) {
    struct Case {
        int32_t maxBlock;
        size_t changes, scratch;
    };
    // The rows run in order on the same components. 64 gives room for two changes per sample, 128.
    // 100000 would give 200000 and is held at 16384, while the scratch buffers still get the full
    // 100000. The 0 of the last row keeps the maximum of the row before, so moving it changes its
    // expected numbers.
    const Case cases[] = {{64, 128, 64}, {100000, 16384, 100000}, {0, 16384, 100000}};
    componentImpl c(std::make_unique<scratchEffect>());
    componentImpl unused(probe::NewFullProcessor());
    for (const Case& k : cases) {
        const vst3::ProcessSetup s = setupOf(k.maxBlock);
        ASSERT_TRUE(c.SetupProcessing(&s).ok()) << k.maxBlock;
        ASSERT_TRUE(unused.SetupProcessing(&s).ok()) << k.maxBlock;
        // Fetched again in each round, because a successful setup may put another context in place
        // of the one seen before.
        framework::process::Context* ctx = c.context();
        // One entry more per parameter, for its first change in a block.
        EXPECT_EQ(ctx->ParameterChangeCapacity(),
                  k.changes + static_cast<size_t>(c.processor->GetParameters()->Count()))
            << k.maxBlock;
        EXPECT_EQ(ctx->WorkBuffer().size(), k.scratch) << k.maxBlock;
        EXPECT_EQ(ctx->TempBuffer().size(), k.scratch) << k.maxBlock;
        EXPECT_EQ(unused.context()->ParameterChangeCapacity(),
                  k.changes + static_cast<size_t>(unused.processor->GetParameters()->Count()))
            << k.maxBlock;
        EXPECT_TRUE(unused.context()->WorkBuffer().empty()) << "an effect without scratch";
        EXPECT_TRUE(unused.context()->TempBuffer().empty());
        EXPECT_EQ(c.sampleRate(), 48000);
    }
}

// Audio buses become views in the context, while the note output bus is kept apart in the process
// state and does not count among the three outputs.
TEST(ComponentContext, SetupBuildsOneViewPerAudioBusAndSizesOutputEvents) {
    componentImpl c(probe::NewFullProcessor());
    // The control is shared by the probe processors and has to hold the capacity before
    // SetupProcessing, which sizes the event storage from it. It goes back to 0 below so that
    // later tests do not inherit it.
    probe::TheControl().outputEventCapacity = 500;
    const vst3::ProcessSetup s = setupOf(256);
    ASSERT_TRUE(c.SetupProcessing(&s).ok());
    framework::process::Context* ctx = c.context();
    ASSERT_NE(ctx->Buses, nullptr);
    ASSERT_EQ(ctx->Buses->InputBuses.size(), 1u);
    ASSERT_EQ(ctx->Buses->OutputBuses.size(), 3u);
    EXPECT_EQ(ctx->Buses->OutputBuses[2].BusInfo->Name, "Aux8");
    // Setup knows the bus but has no host buffers yet, so the view carries no channels.
    EXPECT_TRUE(ctx->Buses->OutputBuses[2].Channels.empty());
    // 13 is 2 + 3 + 8, the channels of the three output buses. The check is a lower bound because
    // a container may reserve more than it is asked for.
    EXPECT_GE(ctx->Output.capacity(), 13u);
    const plugin::processState& state = *c.audioState();
    ASSERT_TRUE(state.noteOutputBus.has_value());
    EXPECT_EQ(state.noteOutputBus->Name, "Notes");
    EXPECT_GE(state.outputEvents.capacity(), 500u);
    EXPECT_GE(ctx->Events().Output().Capacity(), 500u);
    probe::TheControl().outputEventCapacity = 0;

    // An effect without an event output leaves the optional empty, so its value may be read only
    // after has_value().
    componentImpl plain(probe::NewPlainProcessor());
    ASSERT_TRUE(plain.SetupProcessing(&s).ok());
    EXPECT_FALSE(plain.audioState()->noteOutputBus.has_value());
}

// A setup takes effect as a whole or not at all. The refused call changes both block size and
// rate, so committing either one before the processor has agreed would show as 64 or 96000 below.
TEST(ComponentContext, FailedSetupKeepsTheOldContext) {
    componentImpl c(probe::NewFullProcessor());
    const vst3::ProcessSetup good = setupOf(128);
    ASSERT_TRUE(c.SetupProcessing(&good).ok());
    framework::process::Context* first = c.context();
    probe::TheControl().failInitialize = true;
    vst3::ProcessSetup s = setupOf(64);
    s.sampleRate = 96000;
    const common::Error err = c.SetupProcessing(&s);
    // Cleared before the checks, since the flag belongs to the shared control and would make the
    // next initialize fail too.
    probe::TheControl().failInitialize = false;
    // Each layer puts its own step in front of the text it received, so the processor's reason
    // stays at the end.
    EXPECT_EQ(err.message(), "setup processing: initialize processor: probe: initialize refused");
    // The same object, not an equal one: pointers taken before the failed setup stay current.
    EXPECT_EQ(c.context(), first);
    EXPECT_EQ(c.currentMaxBlockSize(), 128);
    EXPECT_EQ(c.sampleRate(), 48000);
    EXPECT_EQ(c.SetupProcessing(nullptr).message(), "setup processing: nil process setup");
}

// The queues are filled before activation on purpose. Activation must leave them alone and only
// deactivation empties them, so nothing queued in one active period leaks into the next.
TEST(ComponentContext, DeactivationDropsQueuedChangesAndEvents) {
    componentImpl c(probe::NewFullProcessor());
    const vst3::ProcessSetup s = setupOf(64);
    ASSERT_TRUE(c.SetupProcessing(&s).ok());
    framework::process::Context* ctx = c.context();
    ctx->AddParameterChange({0, 0.5, 3});
    ctx->AddInputEvent(framework::midi::Event{});
    ctx->Events().Output().Add(framework::midi::Event{});
    ASSERT_TRUE(c.SetActive(true).ok());
    EXPECT_TRUE(ctx->HasParameterChanges());
    ASSERT_TRUE(c.SetActive(false).ok());
    EXPECT_FALSE(ctx->HasParameterChanges());
    EXPECT_EQ(ctx->Events().Input().Len(), 0u);
    EXPECT_EQ(ctx->Events().Output().Len(), 0u);
}

// The selection word also records whether processing runs. With no selection waiting it equals
// programsRunning exactly, and stopping brings it back to 0.
TEST(ComponentPrograms, ProcessingStateMarksTheSelectionWord) {
    componentImpl c(probe::NewFullProcessor());
    // The result is dereferenced unchecked below, so this test needs a processor that implements
    // the program provider interface.
    auto* provider = dynamic_cast<framework::effect::FactoryProgramProvider*>(c.processor.get());
    auto programs = plugin::factoryPrograms::New(*provider, c.processor->GetParameters());
    ASSERT_TRUE(programs.ok()) << programs.err.message();
    c.programs = std::move(programs.value);
    ASSERT_TRUE(c.SetProcessing(true).ok());
    EXPECT_TRUE(c.isProcessing());
    EXPECT_EQ(static_cast<uint32_t>(c.programs->selectionWord()), plugin::programsRunning);
    ASSERT_TRUE(c.SetProcessing(false).ok());
    EXPECT_FALSE(c.isProcessing());
    EXPECT_EQ(c.programs->selectionWord(), 0);
}

// Every entry has a neutral answer for a handle that names no instance: false for results, 0 for
// counts, and the unchanged input for a conversion, here 0.25.
TEST(RuntimeEntries, HandleZeroAnswersTheNoneValue) {
    EXPECT_EQ(plugin::GoComponentSetActive(0, 1), vst3::kResultFalse);
    EXPECT_EQ(plugin::GoComponentInitialize(0, nullptr), vst3::kResultFalse);
    EXPECT_EQ(plugin::GoComponentGetBusCount(0, 0, 0), 0);
    EXPECT_EQ(plugin::GoAudioGetLatencySamples(0), 0u);
    EXPECT_EQ(plugin::GoAudioSetupProcessing(0, nullptr), vst3::kResultFalse);
    EXPECT_EQ(plugin::GoEditControllerSetComponentHandler(0, nullptr), vst3::kResultFalse);
    EXPECT_EQ(plugin::GoFactoryProgramListCount(0), 0);
    EXPECT_EQ(plugin::GoHasMIDIControllerMapping(0), 0);
    EXPECT_EQ(plugin::GoEditControllerNormalizedParamToPlain(0, 5, 0.25), 0.25);
    plugin::GoReleaseComponent(0);
    // Handles beyond any registered one resolve to nothing as well.
    EXPECT_EQ(plugin::GoComponentSetActive(uint64_t{1} << 40, 1), vst3::kResultFalse);
}

// Success takes a handler, its second interface and that interface's consent. The three ways to
// fail give the caller the same "not implemented" text.
TEST(ComponentWrapper, MarkEditorDirtyNeedsAHostThatTakesIt) {
    struct Case {
        const char* name;
        bool handler, handler2;
        vst3::tresult dirty;
        bool ok;
    };
    const Case cases[] = {{"no handler", false, false, 0, false},
                          {"no IComponentHandler2", true, false, 0, false},
                          {"refused", true, true, vst3::kResultFalse, false},
                          {"taken", true, true, vst3::kResultOk, true}};
    for (const Case& k : cases) {
        // The wrapper is declared before the handler and so outlives it. That is why the handler
        // is released by hand before the scope ends.
        plugin::componentWrapper w(std::make_unique<componentImpl>(probe::NewPlainProcessor()));
        vst3host::ComponentHandler h(k.handler2, k.dirty);
        if (k.handler) w.setComponentHandler(h.iface());
        const common::Error err = w.markEditorDirty();
        EXPECT_EQ(err.ok(), k.ok) << k.name;
        if (!k.ok) {
            EXPECT_EQ(err.message(), "not implemented") << k.name;
        }
        w.releaseComponentHandler();
        // In the first row the handler was never set, so its count stays at 0. In the others, 0
        // shows that the second interface was given back as well.
        EXPECT_EQ(h.refs(), 0) << k.name;
    }
}

TEST(ComponentWrapper, EditNotificationsReachTheHandler) {
    plugin::componentWrapper w(std::make_unique<componentImpl>(probe::NewPlainProcessor()));
    // The recorded calls start with the second beginEdit, which proves that this one was dropped
    // and not held for a later handler.
    w.notifyParamBeginEdit(1);  // no handler: nothing happens
    vst3host::ComponentHandler h;
    w.setComponentHandler(h.iface());
    w.notifyParamBeginEdit(1);
    w.notifyParamPerformEdit(1, 0.25);
    w.notifyParamEndEdit(1);
    w.notifyLatencyChanged();
    EXPECT_EQ(h.calls(), (std::vector<std::string>{"beginEdit 1", "performEdit 1 0.25", "endEdit 1",
                                                   "restartComponent 8"}));
    // The one reference is the wrapper's own. The notifications leave none behind.
    EXPECT_EQ(h.refs(), 1);
}

// The editor thread notifies without pause while this thread swaps handlers, so a notification may
// be under way on a handler that is just being replaced.
TEST(ComponentWrapper, HandlerMayBeReplacedWhileNotificationsRun) {
    plugin::componentWrapper w(std::make_unique<componentImpl>(probe::NewPlainProcessor()));
    vst3host::ComponentHandler a, b;
    std::atomic<bool> stop{false};
    std::thread editor([&] {
        while (!stop.load()) w.notifyParamPerformEdit(0, 0.5);
    });
    for (int i = 0; i < 2000; ++i) {
        // Cycles through a, b and no handler. The last round is i = 1999, and 1999 % 3 is 1, so b
        // is still set when the loop ends and needs the release below.
        w.setComponentHandler(i % 3 == 0 ? a.iface() : i % 3 == 1 ? b.iface() : nullptr);
    }
    stop = true;
    // Joined before the counts are read, as a running notification could still hold a reference.
    editor.join();
    w.releaseComponentHandler();
    EXPECT_EQ(a.refs(), 0);
    EXPECT_EQ(b.refs(), 0);
}

}  // namespace
