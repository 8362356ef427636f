/*
 * Checks how a Visual turns RGBA images into frame bytes of its own layout: stride, pixel values,
 * byte order, scaling, row range and refusals. Tests of Convert build a source with TestImage or
 * random bytes, convert it into a byte vector and mostly decode the result with readPixel. Pixel
 * is pinned to literal values in one test and then serves others as the reference for what Convert
 * stored. The tests share no state, so each can run alone.
 */
#include "ui/native/pixfmt/pixfmt.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace ui::native::pixfmt {
namespace {

// The base layout: depth 24 in 32-bit units, least significant byte first, red in the highest of
// the three colour bytes. Tests that need depth 32 take this value and change only Depth.
Visual fast24() {
    return {24, 32, 32, false, 0xFF0000, 0xFF00, 0xFF};
}

// A width x height RGBA image filled by `color(x, y)`.
struct TestImage {
    std::vector<uint8_t> pix;
    // Points into pix, so it stays valid only while that buffer does; a copy of the struct would
    // still refer to the first one's pixels.
    Image img;
    // A plain function pointer accepts only lambdas without captures.
    TestImage(int w, int h, uint32_t (*color)(int, int)) : pix(size_t(w) * h * 4) {
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                const uint32_t c = color(x, y);  // 0xRRGGBBAA
                uint8_t* p = &pix[(size_t(y) * w + x) * 4];
                p[0] = uint8_t(c >> 24), p[1] = uint8_t(c >> 16), p[2] = uint8_t(c >> 8),
                p[3] = uint8_t(c);
            }
        }
        img = {pix.data(), w, h, w * 4};
    }
};

// Decodes one pixel from the raw bytes without calling Pixel or Convert, so a byte-order mistake
// there cannot cancel out here. Rows start at multiples of Stride, which may exceed width times
// bytes per pixel. The bytes F8 00 read as 0xF800 with MSBFirst and as 0x00F8 without.
uint32_t readPixel(const Visual& v, const std::vector<uint8_t>& frame, int width, int x, int y) {
    const int bytes = v.BitsPerPixel / 8;
    const uint8_t* p = frame.data() + v.Stride(width) * y + size_t(x) * bytes;
    uint32_t out = 0;
    for (int i = 0; i < bytes; i++)
        out |= uint32_t(p[i]) << (v.MSBFirst ? 8 * (bytes - 1 - i) : 8 * i);
    return out;
}

// A row is its width in bits, rounded up to a multiple of the pad. Three 24-bit pixels take 72
// bits: pad 32 makes that 96 bits or 12 bytes, pad 8 leaves 9 bytes. With pad 0, five 8-bit pixels
// must take 8 bytes, the same as with pad 32.
TEST(PixfmtTest, StrideFollowsBitsPerPixelAndScanlinePad) {
    struct Case {
        uint8_t bpp, pad;
        int width;
        size_t stride;
    } cases[] = {
        {32, 32, 600, 2400}, {16, 32, 3, 8}, {24, 32, 3, 12}, {24, 8, 3, 9},
        {8, 32, 5, 8},       {8, 0, 5, 8},   {16, 16, 3, 6},
    };
    for (const auto& c : cases) {
        Visual v{24, c.bpp, c.pad, false, 0xFF0000, 0xFF00, 0xFF};
        EXPECT_EQ(v.Stride(c.width), c.stride) << int(c.bpp) << " bpp, pad " << int(c.pad);
    }
}

TEST(PixfmtTest, PixelValuesRoundToTheMaskWidth) {
    const Visual rgb565{16, 16, 32, false, 0xF800, 0x7E0, 0x1F};
    EXPECT_EQ(rgb565.Pixel(255, 255, 255), 0xFFFFu);
    EXPECT_EQ(rgb565.Pixel(128, 0, 0) >> 11, 16u);  // 31 * 128 / 255 = 15.56, rounded
    // 63 * 128 / 255 = 31.62, so truncation would give 31.
    EXPECT_EQ(rgb565.Pixel(0, 128, 0) >> 5, 32u);
    const Visual bgr233{8, 8, 32, false, 0x07, 0x38, 0xC0};
    EXPECT_EQ(bgr233.Pixel(255, 0, 0), 0x07u);
    EXPECT_EQ(bgr233.Pixel(0, 0, 255), 0xC0u);
    // The three masks fill a depth of 24, so no bits are left over; at depth 32 the top byte is
    // uncovered and has to be set.
    EXPECT_EQ(fast24().Opaque(), 0u);
    const Visual argb{32, 32, 32, false, 0xFF0000, 0xFF00, 0xFF};
    EXPECT_EQ(argb.Opaque(), 0xFF000000u);
}

