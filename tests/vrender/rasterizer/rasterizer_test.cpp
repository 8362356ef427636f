/*
 * Checks the anti-aliased scanline rasterizer against coverage worked out by hand, and IntConv's
 * conversion of doubles to 1/256 subpixel units. Polygons go in through AddPolygons, and Sweep
 * turns them into a map from {x, y} to coverage in which uncovered pixels are absent. Two tests
 * call RewindScanlines and SweepScanline themselves, because they look at spans or row counts;
 * there the scanline is first Reset to the rasterizer's x range.
 */
#include "vrender/rasterizer/rasterizer_scanline_aa.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "vrender/support/coverage.hpp"

namespace vrender::rasterizer {
namespace {

using vrender_test::AddPolygons;
using vrender_test::Coverage;
using vrender_test::Polygon;
using vrender_test::Rect;
using vrender_test::Sweep;

// Coverage of the pixels of row y from x0 to x1.
std::vector<int> row(const Coverage& cov, int y, int x0, int x1) {
    // A pixel missing from the map counts as 0. Both ends are included, so x0 = 0 and x1 = 7 give
    // eight values.
    std::vector<int> out;
    for (int x = x0; x <= x1; ++x) {
        auto it = cov.find({x, y});
        out.push_back(it == cov.end() ? 0 : it->second);
    }
    return out;
}

TEST(RasterizerScanlineAA, ShapesGiveTheirExactCoverage) {
    struct Case {
        const char* name;
        std::vector<Polygon> polys;
        FillingRule rule;
        int y;
        std::vector<int> want;  // pixels x = 0..7 of row y
    };
    // a covers pixels 1 to 4 and b pixels 3 to 6, so they overlap in pixels 3 and 4.
    const Polygon a = Rect(1, 0, 5, 4), b = Rect(3, 0, 7, 4);
    // Reversing the vertex order negates the winding. In pixels 3 and 4 the sum is then 1 - 1 = 0,
    // which is empty even under the non-zero rule; with equal directions it is 2, which only
    // even-odd leaves empty.
    const Polygon bReversed(b.rbegin(), b.rend());
    // Coverage is the covered area times 256, capped at 255, so half a pixel gives 128 and a full
    // one 255. In the triangle the slanted side is x + y = 8: across row 3 it runs from x = 5 to x
    // = 4 and cuts pixel 4 in half.
    const Case cases[] = {
        {"integer corners: no partial pixels",
         {Rect(2, 1, 6, 3)},
         FillNonZero,
         1,
         {0, 0, 255, 255, 255, 255, 0, 0}},
        {"half-pixel edges give 128",
         {Rect(1.5, 0, 5.5, 2)},
         FillNonZero,
         0,
         {0, 128, 255, 255, 255, 128, 0, 0}},
        {"quarter-pixel row edges",
         {Rect(0, 0.25, 2, 0.75)},
         FillNonZero,
         0,
         {128, 128, 0, 0, 0, 0, 0, 0}},
        {"same winding overlap, non-zero",
         {a, b},
         FillNonZero,
         1,
         {0, 255, 255, 255, 255, 255, 255, 0}},
        {"same winding overlap, even-odd",
         {a, b},
         FillEvenOdd,
         1,
         {0, 255, 255, 0, 0, 255, 255, 0}},
        {"opposite windings cancel",
         {a, bReversed},
         FillNonZero,
         1,
         {0, 255, 255, 0, 0, 255, 255, 0}},
        {"triangle",
         {{{0, 0}, {8, 0}, {0, 8}}},
         FillNonZero,
         3,
         {255, 255, 255, 255, 128, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RasterizerScanlineAA ras;
        ras.FillingRule(c.rule);
        AddPolygons(ras, c.polys);
        EXPECT_EQ(row(Sweep(ras), c.y, 0, 7), c.want) << c.name;
    }
}

TEST(RasterizerScanlineAA, OpenPolygonIsClosedBeforeSweeping) {
    RasterizerScanlineAA closed, open;
    const Polygon tri{{0, 0}, {6, 0}, {0, 6}};
    AddPolygons(closed, {tri});
    AddPolygons(open, {tri}, false);
    Coverage want = Sweep(closed);
    // Without this check two empty maps would also compare equal.
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(Sweep(open), want);
}

TEST(RasterizerScanlineAA, DegenerateEdgesAddNothing) {
    struct Case {
        const char* name;
        Polygon poly;
    };
    // The horizontal edges span no height, and in the last case the way back cancels the way out,
    // so no pixel keeps any coverage.
    const Case cases[] = {
        {"horizontal edges only", {{0, 2}, {9, 2}, {3, 2}}},
        {"zero-length edge", {{4, 4}, {4, 4}}},
        {"single point", {{1.5, 1.5}}},
        {"there and back", {{0, 0}, {5, 7}, {0, 0}}},
    };
    for (const Case& c : cases) {
        RasterizerScanlineAA ras;
        AddPolygons(ras, {c.poly});
        EXPECT_TRUE(Sweep(ras).empty()) << c.name;
    }
}

TEST(IntConv, UpscaleRoundsHalfAwayFromZeroAndSaturates) {
    struct Case {
        double v;
        int want;
    };
    // Values are multiplied by 256: -2.25 becomes -576, and 0.5 / 256 becomes 0.5 and rounds to 1.
    // Out-of-range values stop at the int limits and NaN gives the lowest int. That limit is
    // written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {0.5 / 256, 1},
        {-0.5 / 256, -1},
        {0.49 / 256, 0},
        {1.0, 256},
        {-2.25, -576},
        {1e300, 2147483647},
        {-1e300, -2147483647 - 1},
        {std::numeric_limits<double>::quiet_NaN(), -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(IntConv::Upscale(c.v), c.want) << c.v;
}

// The rounding without the library call against the library's rounding: at
// and next to every half, near both saturation points and at random.
TEST(IntConv, UpscaleEqualsTheLibrarysRounding) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::denorm_min(),
                                  4e18 / 256,
                                  -4e18 / 256,
                                  1e16,
                                  -1e16};
    // 4503599627370495.5 is the last double below 2^52, beyond which doubles have no fraction.
    // 9007199254740993 is 2^53 + 1, which has no double of its own and is stored as 2^53.
    for (double edge : {0.5, 1.5, 2.5, 1e6 + 0.5, 2147483646.5, 2147483647.0, 2147483647.5,
                        2147483648.0, 2147483648.5, 4503599627370495.5, 9007199254740993.0}) {
        // Dividing by 256 only changes the exponent, so scaling by 256 brings back exactly t.
        // Aiming nextafter at 0 and at 2 * t picks the neighbours towards and away from zero for
        // either sign.
        for (double t : {edge, -edge}) {
            values.push_back(t / 256);
            values.push_back(std::nextafter(t, 0.0) / 256);
            values.push_back(std::nextafter(t, 2 * t) / 256);
        }
    }
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> unit(-1, 1);
    // The exponent runs from 0 to 63, so the magnitudes spread from below 1 up to 2^63, on both
    // sides of the saturation points.
    for (int i = 0; i < 200000; ++i) values.push_back(unit(rng) * std::ldexp(1.0, int(rng() % 64)));
    for (double v : values) {
        ASSERT_EQ(IntConv::Upscale(v), IntConv::UpscaleByRound(v)) << std::hexfloat << v;
    }
}

// Half a subpixel left of 0 lands in the cell left of 0.
TEST(RasterizerScanlineAA, HalfSubpixelLeftOfZeroIsInTheCellLeftOfZero) {
    RasterizerScanlineAA ras;
    AddPolygons(ras, {Rect(-0.5 / 256, 0, 1, 1)});
    Coverage cov = Sweep(ras);
    EXPECT_EQ(ras.MinX(), -1);
    // The left edge rounds to subpixel -1, so one of 256 columns of pixel -1 is covered.
    EXPECT_EQ(cov.at({-1, 0}), 1);
    EXPECT_EQ(cov.at({0, 0}), 255);
}

TEST(RasterizerScanlineAA, HugeAndNonFiniteCoordinatesAreClampedNotFatal) {
    RasterizerScanlineAA ras;
    AddPolygons(ras, {{{-1e12, 2}, {1e12, 2}, {1e12, 4}, {-1e12, 4}}});
    AddPolygons(ras, {{{std::nan(""), 0}, {5, 5}, {0, 5}}});
    ASSERT_TRUE(ras.RewindScanlines());
    // Both int limits shifted right by 8 give the outermost pixels, -8388608 and 8388607.
    EXPECT_EQ(ras.MinX(), -2147483647 >> 8);
    EXPECT_EQ(ras.MaxX(), 2147483647 >> 8);
    // Row 3 runs across the whole clamped range in one span.
    scanline::ScanlineU8 sl;
    sl.Reset(ras.MinX(), ras.MaxX());
    // The sweep fills sl before Y() is tested, so the loop ends with row 3 still held in sl.
    while (ras.SweepScanline(sl) && sl.Y() < 3) {
    }
    ASSERT_EQ(sl.Y(), 3);
    ASSERT_EQ(sl.NumSpans(), 1);
    const scanline::Span& s = sl.Spans()[0];
    EXPECT_LT(s.X, -1000000);
    EXPECT_GT(s.X + s.Len, 1000000);
    // Covers begins at the span's own X, which is negative here, so index -s.X is the pixel at x =
    // 0.
    EXPECT_EQ(s.Covers[-s.X], 255);
}

// The next shape after a sweep starts from an empty store.
TEST(RasterizerScanlineAA, MoveAfterSweepStartsANewShape) {
    RasterizerScanlineAA ras;
    AddPolygons(ras, {Rect(0, 0, 2, 2)});
    Sweep(ras);
    AddPolygons(ras, {Rect(5, 5, 6, 6)});
    Coverage cov = Sweep(ras);
    // Had the first square's cells survived, its four pixels would make this 5.
    EXPECT_EQ(cov.size(), 1u);
    EXPECT_EQ(cov.count({5, 5}), 1u);
}

TEST(RasterizerScanlineAA, GammaTableMapsCoverage) {
    RasterizerScanlineAA ras;
    // The table is inverted, so a fully covered pixel maps to 0 and an outline pixel keeps a
    // value.
    for (int i = 0; i < 256; ++i) ras.Gamma()[i] = static_cast<std::uint8_t>(255 - i);
    AddPolygons(ras, {Rect(0.5, 0, 2, 1)});
    Coverage cov = Sweep(ras);
    EXPECT_EQ(cov.at({0, 0}), 127);    // 255 - 128
    EXPECT_EQ(cov.count({1, 0}), 0u);  // 255 - 255 = 0: dropped
}

// Past 256 blocks of 4096 cells the rest is dropped; the shape still renders.
TEST(RasterizerScanlineAA, CellLimitDropsCellsWithoutFailing) {
    RasterizerScanlineAA ras;
    Polygon comb;
    // Each tooth goes down 3000 rows and comes back up to the next one. With the closing side that
    // makes 800 edges of 3000 rows, at least 2,400,000 cells against a limit of 1,048,576.
    for (int i = 0; i < 400; ++i) {
        comb.push_back({i * 2.0 + 0.3, 0});
        comb.push_back({i * 2.0 + 1.3, 3000});
    }
    comb.push_back({800, 3000});
    comb.push_back({800, 0});
    AddPolygons(ras, {comb});
    ASSERT_TRUE(ras.RewindScanlines());
    EXPECT_EQ(ras.Outline().TotalCells(), 256u * 4096u);
    scanline::ScanlineU8 sl;
    sl.Reset(ras.MinX(), ras.MaxX());
    int rows = 0;
    while (ras.SweepScanline(sl)) ++rows;
    EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace vrender::rasterizer
