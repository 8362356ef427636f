// A host's main thread and audio thread at once, as CLAP allows: the audio
// thread processes automated blocks while the main thread reads values and
// texts and saves and loads state. Every call must succeed throughout (run
// under the thread sanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "fixture.hpp"

namespace {

TEST(ClapThreads, MainThreadCallsDuringProcessing) {
    for (const char* id : {claptest::kBlockId, claptest::kRetainedId}) {
        SCOPED_TRACE(id);
        claptest::Session s(id);
        ASSERT_FALSE(s.plugin.Activate(48000, 1, 256));
        const std::vector<uint8_t> a = s.plugin.Save().value;
        claphost::InputList events;
        events.AddValue(0, claptest::kCount, 20);
        s.plugin.Flush(events, nullptr);  // active: in the audio role
        const std::vector<uint8_t> b = s.plugin.Save().value;

        std::atomic<bool> stop{false};
        std::atomic<int> failures{0}, blocks{0};
        std::thread audio([&] {
            claphost::Host::AudioScope role;
            if (s.plugin.StartProcessing()) {
                ++failures;
                return;
            }
            std::vector<float> l(256, 0.1f), r(256, -0.1f);
            float* const io[2] = {l.data(), r.data()};
            claphost::InputList automation;
            for (uint32_t i = 0; i < 8; ++i) {
                automation.AddValue(i * 32, i % 2, i % 2 ? i / 8.0 : 1 + 3 * i);
            }
            while (!stop.load() || blocks.load() < 50) {
                if (s.plugin.Process(io, io, 256, automation) != clap::kProcessContinue) ++failures;
                ++blocks;
            }
            s.plugin.StopProcessing();
        });
        for (int i = 0; i < 200; ++i) {
            if (s.plugin.Load(i % 2 ? a : b)) ++failures;
            if (s.plugin.Value(claptest::kTransition).err) ++failures;
            if (s.plugin.Text(claptest::kCount, 1 + i % 32).err) ++failures;
            if (s.plugin.Save().err) ++failures;
        }
        stop = true;
        audio.join();
        EXPECT_EQ(failures.load(), 0);
        EXPECT_GE(blocks.load(), 50);
        EXPECT_EQ(s.host.record.violations, 0);
    }
}

}  // namespace
