/*
 * Checks the gradient code from its arithmetic up to a rendered picture. Square root, line
 * stepping and the transform walk are tested alone, then the generators that turn pixel positions
 * into entries of a 256-colour table. Those generator tests give each entry its own index as red,
 * so expected colours can be written as integers. The last test sends a rectangle through
 * rasterizer, scanline, allocator and generator into a pixel buffer and reads single pixels back.
 */
#include "vrender/span/gradient.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "vrender/pixfmt/pixfmt.hpp"
#include "vrender/rasterizer/rasterizer_scanline_aa.hpp"
#include "vrender/renderer/renderer_base.hpp"
#include "vrender/renderer/scanline.hpp"
#include "vrender/scanline/scanline_u8.hpp"
#include "vrender/span/interpolator.hpp"
#include "vrender/span/span_allocator.hpp"
#include "vrender/support/color_print.hpp"
#include "vrender/support/coverage.hpp"
#include "vrender/support/png.hpp"

namespace vrender::span {
namespace {

using color::RGBA8;
using Interp = SpanInterpolatorLinear<>;

TEST(FastSqrt, TableRootsAreCloseToTheTrueRoot) {
    EXPECT_EQ(FastSqrt(0), 0u);
    EXPECT_EQ(FastSqrt(16), 4u);
    EXPECT_EQ(FastSqrt(1u << 20), 1024u);
    EXPECT_EQ(FastSqrt(0xFFFFFFFFu), 65504u);  // 10 significant bits: sqrt(1023) * 2048
    std::mt19937 rng(2);
    for (int i = 0; i < 100000; ++i) {
        // The random shift of 0 to 31 bits spreads the samples over small and large magnitudes;
        // unshifted, half of them would be 2^31 or more.
        std::uint32_t v = rng() >> (rng() % 32);
        double root = std::sqrt(double(v));
        // The 1 allows for rounding to an integer, the relative part for the limited significant
        // bits: at 0xFFFFFFFF the root is about 65536, the result 65504, and the bound about 165.
        ASSERT_LE(std::fabs(FastSqrt(v) - root), 1 + root * 2.5e-3) << v;
    }
}

TEST(Dda2LineInterpolator, StepsSpreadTheRemainderAndEndExactly) {
    struct Case {
        int y1, y2, count;
        std::vector<int> want;
    };
    // Ten over four steps is 2.5 a step, rounded down at each position: upwards the steps are 2,
    // 3, 2, 3, downwards -3, -2, -3, -2.
    const Case cases[] = {
        {0, 10, 4, {0, 2, 5, 7, 10}},
        {10, 0, 4, {10, 7, 5, 2, 0}},
        {3, 3, 3, {3, 3, 3, 3}},
        {0, 5, 0, {0, 5}},  // a count of 0 walks in one step
    };
    for (const Case& c : cases) {
        Dda2LineInterpolator li(c.y1, c.y2, c.count);
        std::vector<int> got{li.Y()};
        // Driven by the expected list, not by count, so that the count of 0 still takes its single
        // step.
        for (std::size_t i = 1; i < c.want.size(); ++i) {
            li.Next();
            got.push_back(li.Y());
        }
        EXPECT_EQ(got, c.want) << c.y1 << ".." << c.y2 << " in " << c.count;
    }
}

TEST(SpanInterpolatorLinear, WalksThePixelCentresThroughTheTransform) {
    transform::TransAffine m;
    m.SX = 2;
    m.TY = 10;
    Interp inter(m);
    inter.Begin(3.5, 1.5, 4);
    for (int i = 0; i < 4; ++i) {
        int x, y;
        inter.Coordinates(&x, &y);
        // Coordinates carry 8 fractional bits. The start x 3.5 maps to 7 and each pixel adds 2, so
        // i = 1 expects 9 * 256 = 2304.
        EXPECT_EQ(x, (7 + 2 * i) * 256) << i;
        EXPECT_EQ(y, 11.5 * 256) << i;
        inter.Next();
    }
}

// A table whose entry i has red i, so a pixel's colour names its index.
GradientPrebuiltColorRGBA8 indexTable() {
    GradientPrebuiltColorRGBA8 lut(256);
    for (int i = 0; i < 256; ++i) lut.Table()[i] = RGBA8{std::uint8_t(i), 0, 0, 255};
    return lut;
}

std::vector<int> indices(auto& gen, int x, int y, int len) {
    std::vector<RGBA8> span(len);
    gen.Generate(span.data(), x, y, len);
    std::vector<int> out;
    for (const RGBA8& c : span) out.push_back(c.R);
    return out;
}

TEST(SpanGradient, LinearAndRadialPickTheirTableEntries) {
    transform::TransAffine identity;
    Interp inter(identity);
    const GradientPrebuiltColorRGBA8 lut = indexTable();
    struct Case {
        const char* name;
        bool radial;
        double d1, d2;
        int x, y, len;
        std::vector<int> want;
    };
    // Pixel 0 has its centre at 0.5, so d = 8 and 2048 / 1600 truncates to entry 1; pixel 1 has d
    // = 24 and gives 3. For the radial case the centre (30.5, 40.5) is about 50.7 pixels out, so d
    // is about 811 and the entry 129.
    const Case cases[] = {
        // entry 256 * d / 1600 at 1/16-pixel distance d of the pixel centre
        {"linear: start", false, 0, 100, 0, 0, 2, {1, 3}},
        {"linear: centre x = 50 (d = 808)", false, 0, 100, 50, 7, 1, {129}},
        {"linear: from x = 100 on the last entry", false, 0, 100, 99, 0, 3, {254, 255, 255}},
        {"linear: before d1 the first entry", false, 20, 100, -5, 0, 2, {0, 0}},
        {"linear: d1 = d2 switches at d1", false, 10, 10, 8, 0, 4, {0, 0, 255, 255}},
        {"radial: (30, 40)", true, 0, 100, 30, 40, 1, {129}},
        {"radial: far out", true, 0, 100, 5000, 5000, 1, {255}},
    };
    for (const Case& c : cases) {
        if (c.radial) {
            auto gen = NewRadialGradientFromLUT(inter, lut, c.d1, c.d2);
            EXPECT_EQ(indices(gen, c.x, c.y, c.len), c.want) << c.name;
        } else {
            auto gen = NewLinearGradientFromLUT(inter, lut, c.d1, c.d2);
            EXPECT_EQ(indices(gen, c.x, c.y, c.len), c.want) << c.name;
        }
    }
}

TEST(SpanAllocator, LendsZeroedColoursAndGrowsToTwiceTheRequest) {
    SpanAllocator<> alloc;
    auto a = alloc.Allocate(10);
    ASSERT_EQ(a.size(), 10u);
    a[3] = RGBA8{1, 2, 3, 4};
    // An equal-sized request gets the same storage back, so the colour written through a would
    // show up in b if it were not cleared.
    auto b = alloc.Allocate(10);
    EXPECT_EQ(b.data(), a.data());
    EXPECT_EQ(b[3], RGBA8{});
    EXPECT_EQ(alloc.Allocate(1000).size(), 1000u);
    EXPECT_EQ(alloc.Allocate(2000).data(), alloc.Allocate(1500).data());  // room for 2000
}

// A rounded-off bar filled through the whole gradient path.
TEST(SpanGradient, FillsAShapeThroughTheScanlineRenderer) {
    const int w = 120, h = 30;
    // Filling with 255 makes the background opaque white, which the checks outside the bar rely
    // on.
    std::vector<std::uint8_t> bytes(4 * w * h, 255);
    buffer::RenderingBuffer rbuf(bytes, w, h, 4 * w);
    pixfmt::PixFmtRGBA8Plain pf(rbuf);
    renderer::RendererBase<pixfmt::PixFmtRGBA8Plain> ren(pf);
    GradientPrebuiltColorRGBA8 lut(256);
    for (int i = 0; i < 256; ++i)
        lut.Table()[i] = RGBA8{std::uint8_t(i), 40, std::uint8_t(255 - i), 255};
    transform::TransAffine m;
    // The matrix maps picture pixels to gradient space, hence the negative sign: pixel 10 has its
    // centre at 10.5 and lands at 0.5.
    m.TX = -10;  // the gradient starts at x = 10
    Interp inter(m);
    auto gen = NewLinearGradientFromLUT(inter, lut, 0, 100);
    rasterizer::RasterizerScanlineAA ras;
    vrender_test::AddPolygons(ras, {vrender_test::Rect(10, 5, 110, 25)});
    scanline::ScanlineU8 sl;
    SpanAllocator<> alloc;
    renderer::RenderScanlinesAA(ras, sl, ren, alloc, gen);
    vrender_test::WritePNG(vrender_test::PicturePath("gradient_bar.png"), w, h, bytes, 4 * w);

    // The bar's edges lie on whole pixels, so its pixels are fully covered and hold unblended
    // table colours. Pixel 60 maps to 50.5, d = 808, entry 129.
    EXPECT_EQ(pf.Pixel(10, 10), lut.ColorAt(1));
    EXPECT_EQ(pf.Pixel(60, 10), lut.ColorAt(129));
    EXPECT_EQ(pf.Pixel(109, 24), lut.ColorAt(254));
    // Column 9 and row 4 are the last ones before the bar, so they catch a fill that starts a
    // pixel early.
    EXPECT_EQ(pf.Pixel(9, 10), (RGBA8{255, 255, 255, 255}));
    EXPECT_EQ(pf.Pixel(60, 4), (RGBA8{255, 255, 255, 255}));
}

}  // namespace
}  // namespace vrender::span
