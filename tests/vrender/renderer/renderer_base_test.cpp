/*
 * Checks how RendererBase clips drawing on a small in-memory RGBA image. Canvas stacks the pixel
 * bytes, the buffer, the pixel format and the renderer, and prints a row as text so that expected
 * results read as pictures. A test sets the clip box first, since it governs the draw calls that
 * follow; Clear is the exception and fills the whole image.
 */
#include "vrender/renderer/renderer_base.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "vrender/pixfmt/pixfmt.hpp"
#include "vrender/support/color_print.hpp"

namespace vrender::renderer {
namespace {

using color::RGBA8;
using Base = RendererBase<pixfmt::PixFmtRGBA8Plain>;

constexpr RGBA8 kInk{200, 100, 50, 255};

// Members are initialised in the order of declaration, and each is built on the one before it, so
// the order must stay. The bytes start at zero, which is what row() shows as '.'.
struct Canvas {
    std::vector<std::uint8_t> bytes;
    buffer::RenderingBuffer rbuf;
    pixfmt::PixFmtRGBA8Plain pf;
    Base ren;
    Canvas(int w, int h) : bytes(4 * w * h), rbuf(bytes, w, h, 4 * w), pf(rbuf), ren(pf) {}
    // Row y as a string: '#' ink, '.' untouched, '+' anything else.
    std::string row(int y) {
        std::string s;
        for (int x = 0; x < pf.Width(); ++x) {
            RGBA8 c = pf.Pixel(x, y);
            s += c == kInk ? '#' : c == RGBA8{} ? '.' : '+';
        }
        return s;
    }
};

TEST(RendererBase, ClipBoxIsOrderedCutOrRefused) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        bool ok;
        basics::RectI want;
    };
    // Box corners are inclusive, so a 10 by 8 image cuts to 9 and 7. A box one pixel wide or high
    // is refused, also when cutting makes it so: 9..30 becomes 9..9. A refusal leaves {1, 1, 0,
    // 0}, whose minimum exceeds its maximum, so no pixel lies inside.
    const Case cases[] = {
        {"inside", 1, 2, 5, 6, true, {1, 2, 5, 6}},
        {"swapped corners", 5, 6, 1, 2, true, {1, 2, 5, 6}},
        {"cut to the image", -4, -4, 40, 40, true, {0, 0, 9, 7}},
        {"one column", 3, 0, 3, 7, false, {1, 1, 0, 0}},
        {"one row", 0, 4, 9, 4, false, {1, 1, 0, 0}},
        {"outside the image", 20, 20, 30, 30, false, {1, 1, 0, 0}},
        {"one column after cutting", 9, 0, 30, 7, false, {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        Canvas cv(10, 8);
        EXPECT_EQ(cv.ren.ClipBox(c.x1, c.y1, c.x2, c.y2), c.ok) << c.name;
        EXPECT_EQ(cv.ren.ClipBoxRect(), c.want) << c.name;
    }
}

TEST(RendererBase, RefusedClipBoxDrawsNothing) {
    Canvas cv(6, 3);
    ASSERT_FALSE(cv.ren.ClipBox(2, 0, 2, 2));
    const std::uint8_t covers[6] = {255, 255, 255, 255, 255, 255};
    cv.ren.BlendSolidHspan(0, 1, 6, kInk, covers);
    cv.ren.CopyHline(0, 1, 5, kInk);
    cv.ren.BlendPixel(1, 1, kInk, 255);
    cv.ren.CopyVline(1, 0, 2, kInk);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(cv.row(y), "......");
}

TEST(RendererBase, RunsAreCutToTheClipBox) {
    Canvas cv(10, 4);
    ASSERT_TRUE(cv.ren.ClipBox(2, 0, 7, 2));
    std::uint8_t covers[10];
    for (int i = 0; i < 10; ++i) covers[i] = i == 2 ? 128 : 255;  // shows which cover lands where
    // The cover pointer has to move along with x. If it stayed at covers[0], the 128 would land on
    // pixel 4 and not on pixel 2.
    cv.ren.BlendSolidHspan(0, 0, 10, kInk, covers);  // covers 0, 1 dropped with x = 0, 1
    cv.ren.BlendHline(9, 1, 4, kInk, 255);           // ends ordered, cut at 7
    cv.ren.CopyHline(0, 3, 9, kInk);                 // row outside the box
    cv.ren.CopyVline(5, -3, 9, kInk);                // column cut to rows 0..2
    EXPECT_EQ(cv.row(0), "..+#####..");
    EXPECT_EQ(cv.row(1), "....####..");
    EXPECT_EQ(cv.row(2), ".....#....");
    EXPECT_EQ(cv.row(3), "..........");
    EXPECT_EQ(cv.ren.Pixel(1, 0), RGBA8{});  // outside the box, though drawn in the image
    EXPECT_EQ(cv.ren.Pixel(3, 0), kInk);
}

TEST(RendererBase, ClearIgnoresTheClipBox) {
    Canvas cv(4, 2);
    // The box leaves only columns 1 and 2, yet all four columns must turn to ink.
    cv.ren.ClipBox(1, 0, 2, 1);
    cv.ren.Clear(kInk);
    EXPECT_EQ(cv.row(0), "####");
    EXPECT_EQ(cv.row(1), "####");
}

}  // namespace
}  // namespace vrender::renderer
