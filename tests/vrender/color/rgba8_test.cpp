/*
 * Checks the 8-bit colour arithmetic against reference formulas, over full value ranges where that
 * is practical. Multiply is tested first because the lerp expectation and the written-out blend
 * are both built on it.
 */
#include "vrender/color/rgba8.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "vrender/order/order.hpp"
#include "vrender/support/color_print.hpp"

namespace vrender::color {
namespace {

TEST(RGBA8Rules, MultiplyIsProductOver255RoundedToNearest) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // No tie can occur, so the way std::lround treats halves does not matter: a * b / 255
            // ending in one half would need the even number 2ab to equal an odd multiple of 255.
            ASSERT_EQ(RGBA8Multiply(a, b), static_cast<int>(std::lround(a * b / 255.0)))
                << a << "*" << b;
        }
    }
}

TEST(RGBA8Rules, LerpMovesByTheRoundedProductInEitherDirection) {
    for (int p = 0; p < 256; ++p) {
        for (int q = 0; q < 256; ++q) {
            ASSERT_EQ(RGBA8Lerp(p, q, 0), p);
            ASSERT_EQ(RGBA8Lerp(p, q, 255), q);
            for (int a = 1; a < 255; ++a) {
                // The product is taken of the absolute difference, so rising and falling round
                // alike: from 100 to 90 at 128, 10 * 128 / 255 = 5.02 gives 95.
                int want = q >= p ? p + RGBA8Multiply(q - p, a) : p - RGBA8Multiply(p - q, a);
                ASSERT_EQ(RGBA8Lerp(p, q, a), want) << "p=" << p << " q=" << q << " a=" << a;
            }
        }
    }
}

TEST(RGBA8Rules, DemultiplyDividesByAlphaAndClearsTransparentPixels) {
    struct Case {
        RGBA8 in, want;
    };
    // The division truncates: 64 * 255 / 128 = 127.5 becomes 127. A result above 255 is capped, as
    // with 200 * 255 / 100 = 510.
    const Case cases[] = {
        {{10, 20, 30, 255}, {10, 20, 30, 255}},
        {{10, 20, 30, 0}, {0, 0, 0, 0}},
        {{64, 32, 1, 128}, {127, 63, 1, 128}},
        {{200, 128, 0, 100}, {255, 255, 0, 100}},  // colour above alpha saturates
    };
    for (const Case& c : cases) {
        RGBA8 px = c.in;
        // The pointer to R stands for all four bytes, which relies on RGBA8 holding its channels
        // next to each other in R, G, B, A order.
        DemultiplyRGBA8Plain<order::RGBA>(&px.R);
        EXPECT_EQ(px, c.want) << int(c.in.R) << "," << int(c.in.A);
    }
}

// The shortcut over opaque pixels against the premultiply, blend, demultiply
// steps written out, for every colour pair and alpha.
TEST(RGBA8Rules, PlainIntoOpaquePlainEqualsTheFullSteps) {
    // With da = 255 the premultiply leaves the colour unchanged and the new alpha is 255 + alpha -
    // alpha = 255, so the demultiply changes nothing either. That is why a single lerp per channel
    // can give the same result.
    auto full = [](RGBA8 d, RGBA8 s, int alpha) {
        int da = d.A;
        auto mix = [&](int dc, int sc) { return RGBA8Lerp(RGBA8Multiply(dc, da), sc, alpha); };
        RGBA8 out{std::uint8_t(mix(d.R, s.R)), std::uint8_t(mix(d.G, s.G)),
                  std::uint8_t(mix(d.B, s.B)), std::uint8_t(da + alpha - RGBA8Multiply(da, alpha))};
        DemultiplyRGBA8Plain<order::RGBA>(&out.R);
        return out;
    };
    for (int p = 0; p < 256; ++p) {
        for (int q = 0; q < 256; ++q) {
            const RGBA8 d{std::uint8_t(p), std::uint8_t(255 - p), std::uint8_t(p ^ 0x5A), 255};
            const RGBA8 s{std::uint8_t(q), std::uint8_t(q ^ 0xA5), std::uint8_t(255 - q), 0};
            for (int alpha = 1; alpha < 256; ++alpha) {
                RGBA8 got = d;
                BlendPlainIntoPlainRGBA8<order::RGBA>(&got.R, s.R, s.G, s.B, alpha);
                ASSERT_EQ(got, full(d, s, alpha)) << "p=" << p << " q=" << q << " alpha=" << alpha;
            }
        }
    }
}

}  // namespace
}  // namespace vrender::color
