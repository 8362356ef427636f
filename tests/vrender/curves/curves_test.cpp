/*
 * Pins down how Bezier curves become points by two methods: adaptive subdivision, whose point
 * count depends on tolerances and shape, and fixed steps, whose count follows from the control
 * polygon's length. A curve gets its scale and tolerances before Init(); Vertex() then hands out
 * the points one by one and Rewind() starts again from the first. drain() does not rewind, so a
 * second pass needs an explicit Rewind(0). The expected counts are exact, so a changed tolerance
 * or stopping rule shows up here.
 */
#include "vrender/curves/curves.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "vrender/basics/path_cmd.hpp"

namespace vrender::curves {
namespace {

using basics::PathCmdLineTo;
using basics::PathCmdMoveTo;
using basics::PathCmdStop;

struct P {
    double x, y;
};

template <class Curve>
std::vector<P> drain(Curve& c) {
    std::vector<P> out;
    double x, y;
    for (unsigned cmd; (cmd = c.Vertex(&x, &y)) != PathCmdStop;) {
        // The first point must come as a move and the later ones as lines; out being empty tells
        // the two apart.
        EXPECT_EQ(cmd, out.empty() ? PathCmdMoveTo : PathCmdLineTo);
        out.push_back({x, y});
    }
    return out;
}

TEST(Curve3Div, PointCountsFollowScaleAngleAndCollinearRules) {
    struct Case {
        P p1, p2, p3;
        double scale, angle;
        unsigned points;
    };
    // Scales 0.25, 1 and 4 give the first curve 10, 18 and 34 points, and an angle tolerance of
    // 0.1 raises 18 to 36. A collinear control point inside the chord needs nothing but the two
    // ends. With x values 0, 15, 10 the curve runs out to 11.25 and turns back, which takes two
    // more points.
    const Case cases[] = {
        {{0, 0}, {50, 100}, {100, 0}, 1, 0, 18},
        {{0, 0}, {50, 100}, {100, 0}, 4, 0, 34},
        {{0, 0}, {50, 100}, {100, 0}, 0.25, 0, 10},
        {{0, 0}, {50, 100}, {100, 0}, 1, 0.1, 36},
        {{0, 0}, {5, 0}, {10, 0}, 1, 0, 2},   // control point inside the chord
        {{0, 0}, {15, 0}, {10, 0}, 1, 0, 4},  // beyond the end point
        {{0, 0}, {1, 1}, {2, 0}, 1, 0, 4},
        {{0, 0}, {10, 10}, {0, 0}, 1, 0, 4},  // closed loop: zero chord
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " angle " << c.angle << " p2 "
                                        << c.p2.x << "," << c.p2.y);
        Curve3Div curve;
        curve.SetApproximationScale(c.scale);
        curve.SetAngleTolerance(c.angle);
        curve.Init(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y);
        std::vector<P> pts = drain(curve);
        // Fatal on a mismatch, since front() and back() below need a non-empty vector.
        ASSERT_EQ(pts.size(), c.points);
        EXPECT_EQ(pts.front().x, c.p1.x);
        EXPECT_EQ(pts.back().x, c.p3.x);
        EXPECT_EQ(pts.back().y, c.p3.y);
        curve.Rewind(0);
        EXPECT_EQ(drain(curve).size(), c.points);
    }
}

TEST(Curve4Div, PointCountsFollowScaleAngleCuspAndCollinearRules) {
    struct Case {
        P p1, p2, p3, p4;
        double scale, angle, cusp;
        unsigned points;
    };
    // Scales 1 and 2 both give 34 points: the count moves in jumps, not in proportion to the
    // scale. The control points (100, 100) and (0, 100) cross over, and both derivatives are zero
    // at t = 0.5, so that curve has a true cusp for the cusp limit to act on.
    const Case cases[] = {
        {{0, 0}, {0, 100}, {100, 100}, {100, 0}, 1, 0, 0, 34},
        {{0, 0}, {0, 100}, {100, 100}, {100, 0}, 2, 0, 0, 34},
        {{0, 0}, {0, 100}, {100, 100}, {100, 0}, 1, 0.05, 0, 98},
        {{0, 0}, {100, 100}, {0, 100}, {100, 0}, 1, 0, 0, 18},
        {{0, 0}, {100, 100}, {0, 100}, {100, 0}, 1, 0.1, 0.2, 22},
        // Second control point on the chord: the first one's deviation rules.
        {{0, 0}, {30, 40}, {60, 0}, {100, 0}, 1, 0.3, 0, 16},
        {{0, 0}, {30, 40}, {60, 0}, {100, 0}, 1, 0.3, 0.2, 16},
        // First control point on the chord.
        {{0, 0}, {30, 0}, {60, 40}, {100, 0}, 1, 0.3, 0, 15},
        {{0, 0}, {3, 0}, {6, 0}, {10, 0}, 1, 0, 0, 2},   // all inside the chord
        {{0, 0}, {-5, 0}, {6, 0}, {10, 0}, 1, 0, 0, 3},  // one behind the start
        {{0, 0}, {5, 5}, {5, 5}, {0, 0}, 1, 0, 0, 4},    // zero chord
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " angle " << c.angle << " cusp "
                                        << c.cusp << " p2 " << c.p2.x << "," << c.p2.y);
        Curve4Div curve;
        curve.SetApproximationScale(c.scale);
        curve.SetAngleTolerance(c.angle);
        curve.SetCuspLimit(c.cusp);
        curve.Init(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y, c.p4.x, c.p4.y);
        std::vector<P> pts = drain(curve);
        ASSERT_EQ(pts.size(), c.points);
        EXPECT_EQ(pts.back().x, c.p4.x);
        EXPECT_EQ(pts.back().y, c.p4.y);
    }
}

