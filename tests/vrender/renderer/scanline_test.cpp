/*
 * Follows shapes through the whole pipeline, from polygon to rasterizer to scanline to blended
 * pixel bytes. The expected colours come from blending ink over the background with the pixel
 * format's own blender, at a coverage that is either swept separately or known by hand. The last
 * test swaps the solid colour for a span generator and a colour buffer, which RenderScanlinesAA
 * combines with the coverage.
 */
#include "vrender/renderer/scanline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vrender/pixfmt/pixfmt.hpp"
#include "vrender/rasterizer/rasterizer_scanline_aa.hpp"
#include "vrender/renderer/renderer_base.hpp"
#include "vrender/scanline/scanline_u8.hpp"
#include "vrender/support/color_print.hpp"
#include "vrender/support/coverage.hpp"
#include "vrender/support/png.hpp"

namespace vrender::renderer {
namespace {

using color::RGBA8;
using Base = RendererBase<pixfmt::PixFmtRGBA8Plain>;

constexpr RGBA8 kBack{255, 255, 255, 255};
constexpr RGBA8 kInk{20, 60, 160, 255};

// Members are initialised in the order of declaration: rbuf needs w, h and bytes, pf needs rbuf
// and ren needs pf. The rasterizer and scanline are kept here and reused by successive fills.
struct Canvas {
    int w, h;
    std::vector<std::uint8_t> bytes;
    buffer::RenderingBuffer rbuf;
    pixfmt::PixFmtRGBA8Plain pf;
    Base ren;
    rasterizer::RasterizerScanlineAA ras;
    scanline::ScanlineU8 sl;

    Canvas(int width, int height)
        : w(width),
          h(height),
          bytes(4 * width * height),
          rbuf(bytes, w, h, 4 * w),
          pf(rbuf),
          ren(pf) {
        pf.Clear(kBack);
    }
    void fill(const std::vector<vrender_test::Polygon>& polys, RGBA8 c) {
        // Drops the previous shape, so that each fill paints only its own polygons; the pixels
        // already painted stay.
        ras.Reset();
        vrender_test::AddPolygons(ras, polys);
        // The solid renderer draws through ren, so a clip box set on cv.ren beforehand limits the
        // fill.
        RendererScanlineAASolid<Base> solid(ren);
        solid.SetColor(c);
        RenderScanlines(ras, sl, solid);
    }
    RGBA8 px(int x, int y) const { return pf.Pixel(x, y); }
    void save(const char* name) const {
        vrender_test::WritePNG(vrender_test::PicturePath(name), w, h, bytes, 4 * w);
    }
};

// d is a copy, so the caller's colour is untouched. BlendPix gets the address of R and treats the
// colour as a pixel in memory, so the four channels must lie next to each other.
RGBA8 over(RGBA8 d, RGBA8 c, int cover) {
    pixfmt::BlenderRGBA8Plain<>::BlendPix(&d.R, c.R, c.G, c.B, c.A, cover);
    return d;
}

// Makes 2 * points vertices at steps of pi / points, with even ones at r1 and odd ones at r2. The
// first is (cx, cy - r1); five points give ten vertices 36 degrees apart.
vrender_test::Polygon star(double cx, double cy, double r1, double r2, int points) {
    vrender_test::Polygon p;
    for (int i = 0; i < 2 * points; ++i) {
        double a = M_PI * i / points;
        double r = i % 2 ? r2 : r1;
        p.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return p;
}

// Each pixel ends as the ink blended at the coverage the rasterizer gave it.
TEST(RendererScanlineAASolid, PixelsAreTheInkBlendedAtTheirCoverage) {
    Canvas cv(64, 48);
    const auto shape = star(30, 24, 22, 9, 5);
    // A rasterizer separate from the canvas's own supplies the expected coverage.
    rasterizer::RasterizerScanlineAA ras;
    vrender_test::AddPolygons(ras, {shape});
    vrender_test::Coverage cov = vrender_test::Sweep(ras);
    cv.fill({shape}, kInk);
    cv.save("scanline_star.png");
    int partial = 0;
    for (int y = 0; y < cv.h; ++y) {
        for (int x = 0; x < cv.w; ++x) {
            auto it = cov.find({x, y});
            int c = it == cov.end() ? 0 : it->second;
            partial += c > 0 && c < 255;
            ASSERT_EQ(cv.px(x, y), over(kBack, kInk, c)) << x << "," << y;
        }
    }
    // Without a minimum of partly covered pixels, a shape drawn with hard edges would also pass.
    EXPECT_GT(partial, 20);  // the edges are anti-aliased
    EXPECT_EQ(cv.px(30, 24), kInk);
}

TEST(RendererScanlineAASolid, ShapesBeyondTheImageAreCut) {
    Canvas cv(16, 8);
    cv.fill({vrender_test::Rect(-100, -50, 4, 100)}, kInk);  // left part
    cv.fill({vrender_test::Rect(40, 0, 60, 8)}, kInk);       // wholly outside
    // Pixel 12 is covered from 12.5 to 13, half of it, hence cover 128. Pixels 13 to 15 are full,
    // and the bottom edge at y = 2 leaves only rows 0 and 1.
    cv.fill({vrender_test::Rect(12.5, -3, 300, 2)}, kInk);   // top right
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            RGBA8 want = x < 4                ? kInk
                         : (y < 2 && x >= 13) ? kInk
                         : (y < 2 && x == 12) ? over(kBack, kInk, 128)
                                              : kBack;
            ASSERT_EQ(cv.px(x, y), want) << x << "," << y;
        }
    }
}

TEST(RendererScanlineAASolid, ClipBoxLimitsTheFill) {
    Canvas cv(10, 10);
    // Both corners belong to the box, so 5 by 5 pixels are filled.
    cv.ren.ClipBox(2, 3, 6, 7);
    cv.fill({vrender_test::Rect(0, 0, 10, 10)}, kInk);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            bool in = x >= 2 && x <= 6 && y >= 3 && y <= 7;
            ASSERT_EQ(cv.px(x, y), in ? kInk : kBack) << x << "," << y;
        }
    }
}

