// Curve flattener: passes lines through and turns curve commands into
// line-to vertices, one curve segment at a time as they are pulled.
#pragma once

#include "vrender/basics/path_cmd.hpp"
#include "vrender/basics/vertex_source.hpp"
#include "vrender/curves/curves.hpp"

namespace vrender::conv {

// At most one of the two flatteners holds unread points; Vertex() drains them before it reads the
// source again. lastX_ and lastY_ keep the point last passed on, which is the start point a curve
// command leaves out.
template <class Source = basics::VertexSource, class C3 = curves::Curve3, class C4 = curves::Curve4>
class ConvCurve {
  public:
    explicit ConvCurve(Source& source) : source_(&source) {}

    void Attach(Source& source) { source_ = &source; }

    void SetApproximationMethod(curves::CurveApproximationMethod m) {
        curve3_.SetApproximationMethod(m);
        curve4_.SetApproximationMethod(m);
    }
    curves::CurveApproximationMethod ApproximationMethod() const {
        // The setters write both flatteners, so reading the cubic one is enough unless Curve3() or
        // Curve4() was used to set them apart.
        return curve4_.ApproximationMethod();
    }
    void SetApproximationScale(double s) {
        curve3_.SetApproximationScale(s);
        curve4_.SetApproximationScale(s);
    }
    double ApproximationScale() const { return curve4_.ApproximationScale(); }
    void SetAngleTolerance(double a) {
        curve3_.SetAngleTolerance(a);
        curve4_.SetAngleTolerance(a);
    }
    double AngleTolerance() const { return curve4_.AngleTolerance(); }
    void SetCuspLimit(double v) {
        curve3_.SetCuspLimit(v);
        curve4_.SetCuspLimit(v);
    }
    double CuspLimit() const { return curve4_.CuspLimit(); }

    void Rewind(unsigned pathID) {
        source_->Rewind(pathID);
        lastX_ = 0;
        lastY_ = 0;
        // Drops points left from a pass that ended inside a curve; they would otherwise come out
        // before the new path.
        curve3_.Reset();
        curve4_.Reset();
    }

    unsigned Vertex(double* x, double* y) {
        unsigned cmd = curve3_.Vertex(x, y);
        if (!basics::IsStop(cmd)) {
            lastX_ = *x;
            lastY_ = *y;
            return cmd;
        }
        cmd = curve4_.Vertex(x, y);
        if (!basics::IsStop(cmd)) {
            lastX_ = *x;
            lastY_ = *y;
            return cmd;
        }

        double ct2x = 0, ct2y = 0, endX = 0, endY = 0;
        cmd = source_->Vertex(x, y);
        switch (cmd) {
            case basics::PathCmdCurve3:
                // The source gives a curve as successive vertices: the control point with the
                // command, then the end point, whose own command is ignored.
                source_->Vertex(&endX, &endY);
                curve3_.Init(lastX_, lastY_, *x, *y, endX, endY);
                curve3_.Vertex(x, y);  // the start point, already passed on
                // The first flattened point goes out as a line-to; the rest follow from the drain
                // above on later calls. From (0, 0) with control (5, 10) and end (10, 0), the
                // move-to (0, 0) is dropped.
                curve3_.Vertex(x, y);
                cmd = basics::PathCmdLineTo;
                break;
            case basics::PathCmdCurve4:
                source_->Vertex(&ct2x, &ct2y);
                source_->Vertex(&endX, &endY);
                curve4_.Init(lastX_, lastY_, *x, *y, ct2x, ct2y, endX, endY);
                curve4_.Vertex(x, y);
                curve4_.Vertex(x, y);
                cmd = basics::PathCmdLineTo;
                break;
            default:
                break;
        }
        // End-poly and stop carry no position, so the last point stays.
        if (basics::IsVertex(cmd)) {
            lastX_ = *x;
            lastY_ = *y;
        }
        return cmd;
    }

    C3& Curve3() { return curve3_; }
    C4& Curve4() { return curve4_; }

  private:
    Source* source_;
    double lastX_ = 0;
    double lastY_ = 0;
    C3 curve3_;
    C4 curve4_;
};

}  // namespace vrender::conv
