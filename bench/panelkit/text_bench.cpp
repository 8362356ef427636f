// Measuring and drawing the editor's strings, as one paint does, at scale 1
// and 2.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "panelkit/text.hpp"
#include "panelkit/theme.hpp"

namespace {

struct Label {
    bool bold;
    const char* text;
    double size, x, y;
    int align;  // 0 left, 1 centre
};

// Title, choice label and value, dial label and value.
const Label labels[] = {
    {true, "Morvane", 15, 14, 24, 0}, {false, "Number of Coeffs", 12, 14, 97.5, 0},
    {false, "16", 12, 133, 97.5, 0},  {false, "Transition", 12, 250, 57, 1},
    {true, "0.01", 12, 250, 135, 1},
};

void BM_TextWidth(benchmark::State& state) {
    for (auto _ : state) {
        double sum = 0;
        for (const Label& l : labels) sum += panelkit::textWidth(l.bold, l.text, l.size);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TextWidth);

void BM_DrawStrings(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    const int width = static_cast<int>(300 * scale), height = static_cast<int>(158 * scale);
    std::vector<std::uint8_t> pix(std::size_t(width) * height * 4, 255);
    const fontstore::Image image{pix.data(), width, height, width * 4};
    std::unique_ptr<fontstore::Face> faces[5];
    for (int i = 0; i < 5; ++i)
        faces[i] = panelkit::newFace(labels[i].bold, labels[i].size * scale);
    const fontstore::Ink ink{243, 241, 236, 255};
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            const Label& l = labels[i];
            std::int32_t pen = static_cast<std::int32_t>(std::lround(l.x * scale * 64));
            if (l.align == 1) pen -= faces[i]->Measure(l.text) / 2;
            pen = (pen + 32) & ~63;
            faces[i]->Draw(image, pen, static_cast<std::int32_t>(std::lround(l.y * scale)) * 64,
                           ink, l.text);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawStrings)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
