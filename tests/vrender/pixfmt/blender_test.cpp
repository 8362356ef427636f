/*
 * Checks the arithmetic of blending one colour into one pixel, for destinations that store colour
 * plain and premultiplied by alpha. blend() runs a blender type's static BlendPix() on a copy of
 * the destination, and runCases() compares a list of such calls with fixed results. A random test
 * then compares two of the blenders with a linear interpolation. The cover scales the source
 * before it is blended.
 */
#include "vrender/pixfmt/blender.hpp"

#include <gtest/gtest.h>

#include <random>

#include "vrender/color/rgba8.hpp"
#include "vrender/support/color_print.hpp"

namespace vrender::pixfmt {
namespace {

using color::RGBA8;

template <class Blender>
RGBA8 blend(RGBA8 dst, RGBA8 c, int cover) {
    Blender::BlendPix(&dst.R, c.R, c.G, c.B, c.A, cover);
    return dst;
}

struct Case {
    const char* name;
    RGBA8 dst, src;
    int cover;
    RGBA8 want;
};

template <class Blender>
void runCases(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(blend<Blender>(c.dst, c.src, c.cover), c.want) << c.name;
    }
}

TEST(Blenders, PlainIntoPlain) {
    // Over a transparent pixel this blender's integer steps end one unit low, at 199, 99, 49. In
    // the translucent case alpha is 128 + 128 - 64 = 192, and green is 100 * 128 * 127 / 255 /
    // 192, about 33.
    runCases<BlenderRGBA8Plain<>>({
        {"half cover over opaque", {10, 20, 30, 255}, {200, 100, 50, 255}, 128, {105, 60, 40, 255}},
        {"half cover over transparent", {0, 0, 0, 0}, {200, 100, 50, 255}, 128, {199, 99, 49, 128}},
        {"full opaque replaces", {1, 2, 3, 4}, {200, 100, 50, 255}, 255, {200, 100, 50, 255}},
        {"cover 0 keeps", {1, 2, 3, 4}, {200, 100, 50, 255}, 0, {1, 2, 3, 4}},
        {"tiny alpha rounds to nothing", {1, 2, 3, 4}, {200, 100, 50, 1}, 1, {1, 2, 3, 4}},
        {"translucent over translucent",
         {100, 100, 100, 128},
         {200, 0, 0, 128},
         255,
         {166, 33, 33, 192}},
    });
}

TEST(Blenders, PlainFixedDividesExactly) {
    // Same inputs as for the blender above, but over a transparent pixel the source colour comes
    // back exactly.
    runCases<BlenderRGBA8PlainFixed<>>({
        {"half cover over opaque", {10, 20, 30, 255}, {200, 100, 50, 255}, 128, {105, 60, 40, 255}},
        {"half cover over transparent",
         {0, 0, 0, 0},
         {200, 100, 50, 255},
         128,
         {200, 100, 50, 128}},
        {"full opaque replaces", {1, 2, 3, 4}, {200, 100, 50, 255}, 255, {200, 100, 50, 255}},
        {"cover 0 keeps", {1, 2, 3, 4}, {200, 100, 50, 255}, 0, {1, 2, 3, 4}},
    });
}

TEST(Blenders, PlainIntoPremultiplied) {
    // The result holds colour times alpha: 200 at an effective alpha of 128 is stored as 200 * 128
    // / 255 = 100.
    runCases<BlenderRGBA8<>>({
        {"half cover over opaque", {10, 20, 30, 255}, {200, 100, 50, 255}, 128, {105, 60, 40, 255}},
        {"half cover over transparent", {0, 0, 0, 0}, {200, 100, 50, 255}, 128, {100, 50, 25, 128}},
        {"cover 0 keeps", {1, 2, 3, 4}, {200, 100, 50, 255}, 0, {1, 2, 3, 4}},
    });
}

TEST(Blenders, PremultipliedIntoPremultiplied) {
    // The source is already multiplied, so it is added as it is and the destination is scaled: 100
    // + 10 * 127 / 255 = 105. A source of 1 at cover 1 scales to 0 and leaves the pixel alone.
    runCases<BlenderRGBA8Pre<>>({
        {"over transparent", {0, 0, 0, 0}, {100, 50, 25, 128}, 255, {100, 50, 25, 128}},
        {"over opaque", {10, 20, 30, 255}, {100, 50, 25, 128}, 255, {105, 60, 40, 255}},
        {"half cover scales all four", {0, 0, 0, 0}, {200, 100, 50, 255}, 128, {100, 50, 25, 128}},
        {"nothing left after cover", {1, 2, 3, 4}, {1, 1, 1, 1}, 1, {1, 2, 3, 4}},
    });
}

// Over an opaque destination the plain blenders keep alpha at 255 and move
// each colour by the rounded effective alpha.
TEST(Blenders, OverOpaqueEveryPlainBlenderIsALerp) {
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        RGBA8 d{std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), 255};
        RGBA8 c{std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng())};
        int cover = static_cast<int>(rng() & 255);
        // Alpha and cover combine before the colours move: 128 at cover 128 gives 64.
        int alpha = RGBA8Multiply(c.A, cover);
        RGBA8 want{std::uint8_t(RGBA8Lerp(d.R, c.R, alpha)),
                   std::uint8_t(RGBA8Lerp(d.G, c.G, alpha)),
                   std::uint8_t(RGBA8Lerp(d.B, c.B, alpha)), 255};
        ASSERT_EQ(blend<BlenderRGBA8Plain<>>(d, c, cover), want) << "seed 7 step " << i;
        ASSERT_EQ(blend<BlenderRGBA8<>>(d, c, cover), want) << "seed 7 step " << i;
    }
}

}  // namespace
}  // namespace vrender::pixfmt
