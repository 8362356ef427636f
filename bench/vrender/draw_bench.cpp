// Our renderer against Cairo on the editor's frame and on single shapes.
//
// Runs every pair in one process with randomly interleaved repetitions (the
// machine has slow spells of seconds) and ends with a table of median times
// and our/Cairo ratios. With MORVANE_BENCH_PNG=<dir> it first writes both
// renderers' frames as PNG files for a look.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "painters.hpp"

namespace bench_vrender {
namespace {

// The "_x1000" in the benchmark names repeats this number, and the reporter divides by it for the
// per-shape times, so they must change together.
constexpr int ShapeCount = 1000;
constexpr int CanvasW = 600, CanvasH = 316;

struct Place {
    double x, y;
};

// Spread over the canvas with fractional offsets, so edges are anti-aliased.
std::vector<Place> places(double margin) {
    // The positions depend only on the index and margin, so both renderers draw identical shapes.
    // The margin must stay below half the canvas height, 158, or the range passed to fmod is no
    // longer positive.
    std::vector<Place> out;
    for (int i = 0; i < ShapeCount; ++i) {
        // With margin 26 and i = 15, x is 26 + fmod(560.55, 548) = 38.55 and y is 26 +
        // fmod(355.65, 264) = 117.65.
        out.push_back({margin + std::fmod(i * 37.37, CanvasW - 2 * margin),
                       margin + std::fmod(i * 23.71, CanvasH - 2 * margin)});
    }
    return out;
}

// The painter is built before the loop, so only DrawFrame is timed; the same template drives both
// renderers.
template <class P>
void frame(benchmark::State& state, int w, int h, double scale) {
    P p(w, h, scale);
    for (auto _ : state) {
        DrawFrame(p);
        benchmark::ClobberMemory();
    }
}

template <class P>
void circles(benchmark::State& state) {
    P p(CanvasW, CanvasH, 1);
    p.clear(Background);
    // A margin of 26 keeps discs of radius 24 wholly on the canvas, so no clipping enters the
    // comparison.
    const std::vector<Place> at = places(26);
    for (auto _ : state) {
        for (const Place& q : at) p.disc(Accent, q.x, q.y, 24);
        benchmark::ClobberMemory();
    }
}

template <class P>
void roundedRects(benchmark::State& state) {
    P p(CanvasW, CanvasH, 1);
    p.clear(Background);
    const std::vector<Place> at = places(40);
    for (auto _ : state) {
        // The place is the rectangle's centre, hence half of 72 and 24 is taken off; the margin of
        // 40 covers the larger half, 36.
        for (const Place& q : at) p.round(Body, q.x - 36, q.y - 12, 72, 24, 4);
        benchmark::ClobberMemory();
    }
}

template <class P>
void strokes(benchmark::State& state) {
    P p(CanvasW, CanvasH, 1);
    p.clear(Background);
    // The arc's radius of 24 plus half the stroke's 4.8 reaches 26.4, inside the margin of 30.
    const std::vector<Place> at = places(30);
    const double pi = std::numbers::pi;
    std::vector<Points> arcs;
    for (const Place& q : at) {
        Points pts;
        for (int i = 0; i < 30; ++i) {
            // Dividing by 29 puts the last of the 30 points exactly on the end of the 270 degree
            // sweep, about 9.3 degrees per segment.
            const double a = 3 * pi / 4 + 1.5 * pi * i / 29;
            pts.push_back({q.x + std::cos(a) * 24, q.y + std::sin(a) * 24});
        }
        arcs.push_back(std::move(pts));
    }
    // The points were computed beforehand, so the trigonometry is not part of the stroke time.
    for (auto _ : state) {
        for (const Points& pts : arcs) p.line(pts, Track, 4.8);
        benchmark::ClobberMemory();
    }
}

template <class P>
void clears(benchmark::State& state) {
    P p(CanvasW, CanvasH, 1);
    for (auto _ : state) {
        p.clear(Background);
        benchmark::ClobberMemory();
    }
}

void memsetClear(benchmark::State& state) {
    std::vector<std::uint8_t> px(static_cast<size_t>(CanvasW) * CanvasH * 4);
    int v = 0;
    for (auto _ : state) {
        // The value alternates between 29 and 30, so each pass really changes the memory it
        // writes.
        std::memset(px.data(), 29 + (v++ & 1), px.size());
        benchmark::DoNotOptimize(px.data());
        benchmark::ClobberMemory();
    }
}

void registerAll() {
    // Both sizes show the same 300 by 158 logical frame; the second is drawn at scale 2.
    for (auto [w, h, s] : {std::tuple{300, 158, 1.0}, std::tuple{600, 316, 2.0}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        // RatioReporter pairs results by name: the two names of a pair must be equal except for
        // "/ours" and "/cairo".
        benchmark::RegisterBenchmark(("frame/ours/" + size).c_str(), frame<OurPainter>, w, h, s);
        benchmark::RegisterBenchmark(("frame/cairo/" + size).c_str(), frame<CairoPainter>, w, h, s);
    }
    benchmark::RegisterBenchmark("circles_x1000/ours", circles<OurPainter>);
    benchmark::RegisterBenchmark("circles_x1000/cairo", circles<CairoPainter>);
    benchmark::RegisterBenchmark("rounded_rects_x1000/ours", roundedRects<OurPainter>);
    benchmark::RegisterBenchmark("rounded_rects_x1000/cairo", roundedRects<CairoPainter>);
    benchmark::RegisterBenchmark("stroked_arcs_x1000/ours", strokes<OurPainter>);
    benchmark::RegisterBenchmark("stroked_arcs_x1000/cairo", strokes<CairoPainter>);
    benchmark::RegisterBenchmark("clear_600x316/ours", clears<OurPainter>);
    benchmark::RegisterBenchmark("clear_600x316/cairo", clears<CairoPainter>);
    benchmark::RegisterBenchmark("clear_600x316/memset", memsetClear);
}

// Writes four files into dir, which must already exist: each renderer's frame at both sizes.
void writePictures(const char* dir) {
    for (auto [w, h, s] : {std::tuple{300, 158, 1.0}, std::tuple{600, 316, 2.0}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        OurPainter ours(w, h, s);
        DrawFrame(ours);
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        // Cairo requires a flush before its pixels are written directly and mark_dirty afterwards,
        // so that it does not rely on stale contents. ARGB32 rows are four bytes per pixel without
        // padding, so exportTo can fill the data as one array.
        cairo_surface_flush(img);
        ours.exportTo(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(img)));
        cairo_surface_mark_dirty(img);
        cairo_surface_write_to_png(img,
                                   (std::string(dir) + "/frame_ours_" + size + ".png").c_str());
        cairo_surface_destroy(img);
        CairoPainter theirs(w, h, s);
        DrawFrame(theirs);
        // This surface is obtained from the painter, so it is not destroyed here, unlike img
        // above, which this function created.
        cairo_surface_write_to_png(theirs.surface(),
                                   (std::string(dir) + "/frame_cairo_" + size + ".png").c_str());
    }
}

// Prints the usual output, then medians side by side with their ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Called repeatedly as results come in, so medians are only collected here and compared in
    // Finalize. The library computes a median only with at least two repetitions; with one, the
    // table has no rows.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.aggregate_name == "median")
                medians_[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-34s %10s %10s %7s\n", "row (median, us)", "ours", "cairo", "ratio");
        for (const auto& [name, ours] : medians_) {
            // For "circles_x1000/ours" the row is called "circles_x1000" and its partner is
            // "circles_x1000/cairo". Cairo and memset entries are passed over here, and a row
            // whose partner did not run, for example because of a filter, is dropped.
            const size_t at = name.find("/ours");
            if (at == std::string::npos) continue;
            std::string base = name;
            base.replace(at, 5, "");
            std::string other = name;
            other.replace(at, 5, "/cairo");
            auto it = medians_.find(other);
            if (it == medians_.end()) continue;
            const bool perShape = base.find("_x1000") != std::string::npos;
            // Both times are divided alike, so the ratio is the same per shape as per iteration.
            const double div = perShape ? ShapeCount : 1.0;  // times are in microseconds
            std::printf("%-34s %10.3f %10.3f %7.3f\n",
                        (base + (perShape ? " (per shape)" : "")).c_str(), ours / div,
                        it->second / div, ours / it->second);
        }
        // The memset row has no "/ours" and "/cairo" pair, so it is looked up by name, and its
        // time goes in the Cairo column.
        auto m = medians_.find("clear_600x316/memset");
        auto o = medians_.find("clear_600x316/ours");
        if (m != medians_.end() && o != medians_.end()) {
            std::printf("%-34s %10.3f %10.3f %7.3f\n", "clear (ours vs memset)", o->second,
                        m->second, o->second / m->second);
        }
    }

  private:
    std::map<std::string, double> medians_;
};

}  // namespace
}  // namespace bench_vrender

