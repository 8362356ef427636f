// The process call's own cost per host block, apart from the effect's: a
// processor that does nothing, driven through the IAudioProcessor table at
// host blocks of 32 and 512 samples, with and without 8 automation points
// per block; beside it the saturator's ProcessAudio alone and the
// saturator through the whole call, for scale; and a block whose change
// list overflows. One iteration is one block.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <vector>

#include "../support/overhead_share.hpp"
#include "framework/effect/processor.hpp"
#include "framework/info/info.hpp"
#include "framework/param/builder.hpp"
#include "framework/param/registry.hpp"
#include "framework/process/context.hpp"
#include "host/block.hpp"
#include "host/idle_effect.hpp"
#include "morvane/processor.hpp"
#include "morvane/product.hpp"
#include "plugin/entries.hpp"
#include "plugin/factory.hpp"
#include "vst3/audio.hpp"
#include "vst3/component.hpp"

namespace {

// Class 0 the idle processor, 1 the saturator's block variant.
const char* classID(int index) {
    static std::once_flag once;
    std::call_once(once, [] {
        std::vector<plugin::PluginPtr> classes = {
            std::make_shared<testhost::IdleClass>("bench.runtime.idle"),
            morvane::Product().Classes[0]};
        common::MustOk(plugin::RegisterClasses(classes));
    });
    return reinterpret_cast<const char*>((*plugin::FactoryClasses())[index].cid.data());
}

// One instance set up and processing, reached through its tables.
struct Host {
    Host(int cls, int32_t block) {
        auto* obj = static_cast<vst3::FUnknown*>(plugin::GoCreateInstance(classID(cls)));
        obj->lpVtbl->queryInterface(obj, vst3::kIComponentIid.data(), reinterpret_cast<void**>(&c));
        obj->lpVtbl->queryInterface(obj, vst3::kIAudioProcessorIid.data(),
                                    reinterpret_cast<void**>(&a));
        obj->lpVtbl->release(obj);
        c->lpVtbl->initialize(c, nullptr);
        vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, block, 48000};
        a->lpVtbl->setupProcessing(a, &setup);
        c->lpVtbl->setActive(c, 1);
        a->lpVtbl->setProcessing(a, 1);
    }
    ~Host() {
        a->lpVtbl->setProcessing(a, 0);
        c->lpVtbl->setActive(c, 0);
        a->lpVtbl->release(a);
        c->lpVtbl->release(c);
    }
    vst3::IComponent* c = nullptr;
    vst3::IAudioProcessor* a = nullptr;
};

// `points` automation points per block, alternating between the two
// parameters at distinct offsets spread over the block, or all at offset 0
// (changes without extra stretches).
void automate(testhost::Block& b, int32_t block, int points, bool spread = true) {
    std::vector<std::pair<int32_t, double>> q[2];
    for (int i = 0; i < points; ++i) {
        q[i % 2].emplace_back(spread ? i * block / points : 0, (i % 4) / 3.0);
    }
    for (uint32_t id : {0u, 1u}) {
        if (!q[id].empty()) b.changes.add(id, q[id]);
    }
}

void runCall(benchmark::State& state, int cls, bool spread = true) {
    const auto block = static_cast<int32_t>(state.range(0));
    Host host(cls, block);
    testhost::Block b(block);
    automate(b, block, static_cast<int>(state.range(1)), spread);
    vst3::ProcessData* data = b.get();
    for (auto _ : state) {
        host.a->lpVtbl->process(host.a, data);
        benchmark::ClobberMemory();
    }
}

// The process call around an effect that does nothing: the runtime's own cost.
void BM_ProcessCallOverhead(benchmark::State& state) {
    runCall(state, 0);
}

// The same points all at offset 0: the changes' cost without the stretches'.
void BM_ProcessCallOverheadOneOffset(benchmark::State& state) {
    runCall(state, 0, false);
}

