/*
 * Checks affine matrices by mapping points and comparing with results worked out by hand. Each
 * matrix in the table must also map its result back to the start and give the identity when
 * multiplied by its inverse, so each entry has to be invertible.
 */
#include "vrender/transform/trans_affine.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace vrender::transform {
namespace {

TEST(TransAffine, MapsPointsAsComposed) {
    struct Case {
        const char* name;
        TransAffine m;
        double x, y, wantX, wantY;
    };
    const double pi = std::numbers::pi;
    // The order of composition shows in the numbers: scaling first turns 3 into 3 * 2 + 1 = 7,
    // moving first into (3 + 1) * 2 = 8. The "fields" row shows that the first, third and fifth
    // arguments feed x and the others y.
    const Case cases[] = {
        {"identity", TransAffine(), 3, 4, 3, 4},
        {"translation", TransAffine::Translation(10, -2), 3, 4, 13, 2},
        {"scaling", TransAffine::Scaling(2, 3), 3, 4, 6, 12},
        {"rotation", TransAffine::Rotation(pi / 2), 1, 0, 0, 1},
        {"fields", TransAffine(1, 2, 3, 4, 5, 6), 1, 1, 1 + 3 + 5, 2 + 4 + 6},
        // Multiply applies this first, then the argument.
        {"scale then move", TransAffine::Scaling(2).Multiply(TransAffine::Translation(1, 0)), 3, 0,
         7, 0},
        {"move then scale", TransAffine::Translation(1, 0).Multiply(TransAffine::Scaling(2)), 3, 0,
         8, 0},
        {"premultiply", TransAffine::Scaling(2).Premultiply(TransAffine::Translation(1, 0)), 3, 0,
         8, 0},
        {"scale method", TransAffine::Translation(1, 1).Scale(3), 1, 1, 6, 6},
        {"rotate method", TransAffine::Translation(1, 0).Rotate(pi), 1, 0, -2, 0},
        {"skewing", TransAffine::Skewing(pi / 4, 0), 0, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double x = c.x, y = c.y;
        c.m.Transform(&x, &y);
        EXPECT_NEAR(x, c.wantX, 1e-12);
        EXPECT_NEAR(y, c.wantY, 1e-12);
        // Inversion takes the point back.
        c.m.InverseTransform(&x, &y);
        // x and y held the mapped point until the inverse overwrote them, so they are compared
        // with the input here.
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
        TransAffine inv = c.m;
        inv.Invert();
        EXPECT_TRUE(TransAffine(c.m).Multiply(inv).IsIdentity(1e-12));
    }
}

TEST(TransAffine, ScaleAndIdentityQueries) {
    EXPECT_TRUE(TransAffine().IsIdentity());
    EXPECT_FALSE(TransAffine::Translation(1e-9, 0).IsIdentity());
    EXPECT_DOUBLE_EQ(TransAffine::Scaling(3).GetScale(), 3);
    EXPECT_NEAR(TransAffine::Rotation(0.3).GetRotation(), 0.3, 1e-15);
    double x = 5, y = 7;
    // Scaling after the move doubles the offset to 200, yet Transform2x2 leaves it out: 5 becomes
    // 10, not 210.
    TransAffine::Translation(100, 100).Scale(2).Transform2x2(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 14);
}

}  // namespace
}  // namespace vrender::transform
