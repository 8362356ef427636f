/*
 * Draws into in-memory RGBA buffers with a canvas and reads the pixels back, comparing them with
 * positions worked out by hand. A Frame owns the buffer and lends it out as an Image; the canvas
 * must be given that image and a scale before it can draw, and is then cleared to a known ground
 * colour. Shapes are probed pixel by pixel, while text is checked by the extent of what it inked
 * or against a direct drawing by the font face. The points of an arc are tested on their own,
 * without a buffer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "panelkit/canvas.hpp"
#include "png.hpp"

namespace panelkit {
namespace {

// Three clearly different opaque colours, so a probed pixel tells which drawing step made it.
constexpr RGBA ground{10, 20, 30, 255};
constexpr RGBA ink{240, 170, 60, 255};
constexpr RGBA edge{70, 70, 75, 255};

// A frame of logical size w x h at a scale, cleared to `ground`.
struct Frame {
    // Size in device pixels, rounded up: 20 x 10 at scale 1.5 gives 30 x 15. Both must stay
    // declared above pix, whose initializer reads them.
    int width, height;
    std::vector<std::uint8_t> pix;
    Frame(double w, double h, double scale)
        : width(int(std::ceil(w * scale))),
          height(int(std::ceil(h * scale))),
          pix(std::size_t(width) * height * 4) {}
    // The Image points into pix and owns nothing, so the Frame has to outlive the canvas's use of
    // it.
    Image image() { return {pix.data(), width, height, width * 4}; }
    // Throws on a probe outside the frame, since a bad x would otherwise read a pixel of a
    // neighbouring row. In a frame 200 wide, (60, 20) starts at byte (20 * 200 + 60) * 4 = 16240.
    RGBA at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) throw std::out_of_range("probe");
        const std::uint8_t* p = &pix[(std::size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void save(const std::string& name) {
        testing::WritePng(name, pix.data(), width, height, width * 4);
    }
};

// Spells a colour out for failure messages, as in 240,170,60,255.
std::string show(RGBA c) {
    return std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B) + "," +
           std::to_string(c.A);
}

// Shapes are given in logical units and probes in pixels, so coordinates double between the two. y
// grows downward, which makes the quarter arc from angle 0 to pi / 2 run from the right of its
// centre to below it: about (80, 80) with a radius of 48 pixels, from (128, 80) to (80, 128).
TEST(Canvas, ShapesAtScaleTwoHitTheirPixels) {
    struct Probe {
        int x, y;
        RGBA want;
    };
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing.
        void (*draw)(canvas&);
        std::vector<Probe> probes;
    } cases[] = {
        {"fill covers whole pixels exactly",
         [](canvas& c) {
             // Units 10 to 30 become pixels 20 to 59; pixel 60 is already outside. The probes sit
             // on both sides of these edges, so an antialiased fringe would show.
             c.fill(ink, {10, 10, 20, 20});
         },
         {{20, 20, ink},
          {59, 59, ink},
          {19, 40, ground},
          {60, 40, ground},
          {40, 19, ground},
          {40, 60, ground}}},
        {"fill draws a translucent ink opaque",
         [](canvas& c) {
             c.fill({200, 100, 50, 40}, {10, 10, 20, 20});
         },
         {{30, 30, {200, 100, 50, 255}}}},
        {"box has a one-unit border and a rounded inside",
         [](canvas& c) {
             // Covers pixels 20 to 99 across and 20 to 67 down. The one-unit border is two pixels
             // thick, so row 21 is still edge and row 22 is ink; the 8-pixel corner radius leaves
             // (20, 20) as ground.
             c.box(ink, edge, {10, 10, 40, 24}, 4);
         },
         {{60, 20, edge},
          {60, 21, edge},
          {60, 22, ink},
          {20, 44, edge},
          {22, 44, ink},
          {99, 44, edge},
          {97, 44, ink},
          {60, 67, edge},
          {60, 65, ink},
          {20, 20, ground},
          {99, 67, ground},
          {40, 40, ink}}},
        {"round fills the corners' inside only",
         [](canvas& c) {
             // The top left corner circle is centred on (28, 28) with a radius of 8 pixels: the
             // middle of pixel (21, 27) is about 6.5 away and inked, that of (20, 20) about 10.6
             // and left alone.
             c.round(ink, {10, 10, 40, 24}, 4);
         },
         {{20, 20, ground}, {21, 27, ink}, {27, 21, ink}, {60, 44, ink}}},
        {"disc fills its radius",
         [](canvas& c) { c.disc(ink, 30, 30, 10); },
         {{60, 60, ink},
          {42, 60, ink},
          {77, 60, ink},
          {60, 42, ink},
          {60, 77, ink},
          {38, 60, ground},
          {81, 60, ground},
          {44, 44, ground}}},
        {"line is width times scale thick with round caps",
         [](canvas& c) {
             // Width 2 at scale 2 is four pixels, rows 38 to 41 around y = 40. The round caps add
             // two pixels beyond the ends at x 20 and 100, so 16 and 103 stay ground.
             const point pts[] = {{10, 20}, {50, 20}};
             c.line(pts, ink, 2);
         },
         {{60, 38, ink},
          {60, 41, ink},
          {60, 37, ground},
          {60, 42, ground},
          {20, 40, ink},
          {99, 40, ink},
          {16, 40, ground},
          {103, 40, ground}}},
        {"line keeps the shapes' colour apart from its own",
         [](canvas& c) {
             // The same edge colour is used before and after the line: a line that took over the
             // fill colour would show in the second fill, one that inherited it would show at (60,
             // 40).
             c.fill(edge, {0, 0, 5, 5});
             const point pts[] = {{10, 20}, {50, 20}};
             c.line(pts, ink, 2);
             c.fill(edge, {0, 50, 5, 5});
         },
         {{60, 40, ink}, {5, 105, edge}}},
        {"arc turns clockwise from its start angle",
         [](canvas& c) { c.arc(ink, 40, 40, 24, 0, std::numbers::pi / 2, 2); },
         {{127, 80, ink},
          {80, 127, ink},
          {114, 114, ink},
          {46, 46, ground},
          {32, 80, ground},
          {114, 46, ground},
          {80, 80, ground}}},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A new frame and canvas for each case, so no colour or pixel carries over from the case
        // before.
        Frame frame(100, 80, 2);
        canvas cv;
        cv.target(frame.image(), 2);
        cv.clear(ground);
        c.draw(cv);
        for (const Probe& p : c.probes) {
            EXPECT_EQ(frame.at(p.x, p.y), p.want)
                << c.name << " at " << p.x << "," << p.y << ": " << show(frame.at(p.x, p.y));
        }
        // EXPECT_EQ carries on after a mismatch, so the picture of a failing case is written too.
        frame.save("shape_" + std::to_string(index++) + ".png");
    }
}

TEST(Canvas, ClearFillsEveryPixelOpaque) {
    Frame frame(20, 10, 1.5);
    canvas cv;
    cv.target(frame.image(), 1.5);
    cv.clear({1, 2, 3, 0});
    for (int y = 0; y < frame.height; ++y) {
        // ASSERT_EQ stops at the first wrong pixel instead of reporting up to 450 of them. The
        // clear colour has alpha 0, yet 255 must land in the buffer.
        for (int x = 0; x < frame.width; ++x) ASSERT_EQ(frame.at(x, y), (RGBA{1, 2, 3, 255}));
    }
}

TEST(Canvas, DrawsNothingBeforeItHasATarget) {
    canvas cv;
    cv.clear(ink);
    cv.fill(ink, {0, 0, 10, 10});
    cv.disc(ink, 5, 5, 2);
    cv.arc(ink, 5, 5, 3, 0, 1, 1);
    cv.text(false, alignLeft, ink, "x", 1, 8, 12);
    // Text drawn without a target must not load a face either.
    EXPECT_EQ(cv.faceCount(), 0u);
}

TEST(Canvas, ANewImageGetsItsOwnContext) {
    Frame first(20, 20, 1), second(20, 20, 1);
    canvas cv;
    cv.target(first.image(), 1);
    cv.clear(ground);
    // Both images have the same size and scale, so the canvas can tell them apart by their pixel
    // pointer alone.
    cv.target(second.image(), 1);
    cv.clear(ink);
    cv.fill(edge, {5, 5, 2, 2});
    EXPECT_EQ(first.at(6, 6), ground);
    EXPECT_EQ(second.at(0, 0), ink);
    EXPECT_EQ(second.at(6, 6), edge);
}

TEST(ArcPoints, SpaceTheirSegmentsByArcLength) {
    const double pi = std::numbers::pi;
    struct Case {
        double radius, from, to;
        std::size_t points;
    } cases[] = {
        {24, 0, pi / 2, 29},  // 37.7 units: n = 26, n + 3 points
        {24, 3 * pi / 4, 9 * pi / 4, 79},
        {24, 1, 1, 3},    // no length: three coincident points
        {10, pi, 0, 24},  // backwards: n = ceil(31.4 / 1.5) = 21
        {0, 0, pi, 3},
    };
    // Reused by all the cases, so arcPoints has to replace the contents; appending would make the
    // second count 108 instead of 79.
    std::vector<point> pts;
    for (const Case& c : cases) {
        arcPoints(100, 50, c.radius, c.from, c.to, pts);
        ASSERT_EQ(pts.size(), c.points) << c.from << " to " << c.to;
        // Compared exactly, so both ends must come straight from their angles and not from summed
        // steps, whose rounding could differ.
        EXPECT_EQ(pts.front().x, 100 + std::cos(c.from) * c.radius);
        EXPECT_EQ(pts.front().y, 50 + std::sin(c.from) * c.radius);
        EXPECT_EQ(pts.back().x, 100 + std::cos(c.to) * c.radius);
        EXPECT_EQ(pts.back().y, 50 + std::sin(c.to) * c.radius);
        for (const point& p : pts) {
            EXPECT_NEAR(std::hypot(p.x - 100, p.y - 50), c.radius, 1e-9);
        }
    }
}

// The drawn extent of every pixel that differs from the ground.
struct Extent {
    // Starts out inverted, so the first inked pixel sets all four bounds and an untouched frame
    // keeps maxX at -1.
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
};
Extent inked(const Frame& f) {
    Extent e;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            // An exact comparison: even a faint antialiased pixel counts as ink.
            if (f.at(x, y) == ground) continue;
            e.minX = std::min(e.minX, x), e.maxX = std::max(e.maxX, x);
            e.minY = std::min(e.minY, y), e.maxY = std::max(e.maxY, y);
        }
    }
    return e;
}

TEST(CanvasText, LandsInsideItsBoxForEachAlignmentAndScale) {
    struct Case {
        bool bold;
        textAlign align;
        const char* text;
        double x, y, size;
    } cases[] = {
        {true, alignLeft, "Morvane", 14, 24, 15},
        {false, alignLeft, "Number of Coeffs", 14, 97.5, 12},
        {false, alignCenter, "Transition", 150, 57, 12},
        {true, alignCenter, "0.01", 150, 135, 12},
        {false, alignRight, "Output gain", 286, 80, 12},
    };
    for (double scale : {1.0, 2.0}) {
        for (const Case& c : cases) {
            Frame frame(300, 158, scale);
            canvas cv;
            cv.target(frame.image(), scale);
            cv.clear(ground);
            cv.text(c.bold, c.align, colorText, c.text, c.x, c.y, c.size);
            const double w = textWidth(c.bold, c.text, c.size);
            // The left end of the advance box in logical units; right-aligned text at 286, for
            // example, starts at 286 - w.
            const double left = c.align == alignLeft     ? c.x
                                : c.align == alignCenter ? c.x - w / 2
                                                         : c.x - w;
            const Extent e = inked(frame);
            // An empty extent has a huge minX and a maxX of -1, which would pass some of the
            // checks below, so stop here.
            ASSERT_GE(e.maxX, 0) << c.text;
            // Side bearings and anti-aliasing stay within a pixel or two of the advance.
            EXPECT_GE(e.minX, std::floor(left * scale) - 2) << c.text << " at scale " << scale;
            EXPECT_LE(e.maxX, std::ceil((left + w) * scale) + 2) << c.text << " at scale " << scale;
            // The ink must also reach close to both ends, within a quarter of the size (6 pixels
            // for size 12 at scale 2), or clipped text would pass.
            EXPECT_LE(e.minX, left * scale + 0.25 * c.size * scale) << c.text;
            EXPECT_GE(e.maxX, (left + w) * scale - 0.25 * c.size * scale) << c.text;
            // Cap height above the baseline, descenders below it.
            EXPECT_GE(e.minY, (c.y - c.size) * scale) << c.text << " at scale " << scale;
            EXPECT_LE(e.maxY, (c.y + c.size * 0.3) * scale) << c.text << " at scale " << scale;
            // Measured from the baseline rounded to a whole pixel: 97.5 at scale 1 becomes 98.
            EXPECT_LT(e.maxY, std::lround(c.y * scale) + 0.3 * c.size * scale) << c.text;
            if (scale == 2) frame.save(std::string("text_") + c.text + ".png");
        }
    }
}

TEST(CanvasText, CentresByTheTruncatedHalfThenSnapsToAPixel) {
    // "Transition" at 12 px has an odd 26.6 advance, so its half is truncated.
    auto face = newFace(false, 12);
    const std::int32_t width = face->Measure("Transition");
    // With an even width, truncating and rounding the half would agree and the test would prove
    // nothing.
    ASSERT_EQ(width % 2, 1) << width;
    for (double x : {150.0, 150.3, 150.55, 149.99}) {
        Frame got(300, 40, 1), want(300, 40, 1);
        canvas cv;
        cv.target(got.image(), 1);
        cv.clear(ground);
        cv.text(false, alignCenter, colorText, "Transition", x, 20.4, 12);

        canvas plain;
        plain.target(want.image(), 1);
        plain.clear(ground);
        // Rebuilds the expected pen position in 1/64 pixel units; the integer division drops the
        // odd half unit.
        const std::int32_t pen = std::int32_t(std::llround(x * 64)) - width / 2;
        // Adding 32 before dividing rounds a positive pen to the nearest pixel: 7700 (about 120.3
        // pixels) becomes 7680, which is 120.
        const std::int32_t snapped = (pen + 32) / 64 * 64;
        face->Draw(want.image(), snapped, 20 * 64, {colorText.R, colorText.G, colorText.B, 255},
                   "Transition");
        EXPECT_EQ(got.pix, want.pix) << "x " << x;
    }
}

TEST(CanvasText, AScaleChangeDropsTheCanvasFacesButNotTheMeasuringCache) {
    Frame one(100, 40, 1), two(100, 40, 2);
    canvas cv;
    const double before = textWidth(true, "Morvane", 15);
    cv.target(one.image(), 1);
    cv.clear(ground);
    cv.text(true, alignLeft, colorText, "Morvane", 4, 20, 15);
    cv.text(false, alignLeft, colorText, "Morvane", 4, 36, 12);
    // Two faces, one for each pair of weight and size used.
    EXPECT_EQ(cv.faceCount(), 2u);
    cv.target(one.image(), 1);
    EXPECT_EQ(cv.faceCount(), 2u);
    cv.target(two.image(), 2);
    EXPECT_EQ(cv.faceCount(), 0u);
    cv.clear(ground);
    cv.text(true, alignLeft, colorText, "Morvane", 4, 20, 15);
    EXPECT_EQ(cv.faceCount(), 1u);
    EXPECT_EQ(textWidth(true, "Morvane", 15), before);
    // Twice the pixels at twice the scale.
    const Extent e1 = inked(one), e2 = inked(two);
    // The tolerance absorbs antialiasing and rounding at both ends.
    EXPECT_NEAR(e2.maxX - e2.minX, 2 * (e1.maxX - e1.minX), 3);
}

}  // namespace
}  // namespace panelkit
