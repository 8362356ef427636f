// Bezier curve flattening: quadratic (Curve3) and cubic (Curve4) curves by
// recursive subdivision (the method in use) or by forward differencing.
#pragma once

#include "vrender/array/pod_bvector.hpp"
#include "vrender/basics/path_cmd.hpp"
#include "vrender/basics/point.hpp"

namespace vrender::curves {

// Picks which half of a CurveMethod works: the forward-differencing Inc or the subdividing Div.
enum CurveApproximationMethod { CurveInc = 0, CurveDiv = 1 };

// bezier runs at levels 0 to 32; the limit ends the recursion where the flatness or angle test
// keeps failing.
inline constexpr unsigned CurveRecursionLimit = 32;
// Compared with twice the area of the triangle of chord and control point, not with a distance:
// only points practically on the chord fall below it.
inline constexpr double CurveCollinearityEpsilon = 1e-30;
// In radians. A smaller angle tolerance, such as the default 0, turns the angle test off.
inline constexpr double CurveAngleToleranceEpsilon = 0.01;

// Start, interior and end points of a forward-differencing curve: the start
// as move-to, numSteps - 1 points from `advance`, the exact end as line-to.
struct IncSteps {
    int numSteps = 0;
    // Counts down from numSteps to 0 and rests at -1, where Vertex stops. With 4 steps, 4 is the
    // start, 3 to 1 are interior points and 0 is the end.
    int step = -1;
    double startX = 0, startY = 0, endX = 0, endY = 0;

    void Reset() {
        numSteps = 0;
        step = -1;
    }
    template <class Advance>
    unsigned Vertex(double* x, double* y, Advance advance) {
        if (step < 0) return basics::PathCmdStop;
        const int s = step--;
        if (s == numSteps) {
            *x = startX;
            *y = startY;
            return basics::PathCmdMoveTo;
        }
        // The end is given as stored, so rounding errors of the additions do not reach it.
        if (s == 0) {
            *x = endX;
            *y = endY;
            return basics::PathCmdLineTo;
        }
        advance(x, y);
        return basics::PathCmdLineTo;
    }
};

// Forward-differencing quadratic: steps from the control polygon's length.
class Curve3Inc {
  public:
    // Zero steps means no curve: Vertex and Rewind then both leave it stopped until the next Init.
    void Reset() { st_.Reset(); }
    void Init(double x1, double y1, double x2, double y2, double x3, double y3);
    void SetApproximationScale(double s) { scale_ = s; }
    double ApproximationScale() const { return scale_; }
    void Rewind(unsigned pathID);
    unsigned Vertex(double* x, double* y);
    int NumSteps() const { return st_.numSteps; }

  private:
    IncSteps st_;
    double scale_ = 1;
    double fx_ = 0, fy_ = 0, dfx_ = 0, dfy_ = 0, ddfx_ = 0, ddfy_ = 0;
    // Values at the start, for Rewind. ddfx_ and ddfy_ are constant for a quadratic and need no
    // copy.
    double savedFx_ = 0, savedFy_ = 0, savedDfx_ = 0, savedDfy_ = 0;
};

// Recursive subdivision of a quadratic within 0.5 / scale of the curve.
class Curve3Div {
  public:
    // Leaves no points, so Vertex stops at once; the tolerances stay.
    void Reset() {
        points_.RemoveAll();
        count_ = 0;
    }
    void Init(double x1, double y1, double x2, double y2, double x3, double y3);
    void SetApproximationScale(double s) { approximationScale_ = s; }
    double ApproximationScale() const { return approximationScale_; }
    void SetAngleTolerance(double a) { angleTolerance_ = a; }
    double AngleTolerance() const { return angleTolerance_; }
    // Quadratics have no cusps.
    void SetCuspLimit(double) {}
    double CuspLimit() const { return 0; }
    // Replays the stored points; nothing is subdivided again.
    void Rewind(unsigned) { count_ = 0; }
    unsigned Vertex(double* x, double* y);
    unsigned NumPoints() const { return points_.Size(); }

  private:
    void bezier(double x1, double y1, double x2, double y2, double x3, double y3, unsigned level);

