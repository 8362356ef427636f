// Lifecycle, buses, arrangements, processing setup and host-call tracing,
// driven through the probe module's C tables.
#include <gtest/gtest.h>

#include <cstring>

#include "probe/fixture.hpp"
#include "tools/host/vst3/handler.hpp"

namespace testhost {
namespace {

// Holds two interfaces of one component, both obtained through the module, so that the tests call
// it as a host does. The audio interface is a reference of its own and is released first. The
// component's Release must then return 0, which means that a test querying a further interface has
// to release it before it ends.
class Lifecycle : public ProbeTest {
  protected:
    void SetUp() override {
        ProbeTest::SetUp();
        comp_ = CreateComponent();
        ASSERT_NE(comp_, nullptr);
        audio_ = Query<vst3::IAudioProcessor>(comp_, vst3::kIAudioProcessorIid);
        ASSERT_NE(audio_, nullptr);
    }
    void TearDown() override {
        Release(audio_);
        EXPECT_EQ(Release(comp_), 0u);
        ProbeTest::TearDown();
    }
    // Sends a realtime 32-bit setup. A maxBlock of 0 or less is a legal input that keeps the
    // earlier maximum, and several tests use this to find out which maximum was remembered.
    vst3::tresult setup(int32_t maxBlock, double rate = 44100) {
        vst3::ProcessSetup s{vst3::kRealtime, vst3::kSample32, maxBlock, rate};
        return audio_->lpVtbl->setupProcessing(audio_, &s);
    }

    vst3::IComponent* comp_ = nullptr;
    vst3::IAudioProcessor* audio_ = nullptr;
};

// Buses are counted per media type and direction, and valid indices run from 0 to the count less
// one. With three audio outputs, index 2 is the last to answer, and 3 and -1 are refused.
TEST_F(Lifecycle, BusCountsAndInfoFollowTheConfiguration) {
    struct Case {
        int32_t type, dir, count;
    };
    // The last two rows use media types that do not exist. They count 0 buses and are not reported
    // as errors.
    const Case counts[] = {{vst3::kAudio, vst3::kInput, 1},
                           {vst3::kAudio, vst3::kOutput, 3},
                           {vst3::kEvent, vst3::kInput, 1},
                           {vst3::kEvent, vst3::kOutput, 1},
                           {2, vst3::kInput, 0},
                           {-1, vst3::kOutput, 0}};
    for (const Case& c : counts) {
        EXPECT_EQ(comp_->lpVtbl->getBusCount(comp_, c.type, c.dir), c.count) << c.type << c.dir;
    }
    vst3::BusInfo bus{};
    ASSERT_EQ(comp_->lpVtbl->getBusInfo(comp_, vst3::kAudio, vst3::kOutput, 2, &bus),
              vst3::kResultOk);
    EXPECT_EQ(std::u16string(bus.name), u"Aux8");
    EXPECT_EQ(bus.channelCount, 8);
    EXPECT_EQ(bus.busType, vst3::kAux);
    EXPECT_EQ(comp_->lpVtbl->getBusInfo(comp_, vst3::kEvent, vst3::kOutput, 0, &bus),
              vst3::kResultOk);
    EXPECT_EQ(std::u16string(bus.name), u"Notes");
    EXPECT_EQ(comp_->lpVtbl->getBusInfo(comp_, vst3::kAudio, vst3::kOutput, 3, &bus),
              vst3::kResultFalse);
    EXPECT_EQ(comp_->lpVtbl->getBusInfo(comp_, vst3::kAudio, vst3::kOutput, -1, &bus),
              vst3::kResultFalse);
}

// Before initialize no bus can be switched, not even an existing one, although the other tests
// here read counts and info without it. Afterwards the index alone decides: input 0 exists, input
// 1 does not.
TEST_F(Lifecycle, ActivateBusNeedsTheCapturedConfiguration) {
    EXPECT_EQ(comp_->lpVtbl->activateBus(comp_, vst3::kAudio, vst3::kInput, 0, 0),
              vst3::kResultFalse);
    ASSERT_EQ(comp_->lpVtbl->initialize(comp_, nullptr), vst3::kResultOk);
    // initialize also prepares the processor, with 48000 and 8192 as defaults until the host sends
    // its own setup.
    EXPECT_EQ(control_->lastRate.load(), 48000);
    EXPECT_EQ(control_->lastBlock.load(), 8192);
    EXPECT_EQ(comp_->lpVtbl->activateBus(comp_, vst3::kAudio, vst3::kInput, 0, 0), vst3::kResultOk);
    EXPECT_EQ(comp_->lpVtbl->activateBus(comp_, vst3::kAudio, vst3::kInput, 1, 1),
              vst3::kResultFalse);
    vst3::BusInfo bus{};
    ASSERT_EQ(comp_->lpVtbl->getBusInfo(comp_, vst3::kAudio, vst3::kInput, 0, &bus),
              vst3::kResultOk);
    EXPECT_EQ(bus.flags, 1u);  // default-active is reported, not the live state
}

// The host's proposal is accepted only if it has the right number of buses in both directions and
// each mask is the one for that bus's channel count. Nothing is negotiated: a mono input is
// refused and not adapted to.
TEST_F(Lifecycle, ArrangementsFollowChannelCounts) {
    struct Case {
        const char* name;
        std::vector<vst3::SpeakerArrangement> in, out;
        vst3::tresult want;
    };
    // The second row differs from the first in a single bit: 0x637 lacks the 0x8 of 0x63F and so
    // describes seven speakers for a bus of eight channels.
    const Case cases[] = {
        {"matching", {3}, {3, 7, 0x63F}, vst3::kResultOk},
        {"8 channels as 7.1 without Lfe", {3}, {3, 7, 0x637}, vst3::kResultFalse},
        {"mono input", {0x80000}, {3, 7, 0x63F}, vst3::kResultFalse},
        {"outputs missing", {3}, {3}, vst3::kResultFalse},
        {"inputs missing", {}, {3, 7, 0x63F}, vst3::kResultFalse},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetBusArrangements(audio_, c.in, c.out), c.want) << c.name;
    }
    vst3::SpeakerArrangement one = 3;
    // The count is checked before the array is read, and a null array with a count of 1 is refused
    // as well.
    EXPECT_EQ(audio_->lpVtbl->setBusArrangements(audio_, &one, -1, &one, 1), vst3::kResultFalse);
    EXPECT_EQ(audio_->lpVtbl->setBusArrangements(audio_, nullptr, 1, &one, 1), vst3::kResultFalse);