int main(int argc, char** argv) {
    // The pictures are finished before any benchmark starts, so writing them does not affect the
    // timings.
    if (const char* dir = std::getenv("MORVANE_BENCH_PNG")) bench_vrender::writePictures(dir);
    // Interleaved repetitions and microsecond output unless the caller says otherwise.
    std::vector<char*> args(argv, argv + argc);
    // args will hold pointers into these strings, so they must outlive the call to Initialize.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string reps = "--benchmark_repetitions=12";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string minTime = "--benchmark_min_time=0.05";
    std::string unit = "--benchmark_time_unit=us";
    for (std::string* s : {&interleave, &reps, &aggregates, &minTime, &unit}) {
        // Only the part before "=" is compared, so "--benchmark_repetitions=3" from the caller
        // suppresses the default of 12 while the other defaults are still added.
        const std::string key = s->substr(0, s->find('='));
        bool given = false;
        for (int i = 1; i < argc; ++i) given |= std::strncmp(argv[i], key.c_str(), key.size()) == 0;
        if (!given) args.push_back(s->data());
    }
    int n = static_cast<int>(args.size());
    // Initialize removes the flags it recognises from args and lowers n to match.
    benchmark::Initialize(&n, args.data());
    // Registration has to come before the run, since these benchmarks are not declared through the
    // BENCHMARK macro.
    bench_vrender::registerAll();
    bench_vrender::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
