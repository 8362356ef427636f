/*
 * Checks drawing into an RGBA byte buffer: single pixels, lines, spans with a cover per pixel, and
 * clearing. An Image owns the bytes and a rendering buffer that views them; a pixel format on that
 * buffer draws, and the tests read back through Pixel() or compare the bytes. Many expected
 * colours come from over(), which runs the blender on one pixel, so those tests are about cutting,
 * skipping and cover, not blend arithmetic. The last test sets the span routines against a pixel
 * loop on random data.
 */
#include "vrender/pixfmt/alpha_blend_rgba.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "vrender/pixfmt/pixfmt.hpp"
#include "vrender/support/color_print.hpp"

namespace vrender::pixfmt {
namespace {

using color::RGBA8;

constexpr RGBA8 kBack{10, 20, 30, 255};
constexpr RGBA8 kInk{200, 100, 50, 255};
constexpr std::uint8_t kPad = 0xEE;

// A width x height image over an array whose rows carry 4 pad bytes, so a
// write past a row's last pixel shows.
struct Image {
    // The stride is in bytes and turns negative for a bottom-up image, while the array keeps the
    // same size.
    int width, height, stride;
    std::vector<std::uint8_t> bytes;
    // Views bytes and holds no pixels itself, so the buffer in a copied Image would still draw
    // into the first one's array.
    buffer::RenderingBuffer rbuf;

