// Heap held per saturator instance (block variant), reached through its
// tables as a host does: just created, and set up for blocks of 512 and 8192
// samples. Every C and C++ allocation of this binary is counted by its usable
// size while it is live (the tests' allocation counter), so the counters show
// what an instance keeps. One
// iteration creates, measures and releases one instance.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "alloc/counting_allocator.hpp"
#include "morvane/product.hpp"
#include "plugin/entries.hpp"
#include "plugin/factory.hpp"
#include "vst3/audio.hpp"
#include "vst3/component.hpp"

namespace {

const char* saturatorClass() {
    static std::once_flag once;
    std::call_once(once,
                   [] { common::MustOk(plugin::RegisterClasses(morvane::Product().Classes)); });
    return reinterpret_cast<const char*>((*plugin::FactoryClasses())[0].cid.data());
}

// range(0): the maximum block of the processing setup, 0 for none.
void BM_InstanceMemory(benchmark::State& state) {
    const auto block = static_cast<int32_t>(state.range(0));
    const char* cid = saturatorClass();
    long long held = 0;
    for (auto _ : state) {
        const long long before = testalloc::LiveBytes();
        auto* obj = static_cast<vst3::FUnknown*>(plugin::GoCreateInstance(cid));
        if (obj == nullptr) {
            state.SkipWithError("no instance");
            return;
        }
        vst3::IComponent* c = nullptr;
        vst3::IAudioProcessor* a = nullptr;
        obj->lpVtbl->queryInterface(obj, vst3::kIComponentIid.data(), reinterpret_cast<void**>(&c));
        obj->lpVtbl->queryInterface(obj, vst3::kIAudioProcessorIid.data(),
                                    reinterpret_cast<void**>(&a));
        obj->lpVtbl->release(obj);
        if (block > 0) {
            c->lpVtbl->initialize(c, nullptr);
            vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, block, 48000};
            a->lpVtbl->setupProcessing(a, &setup);
        }
        held = testalloc::LiveBytes() - before;
        a->lpVtbl->release(a);
        c->lpVtbl->release(c);
    }
    state.counters["KiB"] = static_cast<double>(held) / 1024;
}

BENCHMARK(BM_InstanceMemory)->Arg(0)->Arg(512)->Arg(8192)->ArgName("setup")->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
