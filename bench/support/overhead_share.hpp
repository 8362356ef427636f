// What the process-call benchmarks of every format share: the block sizes and
// point counts they run, and the overhead's share of the DSP timed side by
// side. Header only.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace benchsupport {

// Host blocks of 32 and 512 samples, without and with 8 automation points.
inline void BlocksAndPoints(benchmark::internal::Benchmark* b) {
    for (int block : {32, 512}) {
        for (int points : {0, 8}) b->Args({block, points});
    }
    b->ArgNames({"block", "points"});
}

// Each iteration runs a batch of idle process calls, then the effect's DSP
// over the same block with the same points, so both see the same machine at
// the same moment (on a shared machine two separate benchmarks drift apart).
// The DSP evicts what the idle call had cached, as another effect in a host
// would.
template <typename IdleCall, typename Dsp>
void OverheadShare(benchmark::State& state, IdleCall&& idleCall, Dsp&& dsp) {
    using clock = std::chrono::steady_clock;
    constexpr int batch = 16;
    std::chrono::duration<double, std::nano> idle{0}, work{0};
    for (auto _ : state) {
        const auto t0 = clock::now();
        for (int k = 0; k < batch; ++k) idleCall();
        benchmark::ClobberMemory();
        const auto t1 = clock::now();
        dsp();
        benchmark::ClobberMemory();
        const auto t2 = clock::now();
        idle += t1 - t0;
        work += t2 - t1;
    }
    const double overhead = idle.count() / batch;
    state.counters["overhead_ns"] =
        benchmark::Counter(overhead, benchmark::Counter::kAvgIterations);
    state.counters["dsp_ns"] = benchmark::Counter(work.count(), benchmark::Counter::kAvgIterations);
    state.counters["share_pct"] = work.count() > 0 ? 100 * overhead / work.count() : 0;
}

}  // namespace benchsupport