TEST(Curve4Div, FlatPiecesContributeTheirMidpointsOnTheCurve) {
    // With the defaults each piece adds p23, which lies within 0.5 of the curve.
    Curve4Div curve;
    curve.Init(0, 0, 0, 100, 100, 100, 100, 0);
    for (const P& p : drain(curve)) {
        // The curve is symmetric about x = 50 and y(t) = 300 t (1 - t).
        double best = 1e9;
        // The curve's speed is at most 300, so neighbouring samples lie no more than 300 / 4000 =
        // 0.075 apart and the nearest one overstates the true distance only slightly.
        for (int i = 0; i <= 4000; ++i) {
            const double t = i / 4000.0, u = 1 - t;
            // Terms whose control coordinate is 0 are left out. At t = 0.5 the sums give (37.5 +
            // 12.5, 37.5 + 37.5) = (50, 75).
            const double cx = 300 * u * t * t + 100 * t * t * t;
            const double cy = 300 * u * u * t + 300 * u * t * t;
            best = std::min(best, std::hypot(cx - p.x, cy - p.y));
        }
        EXPECT_LT(best, 0.5) << p.x << "," << p.y;
    }
}

TEST(CurveInc, StepsFromControlPolygonLengthWithAtLeastFour) {
    struct Case {
        bool cubic;
        double scale;
        // A quarter of the length times the scale, rounded, but at least 4: 0.25 * 223.6 = 55.9
        // gives 56, 0.25 * 300 * 0.5 = 37.5 gives 38, and a scale of 0.01 falls below 1 and is
        // raised to 4.
        int steps;
    };
    // Quadratic (0,0) (50,100) (100,0): polygon length 223.6; cubic
    // (0,0) (0,100) (100,100) (100,0): length 300.
    const Case cases[] = {{false, 1, 56}, {false, 0.01, 4}, {false, 2, 112},
                          {true, 1, 75},  {true, 0.01, 4},  {true, 0.5, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.cubic ? "cubic" : "quadratic") << " " << c.scale);
        std::vector<P> first, again;
        int steps = 0;
        if (c.cubic) {
            Curve4Inc curve;
            curve.SetApproximationScale(c.scale);
            curve.Init(0, 0, 0, 100, 100, 100, 100, 0);
            steps = curve.NumSteps();
            first = drain(curve);
            curve.Rewind(0);
            again = drain(curve);
        } else {
            Curve3Inc curve;
            curve.SetApproximationScale(c.scale);
            curve.Init(0, 0, 50, 100, 100, 0);
            steps = curve.NumSteps();
            first = drain(curve);
            curve.Rewind(0);
            again = drain(curve);
        }
        EXPECT_EQ(steps, c.steps);
        // n steps give n + 1 points, the start included.
        ASSERT_EQ(first.size(), size_t(c.steps + 1));
        ASSERT_EQ(again.size(), first.size());
        // The end point must be exact, while the midpoint below may be off by rounding.
        EXPECT_EQ(first.back().x, 100);
        EXPECT_EQ(first.back().y, 0);
        // The midpoint of an even step count is the curve at t = 0.5.
        if (c.steps % 2 == 0) {
            // With 75 steps no point falls on t = 0.5, so that case is left out. For the
            // quadratic, y there is 0.5 * 100 = 50.
            EXPECT_NEAR(first[c.steps / 2].x, 50, 1e-9);
            EXPECT_NEAR(first[c.steps / 2].y, c.cubic ? 75 : 50, 1e-9);
        }
        EXPECT_EQ(again[c.steps / 2].y, first[c.steps / 2].y);
    }
}

TEST(Curve3, ResetLeavesNothingToEmitForEitherMethod) {
    for (CurveApproximationMethod m : {CurveInc, CurveDiv}) {
        Curve3 curve;
        curve.SetApproximationMethod(m);
        curve.Init(0, 0, 50, 100, 100, 0);
        // Init() comes first so that there are points to drop; resetting a fresh curve would prove
        // nothing.
        curve.Reset();
        double x, y;
        EXPECT_EQ(curve.Vertex(&x, &y), PathCmdStop) << m;
    }
}

}  // namespace
}  // namespace vrender::curves
