#include "vrender/vcgen/math_stroke.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

namespace vrender::vcgen {
namespace {

using array::VertexDist;

struct Pt {
    double x, y;
};

struct Recorder {
    std::vector<Pt> pts;
    void Add(double x, double y) { pts.push_back({x, y}); }
    void RemoveAll() { pts.clear(); }
};

void expectPoints(const std::vector<Pt>& got, const std::vector<Pt>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << "point " << i;
    }
}

// Every point lies at the pen's half-width from c; the first and last are given.
void expectArc(const std::vector<Pt>& got, Pt c, double r, Pt first, Pt last, size_t n) {
    ASSERT_EQ(got.size(), n);
    EXPECT_NEAR(got.front().x, first.x, 1e-12);
    EXPECT_NEAR(got.front().y, first.y, 1e-12);
    EXPECT_NEAR(got.back().x, last.x, 1e-12);
    EXPECT_NEAR(got.back().y, last.y, 1e-12);
    for (const Pt& p : got) EXPECT_NEAR(std::hypot(p.x - c.x, p.y - c.y), r, 1e-12);
}

VertexDist vd(double x, double y) {
    return {x, y, 0};
}

MathStroke pen(double width, LineJoin j = MiterJoin, InnerJoin ij = InnerMiter) {
    MathStroke s;
    s.SetWidth(width);
    s.SetLineJoin(j);
    s.SetInnerJoin(ij);
    return s;
}

TEST(MathStroke, SetWidthStoresHalfWidthSignAndEpsilon) {
    struct Case {
        double w, half, abs, eps;
        int sign;
    };
    const Case cases[] = {
        {2, 1, 1, 1 / 1024.0, 1}, {-3, -1.5, 1.5, -1.5 / 1024, -1}, {0, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        MathStroke s;
        s.SetWidth(c.w);
        EXPECT_EQ(s.HalfWidth(), c.half);
        EXPECT_EQ(s.WidthAbs(), c.abs);
        EXPECT_EQ(s.WidthEps(), c.eps);
        EXPECT_EQ(s.WidthSign(), c.sign);
        EXPECT_EQ(s.Width(), c.w);
    }
    MathStroke fresh;
    EXPECT_EQ(fresh.HalfWidth(), 0.5);
    EXPECT_EQ(fresh.WidthEps(), 1 / 2048.0);
    EXPECT_EQ(fresh.MiterLimit(), 4);
    EXPECT_EQ(fresh.InnerMiterLimit(), 1.01);
}

// One pen taken through widths and scales, back and forth, keeps the step a
// fresh pen with the same settings has.
TEST(MathStroke, ArcStepFollowsEveryChangeOfWidthAndScale) {
    const std::pair<double, double> steps[] = {{2, 1},      {2, 1},   {4.8, 1}, {4.8, 2},
                                               {2, 2},      {2, 1},   {-3, 1},  {3, 1},
                                               {0.5, 0.25}, {4.8, 1}, {2, 1}};
    MathStroke kept = pen(1);
    for (auto [width, scale] : steps) {
        kept.SetWidth(width);
        kept.SetApproximationScale(scale);
        MathStroke fresh = pen(width);
        fresh.SetApproximationScale(scale);
        EXPECT_EQ(kept.ArcStep(), fresh.ArcStep()) << "width " << width << " scale " << scale;
        Recorder a, b;
        kept.CalcArc(a, 0, 0, kept.HalfWidth(), 0, 0.6 * kept.HalfWidth(), 0.8 * kept.HalfWidth());
        fresh.CalcArc(b, 0, 0, fresh.HalfWidth(), 0, 0.6 * fresh.HalfWidth(),
                      0.8 * fresh.HalfWidth());
        ASSERT_EQ(a.pts.size(), b.pts.size()) << "width " << width << " scale " << scale;
        for (size_t i = 0; i < a.pts.size(); ++i) {
            EXPECT_TRUE(a.pts[i].x == b.pts[i].x && a.pts[i].y == b.pts[i].y)
                << "width " << width << " scale " << scale << " point " << i;
        }
    }
}

TEST(MathStroke, RoundCapPointCountFollowsPenSizeInDevicePixels) {
    struct Case {
        double width, scale;
        size_t interior;
    };
    // floor(pi / (2 acos(w / (w + 0.125 / scale)))) with w the half-width.
    const Case cases[] = {{2, 1, 3}, {20, 1, 9}, {4.8, 1, 4}, {2, 2, 4}, {1.5, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " scale " << c.scale);
        MathStroke s = pen(c.width);
        s.SetLineCap(RoundCap);
        s.SetApproximationScale(c.scale);
        EXPECT_DOUBLE_EQ(s.ArcStep(), 2 * std::acos(c.width / 2 / (c.width / 2 + 0.125 / c.scale)));
        Recorder r;
        s.CalcCap(r, vd(0, 0), vd(10, 0), 10);
        const double h = c.width / 2;
        expectArc(r.pts, {0, 0}, h, {0, h}, {0, -h}, c.interior + 2);
        // The half circle bulges away from the segment.
        for (size_t i = 1; i + 1 < r.pts.size(); ++i) EXPECT_LT(r.pts[i].x, 0);
    }
}

TEST(MathStroke, CapsOfEachKind) {
    struct Case {
        LineCap cap;
        double width;
        std::vector<Pt> want;
    };
    const Case cases[] = {
        {ButtCap, 2, {{0, 1}, {0, -1}}},
        {SquareCap, 2, {{-1, 1}, {-1, -1}}},
        {ButtCap, -2, {{0, -1}, {0, 1}}},  // negative width swaps the sides
        {SquareCap, -2, {{-1, -1}, {-1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cap " << c.cap << " width " << c.width);
        MathStroke s = pen(c.width);
        s.SetLineCap(c.cap);
        Recorder r;
        s.CalcCap(r, vd(0, 0), vd(10, 0), 10);
        expectPoints(r.pts, c.want);
    }
}

// The turn (0,0) → (10,0) → (10,10) has its outer side at (10,-1)...(11,0)
// for a pen of width 2.
TEST(MathStroke, OuterJoinsAtARightAngle) {
    struct Case {
        LineJoin join;
        std::vector<Pt> want;  // empty: a round join, checked as an arc
    };
    const Case cases[] = {
        {MiterJoin, {{11, -1}}},
        {MiterJoinRevert, {{11, -1}}},
        {MiterJoinRound, {{11, -1}}},
        {BevelJoin, {{10, -1}, {11, 0}}},
        {RoundJoin, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.join);
        Recorder r;
        pen(2, c.join).CalcJoin(r, vd(0, 0), vd(10, 0), vd(10, 10), 10, 10);
        if (c.want.empty()) {
            // Quarter turn, step 2 acos(1/1.125): one interior point.
            expectArc(r.pts, {10, 0}, 1, {10, -1}, {11, 0}, 3);
        } else {
            expectPoints(r.pts, c.want);
        }
    }
}

TEST(MathStroke, MiterLimitClipsSharpTurns) {
    // A turn of about 169 degrees: the miter would reach about 11 half-widths out.
    const VertexDist v0 = vd(0, 0), v1 = vd(10, 0), v2 = vd(0, 2);
    const double len2 = std::hypot(10, 2);
    // Reverting gives the bevel, the round rule an arc on the pen's circle.
    for (LineJoin j : {MiterJoinRevert, MiterJoinRound}) {
        SCOPED_TRACE(j);
        Recorder r;
        pen(2, j).CalcJoin(r, v0, v1, v2, 10, len2);
        ASSERT_EQ(r.pts.size(), j == MiterJoinRevert ? 2u : 5u);
        for (const Pt& p : r.pts) EXPECT_NEAR(std::hypot(p.x - 10, p.y), 1, 1e-12);
    }
    // The clipped miter ends exactly at the limit, 4 half-widths from the vertex,
    // measured along the miter's axis.
    Recorder r;
    pen(2, MiterJoin).CalcJoin(r, v0, v1, v2, 10, len2);
    const double mx = (r.pts[0].x + r.pts[1].x) / 2 - 10, my = (r.pts[0].y + r.pts[1].y) / 2;
    EXPECT_NEAR(std::hypot(mx, my), 4, 1e-9);
}

TEST(MathStroke, ReversalUsesTheCollinearMiterBranch) {
    // (0,0) → (10,0) → (0,0): parallel offset lines, the path turns back.
    struct Case {
        LineJoin join;
        std::vector<Pt> want;
    };
    const Case cases[] = {
        {MiterJoin, {{14, -1}, {14, 1}}},  // miterLimit 4 half-widths beyond the turn
        {MiterJoinRevert, {{10, -1}, {10, 1}}},
        {BevelJoin, {{10, -1}, {10, 1}}},
        {RoundJoin, {}},
        {MiterJoinRound, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.join);
        Recorder r;
        pen(2, c.join).CalcJoin(r, vd(0, 0), vd(10, 0), vd(0, 0), 10, 10);
        if (c.want.empty()) {
            expectArc(r.pts, {10, 0}, 1, {10, -1}, {10, 1}, 5);  // a half circle
            EXPECT_NEAR(r.pts[2].x, 11, 1e-12);
        } else {
            expectPoints(r.pts, c.want);
        }
    }
}

TEST(MathStroke, CollinearPointsGiveOneJoinPoint) {
    for (LineJoin j : {MiterJoin, MiterJoinRevert, RoundJoin, BevelJoin, MiterJoinRound}) {
        SCOPED_TRACE(j);
        Recorder r;
        pen(2, j).CalcJoin(r, vd(0, 0), vd(5, 0), vd(10, 0), 5, 5);
        expectPoints(r.pts, {{5, -1}});
    }
}

TEST(MathStroke, NearlyCollinearRoundAndBevelJoinsCollapseToTheIntersection) {
    // A deviation far below widthEps: one point on the offset lines.
    Recorder r;
    pen(2, RoundJoin).CalcJoin(r, vd(0, 0), vd(10, 0), vd(20, 1e-4), 10, std::hypot(10, 1e-4));
    ASSERT_EQ(r.pts.size(), 1u);
    EXPECT_NEAR(r.pts[0].x, 10, 1e-3);
    EXPECT_NEAR(r.pts[0].y, -1, 1e-6);
}

// The reverse walk of the right-angle turn: the inner side of (10,10) → (10,0) → (0,0).
TEST(MathStroke, InnerJoins) {
    struct Case {
        InnerJoin inner;
        double width, len;  // short segments make the jag and round forms appear
        std::vector<Pt> want;
    };
    const Case cases[] = {
        {InnerBevel, 2, 10, {{9, 0}, {10, 1}}},
        {InnerMiter, 2, 10, {{9, 1}}},
        {InnerJag, 2, 10, {{9, 1}}},  // miter while the offsets fit in the segments
        {InnerRound, 2, 10, {{9, 1}}},
        {InnerJag, 4, 1, {{8, 0}, {10, 0}, {10, 2}}},
        // Inner miter limited to max(1.01, 1/2) half-widths: reverts to a bevel.
        {InnerMiter, 4, 1, {{8, 0}, {10, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "inner " << c.inner << " width " << c.width);
        const double l = c.len;
        Recorder r;
        pen(c.width, MiterJoin, c.inner).CalcJoin(r, vd(10, l), vd(10, 0), vd(10 - l, 0), l, l);
        expectPoints(r.pts, c.want);
    }
    // The round inner join goes out to the offset, back through the vertex,
    // round the arc and back again.
    Recorder r;
    pen(4, MiterJoin, InnerRound).CalcJoin(r, vd(10, 1), vd(10, 0), vd(9, 0), 1, 1);
    ASSERT_GE(r.pts.size(), 6u);
    expectPoints({r.pts[0], r.pts[1], r.pts[r.pts.size() - 2], r.pts.back()},
                 {{8, 0}, {10, 0}, {10, 0}, {10, 2}});
}

TEST(CalcIntersection, ParallelLinesDoNotIntersect) {
    double x = 0, y = 0;
    EXPECT_TRUE(CalcIntersection(0, 0, 10, 10, 0, 10, 10, 0, &x, &y));
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 5);
    EXPECT_FALSE(CalcIntersection(0, 0, 10, 0, 0, 1, 10, 1, &x, &y));
}

}  // namespace
}  // namespace vrender::vcgen

namespace vrender::vcgen {
namespace {

// The shortcut for arcs without interior points against the plain angle
// form, bit for bit.
TEST(MathStroke, ArcShortcutEqualsThePlainFormBitForBit) {
    std::mt19937_64 rng(20261230);
    std::uniform_real_distribution<double> unit(0, 1);
    const double pi = std::numbers::pi;
    for (int i = 0; i < 200000; ++i) {
        const double width = (unit(rng) < 0.5 ? -1 : 1) * (0.05 + 30 * unit(rng) * unit(rng));
        const double scale = std::array{0.5, 1.0, 2.0, 3.0}[i % 4];
        MathStroke s;
        s.SetWidth(width);
        s.SetApproximationScale(scale);
        const double h = width / 2;
        const double a = 2 * pi * unit(rng);
        // Turns around the one-step threshold, with exact zeros and tiny ones.
        double turn = (unit(rng) * 4 - 2) * s.ArcStep();
        if (i % 17 == 0) turn = 0;
        if (i % 19 == 0) turn = (unit(rng) - 0.5) * 1e-12;
        const double dx1 = h * std::cos(a), dy1 = h * std::sin(a);
        const double dx2 = h * std::cos(a + turn), dy2 = h * std::sin(a + turn);
        const double x = 100 * unit(rng), y = 100 * unit(rng);
        Recorder fast, plain;
        s.CalcArc(fast, x, y, dx1, dy1, dx2, dy2);
        s.CalcArcReference(plain, x, y, dx1, dy1, dx2, dy2);
        bool same = fast.pts.size() == plain.pts.size();
        for (size_t k = 0; same && k < fast.pts.size(); ++k) {
            same = std::memcmp(&fast.pts[k], &plain.pts[k], sizeof(Pt)) == 0;
        }
        ASSERT_TRUE(same) << std::hexfloat << "reproduce: SetWidth(" << width
                          << "), SetApproximationScale(" << scale << "), CalcArc(x " << x << ", y "
                          << y << ", " << dx1 << ", " << dy1 << ", " << dx2 << ", " << dy2
                          << "): " << fast.pts.size() << " vs " << plain.pts.size() << " points";
    }
}

}  // namespace
}  // namespace vrender::vcgen
