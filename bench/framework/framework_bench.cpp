// Audio-path costs of the framework: parameter value access, registry lookup
// (locked, and through the audio thread's lock-free snapshot),
// a block's change list (fill, sort, apply), event queue filling, and a state
// chunk round trip for comparison.
#include <benchmark/benchmark.h>

#include <random>

#include "framework/param/builder.hpp"
#include "framework/process/context.hpp"
#include "framework/state/manager.hpp"

namespace {

using namespace framework;

void BM_ParameterSetGet(benchmark::State& state) {
    const auto p = param::New(0, "P").Range(1, 32).Build();
    double v = 0;
    for (auto _ : state) {
        v += 0.001;
        if (v > 1) v = 0;
        p->SetNormalized(v);
        benchmark::DoNotOptimize(p->GetPlain());
    }
}
BENCHMARK(BM_ParameterSetGet);

void BM_RegistryGet(benchmark::State& state) {
    param::Registry reg;
    for (uint32_t id = 0; id < 3; ++id) (void)reg.Add({param::New(id, "P").Build()});
    uint32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reg.Get(id));
        id = (id + 1) % 4;
    }
}
BENCHMARK(BM_RegistryGet);

void BM_RegistrySnapshotGet(benchmark::State& state) {
    param::Registry reg;
    for (uint32_t id = 0; id < 3; ++id) (void)reg.Add({param::New(id, "P").Build()});
    uint32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reg.Lookup().Get(id));
        id = (id + 1) % 4;
    }
}
BENCHMARK(BM_RegistrySnapshotGet);

// One host block: changes from `state.range(0)` parameters, 16 points each,
// queue after queue as hosts deliver them; then sorted and applied.
void BM_BlockChanges(benchmark::State& state) {
    param::Registry reg;
    const auto params = static_cast<uint32_t>(state.range(0));
    for (uint32_t id = 0; id < params; ++id) (void)reg.Add({param::New(id, "P").Build()});
    auto ctx = process::NewContext(1024, &reg);
    for (auto _ : state) {
        ctx->ResetParameterChanges();
        for (uint32_t id = 0; id < params; ++id) {
            for (int k = 0; k < 16; ++k) ctx->AddParameterChange({id, k / 16.0, k * 64 + id % 7});
        }
        ctx->SortParameterChanges();
        for (const auto& c : ctx->GetParameterChanges()) ctx->ApplyParameterChange(c);
    }
    state.SetItemsProcessed(state.iterations() * params * 16);
}
BENCHMARK(BM_BlockChanges)->Arg(2)->Arg(16)->Arg(64);

// 128 notes at random offsets into the input queue, through its locks or, as
// the audio thread does during a process call, without them.
void eventQueueFill(benchmark::State& state, bool locked) {
    auto ctx = process::NewContext(1024, nullptr);
    midi::EventQueue& q = ctx->Events().Input();
    std::mt19937 rng(1);
    std::vector<int32_t> offsets(128);
    for (auto& o : offsets) o = static_cast<int32_t>(rng() % 1024);
    for (auto _ : state) {
        if (locked) {
            ctx->ClearInputEvents();
            for (int32_t o : offsets) ctx->AddInputEvent(midi::NewNoteOn(0, 60, 100, o));
        } else {
            q.ClearUnlocked();
            for (int32_t o : offsets) q.AddUnlocked(midi::NewNoteOn(0, 60, 100, o));
        }
    }
    state.SetItemsProcessed(state.iterations() * 128);
}

void BM_EventQueueFill(benchmark::State& state) {
    eventQueueFill(state, true);
}
BENCHMARK(BM_EventQueueFill);

void BM_EventQueueFillUnlocked(benchmark::State& state) {
    eventQueueFill(state, false);
}
BENCHMARK(BM_EventQueueFillUnlocked);

void BM_StateRoundTrip(benchmark::State& state) {
    param::Registry reg;
    for (uint32_t id = 0; id < 3; ++id) (void)reg.Add({param::New(id, "P").Build()});
    const state::Manager m(
        &reg,
        [](state::Writer& w) {
            const uint8_t six[6] = {'M', 'V', '0', '1', 0, 0};
            return state::WriteAll(w, six);
        },
        [](state::Reader& r) { return state::DiscardAll(r); });
    for (auto _ : state) {
        state::BufferWriter w;
        (void)m.Save(w);
        state::BytesReader r(w.Bytes());
        benchmark::DoNotOptimize(m.Load(r));
    }
}
BENCHMARK(BM_StateRoundTrip);

}  // namespace

BENCHMARK_MAIN();