    double approximationScale_ = 1;
    double distanceToleranceSquare_ = 0;
    double angleTolerance_ = 0;
    unsigned count_ = 0;
    // The start, the interior points in curve order, then the end, all written by Init.
    array::PodBVector<basics::PointD> points_;
};

// Forward-differencing cubic. Works as Curve3Inc with one more difference, and likewise has no
// angle or cusp settings.
class Curve4Inc {
  public:
    void Reset() { st_.Reset(); }
    void Init(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4);
    void SetApproximationScale(double s) { scale_ = s; }
    double ApproximationScale() const { return scale_; }
    void Rewind(unsigned pathID);
    unsigned Vertex(double* x, double* y);
    int NumSteps() const { return st_.numSteps; }

  private:
    IncSteps st_;
    double scale_ = 1;
    double fx_ = 0, fy_ = 0, dfx_ = 0, dfy_ = 0, ddfx_ = 0, ddfy_ = 0, dddfx_ = 0, dddfy_ = 0;
    double savedFx_ = 0, savedFy_ = 0, savedDfx_ = 0, savedDfy_ = 0, savedDdfx_ = 0, savedDdfy_ = 0;
};

// Recursive subdivision of a cubic. The angle and cusp limits are in radians; the cusp test runs
// only when the angle tolerance is at least CurveAngleToleranceEpsilon.
class Curve4Div {
  public:
    void Reset() {
        points_.RemoveAll();
        count_ = 0;
    }
    void Init(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4);
    void SetApproximationScale(double s) { approximationScale_ = s; }
    double ApproximationScale() const { return approximationScale_; }
    void SetAngleTolerance(double a) { angleTolerance_ = a; }
    double AngleTolerance() const { return angleTolerance_; }
    // 0 turns the cusp test off.
    void SetCuspLimit(double v) { cuspLimit_ = v; }
    double CuspLimit() const { return cuspLimit_; }
    void Rewind(unsigned) { count_ = 0; }
    unsigned Vertex(double* x, double* y);
    unsigned NumPoints() const { return points_.Size(); }

  private:
    void bezier(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4, unsigned level);

    double approximationScale_ = 1;
    double distanceToleranceSquare_ = 0;
    double angleTolerance_ = 0;
    double cuspLimit_ = 0;
    unsigned count_ = 0;
    array::PodBVector<basics::PointD> points_;
};

// A curve with a selectable method (subdivision when created).
template <class Inc, class Div>
class CurveMethod {
  public:
    // Clears both, as the method may have been switched since the last Init.
    void Reset() {
        inc_.Reset();
        div_.Reset();
    }
    template <class... Coords>
    void Init(Coords... c) {
        if (method_ == CurveInc) {
            inc_.Init(c...);
        } else {
            div_.Init(c...);
        }
    }
    // To be set before Init: Vertex reads the half chosen at that moment, which may hold no curve
    // or an older one.
    void SetApproximationMethod(CurveApproximationMethod m) { method_ = m; }
    CurveApproximationMethod ApproximationMethod() const { return method_; }
    void SetApproximationScale(double s) {
        // Both halves get the scale, so a switch of method keeps it.
        inc_.SetApproximationScale(s);
        div_.SetApproximationScale(s);
    }
    double ApproximationScale() const { return div_.ApproximationScale(); }
    // The Inc classes have no such setting; the value counts once subdivision is selected.
    void SetAngleTolerance(double a) { div_.SetAngleTolerance(a); }
    double AngleTolerance() const { return div_.AngleTolerance(); }
    void SetCuspLimit(double v) { div_.SetCuspLimit(v); }
    double CuspLimit() const { return div_.CuspLimit(); }
    void Rewind(unsigned pathID) {
        if (method_ == CurveInc) {
            inc_.Rewind(pathID);
        } else {
            div_.Rewind(pathID);
        }
    }
    unsigned Vertex(double* x, double* y) {
        return method_ == CurveInc ? inc_.Vertex(x, y) : div_.Vertex(x, y);
    }

  private:
    CurveApproximationMethod method_ = CurveDiv;
    Inc inc_;
    Div div_;
};

using Curve3 = CurveMethod<Curve3Inc, Curve3Div>;
using Curve4 = CurveMethod<Curve4Inc, Curve4Div>;

}  // namespace vrender::curves
