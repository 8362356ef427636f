// A full paint of the saturator's editor frame through the canvas: shapes
// and the editor's strings, at scale 1 and 2, as the panel paints it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "panelkit/canvas.hpp"

namespace {

using namespace panelkit;

constexpr double pi = std::numbers::pi;

// Coordinates are logical units on a 300 by 158 panel; the scale enters only through the canvas
// target. dialValue is the fraction of the dial's sweep, from 0 to 1. It moves the arc and pointer
// but not the fixed "0.01" string.
void paintEditor(canvas& c, double dialValue) {
    c.clear(colorBackground);
    c.text(true, alignLeft, colorText, "Morvane", 14, 24, 15);
    c.fill(colorBorder, {14, 35, 272, 1});
    // The coefficient-count choice.
    const rect box{124, 81, 72, 24};
    // The baseline is 81 + 12 + 4.5 = 97.5, the same as the "16" inside the box (81 + 16.5), so
    // label and value line up.
    c.text(false, alignLeft, colorLabel, "Number of Coeffs", 14, box.y + box.h / 2 + 4.5, 12);
    c.box(colorBody, colorBorder, box, 4);
    // Starting one unit down and ending one unit short keeps the divider inside the box's border.
    c.fill(colorBorder, {box.x + box.w - 25, box.y + 1, 1, box.h - 2});
    c.text(false, alignLeft, colorText, "16", box.x + 9, box.y + 16.5, 12);
    const double a = box.x + box.w - 14;
    const point chevron[] = {{a - 4, box.y + 10}, {a, box.y + 14}, {a + 4, box.y + 10}};
    c.line(chevron, colorLabel, 1.5);
    // The transition dial.
    const double x = 250, y = 93, r = 24;
    // The sweep is 270 degrees from 135 degrees, so 0.01 puts the pointer at 137.7 degrees and 1
    // puts it on the track's end at 9 pi / 4.
    const double start = 3 * pi / 4, angle = start + 3 * pi / 2 * dialValue;
    c.arc(colorTrack, x, y, r, start, 9 * pi / 4, r / 5);
    // At zero the arc would have no length, so only the track is drawn.
    if (dialValue > 0) c.arc(colorAccent, x, y, r, start, angle, r / 5);
    c.disc(colorBody, x, y, 0.72 * r);
    // The pointer runs from 7.2 to 14.88 units from the centre, within the disc's radius of 17.28.
    const point pointer[] = {{x + std::cos(angle) * 0.3 * r, y + std::sin(angle) * 0.3 * r},
                             {x + std::cos(angle) * 0.62 * r, y + std::sin(angle) * 0.62 * r}};
    c.line(pointer, colorText, std::max(2.0, r / 10));
    c.text(false, alignCenter, colorLabel, "Transition", x, y - r - 12, 12);
    c.text(true, alignCenter, colorText, "0.01", x, y + r + 14 + 4, 12);
}

// The image borrows pix's storage, so a copied Frame's image would still point at the first one's
// pixels.
struct Frame {
    std::vector<std::uint8_t> pix;
    Image image;
    explicit Frame(double scale) {
        const int w = int(300 * scale), h = int(158 * scale);
        pix.resize(std::size_t(w) * h * 4);
        image = {pix.data(), w, h, w * 4};
    }
};

void BM_EditorPaint(benchmark::State& state) {
    const double scale = double(state.range(0));
    Frame frame(scale);
    canvas c;
    for (auto _ : state) {
        // Setting the target is inside the loop and so counts towards the paint; the canvas itself
        // is reused.
        c.target(frame.image, scale);
        paintEditor(c, 0.01);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EditorPaint)->Arg(1)->Arg(2);

// The literal positions are the ones paintEditor computes, so a layout change there has to be
// repeated here.
void BM_EditorStrings(benchmark::State& state) {
    const double scale = double(state.range(0));
    Frame frame(scale);
    canvas c;
    c.target(frame.image, scale);
    c.clear(colorBackground);
    // Nothing is cleared between iterations, so the strings land on their own earlier pixels and
    // the time is text alone.
    for (auto _ : state) {
        c.text(true, alignLeft, colorText, "Morvane", 14, 24, 15);
        c.text(false, alignLeft, colorLabel, "Number of Coeffs", 14, 97.5, 12);
        c.text(false, alignLeft, colorText, "16", 133, 97.5, 12);
        c.text(false, alignCenter, colorLabel, "Transition", 250, 57, 12);
        c.text(true, alignCenter, colorText, "0.01", 250, 135, 12);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EditorStrings)->Arg(1)->Arg(2);

}  // namespace
