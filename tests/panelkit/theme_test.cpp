/*
 * Checks the blend of two colours, where t runs from 0 for the first to 1 for the second, against
 * exact channel values.
 */
#include <gtest/gtest.h>

#include "panelkit/theme.hpp"

namespace panelkit {
namespace {

TEST(Mix, RoundsEachChannelHalfUpAndIsOpaque) {
    constexpr RGBA black{0, 0, 0, 255}, white{255, 255, 255, 255};
    // Halfway between 0 and 255 is 127.5, which must become 128 in both directions. In the last
    // row equal channels stay as they are, while the alphas 0 and 7 give way to 255.
    const struct {
        RGBA a, b;
        double t;
        RGBA want;
    } cases[] = {
        {black, white, 0.5, {128, 128, 128, 255}},
        {white, black, 0.5, {128, 128, 128, 255}},
        {black, white, 0, black},
        {black, white, 1, white},
        {colorAccent, colorBackground, 0.4, {157, 113, 48, 255}},
        {colorBody, colorAccent, 0.45, {136, 104, 56, 255}},
        {{10, 20, 30, 0}, {10, 20, 30, 7}, 0.3, {10, 20, 30, 255}},
    };
    for (const auto& c : cases) {
        const RGBA got = mix(c.a, c.b, c.t);
        EXPECT_EQ(got, c.want) << "t " << c.t << " got " << int(got.R) << "," << int(got.G) << ","
                               << int(got.B) << "," << int(got.A);
    }
}

}  // namespace
}  // namespace panelkit