// A generator that colours each pixel by its x, and the buffer it fills.
struct XGradient {
    void Prepare() {}
    // span[0] belongs to pixel x, so entry i is coloured for x + i. The red value fits a byte up
    // to x = 25; this canvas ends at 11.
    void Generate(RGBA8* span, int x, int, int len) {
        for (int i = 0; i < len; ++i) span[i] = RGBA8{std::uint8_t(10 * (x + i)), 0, 0, 255};
    }
};
struct Buffer {
    std::vector<RGBA8> colors;
    // The returned span views the vector, and assign may move its storage, so a span is valid only
    // until the next Allocate.
    std::span<RGBA8> Allocate(int len) {
        colors.assign(static_cast<std::size_t>(len), RGBA8{});
        return colors;
    }
};

TEST(RenderScanlinesAA, GeneratedColoursAreBlendedAtTheirCoverage) {
    Canvas cv(12, 4);
    rasterizer::RasterizerScanlineAA ras;
    vrender_test::AddPolygons(ras, {vrender_test::Rect(1.5, 1, 10, 3)});
    XGradient gen;
    Buffer alloc;
    RenderScanlinesAA(ras, cv.sl, cv.ren, alloc, gen);
    // The rectangle starts at 1.5, so pixel 1 gets its generated red of 10 at half coverage. Pixel
    // 5 is full and takes 50 unchanged, while pixel 10 lies just past the right edge.
    EXPECT_EQ(cv.px(1, 1), over(kBack, RGBA8{10, 0, 0, 255}, 128));
    EXPECT_EQ(cv.px(5, 2), (RGBA8{50, 0, 0, 255}));
    EXPECT_EQ(cv.px(10, 2), kBack);
    EXPECT_EQ(cv.px(5, 0), kBack);
}

}  // namespace
}  // namespace vrender::renderer