    Image(int w, int h, int strideSign = 1)
        : width(w),
          height(h),
          stride(strideSign * (4 * w + 4)),
          bytes(static_cast<std::size_t>(h) * (4 * w + 4), kPad) {
        rbuf.Attach(bytes, w, h, stride);
        PixFmtRGBA8Plain pf(rbuf);
        for (int y = 0; y < h; ++y) pf.CopyHline(0, y, w, kBack);
    }
    bool padsIntact() const {
        // Walks the array in memory order, where the pad bytes close each row whatever the sign of
        // the stride.
        for (int y = 0; y < height; ++y) {
            for (int k = 0; k < 4; ++k) {
                if (bytes[static_cast<std::size_t>(y) * (4 * width + 4) + 4 * width + k] != kPad) {
                    return false;
                }
            }
        }
        return true;
    }
};

// The coverage each pixel of row 0 ended with, read back from its red value
// (ink over the background moves red from 10 towards 200).
std::vector<RGBA8> row0(Image& img) {
    PixFmtRGBA8Plain pf(img.rbuf);
    std::vector<RGBA8> out;
    for (int x = 0; x < img.width; ++x) out.push_back(pf.Pixel(x, 0));
    return out;
}

RGBA8 over(RGBA8 d, RGBA8 c, int cover) {
    // The blender writes through the pointer to R, which relies on R, G, B and A lying next to
    // each other in that order. The parameter d is a copy, so the caller's colour does not change.
    BlenderRGBA8Plain<>::BlendPix(&d.R, c.R, c.G, c.B, c.A, cover);
    return d;
}

TEST(PixFmtAlphaBlendRGBA, SolidSpansAreCutToTheBuffer) {
    // The values are distinct, so a cover applied to the wrong pixel changes the result.
    const std::uint8_t covers[] = {11, 22, 33, 44, 55, 66, 77, 88};
    struct Case {
        const char* name;
        // When ncovers is smaller than len, the pixels without a cover must stay as they were.
        int x, y, len, ncovers;
        std::vector<int> want;  // cover per pixel of row 0 (-1: untouched)
    };
    const Case cases[] = {
        {"inside", 1, 0, 3, 8, {-1, 11, 22, 33, -1, -1}},
        {"starts left of 0: first three covers skipped", -3, 0, 5, 8, {44, 55, -1, -1, -1, -1}},
        {"reaches past the right edge", 4, 0, 5, 8, {-1, -1, -1, -1, 11, 22}},
        {"longer than its covers", 0, 0, 6, 2, {11, 22, -1, -1, -1, -1}},
        {"skip reaches past the covers", -3, 0, 6, 3, {-1, -1, -1, -1, -1, -1}},
        {"row below", 0, 1, 3, 8, {-1, -1, -1, -1, -1, -1}},
        {"row above", 0, -1, 3, 8, {-1, -1, -1, -1, -1, -1}},
        {"entirely left", -9, 0, 5, 8, {-1, -1, -1, -1, -1, -1}},
        {"zero length", 2, 0, 0, 8, {-1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        Image img(6, 1);
        PixFmtRGBA8Plain pf(img.rbuf);
        // A cut on the left drops covers along with pixels: x = -3 and len 5 leave two pixels,
        // which take the fourth and fifth covers, 44 and 55.
        pf.BlendSolidHspan(c.x, c.y, c.len, kInk, std::span(covers, c.ncovers));
        std::vector<RGBA8> got = row0(img);
        for (int x = 0; x < 6; ++x) {
            RGBA8 want = c.want[x] < 0 ? kBack : over(kBack, kInk, c.want[x]);
            EXPECT_EQ(got[x], want) << c.name << " x=" << x;
        }
        EXPECT_TRUE(img.padsIntact()) << c.name;
    }
}

TEST(PixFmtAlphaBlendRGBA, CoverageAndAlphaZeroLeavePixelsAlone) {
    Image img(4, 1);
    PixFmtRGBA8Plain pf(img.rbuf);
    const std::uint8_t covers[] = {0, 255, 0, 128};
    pf.BlendSolidHspan(0, 0, 4, kInk, covers);
    EXPECT_EQ(pf.Pixel(0, 0), kBack);
    EXPECT_EQ(pf.Pixel(1, 0), kInk);
    EXPECT_EQ(pf.Pixel(2, 0), kBack);
    // Red is 10 + 190 * 128 / 255 = 105.4, green 20 + 80 * 128 / 255 = 60.2, blue 30 + 20 * 128 /
    // 255 = 40.04, each rounded.
    EXPECT_EQ(pf.Pixel(3, 0), (RGBA8{105, 60, 40, 255}));

    Image clear(4, 1);
    PixFmtRGBA8Plain pf2(clear.rbuf);
    const std::uint8_t full[] = {255, 255, 255, 255};
    // Alpha 0 draws nothing even at full cover, in a span, a line and a single pixel alike.
    pf2.BlendSolidHspan(0, 0, 4, RGBA8{200, 100, 50, 0}, full);
    pf2.BlendHline(0, 0, 4, RGBA8{200, 100, 50, 0}, 255);
    pf2.BlendPixel(0, 0, RGBA8{200, 100, 50, 0}, 255);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pf2.Pixel(x, 0), kBack);
}

TEST(PixFmtAlphaBlendRGBA, PixelOutsideTheBufferIsZeroAndWritesAreDropped) {
    Image img(3, 2);
    PixFmtRGBA8Plain pf(img.rbuf);
    // One step past each of the four edges. A write at (3, 0) would land in the pad bytes of row 0
    // and show in the check below.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
        EXPECT_EQ(pf.Pixel(x, y), RGBA8{}) << x << "," << y;
        pf.CopyPixel(x, y, kInk);
        pf.BlendPixel(x, y, kInk, 128);
    }
    EXPECT_TRUE(img.padsIntact());
}

TEST(PixFmtAlphaBlendRGBA, LinesAreCutAndColumnsRunDown) {
    Image img(5, 4);
    PixFmtRGBA8Plain pf(img.rbuf);
    pf.CopyHline(-2, 1, 4, kInk);       // x = 0, 1
    pf.BlendHline(3, 2, 9, kInk, 128);  // x = 3, 4
    pf.CopyVline(4, -1, 2, kInk);       // y = 0
    pf.BlendVline(0, 3, 5, kInk, 255);  // y = 3
    const RGBA8 half = over(kBack, kInk, 128);
    const RGBA8 want[4][5] = {
        {kBack, kBack, kBack, kBack, kInk},
        {kInk, kInk, kBack, kBack, kBack},
        {kBack, kBack, kBack, half, half},
        {kInk, kBack, kBack, kBack, kBack},
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(pf.Pixel(x, y), want[y][x]) << x << "," << y;
    }
    EXPECT_TRUE(img.padsIntact());
}

TEST(PixFmtAlphaBlendRGBA, ColorSpansTakeEachPixelsColourAndCover) {
    Image img(4, 1);
    PixFmtRGBA8Plain pf(img.rbuf);
    const RGBA8 colors[] = {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 255}, {9, 9, 9, 255}};
    const std::uint8_t covers[] = {255, 255, 128, 0};
    // The single cover of 0 has no effect because a list of covers is given. The later call gives
    // an empty list, and its 128 applies instead.
    pf.BlendColorHspan(0, 0, 4, colors, 0, covers);
    EXPECT_EQ(pf.Pixel(0, 0), colors[0]);
    EXPECT_EQ(pf.Pixel(1, 0), kBack);
    EXPECT_EQ(pf.Pixel(2, 0), over(kBack, colors[2], 128));
    EXPECT_EQ(pf.Pixel(3, 0), kBack);

