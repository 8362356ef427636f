// A controller thread sets parameters, selects programs and saves and loads
// state while the audio thread processes sample-accurate blocks. Meant for
// the ThreadSanitizer build, where any unsynchronised access fails it; in
// other builds it checks that every call keeps succeeding.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "host/block.hpp"
#include "host/instance.hpp"
#include "host/recorder.hpp"

namespace {

TEST(ControllerAndAudioThreads, ShareAnInstanceWithoutRaces) {
    for (auto cls : {testhost::kRecorder, testhost::kMorvane}) {
        SCOPED_TRACE(cls);
        auto inst = testhost::Instance::Create(cls);
        ASSERT_NO_FATAL_FAILURE(inst->Start(48000, 256));
        const std::vector<uint8_t> initial = inst->State();
        ASSERT_FALSE(initial.empty());

        std::atomic<bool> done{false};
        std::atomic<int> audioFailures{0}, blocks{0};
        std::thread audio([&] {
            testhost::Block b(256);
            b.changes.add(0, {{0, 0.2}, {64, 0.4}, {64, 0.6}, {200, 0.8}});
            b.changes.add(1, {{32, 0.3}, {128, 0.9}});
            b.changes.add(testhost::kProgram, {{100, 0.5}});
            b.events.events.push_back(vst3host::EventList::NoteOn(10, 0, 60, 1.0f));
            vst3::ProcessData* data = b.get();
            while (!done.load() || blocks.load() < 200) {
                if (inst->process(data) != vst3::kResultOk) audioFailures++;
                b.outEvents.events.clear();
                blocks++;
            }
        });

        int controllerFailures = 0;
        for (int i = 0; i < 300; ++i) {
            controllerFailures += inst->setParam(i % 2, (i % 7) / 6.0) != vst3::kResultOk;
            controllerFailures +=
                inst->setParam(testhost::kProgram, (i % 3) / 2.0) != vst3::kResultOk;
            const std::vector<uint8_t> state = inst->State();
            controllerFailures += state.size() != initial.size();
            vst3host::MemoryStream s(i % 2 ? initial : state);
            controllerFailures +=
                (i % 3 ? inst->setState(s) : inst->setComponentState(s)) != vst3::kResultOk;
            controllerFailures += inst->param(0) < 0;
        }
        done = true;
        audio.join();
        EXPECT_EQ(controllerFailures, 0);
        EXPECT_EQ(audioFailures.load(), 0);
        inst->Stop();
    }
}

// Setups may come only while inactive: quick ones from a careless host during
// process calls are refused and leave the context the audio thread reads alone.
TEST(SetupDuringProcessing, IsRefusedAndLeavesTheAudioThreadItsContext) {
    for (auto cls : {testhost::kRecorder, testhost::kMorvane}) {
        SCOPED_TRACE(cls);
        auto inst = testhost::Instance::Create(cls);
        ASSERT_NO_FATAL_FAILURE(inst->Start(48000, 256));
        std::atomic<bool> done{false};
        std::atomic<int> audioFailures{0}, blocks{0};
        std::thread audio([&] {
            testhost::Block b(256);
            b.changes.add(0, {{0, 0.2}, {64, 0.9}});
            vst3::ProcessData* data = b.get();
            while (!done.load() || blocks.load() < 100) {
                if (inst->process(data) != vst3::kResultOk) audioFailures++;
                blocks++;
            }
        });
        int accepted = 0;
        for (int i = 0; i < 400; ++i) {
            vst3::ProcessSetup s{vst3::kRealtime, vst3::kSample32, 64 << (i % 4), 44100.0 + i};
            accepted += inst->a->lpVtbl->setupProcessing(inst->a, &s) != vst3::kResultFalse;
        }
        done = true;
        audio.join();
        EXPECT_EQ(accepted, 0);
        EXPECT_EQ(audioFailures.load(), 0);
        inst->Stop();
    }
}

}  // namespace
