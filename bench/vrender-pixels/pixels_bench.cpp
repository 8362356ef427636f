// Pixel-layer speed: clearing a frame against memset of the same bytes, and
// the solid-span and row blends the scanline renderer runs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "vrender/pixfmt/pixfmt.hpp"
#include "vrender/simd/kernels.hpp"

namespace {

using vrender::color::RGBA8;

constexpr int kWidth = 600;
constexpr int kHeight = 316;

struct Frame {
    // This has to stay declared before rbuf, whose initializer uses it: members are initialized in
    // declaration order. The zero fill makes every frame start with all channels, alpha included,
    // at 0.
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(4 * kWidth * kHeight, 0);
    vrender::buffer::RenderingBuffer rbuf{bytes, kWidth, kHeight, 4 * kWidth};
};

void BM_MemsetFrame(benchmark::State& state) {
    Frame f;
    for (auto _ : state) {
        // The byte matches the one BM_ClearFrame asks for in each channel, so both fill the same
        // 758,400 bytes and their throughputs compare directly.
        std::memset(f.bytes.data(), 0x7F, f.bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_MemsetFrame);

void BM_ClearFrame(benchmark::State& state) {
    Frame f;
    vrender::pixfmt::PixFmtRGBA8Plain pf(f.rbuf);
    for (auto _ : state) {
        pf.Clear(RGBA8{0x7F, 0x7F, 0x7F, 0x7F});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
    // The label records which kernel set was active, since results from different sets are not
    // comparable.
    state.SetLabel(vrender::simd::Active().name);
}
BENCHMARK(BM_ClearFrame);

// Covers of an anti-aliased shape: partial edges around long full runs.
std::vector<std::uint8_t> shapeCovers(int n) {
    // The fixed seed gives every benchmark and every run the same covers.
    std::mt19937 rng(3);
    std::vector<std::uint8_t> c(n, 255);
    // Each 64-pixel group begins with two random covers, and the rest stay at 255. A row of 600
    // has ten groups, the last one starting at 576 and holding only 22 full covers.
    for (int i = 0; i < n; i += 64) {
        c[i] = std::uint8_t(rng());
        // The check matters when a group starts on the last pixel, as with n = 65, where i + 1
        // would be past the end.
        if (i + 1 < n) c[i + 1] = std::uint8_t(rng());
    }
    return c;
}

// The frame is prepared once, outside the timing, and each iteration blends onto what the previous
// one left. The ink's alpha and opaqueFrame therefore set the starting case; opaqueFrame fills the
// otherwise zero frame with alpha 255 first.
template <class PixFmt>
void solidSpans(benchmark::State& state, RGBA8 ink, bool opaqueFrame = false) {
    Frame f;
    PixFmt pf(f.rbuf);
    if (opaqueFrame) pf.Clear(RGBA8{29, 29, 31, 255});
    std::vector<std::uint8_t> covers = shapeCovers(kWidth);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) pf.BlendSolidHspan(0, y, kWidth, ink, covers);
        benchmark::ClobberMemory();
    }
    // An item is one pixel, 189,600 per iteration.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
    state.SetLabel(vrender::simd::Active().name);
}

// The drawing context's format: opaque ink, then translucent ink.
void BM_SolidSpanPlainOpaque(benchmark::State& s) {
    solidSpans<vrender::pixfmt::PixFmtRGBA8Plain>(s, {200, 100, 50, 255});
}
void BM_SolidSpanPlainTranslucent(benchmark::State& s) {
    solidSpans<vrender::pixfmt::PixFmtRGBA8Plain>(s, {200, 100, 50, 128});
}
// Translucent ink over an opaque frame, as the editor draws: vector groups.
void BM_SolidSpanPlainTranslucentOverOpaque(benchmark::State& s) {
    solidSpans<vrender::pixfmt::PixFmtRGBA8Plain>(s, {200, 100, 50, 128}, true);
}
// The kernel path.
void BM_SolidSpanKernelTranslucent(benchmark::State& s) {
    // Ink and covers equal those of BM_SolidSpanPlainTranslucent, so the difference between the
    // two is the pixel format's.
    solidSpans<vrender::pixfmt::PixFmtRGBA8>(s, {200, 100, 50, 128});
}
BENCHMARK(BM_SolidSpanPlainOpaque);
BENCHMARK(BM_SolidSpanPlainTranslucent);
BENCHMARK(BM_SolidSpanPlainTranslucentOverOpaque);
BENCHMARK(BM_SolidSpanKernelTranslucent);

// One constant 100 is passed for the whole row in place of a cover array, so this leaves out the
// per-pixel cover reads of the span benchmarks.
void BM_HlineKernel(benchmark::State& state) {
    Frame f;
    vrender::pixfmt::PixFmtRGBA8 pf(f.rbuf);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            pf.BlendHline(0, y, kWidth, RGBA8{200, 100, 50, 255}, 100);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
    state.SetLabel(vrender::simd::Active().name);
}
BENCHMARK(BM_HlineKernel);

}  // namespace

BENCHMARK_MAIN();
