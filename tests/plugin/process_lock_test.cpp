// The process call takes no lock on the audio thread once processing is set
// up: not across sample-accurate splits, automation of every parameter, note
// events in and out, or program selections from the block and from the
// controller. Every pthread mutex and reader-writer lock entry of this binary
// is counted, on the thread that makes the call, while the call runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "framework/bus/bus.hpp"
#include "framework/effect/processor.hpp"
#include "framework/info/info.hpp"
#include "framework/param/builder.hpp"
#include "framework/param/registry.hpp"
#include "framework/process/context.hpp"
#include "host/block.hpp"
#include "host/instance.hpp"
#include "host/loader.hpp"
#include "host/recorder.hpp"
#include "host/stereo_effect.hpp"
#include "morvane/product.hpp"
#include "plugin/component.hpp"
#include "plugin/entries.hpp"
#include "plugin/factory.hpp"
#include "plugin/registry.hpp"
#include "plugin/wrapper.hpp"
#include "process_lock_counter.hpp"
#include "vst3/component.hpp"

namespace {

using testhost::Block;
using testhost::LockCount;

constexpr uint32_t kGain = 0, kMix = 1, kProgram = 2;

// An effect that keeps the audio thread's rules itself: its parameters by
// pointer, its input notes read and echoed to the output without a lock.
// With `lockInProcess` it breaks them, so a test can see the counter work.
class echoProcessor : public testhost::StereoEffect,
                      public framework::effect::AutomationParameterProcessor,
                      public framework::effect::FactoryProgramProvider {
  public:
    echoProcessor()
        : StereoEffect(framework::bus::NewBuilder()
                           .WithAudioInput("Input", 2)
                           .WithAudioOutput("Output", 2)
                           .WithEventInput("Notes In", 16)
                           .WithEventOutput("Notes Out", 16)
                           .MustBuild()) {
        gain_ = framework::param::New(kGain, "Gain").Build();
        mix_ = framework::param::New(kMix, "Mix").Range(0, 100).Default(50).Build();
        common::MustOk(params_.Add({gain_, mix_}));
    }

    void ProcessAudio(framework::process::Context& ctx) override {
        ++stretches;
        if (lockInProcess) {
            sink += params_.GetNormalized(kGain).first;  // the registry's shared lock
            std::lock_guard lock(mu_);
        }
        const float level = static_cast<float>(gain_->GetNormalized() + mix_->GetNormalized());
        for (std::span<float> out : ctx.Output) std::fill(out.begin(), out.end(), level);
        framework::midi::EventQueue& out = ctx.Events().Output();
        for (const framework::midi::Event& e : ctx.Events().Input().EventsUnlocked()) {
            ++notesIn;
            out.AddUnlocked(e);
        }
    }
    void AutomationParameterChanged(uint32_t, double normalized) override {
        ++automation;
        sink += normalized;
    }
    framework::effect::FactoryProgramList FactoryPrograms() override {
        return {0, "Echo Programs", kProgram, {"A", "B", "C"}, 0};
    }
    void ApplyFactoryProgram(int32_t) override { ++programs; }

    bool lockInProcess = false;
    long stretches = 0, notesIn = 0, automation = 0, programs = 0;
    double sink = 0;

  private:
    framework::param::ParameterPtr gain_, mix_;
    std::mutex mu_;
};

class echoClass : public framework::info::Plugin {
  public:
    framework::info::Info GetInfo() const override {
        return {"test.runtime.lock-echo", "Lock Echo", "1.0.0", "Test", "Fx"};
    }
    std::unique_ptr<framework::effect::Processor> CreateProcessor() const override {
        return std::make_unique<echoProcessor>();
    }
};

enum Class : int { kEcho = 0, kMorvane = 1, kMorvaneRetained = 2 };

// This binary's classes: the echo effect, then the saturator's two.
std::unique_ptr<testhost::Instance> create(Class cls) {
    static std::once_flag once;
    std::call_once(once, [] {
        std::vector<plugin::PluginPtr> classes = {std::make_shared<echoClass>()};
        for (const plugin::PluginPtr& c : morvane::Product().Classes) classes.push_back(c);
        common::MustOk(plugin::RegisterClasses(classes));
    });
    const auto* cid = reinterpret_cast<const char*>((*plugin::FactoryClasses())[cls].cid.data());
    void* obj = plugin::GoCreateInstance(cid);
    EXPECT_NE(obj, nullptr);
    if (obj == nullptr) return nullptr;
    void* component = nullptr;
    EXPECT_EQ(testhost::QueryInterface(obj, vst3::kIComponentIid, &component), vst3::kResultOk);
    testhost::Release(obj);
    return std::make_unique<testhost::Instance>(component);
}

echoProcessor* echoOf(const testhost::Instance& inst) {
    plugin::componentWrapper* w = plugin::lookupComponent(testhost::HandleOf(inst.c));
    return w != nullptr ? dynamic_cast<echoProcessor*>(w->component->processor.get()) : nullptr;
}

// 512 samples, playing at 120 beats per minute: 8 points per parameter (two
// sharing an offset, some before and past the block), program changes, and
// note-ons and note-offs across the block. 10 distinct offsets inside the
// block cut it into 11 stretches.
void fill(Block& b) {
    b.changes.add(kGain, {{-3, 0.1},
                          {64, 0.2},
                          {64, 0.3},
                          {130, 0.4},
                          {200, 0.5},
                          {256, 0.6},
                          {400, 0.7},
                          {600, 0.8}});
    b.changes.add(kMix, {{0, 0.9},
                         {64, 0.1},
                         {100, 0.2},
                         {256, 0.3},
                         {301, 0.4},
                         {450, 0.5},
                         {511, 0.6},
                         {512, 0.7}});
    b.changes.add(kProgram, {{100, 1.0}, {300, 0.0}});
    for (int i = 0; i < 4; ++i) {
        b.events.events.push_back(vst3host::EventList::NoteOn(i * 120 + 7, 0, 60 + i, 0.8f));
        b.events.events.push_back(vst3host::EventList::NoteOff(i * 120 + 70, 0, 60 + i, 0.5f));
    }
    b.withTransport = true;
    b.transport.state =
        vst3::kPlaying | vst3::kTempoValid | vst3::kProjectTimeMusicValid | vst3::kContTimeValid;
    b.transport.tempo = 120;
    b.transport.projectTimeSamples = 4800;
    b.transport.continousTimeSamples = 9600;
}

void expectNone(const LockCount& n, const char* what) {
    for (int call = 0; call < testhost::kLockCalls; ++call) {
        const auto c = static_cast<testhost::LockCall>(call);
        EXPECT_EQ(n.of(c), 0) << LockCallName(c) << " " << what;
    }
}

TEST(LockCount, SeesEveryEntryOnItsOwnThreadOnly) {
    std::mutex m;
    std::shared_mutex rw;
    const struct {
        testhost::LockCall call;
        void (*take)(std::mutex&, std::shared_mutex&);
    } cases[] = {
        {testhost::kMutexLock, [](std::mutex& m, std::shared_mutex&) { std::lock_guard l(m); }},
        {testhost::kMutexTrylock,
         [](std::mutex& m, std::shared_mutex&) {
             if (m.try_lock()) m.unlock();
         }},
        {testhost::kRwlockRdlock,
         [](std::mutex&, std::shared_mutex& rw) { std::shared_lock l(rw); }},
        {testhost::kRwlockWrlock,
         [](std::mutex&, std::shared_mutex& rw) { std::unique_lock l(rw); }},
        {testhost::kRwlockTryrdlock,
         [](std::mutex&, std::shared_mutex& rw) {
             if (rw.try_lock_shared()) rw.unlock_shared();
         }},
        {testhost::kRwlockTrywrlock,
         [](std::mutex&, std::shared_mutex& rw) {
             if (rw.try_lock()) rw.unlock();
         }},
    };
    for (const auto& c : cases) {
        LockCount n;
        c.take(m, rw);
        std::thread other([&] { c.take(m, rw); });
        other.join();
        EXPECT_EQ(n.of(c.call), 1) << LockCallName(c.call);
        EXPECT_EQ(n.total(), 1) << LockCallName(c.call);
    }
}

// The counter covers the whole call: an effect that locks is seen.
TEST(ProcessCall, CountsLocksTheEffectTakes) {
    auto inst = create(kEcho);
    ASSERT_NO_FATAL_FAILURE(inst->Start(48000, 512));
    echoProcessor* echo = echoOf(*inst);
    ASSERT_NE(echo, nullptr);
    echo->lockInProcess = true;
    Block b(512);
    fill(b);
    LockCount n;
    ASSERT_EQ(inst->process(b.get()), vst3::kResultOk);
    EXPECT_EQ(n.of(testhost::kRwlockRdlock), echo->stretches);
    EXPECT_EQ(n.of(testhost::kMutexLock), echo->stretches);
    inst->Stop();
}

TEST(ProcessCall, TakesNoLockAcrossSplitsAutomationNotesAndPrograms) {
    for (Class cls : {kEcho, kMorvane, kMorvaneRetained}) {
        SCOPED_TRACE(cls);
        auto inst = create(cls);
        ASSERT_NO_FATAL_FAILURE(inst->Start(48000, 512));
        Block b(512);
        fill(b);
        vst3::ProcessData* data = b.get();
        size_t sent = 0;
        // From the very first call after setup on.
        for (int call = 0; call < 20; ++call) {
            // A controller selection left for the audio thread, made outside the count.
            ASSERT_EQ(inst->setParam(kProgram, call % 2 ? 0.5 : 1.0), vst3::kResultOk);
            LockCount n;
            ASSERT_EQ(inst->process(data), vst3::kResultOk);
            expectNone(n, "during the call");
            if (::testing::Test::HasFailure()) break;
            sent += b.outEvents.events.size();
            b.outEvents.events.clear();
        }
        if (echoProcessor* echo = echoOf(*inst)) {
            // The paths the count covered did run.
            EXPECT_EQ(echo->stretches, 20 * 11);
            EXPECT_EQ(echo->notesIn, 20 * 8);
            EXPECT_EQ(echo->automation, 20 * 16);
            EXPECT_GT(echo->programs, 20);
            EXPECT_EQ(sent, 20u * 8);
        }
        inst->Stop();
    }
}

}  // namespace
