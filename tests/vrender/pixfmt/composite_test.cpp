/*
 * Checks blending with a compositing operator picked at run time. The operator is a number given
 * to the blender's constructor, so BlendPix() is called on an object, and a pixel format takes
 * such a blender to draw spans and pixels. Single pixels are compared with known results for plain
 * and premultiplied colours, and a span is compared with a pixel loop on random data.
 */
#include "vrender/pixfmt/composite_rgba.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "vrender/pixfmt/pixfmt.hpp"
#include "vrender/support/color_print.hpp"

namespace vrender::pixfmt {
namespace {

using color::RGBA8;

TEST(CompositeBlenders, OperatorsOnOnePixel) {
    struct Case {
        const char* name;
        int op;
        RGBA8 dst, src;
        int cover;
        RGBA8 want;
    };
    const RGBA8 back{10, 20, 30, 255}, ink{200, 100, 50, 255};
    // Difference works per channel: 200 - 10 = 190, 100 - 20 = 80, 50 - 30 = 20. Xor keeps the
    // part of each pixel outside the other, which is nothing when both are opaque, and src-in
    // scales the source by the destination's alpha, here 0.
    const Case cases[] = {
        {"src-over half cover", CompOpSrcOver, back, ink, 128, {105, 60, 40, 255}},
        {"clear", CompOpClear, back, ink, 255, {0, 0, 0, 0}},
        {"dst keeps", CompOpDst, back, ink, 255, back},
        {"src replaces", CompOpSrc, back, ink, 255, ink},
        {"dst-over onto opaque keeps", CompOpDstOver, back, ink, 255, back},
        {"dst-over onto transparent", CompOpDstOver, {0, 0, 0, 0}, ink, 255, ink},
        {"xor of two opaque pixels", CompOpXor, back, ink, 255, {0, 0, 0, 0}},
        {"multiply by white keeps", CompOpMultiply, back, {255, 255, 255, 255}, 255, back},
        {"screen with white is white",
         CompOpScreen,
         back,
         {255, 255, 255, 255},
         255,
         {255, 255, 255, 255}},
        {"difference", CompOpDifference, back, ink, 255, {190, 80, 20, 255}},
        {"src-in over transparent", CompOpSrcIn, {0, 0, 0, 0}, ink, 255, {0, 0, 0, 0}},
        {"unknown operator acts as src-over", 99, back, ink, 128, {105, 60, 40, 255}},
        {"blend mode with no source keeps", CompOpLighten, back, ink, 0, back},
    };
    for (const Case& c : cases) {
        RGBA8 px = c.dst;
        CompositeBlenderPlain<>(c.op).BlendPix(&px.R, c.src.R, c.src.G, c.src.B, c.src.A, c.cover);
        EXPECT_EQ(px, c.want) << c.name;
    }
}

TEST(CompositeBlenders, PremultipliedKeepsPremultipliedResult) {
    RGBA8 px{0, 0, 0, 0};
    CompositeBlenderPre<>(CompOpSrcOver).BlendPix(&px.R, 100, 50, 25, 128, 255);
    EXPECT_EQ(px, (RGBA8{100, 50, 25, 128}));
    px = RGBA8{10, 20, 30, 255};
    // The source is added as it is and the destination scaled by 127 / 255, so red is 100 + 4.98,
    // rounded to 105.
    CompositeBlenderPre<>(CompOpSrcOver).BlendPix(&px.R, 100, 50, 25, 128, 255);
    EXPECT_EQ(px, (RGBA8{105, 60, 40, 255}));
}

// The source-over run kernel, where the processor has one, gives what the
// per-pixel operator gives.
TEST(PixFmtCompositeRGBA, SourceOverRunMatchesThePixelLoop) {
    std::mt19937 rng(5);
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + static_cast<int>(rng() % 20);
        std::vector<std::uint8_t> a(4 * n), b;
        for (auto& v : a) v = std::uint8_t(rng());
        // Copied before the buffers are made, because they view these arrays and b is still empty
        // up to here.
        b = a;
        RGBA8 c{std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng())};
        buffer::RenderingBuffer ra(a, n, 1, 4 * n), rb(b, n, 1, 4 * n);
        PixFmtCompositeRGBA8Plain fast(ra, CompositeBlenderPlain<>(CompOpSrcOver), false);
        PixFmtCompositeRGBA8Plain slow(rb, CompositeBlenderPlain<>(CompOpSrcOver), false);
        // An empty cover list means full cover for the run, which is why the loop passes 255.
        fast.BlendSolidHspan(0, 0, n, c, {});
        for (int x = 0; x < n; ++x) slow.BlendPixel(x, 0, c, 255);
        ASSERT_EQ(a, b) << "seed 5 round " << round;
    }
}

}  // namespace
}  // namespace vrender::pixfmt
