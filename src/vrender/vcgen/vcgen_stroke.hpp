// The stroke generator: turns one contour into the outline a pen sweeps
// along it. An open contour becomes one polygon (start cap, joins along one
// side, end cap, joins back along the other, end 104); a closed contour
// becomes two (one side ending 88, the other ending 104).
#pragma once

#include "vrender/array/vertex_sequence.hpp"
#include "vrender/basics/vertex_source.hpp"
#include "vrender/vcgen/math_stroke.hpp"
#include "vrender/vcgen/vertex_consumer.hpp"

namespace vrender::vcgen {

enum StrokeStatus {
    Initial = 0,
    Ready = 1,
    Cap1 = 2,
    Cap2 = 3,
    Outline1 = 4,
    CloseFirst = 5,
    Outline2 = 6,
    OutVertices = 7,
    EndPoly1 = 8,
    EndPoly2 = 9,
    Stop = 10
};

class VCGenStroke final : public basics::VertexGenerator {
  public:
    MathStroke& Stroker() { return stroker_; }
    const MathStroke& Stroker() const { return stroker_; }

    void SetWidth(double w) { stroker_.SetWidth(w); }
    double Width() const { return stroker_.Width(); }
    void SetLineCap(LineCap c) { stroker_.SetLineCap(c); }
    void SetLineJoin(LineJoin j) { stroker_.SetLineJoin(j); }
    void SetInnerJoin(InnerJoin j) { stroker_.SetInnerJoin(j); }
    void SetMiterLimit(double ml) { stroker_.SetMiterLimit(ml); }
    void SetMiterLimitTheta(double t) { stroker_.SetMiterLimitTheta(t); }
    void SetInnerMiterLimit(double ml) { stroker_.SetInnerMiterLimit(ml); }
    void SetApproximationScale(double s) { stroker_.SetApproximationScale(s); }
    void SetShorten(double s) { shorten_ = s; }
    double Shorten() const { return shorten_; }

    void RemoveAll() override;
    void AddVertex(double x, double y, unsigned cmd) override;
    void PrepareSrc() override { Rewind(0); }
    void Rewind(unsigned pathID) override;
    unsigned Vertex(double* x, double* y) override;

    // The contour as collected (after preparing: without coincident points).
    const array::VertexDistSequence& Source() const { return srcVertices_; }
    bool Closed() const { return closed_; }

  private:
    MathStroke stroker_;
    array::VertexDistSequence srcVertices_;
    PodBVectorConsumer outVertices_;
    double shorten_ = 0;
    bool closed_ = false;
    StrokeStatus status_ = Initial;
    StrokeStatus prevStatus_ = Initial;
    unsigned srcVertex_ = 0;
    unsigned outVertex_ = 0;
};

}  // namespace vrender::vcgen