// A full change list (one point of the first parameter per sample), then a
// flood of the second parameter's points spread over the block, several
// per sample: the cost of the points the list cannot keep apart.
void BM_ProcessCallFloodedChanges(benchmark::State& state) {
    const auto block = static_cast<int32_t>(state.range(0));
    const auto points = static_cast<int>(state.range(1));
    Host host(0, block);
    testhost::Block b(block);
    std::vector<std::pair<int32_t, double>> perSample, flood;
    for (int32_t s = 0; s < block; ++s) perSample.emplace_back(s, (s % 4) / 3.0);
    for (int i = 0; i < points; ++i) {
        flood.emplace_back(static_cast<int32_t>(int64_t{i} * block / points), (i % 4) / 3.0);
    }
    b.changes.add(0, perSample);
    b.changes.add(1, flood);
    vst3::ProcessData* data = b.get();
    for (auto _ : state) {
        host.a->lpVtbl->process(host.a, data);
        benchmark::ClobberMemory();
    }
}

// The saturator through the whole call.
void BM_SaturatorProcessCall(benchmark::State& state) {
    runCall(state, 1);
}

// The saturator's ProcessAudio alone over one block, as the DSP's cost: with
// points, the same changes as automate() makes, each applied straight to its
// parameter and told to the processor, and the block run as the same
// stretches over sub-spans set by hand. That is the DSP an automated block
// costs (a change of either parameter redesigns the filters), without the
// runtime around it.
class saturatorDSP {
  public:
    saturatorDSP(int32_t block, int points)
        : block_(block),
          points_(points),
          p_(morvane::newProcessor(morvane::kind::published)),
          b_(block) {
        (void)p_->Initialize(48000, block);
        automation_ = dynamic_cast<framework::effect::AutomationParameterProcessor*>(p_.get());
        ctx_ = framework::process::NewContext(block, p_->GetParameters());
        params_ = &p_->GetParameters()->Lookup();
        ctx_->Input.resize(2);
        ctx_->Output.resize(2);
    }

    void run() {
        int32_t last = 0;
        for (int i = 0; i < points_; ++i) {
            const int32_t offset = i * block_ / points_;
            if (last < offset) stretch(last, offset);
            last = offset;
            const auto id = static_cast<uint32_t>(i % 2);
            const double value = (i % 4) / 3.0;
            params_->Get(id)->SetNormalized(value);
            automation_->AutomationParameterChanged(id, value);
        }
        stretch(last, block_);
    }

  private:
    void stretch(int32_t start, int32_t end) {
        const auto s = static_cast<size_t>(start), n = static_cast<size_t>(end - start);
        for (size_t ch = 0; ch < 2; ++ch) {
            ctx_->Input[ch] = std::span<float>(b_.in[ch]).subspan(s, n);
            ctx_->Output[ch] = std::span<float>(b_.out[ch]).subspan(s, n);
        }
        ctx_->SetNumSamples(end - start);
        p_->ProcessAudio(*ctx_);
    }

    int32_t block_;
    int points_;
    std::unique_ptr<morvane::processor> p_;
    framework::effect::AutomationParameterProcessor* automation_ = nullptr;
    std::unique_ptr<framework::process::Context> ctx_;
    const framework::param::Snapshot* params_ = nullptr;
    testhost::Block b_;
};

void BM_SaturatorProcessAudio(benchmark::State& state) {
    saturatorDSP dsp(static_cast<int32_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        dsp.run();
        benchmark::ClobberMemory();
    }
}

// The overhead's share of the DSP, timed side by side.
void BM_OverheadShare(benchmark::State& state) {
    const auto block = static_cast<int32_t>(state.range(0));
    const auto points = static_cast<int>(state.range(1));
    Host host(0, block);
    testhost::Block b(block);
    automate(b, block, points);
    vst3::ProcessData* data = b.get();
    saturatorDSP dsp(block, points);
    benchsupport::OverheadShare(
        state, [&] { host.a->lpVtbl->process(host.a, data); }, [&] { dsp.run(); });
}

BENCHMARK(BM_ProcessCallOverhead)->Apply(benchsupport::BlocksAndPoints);
BENCHMARK(BM_ProcessCallOverheadOneOffset)->Args({512, 8})->ArgNames({"block", "points"});
BENCHMARK(BM_ProcessCallFloodedChanges)
    ->Args({8192, 20000})
    ->ArgNames({"block", "points"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaturatorProcessCall)->Apply(benchsupport::BlocksAndPoints);
BENCHMARK(BM_SaturatorProcessAudio)->Apply(benchsupport::BlocksAndPoints);
BENCHMARK(BM_OverheadShare)->Apply(benchsupport::BlocksAndPoints);

}  // namespace

BENCHMARK_MAIN();
