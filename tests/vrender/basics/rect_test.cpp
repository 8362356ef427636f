/*
 * Checks that normalizing puts swapped corners in order, and that clipping intersects two
 * rectangles and returns false when they do not overlap.
 */
#include "vrender/basics/rect.hpp"

#include <gtest/gtest.h>

namespace vrender::basics {
namespace {

TEST(Rect, NormalizeOrdersCornersAndClipCutsToTheOther) {
    RectI r{10, 8, -2, 3};
    r.Normalize();
    EXPECT_EQ(r, (RectI{-2, 3, 10, 8}));
    EXPECT_TRUE(r.Clip(RectI{0, 0, 5, 5}));
    EXPECT_EQ(r, (RectI{0, 3, 5, 5}));
    RectI outside{20, 20, 30, 30};
    EXPECT_FALSE(outside.Clip(RectI{0, 0, 5, 5}));
}

}  // namespace
}  // namespace vrender::basics
