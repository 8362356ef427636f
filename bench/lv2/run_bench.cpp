// The LV2 run's own cost per host block, apart from the effect's: the
// adapter around a processor that does nothing, run as an LV2 host runs it
// (the block split at each control change, the change written to its port
// between two runs), at host blocks of 32 and 512 samples, with and without
// 8 changes per block; beside it the saturator through the same adapter.
// One iteration is one host block.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "framework/info/info.hpp"
#include "framework/param/builder.hpp"
#include "host/idle_effect.hpp"
#include "lv2/classes.hpp"
#include "lv2/effect.hpp"
#include "morvane/product.hpp"
#include "tools/host/lv2/host.hpp"

namespace {

// One activated instance with host buffers and control cells, and `points`
// changes per block alternating between the two parameters, spread over the
// block (the values of the VST3 runtime's benchmark, as plain values).
class host {
  public:
    host(std::shared_ptr<const framework::info::Plugin> plugin, int32_t block, int points)
        : block_(static_cast<uint32_t>(block)),
          in_(2, std::vector<float>(block_, 0.25f)),
          out_(2, std::vector<float>(block_)) {
        cls_ = lv2::Describe(std::move(plugin), "urn:bench").value;
        effect_ = std::move(lv2::Effect::Create(cls_, 48000).value);
        cells_.assign(cls_.Ports.size(), 0.0f);
        for (const lv2::Port& p : cls_.Ports) {
            if (p.Kind == lv2::PortKind::controlIn || p.Kind == lv2::PortKind::latencyOut) {
                cells_[p.Index] = static_cast<float>(p.Default);
                effect_->Connect(p.Index, &cells_[p.Index]);
            }
        }
        for (int i = 0; i < points; ++i) {
            const uint32_t port = lv2::audioPorts + static_cast<uint32_t>(i % 2);
            const lv2::Port& p = cls_.Ports[port];
            const double v = (i % 4) / 3.0;
            changes_.push_back(
                {i * block / points, port, static_cast<float>(p.Min + v * (p.Max - p.Min))});
        }
        (void)effect_->Activate();
    }

    void run() {
        lv2host::SplitBlock(
            block_, changes_, [this](uint32_t port, float v) { cells_[port] = v; },
            [this](uint32_t start, uint32_t end) {
                for (uint32_t c = 0; c < 2; ++c) {
                    effect_->Connect(c, in_[c].data() + start);
                    effect_->Connect(2 + c, out_[c].data() + start);
                }
                effect_->Run(end - start);
            });
    }

  private:
    uint32_t block_;
    lv2::Class cls_;
    std::unique_ptr<lv2::Effect> effect_;
    std::vector<float> cells_;
    std::vector<std::vector<float>> in_, out_;
    std::vector<lv2host::Change> changes_;
};

std::shared_ptr<const framework::info::Plugin> idle() {
    return std::make_shared<testhost::IdleClass>("bench.lv2.idle");
}
std::shared_ptr<const framework::info::Plugin> saturator() {
    return morvane::Product().Classes[0];
}

void runBlocks(benchmark::State& state, std::shared_ptr<const framework::info::Plugin> plugin) {
    host h(std::move(plugin), static_cast<int32_t>(state.range(0)),
           static_cast<int>(state.range(1)));
    for (auto _ : state) {
        h.run();
        benchmark::ClobberMemory();
    }
}

// The adapter around an effect that does nothing: its own cost.
void BM_RunOverhead(benchmark::State& state) {
    runBlocks(state, idle());
}

// The saturator's block variant through the adapter.
void BM_SaturatorRun(benchmark::State& state) {
    runBlocks(state, saturator());
}

// The overhead's share of the saturator's DSP, timed side by side: a batch
// of idle blocks, then the saturator over the same block with the same
// changes, so both see the machine at the same moment. The DSP is the
// saturator's time less the overhead.
void BM_OverheadShare(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    constexpr int batch = 16;
    const auto block = static_cast<int32_t>(state.range(0));
    const auto points = static_cast<int>(state.range(1));
    host bare(idle(), block, points);
    host work(saturator(), block, points);
    std::chrono::duration<double, std::nano> idleTime{0}, workTime{0};
    for (auto _ : state) {
        const auto t0 = clock::now();
        for (int k = 0; k < batch; ++k) bare.run();
        benchmark::ClobberMemory();
        const auto t1 = clock::now();
        work.run();
        benchmark::ClobberMemory();
        const auto t2 = clock::now();
        idleTime += t1 - t0;
        workTime += t2 - t1;
    }
    const double overhead = idleTime.count() / batch;
    const double dsp = workTime.count() - overhead;
    state.counters["overhead_ns"] =
        benchmark::Counter(overhead, benchmark::Counter::kAvgIterations);
    state.counters["dsp_ns"] = benchmark::Counter(dsp, benchmark::Counter::kAvgIterations);
    state.counters["share_pct"] = dsp > 0 ? 100 * overhead / dsp : 0;
}

void blocks(benchmark::internal::Benchmark* b) {
    for (int block : {32, 512}) {
        for (int points : {0, 8}) b->Args({block, points});
    }
    b->ArgNames({"block", "points"});
}

BENCHMARK(BM_RunOverhead)->Apply(blocks);
BENCHMARK(BM_SaturatorRun)->Apply(blocks);
BENCHMARK(BM_OverheadShare)->Apply(blocks);

}  // namespace

BENCHMARK_MAIN();