// Depth 24 and 32 both qualify. Each refused layout changes one thing: the byte order, the pixel
// size, or red and blue swapped.
TEST(PixfmtTest, FastLayoutIsOnlyLittleEndianXrgb32) {
    EXPECT_TRUE(fast24().Fast());
    EXPECT_TRUE((Visual{32, 32, 32, false, 0xFF0000, 0xFF00, 0xFF}).Fast());
    EXPECT_FALSE((Visual{24, 32, 32, true, 0xFF0000, 0xFF00, 0xFF}).Fast());
    EXPECT_FALSE((Visual{24, 24, 32, false, 0xFF0000, 0xFF00, 0xFF}).Fast());
    EXPECT_FALSE((Visual{24, 32, 32, false, 0xFF, 0xFF00, 0xFF0000}).Fast());
}

// The source alphas 0x44 and 0x00 must not reach the frame; the fourth byte depends on the depth
// alone.
TEST(PixfmtTest, FastPathWritesBlueGreenRedFill) {
    TestImage im(2, 1, [](int x, int) -> uint32_t { return x == 0 ? 0x11223344 : 0xAABBCC00; });
    for (uint8_t depth : {24, 32}) {
        Visual v = fast24();
        v.Depth = depth;
        std::vector<uint8_t> frame(v.Stride(2));
        ASSERT_TRUE(v.Convert(im.img, 2, frame, 1, 0, 1).ok());
        const uint8_t fill = depth == 32 ? 0xFF : 0;
        EXPECT_EQ(frame, (std::vector<uint8_t>{0x33, 0x22, 0x11, fill, 0xCC, 0xBB, 0xAA, fill}))
            << "depth " << int(depth);
    }
}

// Every layout's stored bytes decode back to the pixel value of the colour.
TEST(PixfmtTest, EveryLayoutStoresThePixelValueInItsByteOrder) {
    const Visual layouts[] = {
        {24, 32, 32, false, 0xFF0000, 0xFF00, 0xFF}, {24, 32, 32, true, 0xFF0000, 0xFF00, 0xFF},
        {32, 32, 32, true, 0xFF0000, 0xFF00, 0xFF},  {24, 32, 32, false, 0xFF, 0xFF00, 0xFF0000},
        {24, 24, 32, false, 0xFF0000, 0xFF00, 0xFF}, {24, 24, 32, true, 0xFF0000, 0xFF00, 0xFF},
        {16, 16, 32, false, 0xF800, 0x7E0, 0x1F},    {16, 16, 32, true, 0xF800, 0x7E0, 0x1F},
        {15, 16, 32, false, 0x7C00, 0x3E0, 0x1F},    {8, 8, 32, false, 0xE0, 0x1C, 0x03},
    };
    // Red may pass 255 and wraps in the shift: at x=6, y=2 it is 404, stored as 148. Seven pixels
    // also leave padding at the end of narrower rows, such as 21 bytes in a 24-byte stride.
    TestImage im(7, 3, [](int x, int y) -> uint32_t {
        return uint32_t(x * 37 + y * 91) << 24 | uint32_t(200 - x * 13) << 16 |
               uint32_t(y * 70 + x) << 8 | 0x80;
    });
    for (const Visual& v : layouts) {
        std::vector<uint8_t> frame(v.Stride(7) * 3, 0xEE);
        ASSERT_TRUE(v.Convert(im.img, 7, frame, 3, 0, 3).ok());
        for (int y = 0; y < 3; y++) {
            for (int x = 0; x < 7; x++) {
                const uint8_t* p = &im.pix[(size_t(y) * 7 + x) * 4];
                // The whole stored unit is compared, not just the colour bits, so at depth 32
                // Pixel has to include the opaque byte too.
                ASSERT_EQ(readPixel(v, frame, 7, x, y), v.Pixel(p[0], p[1], p[2]))
                    << "bpp " << int(v.BitsPerPixel) << " msb " << v.MSBFirst << " red 0x"
                    << std::hex << v.Red << " at " << std::dec << x << "," << y;
            }
        }
    }
}