    struct Get {
        int32_t dir, index;
        vst3::tresult want;
        vst3::SpeakerArrangement arr;
    };
    // These run after the refused proposals and still find the configured masks, so a refusal
    // leaves no trace.
    const Get gets[] = {{vst3::kOutput, 0, vst3::kResultOk, 3},
                        {vst3::kOutput, 1, vst3::kResultOk, 7},
                        {vst3::kOutput, 2, vst3::kResultOk, 0x63F},
                        {vst3::kInput, 0, vst3::kResultOk, 3},
                        {vst3::kOutput, 3, vst3::kResultFalse, 0xDEAD},
                        {vst3::kInput, 1, vst3::kResultFalse, 0xDEAD}};
    for (const Get& g : gets) {
        // A marker that is no expected arrangement. It must survive the two failing rows, since a
        // refused call may not write to the host's cell.
        vst3::SpeakerArrangement arr = 0xDEAD;
        EXPECT_EQ(audio_->lpVtbl->getBusArrangement(audio_, g.dir, g.index, &arr), g.want);
        EXPECT_EQ(arr, g.arr) << g.dir << " " << g.index;
    }
}

// The rate and block recorded are those the processor was offered, and they are recorded even when
// it refuses. What the component remembers can therefore be seen only through a later setup with a
// block of 0.
TEST_F(Lifecycle, SetupProcessingInitialisesWithTheHostsRateAndBlock) {
    struct Step {
        int32_t maxBlock;
        double rate;
        bool failInit;
        vst3::tresult want;
        int32_t block;  // the block size the processor was given
    };
    // The rows build on each other. 0 first finds the default 8192, then 512 becomes the maximum
    // and -4 keeps it. The refused 256 reaches the processor but is not remembered, so the last 0
    // gives 512 again and not 256.
    const Step steps[] = {
        {0, 44100, false, vst3::kResultOk, 8192},  // 0 keeps the previous maximum
        {512, 96000, false, vst3::kResultOk, 512},
        {-4, 22050, false, vst3::kResultOk, 512},     // so does a negative one
        {256, 48000, true, vst3::kResultFalse, 256},  // refused by the processor
        {0, 44100, false, vst3::kResultOk, 512},      // ... which changed nothing
    };
    for (const Step& s : steps) {
        control_->failInitialize = s.failInit;
        EXPECT_EQ(setup(s.maxBlock, s.rate), s.want) << s.maxBlock;
        EXPECT_EQ(control_->lastRate.load(), s.rate);
        EXPECT_EQ(control_->lastBlock.load(), s.block) << s.maxBlock;
    }
    // Counted to show that a null setup is turned away before it gets to the processor.
    const int calls = control_->initializeCalls.load();
    EXPECT_EQ(audio_->lpVtbl->setupProcessing(audio_, nullptr), vst3::kResultFalse);
    EXPECT_EQ(control_->initializeCalls.load(), calls);
}

// Setup is allowed only while the component is neither active nor processing, and only for 32-bit
// samples. Each row brings the component into a state, tries a setup that stands out, then checks
// which maximum block was remembered.
TEST_F(Lifecycle, SetupProcessingRefusedWhereTheHostMayNotCallItChangesNothing) {
    // reachesProcessor separates the two kinds of refusal: by the component, before the processor
    // is asked, and by the processor's own initialize. Both look the same to the host.
    struct Case {
        const char* name;
        bool processingFirst, active, processing, deactivate;
        int32_t sampleSize;
        bool failInit;
        bool reachesProcessor;
        vst3::tresult want;
    };
    const Case cases[] = {
        {"while active", false, true, false, false, vst3::kSample32, false, false,
         vst3::kResultFalse},
        {"while processing", false, false, true, false, vst3::kSample32, false, false,
         vst3::kResultFalse},
        {"active and processing", false, true, true, false, vst3::kSample32, false, false,
         vst3::kResultFalse},
        {"64-bit samples", false, false, false, false, vst3::kSample64, false, false,
         vst3::kResultFalse},
        {"unknown sample size", false, false, false, false, 99, false, false, vst3::kResultFalse},
        {"refused by the processor", false, false, false, false, vst3::kSample32, true, true,
         vst3::kResultFalse},
        // Deactivation ends processing, told by the host or not.
        {"deactivated while processing", false, true, true, true, vst3::kSample32, false, true,
         vst3::kResultOk},
        {"processing started inactive, then activated and deactivated", true, true, true, true,
         vst3::kSample32, false, true, vst3::kResultOk},
    };
    // The known maximum each row starts from. Whatever a row does, 512 must be in force again when
    // it ends.
    ASSERT_EQ(setup(512, 44100), vst3::kResultOk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts processing ahead of activation, an order the component accepts. The later branch
        // skips its own start in that case, so processing is started once per row.
        if (c.processingFirst) {
            ASSERT_EQ(audio_->lpVtbl->setProcessing(audio_, 1), vst3::kResultOk);
        }
        if (c.active) {
            ASSERT_EQ(comp_->lpVtbl->setActive(comp_, 1), vst3::kResultOk);
        }
        if (c.processing && !c.processingFirst) {
            ASSERT_EQ(audio_->lpVtbl->setProcessing(audio_, 1), vst3::kResultOk);
        }
        // Taken after the starts above, so that the difference below counts only what deactivation
        // itself causes.
        const int stops = control_->setProcessingCalls.load();
        if (c.deactivate) {
            ASSERT_EQ(comp_->lpVtbl->setActive(comp_, 0), vst3::kResultOk);
            // The host never sent setProcessing(0), yet the effect gets exactly one further call.
            // Without it the effect would believe it was still running while the component already
            // accepts a new setup.
            EXPECT_EQ(control_->setProcessingCalls.load(), stops + 1) << "the effect is told";
        }
        control_->failInitialize = c.failInit;
        const int calls = control_->initializeCalls.load();
        // 1 << 20 is 1048576, far from the 512 in force, so a refused setup that had stored its
        // block size would show in the final check.
        vst3::ProcessSetup s{vst3::kRealtime, c.sampleSize, 1 << 20, 96000};
        EXPECT_EQ(audio_->lpVtbl->setupProcessing(audio_, &s), c.want);
        EXPECT_EQ(control_->initializeCalls.load(), calls + (c.reachesProcessor ? 1 : 0));
        control_->failInitialize = false;
        // Brings the component back to rest for the next row. Both calls must also succeed where
        // there is nothing to stop or deactivate, as in the rows that only test the sample size.
        EXPECT_EQ(audio_->lpVtbl->setProcessing(audio_, 0), vst3::kResultOk);
        EXPECT_EQ(comp_->lpVtbl->setActive(comp_, 0), vst3::kResultOk);
        // Only an accepted setup replaces the maximum, so only then must 512 be set again before
        // the check below.
        if (c.want == vst3::kResultOk) {
            EXPECT_EQ(control_->lastBlock.load(), 1 << 20);
            ASSERT_EQ(setup(512, 44100), vst3::kResultOk);
        }
        // 0 keeps the maximum of the last setup that succeeded.
        ASSERT_EQ(setup(0, 44100), vst3::kResultOk);
        EXPECT_EQ(control_->lastBlock.load(), 512);
    }
}

// A failed terminate may be repeated, while a successful one is final: the third call answers
// kResultOk without asking the processor. Hence three calls from the host and a count of 2.
TEST_F(Lifecycle, TerminateRunsOnceAfterItSucceeds) {
    control_->failTerminate = true;
    EXPECT_EQ(comp_->lpVtbl->terminate(comp_), vst3::kResultFalse);
    control_->failTerminate = false;
    EXPECT_EQ(comp_->lpVtbl->terminate(comp_), vst3::kResultOk);
    EXPECT_EQ(comp_->lpVtbl->terminate(comp_), vst3::kResultOk);
    EXPECT_EQ(control_->terminateCalls.load(), 2);
    // Still usable after terminate.
    EXPECT_EQ(comp_->lpVtbl->getBusCount(comp_, vst3::kAudio, vst3::kInput), 1);
}

// Starting can be tried again after a refusal, because the failed call does not count as a start.
TEST_F(Lifecycle, ProcessorErrorsReachTheHostAsFalse) {
    control_->failSetProcessing = true;
    EXPECT_EQ(audio_->lpVtbl->setProcessing(audio_, 1), vst3::kResultFalse);
    control_->failSetProcessing = false;
    EXPECT_EQ(audio_->lpVtbl->setProcessing(audio_, 1), vst3::kResultOk);
    EXPECT_EQ(audio_->lpVtbl->setProcessing(audio_, 0), vst3::kResultOk);
    // The refused start is counted too: one failure, one start, one stop.
    EXPECT_EQ(control_->setProcessingCalls.load(), 3);
    // The same limit that makes setupProcessing refuse 64-bit samples, here told to a host that
    // asks beforehand.
    EXPECT_EQ(audio_->lpVtbl->canProcessSampleSize(audio_, vst3::kSample64), vst3::kResultFalse);
    EXPECT_EQ(comp_->lpVtbl->setIoMode(comp_, 1), vst3::kResultOk);
}

// The processor can ask for a restart on its own. The request goes through the component to the
// handler that was set on the controller interface of the same object.
TEST_F(Lifecycle, LatencyNotifierAsksTheHostToRestart) {
    control_->latency = 16;
    EXPECT_EQ(audio_->lpVtbl->getLatencySamples(audio_), 16u);
    EXPECT_EQ(audio_->lpVtbl->getTailSamples(audio_), 3u);
    auto* ctl = Query<vst3::IEditController>(comp_, vst3::kIEditControllerIid);
    vst3host::ComponentHandler handler;
    ctl->lpVtbl->setComponentHandler(ctl, handler.iface());
    // Checked first because it is called next: the processor must have been given its notifier by
    // now, without any initialize in this test.
    ASSERT_TRUE(control_->notifyLatency);
    control_->notifyLatency();
    // 8 is the restart flag for a changed latency, which tells the host to ask for the latency
    // again.
    EXPECT_EQ(handler.calls(), std::vector<std::string>{"restartComponent 8"});
    ctl->lpVtbl->setComponentHandler(ctl, nullptr);  // the handler dies with this scope
    Release(ctl);
}

// Makes each traced call once, in a fixed order, and compares the whole list, so an extra, missing
// or swapped record fails the test. The results are ignored, since a call is recorded whether or
// not it succeeds.
TEST_F(Lifecycle, EveryTracedCallIsReportedWithItsArguments) {
    // Drops anything recorded while the fixture was set up. The interface query after it adds no
    // record.
    control_->clearObserved();
    auto* ctl = Query<vst3::IEditController>(comp_, vst3::kIEditControllerIid);
    vst3host::ComponentHandler handler;
    comp_->lpVtbl->initialize(comp_, nullptr);
    comp_->lpVtbl->setIoMode(comp_, 2);
    comp_->lpVtbl->getBusCount(comp_, vst3::kAudio, vst3::kOutput);
    vst3::BusInfo bus{};
    comp_->lpVtbl->getBusInfo(comp_, vst3::kAudio, vst3::kOutput, 1, &bus);
    comp_->lpVtbl->activateBus(comp_, vst3::kAudio, vst3::kOutput, 1, 1);
    vst3::SpeakerArrangement in[] = {3}, out[] = {3};
    // One output is offered for three, so the call is refused. Its record is there all the same
    // and holds the two bus counts, not the masks.
    audio_->lpVtbl->setBusArrangements(audio_, in, 1, out, 1);
    vst3::SpeakerArrangement arr = 0;
    audio_->lpVtbl->getBusArrangement(audio_, vst3::kOutput, 2, &arr);
    audio_->lpVtbl->canProcessSampleSize(audio_, 1);
    setup(256, 44100);
    comp_->lpVtbl->setActive(comp_, 1);
    audio_->lpVtbl->setProcessing(audio_, 1);
    audio_->lpVtbl->getLatencySamples(audio_);
    audio_->lpVtbl->getTailSamples(audio_);
    ctl->lpVtbl->setComponentHandler(ctl, handler.iface());
    // Takes the handler back before it goes out of scope. A handler is recorded as 1 and its
    // removal as 0, never as an address, which would change from run to run.
    ctl->lpVtbl->setComponentHandler(ctl, nullptr);
    comp_->lpVtbl->terminate(comp_);
    // The four numbers hold the arguments in order and 0 where there are none. activateBus fills
    // all of them with type, direction, index and state, while setupProcessing puts the block size
    // first and the rate last.
    EXPECT_EQ(control_->observed(), (std::vector<std::string>{
                                        "IComponent.initialize 0 0 0 0",
                                        "IComponent.setIoMode 2 0 0 0",
                                        "IComponent.getBusCount 0 1 0 0",
                                        "IComponent.getBusInfo 0 1 1 0",
                                        "IComponent.activateBus 0 1 1 1",
                                        "IAudioProcessor.setBusArrangements 1 1 0 0",
                                        "IAudioProcessor.getBusArrangement 1 2 0 0",
                                        "IAudioProcessor.canProcessSampleSize 1 0 0 0",
                                        "IAudioProcessor.setupProcessing 256 0 0 44100",
                                        "IComponent.setActive 1 0 0 0",
                                        "IAudioProcessor.setProcessing 1 0 0 0",
                                        "IAudioProcessor.getLatencySamples 0 0 0 0",
                                        "IAudioProcessor.getTailSamples 0 0 0 0",
                                        "IEditController.setComponentHandler 1 0 0 0",
                                        "IEditController.setComponentHandler 0 0 0 0",
                                        "IComponent.terminate 0 0 0 0",
                                    }));
    // The query added a reference, and without this release the fixture's last Release would not
    // reach 0.
    Release(ctl);
}

}  // namespace
}  // namespace testhost
