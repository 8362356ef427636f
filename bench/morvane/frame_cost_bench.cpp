// What one stereo frame of ProcessAudio costs, by class, coefficient count
// and host block size; during a silent tail against during signal; and with
// a block's "Transition" automated at spread points against without.
//
// The timed rows are Google Benchmark rows (ns_per_frame). The same binary
// also counts instructions under callgrind:
//
//   valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null
//       morvane_frame_cost_bench --count CLASS COEFFS BLOCK [POINTS]
//
// collects only the processing loop and prints the frames it ran, so the
// collected instruction count over that is instructions per frame.
// frame_costs.py runs every row both ways and prints the table.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/process/context.hpp"
#include "morvane/processor.hpp"

namespace {

using morvane::kind;

// A continuous noise signal, read in host blocks.
constexpr int kSignal = 1 << 16;

struct Rig {
    Rig(kind mode, int count, int block, int points = 0)
        : mode(mode),
          block(block),
          points(points),
          p(morvane::newProcessor(mode)),
          ctx(framework::process::NewContext(block, p->GetParameters())) {
        p->GetParameters()->Get(morvane::countID)->SetPlain(count);
        (void)p->Initialize(48000, block);
        std::mt19937 rng(1);
        std::normal_distribution<float> noise(0, 0.5f);
        for (auto& s : signal) {
            s.resize(kSignal);
            for (float& v : s) v = noise(rng);
        }
        for (auto& o : out) o.resize(static_cast<size_t>(block));
        ctx->Input.resize(2);
        ctx->Output.resize(2);
        transition = p->GetParameters()->Get(morvane::transitionID);
    }

    // Silence from now on (the signal's tail).
    void silence() {
        for (auto& s : signal) std::fill(s.begin(), s.end(), 0.0f);
    }

    // One host block; with points, "Transition" moves at `points` spread
    // offsets and the block runs as the stretches between them, as the
    // runtime splits it.
    void run() {
        if (at + block > kSignal) at = 0;
        int last = 0;
        for (int i = 0; i < points; ++i) {
            const int offset = i * block / points;
            if (last < offset) stretch(last, offset);
            last = offset;
            const double value = 0.2 + 0.1 * ((round * points + i) % 7) / 7.0;
            transition->SetNormalized(value);
            p->AutomationParameterChanged(morvane::transitionID, value);
        }
        stretch(last, block);
        at += block;
        ++round;
    }

    void stretch(int start, int end) {
        const auto n = static_cast<size_t>(end - start);
        for (size_t c = 0; c < 2; ++c) {
            ctx->Input[c] = std::span<float>(signal[c]).subspan(at + start, n);
            ctx->Output[c] = std::span<float>(out[c]).subspan(start, n);
        }
        ctx->SetNumSamples(end - start);
        p->ProcessAudio(*ctx);
    }

    kind mode;
    int block;
    int points;
    std::unique_ptr<morvane::processor> p;
    std::unique_ptr<framework::process::Context> ctx;
    framework::param::Parameter* transition = nullptr;
    std::vector<float> signal[2], out[2];
    size_t at = 0;
    int round = 0;
};

constexpr int kDefaultCount[2] = {16, 4};

void setFrameCounter(benchmark::State& state, int block) {
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * block,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Best time per frame of a few rounds, for ratios timed side by side.
double nsPerFrame(Rig& rig, int calls) {
    double best = 1e300;
    for (int r = 0; r < 5; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) rig.run();
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / (static_cast<double>(calls) * rig.block));
    }
    return best;
}

void BM_Frame(benchmark::State& state) {
    const auto mode = static_cast<kind>(state.range(0));
    const int block = static_cast<int>(state.range(2));
    Rig rig(mode, static_cast<int>(state.range(1)), block);
    for (auto _ : state) {
        rig.run();
        benchmark::ClobberMemory();
    }
    setFrameCounter(state, block);
}
BENCHMARK(BM_Frame)
    ->ArgNames({"retained", "coeffs", "block"})
    ->ArgsProduct({{0, 1}, {1, 4, 16, 32}, {32, 128, 512}})
    ->Unit(benchmark::kMicrosecond);

// After 0.1 s of noise, silence: `vs_signal` is the tail's cost per frame
// over the signal's, both timed here one after the other.
void BM_SilentTail(benchmark::State& state) {
    const auto mode = static_cast<kind>(state.range(0));
    constexpr int block = 512;
    Rig signal(mode, kDefaultCount[state.range(0)], block);
    Rig tail(mode, kDefaultCount[state.range(0)], block);
    for (int i = 0; i < 4800 / block + 1; ++i) tail.run();
    tail.silence();
    for (int i = 0; i < 100; ++i) tail.run();  // well into the tail
    for (auto _ : state) {
        tail.run();
        benchmark::ClobberMemory();
    }
    setFrameCounter(state, block);
    state.counters["vs_signal"] = nsPerFrame(tail, 200) / nsPerFrame(signal, 200);
}
BENCHMARK(BM_SilentTail)->ArgNames({"retained"})->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// A 512-sample block with 8 spread points of "Transition" (each a redesign):
// `vs_still` is its cost over the same block without points.
void BM_TransitionAutomation(benchmark::State& state) {
    const auto mode = static_cast<kind>(state.range(0));
    constexpr int block = 512;
    Rig moving(mode, kDefaultCount[state.range(0)], block, 8);
    Rig still(mode, kDefaultCount[state.range(0)], block);
    for (auto _ : state) {
        moving.run();
        benchmark::ClobberMemory();
    }
    setFrameCounter(state, block);
    state.counters["vs_still"] = nsPerFrame(moving, 200) / nsPerFrame(still, 200);
}
BENCHMARK(BM_TransitionAutomation)
    ->ArgNames({"retained"})
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMicrosecond);

// --count CLASS COEFFS BLOCK [POINTS]: the loop for callgrind.
int count(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s --count CLASS COEFFS BLOCK [POINTS]\n", argv[0]);
        return 2;
    }
    const int cls = std::atoi(argv[2]);
    const int block = std::atoi(argv[4]);
    Rig rig(static_cast<kind>(cls), std::atoi(argv[3]), block, argc > 5 ? std::atoi(argv[5]) : 0);
    const int calls = std::max(1, 65536 / block);
    for (int i = 0; i < calls; ++i) rig.run();  // warm, and past the first blocks
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < calls; ++i) rig.run();
    CALLGRIND_TOGGLE_COLLECT;
    std::printf("frames %d\n", calls * block);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--count") == 0) return count(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
