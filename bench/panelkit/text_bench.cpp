// Measuring the editor's strings in logical units, as layout does (drawing
// them is in canvas_bench.cpp).
#include <benchmark/benchmark.h>

#include "panelkit/text.hpp"

namespace {

struct Label {
    bool bold;
    const char* text;
    double size;
};

// Title, choice label and value, dial label and value.
const Label labels[] = {
    {true, "Morvane", 15}, {false, "Number of Coeffs", 12},
    {false, "16", 12},     {false, "Transition", 12},
    {true, "0.01", 12},
};

void BM_TextWidth(benchmark::State& state) {
    for (auto _ : state) {
        double sum = 0;
        for (const Label& l : labels) sum += panelkit::textWidth(l.bold, l.text, l.size);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TextWidth);

}  // namespace

BENCHMARK_MAIN();
