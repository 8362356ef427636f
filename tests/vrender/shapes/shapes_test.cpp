/*
 * Checks the vertices that the ellipse, arc and rounded rectangle produce. All three are read the
 * same way: Rewind, then Vertex until it returns PathCmdStop, which drain collects into a list.
 * The tests compare the number of points, the commands and the positions; closed shapes deliver
 * one extra end command after their points, while an arc does not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "vrender/basics/path_cmd.hpp"
#include "vrender/shapes/arc.hpp"
#include "vrender/shapes/ellipse.hpp"
#include "vrender/shapes/rounded_rect.hpp"

namespace vrender::shapes {
namespace {

using namespace vrender::basics;
constexpr double pi = std::numbers::pi;

struct V {
    double x, y;
    unsigned cmd;
};

// Takes the shape by reference because Vertex advances it: afterwards the shape stands at its end,
// and the caller can test what a further call returns. The stop itself is not stored.
template <class Shape>
std::vector<V> drain(Shape& s) {
    s.Rewind(0);
    std::vector<V> out;
    double x = 0, y = 0;
    for (unsigned cmd; (cmd = s.Vertex(&x, &y)) != PathCmdStop;) out.push_back({x, y, cmd});
    return out;
}

TEST(Ellipse, VertexCountFollowsRadiusAndScaleAndEndsWith88) {
    struct Case {
        double r, scale;
        unsigned vertices;
    };
    // Radius and scale act together: radius 12 at scale 2 needs 31 points, the same as radius 24
    // at scale 1. A radius of 0 still gives two points.
    const Case cases[] = {{10, 1, 20}, {1, 1, 7},   {50, 1, 44}, {0, 1, 2},
                          {24, 1, 31}, {24, 2, 44}, {12, 2, 31}, {3.5, 1, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << " scale " << c.scale);
        for (bool cw : {false, true}) {
            // A step count of 0 lets the ellipse choose the number from its radii; setting the
            // scale afterwards must work it out anew.
            Ellipse e(0, cw, 100, 50, c.r, c.r);
            if (c.scale != 1) e.SetApproximationScale(c.scale);
            std::vector<V> v = drain(e);
            ASSERT_EQ(v.size(), c.vertices + 1);
            EXPECT_EQ(v.back().cmd, 88u);  // whatever the direction
            EXPECT_EQ(v[0].cmd, PathCmdMoveTo);
            // The cosine is exactly 1 at both starting angles, so x is compared exactly. The sine
            // of the double nearest 2 pi is not quite 0, so y gets a tolerance.
            EXPECT_EQ(v[0].x, 100 + c.r);
            EXPECT_NEAR(v[0].y, 50, 1e-12);  // clockwise starts at angle 2 pi
            for (unsigned i = 1; i < c.vertices; ++i) {
                EXPECT_EQ(v[i].cmd, PathCmdLineTo);
                EXPECT_NEAR(std::hypot(v[i].x - 100, v[i].y - 50), c.r, 1e-9);
            }
            // Counter-clockwise in angle first goes to +y; clockwise to -y.
            if (c.r > 0) {
                EXPECT_EQ(v[1].y > 50, !cw);
            }
        }
    }
}

TEST(Ellipse, ExplicitStepCountAndOneEndCommand) {
    // Four steps are quarter turns: (2, 0), (0, 1), (-2, 0) and (0, -1), and the end command makes
    // five entries.
    Ellipse e(4, false, 0, 0, 2, 1);
    std::vector<V> v = drain(e);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_NEAR(v[1].x, 0, 1e-12);
    EXPECT_NEAR(v[1].y, 1, 1e-12);
    EXPECT_NEAR(v[2].x, -2, 1e-12);
    double x, y;
    EXPECT_EQ(e.Vertex(&x, &y), PathCmdStop);
}

TEST(Arc, PointsRunFromStartToExactEnd) {
    struct Case {
        double r, a1, a2;
        bool ccw;
        unsigned vertices;
    };
    // Going counter-clockwise from 3/2 pi to 0 is a quarter turn through 2 pi, so it has 4 points
    // like the quarter before it. The full circle of radius 10 has 21 points against the ellipse's
    // 20, since an arc also delivers its end point.
    const Case cases[] = {
        {24, 0, pi / 2, true, 9},        {24, pi / 2, 0, false, 9},
        {4, pi, pi + pi * 0.5, true, 4}, {4, pi + pi * 0.5, 0.0, true, 4},  // wraps to 2 pi
        {10, 0, 2 * pi, true, 21},       {0, 0, 1, true, 2},
        {24, 0.1, 0.1, true, 1},  // empty sweep: the end point only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << " " << c.a1 << " " << c.a2 << " " << c.ccw);
        Arc arc(10, 20, c.r, c.r, c.a1, c.a2, c.ccw);
        std::vector<V> v = drain(arc);
        ASSERT_EQ(v.size(), c.vertices);
        // An empty sweep delivers a single line-to, so there is no move-to to check.
        if (v.size() > 1) {
            EXPECT_EQ(v[0].cmd, PathCmdMoveTo);
            EXPECT_EQ(v[0].x, 10 + std::cos(c.a1) * c.r);
        }
        EXPECT_EQ(v.back().cmd, PathCmdLineTo);
        // Exact equality requires the last point to come from the end angle itself; a sum of angle
        // steps could drift in its last digits.
        EXPECT_EQ(v.back().x, 10 + std::cos(c.a2) * c.r);
        EXPECT_EQ(v.back().y, 20 + std::sin(c.a2) * c.r);
    }
}

TEST(RoundedRect, NormalisedRadiusAndCornerVertexCounts) {
    struct Case {
        double x1, y1, x2, y2, r, radius;
        unsigned vertices;  // without the end command
    };
    // Radii that do not fit are scaled by side / (sum of the two radii on it): 15 * 20 / 30 = 10,
    // and 20 * 10 / 40 = 5. The point counts are four equal corners, for example 4 * 4 = 16 at
    // radius 4.
    const Case cases[] = {
        {10, 20, 82, 44, 4, 4, 16}, {0, 0, 100, 20, 15, 10, 24},  // k = 20 / 30
        {0, 0, 144, 48, 8, 8, 24},  {0, 0, 10, 10, 20, 5, 20},    // a circle
        {82, 44, 10, 20, 4, 4, 16},                               // corners given swapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x2 - c.x1 << "x" << c.y2 - c.y1 << " r " << c.r);
        RoundedRect rr(c.x1, c.y1, c.x2, c.y2, c.r);
        rr.NormalizeRadius();
        EXPECT_DOUBLE_EQ(rr.Radius(0), c.radius);
        EXPECT_DOUBLE_EQ(rr.Radius(7), c.radius);
        std::vector<V> v = drain(rr);
        ASSERT_EQ(v.size(), c.vertices + 1);
        EXPECT_EQ(v[0].cmd, PathCmdMoveTo);
        for (unsigned i = 1; i < c.vertices; ++i) EXPECT_EQ(v[i].cmd, PathCmdLineTo);
        EXPECT_EQ(v.back().cmd, 88u);
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        // The bound leaves out the last entry, which is the end command and not a point of the
        // outline.
        for (unsigned i = 0; i < c.vertices; ++i) {
            minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
            minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
        }
        EXPECT_NEAR(minX, std::min(c.x1, c.x2), 1e-9);
        EXPECT_NEAR(maxX, std::max(c.x1, c.x2), 1e-9);
        EXPECT_NEAR(minY, std::min(c.y1, c.y2), 1e-9);
        EXPECT_NEAR(maxY, std::max(c.y1, c.y2), 1e-9);
        // The first corner starts at angle pi: the left edge, below the top.
        EXPECT_NEAR(v[0].x, std::min(c.x1, c.x2), 1e-9);
        EXPECT_NEAR(v[0].y, std::min(c.y1, c.y2) + c.radius, 1e-9);
    }
}

TEST(RoundedRect, ZeroRadiusIsAPlainRectangleOfCollapsedCorners) {
    RoundedRect rr(0, 0, 50, 30, 0);
    rr.NormalizeRadius();  // 0 / 0 quotients impose no limit
    EXPECT_EQ(rr.Radius(0), 0);
    std::vector<V> v = drain(rr);
    ASSERT_EQ(v.size(), 9u);  // two coincident points per corner, then the end
    // With two points per corner, corner k starts at index 2 * k: index 0 is at x = 0, index 2 at
    // x = 50 and index 4 at y = 30.
    EXPECT_EQ(v[0].x, 0);
    EXPECT_EQ(v[2].x, 50);
    EXPECT_EQ(v[4].y, 30);
}

}  // namespace
}  // namespace vrender::shapes
