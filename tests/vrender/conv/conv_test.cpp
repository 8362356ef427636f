/*
 * Checks the converters that sit between a path and its consumer by pulling their whole output and
 * comparing it with expected vertices. Every test builds a Path, wraps it in a source adapter,
 * puts a converter on top and reads the end of that chain through drain(), so a Vertex() call on
 * the converter pulls from the adapter as needed. The converters flatten curves, apply an affine
 * transform, or feed contours to a vertex generator, a part that RecordingGen plays here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vrender/basics/path_cmd.hpp"
#include "vrender/conv/conv_adaptor_vcgen.hpp"
#include "vrender/conv/conv_curve.hpp"
#include "vrender/conv/conv_transform.hpp"
#include "vrender/path/path_base.hpp"

namespace vrender::conv {
namespace {

using namespace vrender::basics;
using path::Path;
using path::PathStorageStlVertexSourceAdapter;

struct V {
    double x, y;
    unsigned cmd;
    friend bool operator==(const V&, const V&) = default;
};

template <class Source>
std::vector<V> drain(Source& s) {
    // Rewinding first lets a test drain the same source twice and compare the passes. The stop
    // command ends the loop and is not stored.
    s.Rewind(0);
    std::vector<V> out;
    double x = 0, y = 0;
    for (unsigned cmd; (cmd = s.Vertex(&x, &y)) != PathCmdStop;) out.push_back({x, y, cmd});
    return out;
}

TEST(ConvCurve, FlattensCurvesFromTheLastPointAndPassesTheRestOn) {
    Path p;
    p.MoveTo(0, 0);
    p.Curve3(50, 100, 100, 0);  // 18 points, the first being (0, 0)
    p.LineTo(100, 50);
    p.Curve4(100, 150, 0, 150, 0, 50);
    p.Curve3(5, 50, 10, 50);  // collinear, control point inside: end point only
    p.Vertices().AddVertex(20, 60, PathCmdCatrom);  // reserved: passed on unchanged
    p.ClosePolygon();
    PathStorageStlVertexSourceAdapter src(p);
    ConvCurve<PathStorageStlVertexSourceAdapter> curve(src);
    std::vector<V> v = drain(curve);

    curves::Curve4Div ref;
    ref.Init(100, 50, 100, 150, 0, 150, 0, 50);
    const unsigned cubicPoints = ref.NumPoints();

    // A curve's first point repeats the current point and is dropped, so the quadratic adds 17 of
    // its 18 points and the cubic cubicPoints - 1. The single ones are the move, the line, the
    // collinear curve's end point, the reserved vertex and the closing entry.
    ASSERT_EQ(v.size(), 1 + 17 + 1 + (cubicPoints - 1) + 1 + 1 + 1);
    EXPECT_EQ(v[0], (V{0, 0, PathCmdMoveTo}));
    // Stops short of the last two entries, the reserved vertex and the closing one.
    for (size_t i = 1; i + 2 < v.size(); ++i) EXPECT_EQ(v[i].cmd, PathCmdLineTo) << i;
    EXPECT_EQ(v[17], (V{100, 0, PathCmdLineTo}));
    EXPECT_EQ(v[18], (V{100, 50, PathCmdLineTo}));
    EXPECT_EQ(v[18 + cubicPoints - 1], (V{0, 50, PathCmdLineTo}));
    EXPECT_EQ(v[v.size() - 3], (V{10, 50, PathCmdLineTo}));
    EXPECT_EQ(v[v.size() - 2], (V{20, 60, PathCmdCatrom}));
    EXPECT_EQ(v.back().cmd, 72u);
    // A second pass gives the same stream.
    EXPECT_EQ(drain(curve), v);
}

TEST(ConvCurve, ScaleReachesBothCurves) {
    Path p;
    p.MoveTo(0, 0);
    p.Curve3(50, 100, 100, 0);
    PathStorageStlVertexSourceAdapter src(p);
    ConvCurve<PathStorageStlVertexSourceAdapter> curve(src);
    curve.SetApproximationScale(4);
    EXPECT_EQ(drain(curve).size(), 34u);
    EXPECT_EQ(curve.Curve4().ApproximationScale(), 4);
    // The scale set earlier must survive the change of method: at scale 1 this curve would take 56
    // steps.
    curve.SetApproximationMethod(curves::CurveInc);
    EXPECT_EQ(drain(curve).size(), 224u + 1);  // 0.25 * 223.6 * 4 rounds to 224 steps
}

TEST(ConvTransform, TransformsVerticesOnly) {
    Path p;
    p.MoveTo(1, 2);
    p.LineTo(3, 4);
    p.ClosePolygon();
    PathStorageStlVertexSourceAdapter src(p);
    const transform::TransAffine m =
        transform::TransAffine::Scaling(2).Multiply(transform::TransAffine::Translation(10, 20));
    // Scaling applies before translation: (1, 2) becomes (2, 4), then (12, 24). A transformed
    // closing entry would read (10, 20) instead of (0, 0).
    ConvTransform<PathStorageStlVertexSourceAdapter> t(src, m);
    EXPECT_EQ(drain(t), (std::vector<V>{{12, 24, 1}, {16, 28, 2}, {0, 0, 72}}));
}

// Records each contour it is fed and emits its points back.
class RecordingGen {
  public:
    // Has to run between contours, or the points of one would carry over into the next entry of
    // fed.
    void RemoveAll() { contour.clear(); }
    void AddVertex(double x, double y, unsigned cmd) { contour.push_back({x, y, cmd}); }
    // Called once a contour is complete, so fed gains one entry per contour.
    void Rewind(unsigned) {
        fed.push_back(contour);
        next = 0;
    }
    unsigned Vertex(double* x, double* y) {
        if (next >= contour.size()) return PathCmdStop;
        *x = contour[next].x;
        *y = contour[next].y;
        return contour[next++].cmd;
    }
    std::vector<V> contour;
    std::vector<std::vector<V>> fed;
    size_t next = 0;
};

TEST(ConvAdaptorVCGen, FeedsOneContourAtATime) {
    Path p;
    p.MoveTo(0, 0);
    p.LineTo(1, 0);
    p.MoveTo(5, 5);  // ends the first contour
    p.LineTo(6, 5);
    p.ClosePolygon();  // ends the second, given to the generator
    p.MoveTo(9, 9);
    p.LineTo(9, 8);
    PathStorageStlVertexSourceAdapter src(p);
    ConvAdaptorVCGen<PathStorageStlVertexSourceAdapter, RecordingGen> a(src);
    std::vector<V> out = drain(a);
    const auto& fed = a.Gen().fed;
    // Checked before the second drain below, which appends to this same vector.
    ASSERT_EQ(fed.size(), 4u);
    EXPECT_EQ(fed[0], (std::vector<V>{{0, 0, 1}, {1, 0, 2}}));
    EXPECT_EQ(fed[1], (std::vector<V>{{5, 5, 1}, {6, 5, 2}, {0, 0, 72}}));
    // After an end of polygon the stale start point forms a contour of its own.
    EXPECT_EQ(fed[2], (std::vector<V>{{5, 5, 1}}));
    EXPECT_EQ(fed[3], (std::vector<V>{{9, 9, 1}, {9, 8, 2}}));
    EXPECT_EQ(out.size(), 2u + 3u + 1u + 2u);
    // Rewinding starts over.
    EXPECT_EQ(drain(a), out);
}

TEST(ConvAdaptorVCGen, EmptySourceGivesStop) {
    Path p;
    PathStorageStlVertexSourceAdapter src(p);
    ConvAdaptorVCGen<PathStorageStlVertexSourceAdapter, RecordingGen> a(src);
    EXPECT_TRUE(drain(a).empty());
    EXPECT_TRUE(a.Gen().fed.empty());
}

}  // namespace
}  // namespace vrender::conv
