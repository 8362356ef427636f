// Nanoseconds per stereo frame of ProcessAudio (host blocks of 256, in place)
// for both variants, plain and vectorised; the vectorised runs also report
// their ratio to the plain path measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "framework/process/context.hpp"
#include "morvane/processor.hpp"

namespace {

using dsp::shaper::Path;
using morvane::kind;

// Runs a whole processor over a noise block of 256 stereo frames and reports the time per frame.
// BM_ProcessAudio times one Rig in its loop; when the chosen path is not plain, nsPerFrame then
// builds a new Rig for each of the two paths, and the quotient of their best times becomes
// vs_plain. Each Rig owns its processor, context and audio buffers.
constexpr int kBlock = 256;

struct Rig {
    Rig(kind mode, int count, Path path)
        : p(morvane::newProcessor(mode)), ctx(framework::process::NewContext(kBlock, nullptr)) {
        // Count and path are set before Initialize, so both are already in place when the
        // processor is prepared.
        p->GetParameters()->Get(morvane::countID)->SetPlain(count);
        p->setPath(path);
        (void)p->Initialize(48000, kBlock);
        std::mt19937 rng(1);
        std::normal_distribution<float> noise(0, 0.5f);
        for (auto* b : {&left, &right}) {
            b->resize(kBlock);
            for (float& v : *b) v = noise(rng);
        }
        // The context gets views of the vectors' storage, so both need their final size by now; a
        // later resize could leave the views dangling. As one vector serves as input and output,
        // each run processes what the last run wrote.
        for (auto* b : {&left, &right}) {
            ctx->Input.emplace_back(*b);
            ctx->Output.emplace_back(*b);
        }
    }
    void run() { p->ProcessAudio(*ctx); }

    std::unique_ptr<morvane::processor> p;
    std::unique_ptr<framework::process::Context> ctx;
    std::vector<float> left, right;
};

double nsPerFrame(kind mode, int count, Path path) {
    Rig rig(mode, count, path);
    double best = 1e300;
    for (int round = 0; round < 7; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 200; ++i) rig.run();
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        // A round is 51200 frames, so 256000 ns comes to 5 ns per frame; the fastest of the seven
        // rounds is kept.
        best = std::min(best, took.count() / (200.0 * kBlock));
    }
    return best;
}

void BM_ProcessAudio(benchmark::State& state) {
    const auto mode = static_cast<kind>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    // Should BestPath return plain, the row carries no vs_plain and its label names plain, because
    // both follow from path and not from the argument.
    const auto path = state.range(2) == 0 ? Path::plain : dsp::shaper::BestPath();
    Rig rig(mode, count, path);
    for (auto _ : state) {
        rig.run();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (path != Path::plain) {
        state.counters["vs_plain"] =
            nsPerFrame(mode, count, path) / nsPerFrame(mode, count, Path::plain);
    }
    state.SetLabel(std::string(mode == kind::published ? "block " : "per-sample ") +
                   dsp::shaper::Name(path));
}

// Block variant at 16, 1 and 32 coefficients; per-sample at 4, 1 and 32.
BENCHMARK(BM_ProcessAudio)
    ->ArgNames({"retained", "coeffs", "vectorised"})
    ->Args({0, 16, 0})
    ->Args({0, 16, 1})
    ->Args({1, 4, 0})
    ->Args({1, 4, 1})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({0, 32, 0})
    ->Args({0, 32, 1})
    ->Args({1, 32, 0})
    ->Args({1, 32, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