// The byte-copy path and the general pixel computation agree bit for bit.
TEST(PixfmtTest, FastPathMatchesGeneralComputationOnRandomFrames) {
    // The seed differs from run to run; to replay a failure, put the printed number here.
    const uint32_t seed = std::random_device{}();
    std::mt19937 rng(seed);
    for (int round = 0; round < 20; round++) {
        const int w = 1 + int(rng() % 300), h = 1 + int(rng() % 8);
        // Width and height are redrawn independently, each in about a third of the rounds, so both
        // equal-sized and scaled conversions are covered.
        const int iw = rng() % 3 == 0 ? 1 + int(rng() % 400) : w;
        const int ih = rng() % 3 == 0 ? 1 + int(rng() % 12) : h;
        std::vector<uint8_t> pix(size_t(iw) * ih * 4);
        for (auto& b : pix) b = uint8_t(rng());
        const Image img{pix.data(), iw, ih, iw * 4};
        for (uint8_t depth : {24, 32}) {
            Visual v = fast24();
            v.Depth = depth;
            std::vector<uint8_t> frame(v.Stride(w) * h);
            ASSERT_TRUE(v.Convert(img, w, frame, h, 0, h).ok());
            for (int y = 0; y < h; y++) {
                for (int x = 0; x < w; x++) {
                    // The source column is x * iw / w rounded down: with iw=400 and w=300, x=299
                    // reads column 398. Rows work the same way.
                    const uint8_t* p = &pix[(size_t(y * ih / h) * iw + size_t(x) * iw / w) * 4];
                    ASSERT_EQ(readPixel(v, frame, w, x, y), v.Pixel(p[0], p[1], p[2]))
                        << "reproduce with seed " << seed << " round " << round << " depth "
                        << int(depth) << " at " << x << "," << y;
                }
            }
        }
    }
}

// Red encodes the source position as x * 10 + y, so a wrong sample shows which pixel was taken.
// Frame rows 0 to 2 come from image row 0 and rows 3 and 4 from row 1, as 2 * 2 / 5 = 0 and 3 * 2
// / 5 = 1.
TEST(PixfmtTest, DifferentSizedImagesAreSampledNearestBelow) {
    // A 3x2 image onto a 6x5 frame and a 2x1 frame.
    TestImage im(3, 2, [](int x, int y) -> uint32_t { return uint32_t(x * 10 + y) << 24; });
    const Visual v = fast24();
    std::vector<uint8_t> big(v.Stride(6) * 5);
    ASSERT_TRUE(v.Convert(im.img, 6, big, 5, 0, 5).ok());
    for (int y = 0; y < 5; y++) {
        for (int x = 0; x < 6; x++) {
            EXPECT_EQ(readPixel(v, big, 6, x, y) >> 16, uint32_t((x / 2) * 10 + y * 2 / 5))
                << x << "," << y;
        }
    }
    std::vector<uint8_t> small(v.Stride(2));
    ASSERT_TRUE(v.Convert(im.img, 2, small, 1, 0, 1).ok());
    EXPECT_EQ(readPixel(v, small, 2, 0, 0) >> 16, 0u);
    EXPECT_EQ(readPixel(v, small, 2, 1, 0) >> 16, 10u);  // 3 * 1 / 2 = 1
}

// The end row is exclusive: for 1 and 3, rows 1 and 2 turn white while rows 0 and 3 keep their
// zeros.
TEST(PixfmtTest, ConvertTouchesOnlyTheRequestedRows) {
    TestImage im(4, 4, [](int, int) -> uint32_t { return 0xFFFFFFFF; });
    const Visual v = fast24();
    std::vector<uint8_t> frame(v.Stride(4) * 4, 0);
    ASSERT_TRUE(v.Convert(im.img, 4, frame, 4, 1, 3).ok());
    for (int y = 0; y < 4; y++) {
        EXPECT_EQ(readPixel(v, frame, 4, 2, y), y >= 1 && y < 3 ? 0xFFFFFFu : 0u) << y;
    }
}

// Four rows of 4 pixels at 4 bytes need exactly 64 bytes, so 63 is one short. Rows past the
// height, negative rows and a reversed range give the same error as a short buffer.
TEST(PixfmtTest, ConvertRefusesBadFormatsAndShortDestinations) {
    TestImage im(4, 4, [](int, int) -> uint32_t { return 0; });
    std::vector<uint8_t> frame(64);
    struct Case {
        Visual v;
        size_t frameBytes;
        int y0, y1;
        const common::Error* want;
    } cases[] = {
        {{24, 4, 32, false, 0xFF0000, 0xFF00, 0xFF}, 64, 0, 4, &ErrUnsupportedFormat},
        {{24, 12, 32, false, 0xFF0000, 0xFF00, 0xFF}, 64, 0, 4, &ErrUnsupportedFormat},
        {fast24(), 63, 0, 4, &ErrDestinationTooSmall},
        {fast24(), 64, 0, 5, &ErrDestinationTooSmall},
        {fast24(), 64, -1, 2, &ErrDestinationTooSmall},
        {fast24(), 64, 3, 2, &ErrDestinationTooSmall},
    };
    for (const auto& c : cases) {
        const common::Error err =
            c.v.Convert(im.img, 4, std::span(frame.data(), c.frameBytes), 4, c.y0, c.y1);
        EXPECT_TRUE(err.Is(*c.want))
            << err.message() << " for bpp " << int(c.v.BitsPerPixel) << " bytes " << c.frameBytes
            << " rows " << c.y0 << ".." << c.y1;
    }
}

}  // namespace
}  // namespace ui::native::pixfmt
