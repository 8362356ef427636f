// Nanoseconds per stereo frame of the waveshaping path (host blocks of 256),
// each vectorised path also as a ratio to the plain path of the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "dsp/hilbert/designer.hpp"
#include "dsp/lowpass/lowpass.hpp"
#include "dsp/shaper/pipeline.hpp"

namespace {

using dsp::shaper::Path;
using dsp::shaper::Shape;

// Fills a two-channel rig with noise, pushes 256-frame blocks through dsp::shaper::Run and reports
// the time per frame for each shape, coefficient count and path. BM_Shaper times its loop on one
// rig; for a path other than plain, nsPerFrame then builds a fresh rig for each side of the ratio.
// A separate benchmark times only the design of 32 coefficients.
constexpr int kBlock = 256;

struct Rig {
    Rig(int count, double transition) {
        std::vector<double> coefficients(static_cast<size_t>(count));
        (void)dsp::hilbert::DesignCoefficientsTo(coefficients, transition);
        const auto lp = dsp::lowpass::Butterworth(1, 0.475, 1);
        for (int c = 0; c < 2; ++c) {
            up[c] = std::move(dsp::resample::NewAllpassUpsampler2x32(32, 0.25).value);
            down[c] = std::move(dsp::resample::NewAllpassDownsampler2x32(32, 0.25).value);
            (void)up[c]->setCoefficients(coefficients);
            (void)down[c]->setCoefficients(coefficients);
            lowpass[c].coefficients = lp[0];
            // The channel holds raw pointers into this Rig, its lowpass array included, so moving
            // a Rig would leave them pointing at the old object.
            channels[c] = {up[c].get(), down[c].get(), &lowpass[c]};
        }
        // A fixed seed gives every Rig the same noise, so both sides of a ratio start from equal
        // input.
        std::mt19937 rng(1);
        std::normal_distribution<float> noise(0, 0.5f);
        for (auto& b : buffer) {
            b.resize(kBlock);
            for (float& v : b) v = noise(rng);
        }
    }
    std::unique_ptr<dsp::resample::AllpassUpsampler2x32> up[2];
    std::unique_ptr<dsp::resample::AllpassDownsampler2x32> down[2];
    dsp::biquad::Section lowpass[2];
    dsp::shaper::Channel channels[2];
    std::vector<float> buffer[2];
};

// Best of a few timed runs, for the ratio of a path to the plain one.
double nsPerFrame(Path path, Shape shape, int count, double transition) {
    Rig rig(count, transition);
    float* io[2] = {rig.buffer[0].data(), rig.buffer[1].data()};
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        // Input and output are the same buffers, so each call shapes the previous call's result;
        // BM_Shaper reads from an unchanging copy instead.
        for (int i = 0; i < 200; ++i) dsp::shaper::Run(path, shape, rig.channels, io, io, kBlock);
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        // One round covers 200 * 256 = 51200 frames, so 512000 ns gives 10 ns per frame; taking
        // the minimum drops rounds lengthened by other activity on the machine.
        best = std::min(best, took.count() / (200.0 * kBlock));
    }
    return best;
}

void BM_Shaper(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const auto path = static_cast<Path>(state.range(2));
    if (!dsp::shaper::Supported(path)) {
        state.SkipWithError("path not supported here");
        return;
    }
    // Any shape but published gets 0.0001 + 0.2499 = 0.25.
    const double transition = shape == Shape::published ? 0.01 : 0.0001 + 0.4998 * 0.5;
    Rig rig(count, transition);
    std::vector<float> in[2] = {rig.buffer[0], rig.buffer[1]};
    const float* inPtr[2] = {in[0].data(), in[1].data()};
    float* outPtr[2] = {rig.buffer[0].data(), rig.buffer[1].data()};
    for (auto _ : state) {
        dsp::shaper::Run(path, shape, rig.channels, inPtr, outPtr, kBlock);
        benchmark::DoNotOptimize(outPtr[0][0]);
        benchmark::ClobberMemory();
    }
    // The inverted rate is in seconds per frame: 1000 iterations are 256000 frames, and 2.56 ms
    // for them yields 1e-8, or 10 ns.
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Measured after the timed loop, so it adds nothing to the row's own time; a ratio below 1
    // means the path is faster than plain.
    if (path != Path::plain) {
        state.counters["vs_plain"] = nsPerFrame(path, shape, count, transition) /
                                     nsPerFrame(Path::plain, shape, count, transition);
    }
    state.SetLabel(std::string(shape == Shape::published ? "published " : "retained ") +
                   dsp::shaper::Name(path));
}

BENCHMARK(BM_Shaper)
    ->ArgNames({"shape", "coeffs", "path"})
    ->ArgsProduct({{0, 1}, {1, 4, 16, 32}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

void BM_Redesign32(benchmark::State& state) {
    double scratch[32];
    double transition = 0.01;
    for (auto _ : state) {
        (void)dsp::hilbert::DesignCoefficientsTo(scratch, transition);
        benchmark::DoNotOptimize(scratch[31]);
    }
}
BENCHMARK(BM_Redesign32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
