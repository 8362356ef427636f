/*
 * Checks the stroke generator by comparing the vertices it emits with expected outlines. The
 * helper stroke() loads points, rewinds and drains the generator up to PathCmdStop, and
 * expectOutline() compares the result vertex by vertex. The width is 2 in these tests, so an
 * outline runs 1 to either side of its source line and the expected coordinates can be read
 * straight off the input. The last test sends a path with two contours through ConvStroke and
 * expects one outline for each.
 */
#include "vrender/vcgen/vcgen_stroke.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vrender/conv/conv_stroke.hpp"
#include "vrender/path/path_base.hpp"

namespace vrender::vcgen {
namespace {

using namespace vrender::basics;

// One emitted vertex. Expected rows are written {x, y, cmd}, where cmd 1 is a move-to and 2 a
// line-to.
struct V {
    double x, y;
    unsigned cmd;
};

// Clears the generator first, so one instance can be used for several inputs. The first point goes
// in as a move-to and the rest as line-tos; an endCmd of 0 means no end command is added, which
// leaves the contour open.
std::vector<V> stroke(VCGenStroke& g, const std::vector<std::pair<double, double>>& pts,
                      unsigned endCmd = 0) {
    g.RemoveAll();
    bool first = true;
    for (auto [x, y] : pts) {
        g.AddVertex(x, y, first ? PathCmdMoveTo : PathCmdLineTo);
        first = false;
    }
    if (endCmd) g.AddVertex(0, 0, endCmd);
    g.Rewind(0);
    std::vector<V> out;
    double x = 0, y = 0;
    // The stop command ends the loop before it is stored, so an input that yields no outline
    // returns an empty vector.
    for (unsigned cmd; (cmd = g.Vertex(&x, &y)) != PathCmdStop;) {
        // End commands carry no coordinates.
        out.push_back(IsEndPoly(cmd) ? V{0, 0, cmd} : V{x, y, cmd});
    }
    return out;
}

void expectOutline(const std::vector<V>& got, const std::vector<V>& want) {
    // Must be fatal: a shorter result would otherwise be indexed past its end below. ASSERT_EQ
    // leaves only this helper, so the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].cmd, want[i].cmd) << "vertex " << i;
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << "vertex " << i;
    }
}

TEST(VCGenStroke, TwoPointLineOutlineForEachCap) {
    struct Case {
        LineCap cap;
        std::vector<V> want;
    };
    // With half width 1, the butt cap ends exactly at x = 0 and x = 10, while the square cap moves
    // both ends out by 1, to -1 and 11. The outline starts at the first point's y = 1 corner,
    // crosses to y = -1, runs along to the far end and comes back at y = 1.
    const Case cases[] = {
        {ButtCap, {{0, 1, 1}, {0, -1, 2}, {10, -1, 2}, {10, 1, 2}, {0, 0, 104}}},
        {SquareCap, {{-1, 1, 1}, {-1, -1, 2}, {11, -1, 2}, {11, 1, 2}, {0, 0, 104}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        VCGenStroke g;
        g.SetWidth(2);
        g.SetLineCap(c.cap);
        expectOutline(stroke(g, {{0, 0}, {10, 0}}), c.want);
    }
}

TEST(VCGenStroke, RoundCapsPutAHalfCircleAtEachEnd) {
    VCGenStroke g;
    g.SetWidth(2);
    g.SetLineCap(RoundCap);
    std::vector<V> got = stroke(g, {{0, 0}, {10, 0}});
    ASSERT_EQ(got.size(), 5u + 5u + 1u);  // two caps of 3 interior points each, the end
    EXPECT_EQ(got[0].cmd, PathCmdMoveTo);
    EXPECT_EQ(got.back().cmd, 104u);
    // Indices 0 to 4 are the cap around (0, 0) and 5 to 9 the cap around (10, 0). Each point must
    // lie at distance 1, the half width, from its own end of the line.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(std::hypot(got[i].x, got[i].y), 1, 1e-12);
        EXPECT_NEAR(std::hypot(got[5 + i].x - 10, got[5 + i].y), 1, 1e-12);
    }
    EXPECT_NEAR(got[2].x, -1, 1e-12);  // the start cap's middle point
    EXPECT_NEAR(got[7].x, 11, 1e-12);
}

TEST(VCGenStroke, ContourStructure) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> pts;
        unsigned endCmd;
        std::vector<unsigned> structure;  // move-to and end commands in order
        size_t vertices;
    };
    // The sums count vertices in output order. For the open polyline they are 2 for the start cap,
    // 1 for the join, 2 for the end cap, 1 for the same join on the way back and 1 for the end
    // command, 7 in all. A closed contour has no caps: the triangle gives 3 joins and an end
    // command for each of its two sides. A repeated closing point must add nothing, hence 8 again,
    // and points that all coincide produce no output.
    const Case cases[] = {
        {"open polyline: one polygon", {{0, 0}, {10, 0}, {10, 10}}, 0, {1, 104}, 2 + 1 + 2 + 1 + 1},
        {"closed triangle: two contours",
         {{0, 0}, {10, 0}, {10, 10}},
         72,
         {1, 88, 1, 104},
         3 + 1 + 3 + 1},
        {"last equals first, open",
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}},
         0,
         {1, 104},
         2 + 1 + 1 + 2 + 1 + 1 + 1},
        {"closed with a repeated first point",
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}},
         72,
         {1, 88, 1, 104},
         8},
        {"closed with two points: stroked open", {{0, 0}, {10, 0}}, 72, {1, 104}, 5},
        {"one point", {{5, 5}}, 0, {}, 0},
        {"two coincident points", {{5, 5}, {5, 5}}, 0, {}, 0},
        {"closed coincident points", {{5, 5}, {5, 5}, {5, 5}}, 72, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VCGenStroke g;
        g.SetWidth(2);
        g.SetLineJoin(MiterJoin);
        std::vector<V> got = stroke(g, c.pts, c.endCmd);
        std::vector<unsigned> structure;
        // Line-tos are dropped, so what remains shows how many contours came out and how each one
        // ended.
        for (const V& v : got) {
            if (v.cmd != PathCmdLineTo) structure.push_back(v.cmd);
        }
        EXPECT_EQ(structure, c.structure);
        EXPECT_EQ(got.size(), c.vertices);
    }
}