    pf.BlendColorHspan(-1, 0, 3, colors, 128, {});  // single cover, first colour skipped
    EXPECT_EQ(pf.Pixel(0, 0), colors[0]);           // colour 1 has alpha 0
    EXPECT_EQ(pf.Pixel(1, 0), over(kBack, colors[2], 128));
}

// Every pixel of the buffer, however its rows are laid out.
TEST(PixFmtAlphaBlendRGBA, ClearFillsEveryRowOfAnyLayout) {
    struct Case {
        const char* name;
        int strideSign;
        std::size_t cut;  // bytes taken off the array's end
    };
    for (const Case& c :
         {Case{"top-down", 1, 0}, Case{"bottom-up", -1, 0}, Case{"top-down short array", 1, 10}}) {
        Image img(5, 3, c.strideSign);
        // A second buffer over the same bytes, so the array can be made shorter than three rows of
        // 24 bytes. With 10 bytes cut, the last row has at most 14 left, so its pixels at x = 3
        // and 4 cannot fit and have to read as zero.
        buffer::RenderingBuffer rb(std::span(img.bytes).first(img.bytes.size() - c.cut), 5, 3,
                                   img.stride);
        PixFmtRGBA8Plain pf(rb);
        pf.Clear(kInk);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                bool fits = 4 * (x + 1) <= static_cast<int>(rb.RowU8(y).size());
                EXPECT_EQ(pf.Pixel(x, y), fits ? kInk : RGBA8{}) << c.name << " " << x << "," << y;
            }
        }
        if (c.cut == 0) {
            EXPECT_TRUE(img.padsIntact()) << c.name;
        }
    }
}

// The kernel paths (blenders the kernels implement) give what the blender's
// own rule gives pixel by pixel, over random and over mostly opaque pixels.
template <class PixFmt>
void checkKernelSpansAgainstThePixelRule(const char* name) {
    std::mt19937 rng(11);
    for (int round = 0; round < 400; ++round) {
        // Lengths from 1 to 40 mix short runs with long ones and vary how many pixels are left
        // over at the end.
        const int n = 1 + static_cast<int>(rng() % 40);
        Image a(n, 1), b(n, 1);
        // In two rounds of four, about 49 destination pixels in 50 are opaque, so a run can meet a
        // translucent pixel in the middle of opaque ones.
        const bool opaque = round % 4 < 2;
        for (std::size_t i = 0; i < a.bytes.size(); ++i) {
            bool alphaByte = i % 4 == 3 && i < 4 * static_cast<std::size_t>(n);
            // Both images start from the same bytes, pads included, because the final comparison
            // takes in the whole array.
            a.bytes[i] = b.bytes[i] =
                alphaByte && opaque && rng() % 50 != 0 ? 255 : std::uint8_t(rng());
        }
        std::vector<std::uint8_t> covers(n);
        for (auto& v : covers) v = std::uint8_t(rng() % 3 == 0 ? 255 : rng());
        // A braced list is evaluated left to right, which keeps the random sequence fixed. In a
        // call with parentheses the order could differ between compilers and the seed would not
        // repeat a failure.
        RGBA8 c{std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()),
                std::uint8_t(round % 2 ? 255 : rng())};
        const std::uint8_t cover = covers[0];
        PixFmt fast(a.rbuf), slow(b.rbuf);
        // One round in eight draws a line with a single cover. Those rounds are odd, so the colour
        // is opaque, and they fall in the half whose destination alpha is random.
        if (round % 8 == 7) {
            fast.BlendHline(0, 0, n, c, cover);
            for (int x = 0; x < n; ++x) slow.BlendPixel(x, 0, c, cover);
        } else {
            fast.BlendSolidHspan(0, 0, n, c, covers);
            for (int x = 0; x < n; ++x) {
                // Zero covers are left out to match the rule that such pixels stay untouched.
                if (covers[x] != 0) slow.BlendPixel(x, 0, c, covers[x]);
            }
        }
        ASSERT_EQ(a.bytes, b.bytes) << name << ": seed 11 round " << round;
    }
}

TEST(PixFmtAlphaBlendRGBA, KernelSpansMatchTheBlendersPixelRule) {
    checkKernelSpansAgainstThePixelRule<PixFmtRGBA8>("plain into premultiplied");
    checkKernelSpansAgainstThePixelRule<PixFmtRGBA8Plain>("plain into plain");
}

}  // namespace
}  // namespace vrender::pixfmt