TEST(VCGenStroke, ClosedSquareOutlinesBothSides) {
    VCGenStroke g;
    g.SetWidth(2);
    g.SetLineJoin(MiterJoin);
    // The mitred corners lie 1 outside and 1 inside the square on both axes: source corner (10, 0)
    // gives (11, -1) outside and (9, 1) inside. The inner contour starts at the last source point,
    // (0, 10), and visits the corners in reverse, so the two contours run in opposite directions.
    std::vector<V> got = stroke(g, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 72);
    // Outer side in path order (joins at 0, 1, 2, 3), then the inner side walked back.
    expectOutline(got, {{-1, -1, 1},
                        {11, -1, 2},
                        {11, 11, 2},
                        {-1, 11, 2},
                        {0, 0, 88},
                        {1, 9, 1},
                        {9, 9, 2},
                        {9, 1, 2},
                        {1, 1, 2},
                        {0, 0, 104}});
}

TEST(VCGenStroke, AddingAVertexRestartsPreparation) {
    VCGenStroke g;
    g.SetWidth(2);
    std::vector<V> first = stroke(g, {{0, 0}, {10, 0}});
    // Rewinding again without new input repeats the outline.
    g.Rewind(0);
    size_t n = 0;
    double x, y;
    while (g.Vertex(&x, &y) != PathCmdStop) ++n;
    EXPECT_EQ(n, first.size());
    // A move-to replaces the last point.
    g.RemoveAll();
    // Two move-tos in a row must leave a single point, so the source holds (0, 0) and (10, 0) and
    // nothing of (3, 3).
    g.AddVertex(3, 3, PathCmdMoveTo);
    g.AddVertex(0, 0, PathCmdMoveTo);
    g.AddVertex(10, 0, PathCmdLineTo);
    g.Rewind(0);
    EXPECT_EQ(g.Source().Size(), 2u);
    EXPECT_EQ(g.Source()[0].X, 0);
}

TEST(ConvStroke, StrokesEachContourOfAPath) {
    path::Path p;
    p.MoveTo(0, 0);
    p.LineTo(10, 0);
    p.MoveTo(0, 20);
    p.LineTo(10, 20);
    path::PathStorageStlVertexSourceAdapter src(p);
    conv::ConvStroke<path::PathStorageStlVertexSourceAdapter> s(src);
    s.SetWidth(2);
    EXPECT_EQ(s.Width(), 2);
    // The generator works with half the width that SetWidth takes: 2 becomes 1.
    EXPECT_EQ(s.StrokeGen().Stroker().HalfWidth(), 1);
    s.Rewind(0);
    std::vector<V> got;
    double x, y;
    for (unsigned cmd; (cmd = s.Vertex(&x, &y)) != PathCmdStop;) got.push_back({x, y, cmd});
    // The loop above stores whatever x and y hold at an end command, so they are zeroed here to
    // match the {0, 0, 104} rows.
    for (V& v : got) {
        if (IsEndPoly(v.cmd)) v.x = v.y = 0;
    }
    // The second outline is the first one moved by 20 in y, with its own move-to and end command.
    expectOutline(got, {{0, 1, 1},
                        {0, -1, 2},
                        {10, -1, 2},
                        {10, 1, 2},
                        {0, 0, 104},
                        {0, 21, 1},
                        {0, 19, 2},
                        {10, 19, 2},
                        {10, 21, 2},
                        {0, 0, 104}});
}

}  // namespace
}  // namespace vrender::vcgen
