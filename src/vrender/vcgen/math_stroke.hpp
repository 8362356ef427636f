// The geometry of one pen: caps at open ends and joins between segments.
//
// Offsets are taken on the pen's signed half-width `width`; for a segment
// a→b of length len the offset is dx = w·(b.y − a.y)/len, dy = w·(b.x − a.x)/len
// and the outline side's point is (a.x + dx, a.y − dy).
#pragma once

#include <cmath>
#include <numbers>

#include "vrender/array/vertex_sequence.hpp"

namespace vrender::vcgen {

enum LineCap { ButtCap = 0, SquareCap = 1, RoundCap = 2 };
enum LineJoin {
    MiterJoin = 0,
    MiterJoinRevert = 1,
    RoundJoin = 2,
    BevelJoin = 3,
    MiterJoinRound = 4
};
enum InnerJoin { InnerBevel = 0, InnerMiter = 1, InnerJag = 2, InnerRound = 3 };

inline constexpr double IntersectionEpsilon = 1e-30;

// Intersects the lines a–b and c–d; false when they are parallel.
inline bool CalcIntersection(double ax, double ay, double bx, double by, double cx, double cy,
                             double dx, double dy, double* x, double* y) {
    const double num = (ay - cy) * (dx - cx) - (ax - cx) * (dy - cy);
    const double den = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
    if (std::fabs(den) < IntersectionEpsilon) return false;
    const double r = num / den;
    *x = ax + r * (bx - ax);
    *y = ay + r * (by - ay);
    return true;
}

// Which side of the line (x1, y1)→(x2, y2) the point (x, y) lies on.
inline double CrossProduct(double x1, double y1, double x2, double y2, double x, double y) {
    return (x - x2) * (y2 - y1) - (y - y2) * (x2 - x1);
}

class MathStroke {
  public:
    using VertexDist = array::VertexDist;

    void SetWidth(double w) {
        width_ = w * 0.5;
        if (width_ < 0) {
            widthAbs_ = -width_;
            widthSign_ = -1;
        } else {
            widthAbs_ = width_;
            widthSign_ = 1;
        }
        widthEps_ = width_ / 1024.0;
        setArcStep();
    }
    double Width() const { return width_ * 2.0; }
    double HalfWidth() const { return width_; }
    double WidthAbs() const { return widthAbs_; }
    double WidthEps() const { return widthEps_; }
    int WidthSign() const { return widthSign_; }

    void SetLineCap(LineCap c) { lineCap_ = c; }
    LineCap GetLineCap() const { return lineCap_; }
    void SetLineJoin(LineJoin j) { lineJoin_ = j; }
    LineJoin GetLineJoin() const { return lineJoin_; }
    void SetInnerJoin(InnerJoin j) { innerJoin_ = j; }
    InnerJoin GetInnerJoin() const { return innerJoin_; }
    void SetMiterLimit(double ml) { miterLimit_ = ml; }
    // The limit that cuts miters sharper than the angle t.
    void SetMiterLimitTheta(double t) { miterLimit_ = 1.0 / std::sin(t * 0.5); }
    double MiterLimit() const { return miterLimit_; }
    void SetInnerMiterLimit(double ml) { innerMiterLimit_ = ml; }
    double InnerMiterLimit() const { return innerMiterLimit_; }
    void SetApproximationScale(double s) {
        approxScale_ = s;
        setArcStep();
    }
    double ApproximationScale() const { return approxScale_; }

    // The angle step of round caps and joins: chords stay within 1/8 device
    // pixel of the pen's circle.
    double ArcStep() const { return arcStep_; }

    // The arc at (x, y) from offset (dx1, dy1) to offset (dx2, dy2) on the pen's
    // circle, with the ends; CalcArcReference is its plain form (angles always).
    template <class Consumer>
    void CalcArc(Consumer& vc, double x, double y, double dx1, double dy1, double dx2,
                 double dy2) const {
        if (arcHasNoInterior(dx1, dy1, dx2, dy2)) {
            vc.Add(x + dx1, y + dy1);
            vc.Add(x + dx2, y + dy2);
            return;
        }
        CalcArcReference(vc, x, y, dx1, dy1, dx2, dy2);
    }
    template <class Consumer>
    void CalcArcReference(Consumer& vc, double x, double y, double dx1, double dy1, double dx2,
                          double dy2) const;

    // The cap at v0 of the segment v0→v1 of length len.
    template <class Consumer>
    void CalcCap(Consumer& vc, const VertexDist& v0, const VertexDist& v1, double len) const;

    // The join at v1 between v0→v1 (length len1) and v1→v2 (length len2).
    template <class Consumer>
    void CalcJoin(Consumer& vc, const VertexDist& v0, const VertexDist& v1, const VertexDist& v2,
                  double len1, double len2) const;

  private:
    double calcArcStep() const {
        return std::acos(widthAbs_ / (widthAbs_ + 0.125 / approxScale_)) * 2;
    }
    void setArcStep() {
        // Every draw sets width and scale again, mostly to what they were.
        if (stepKnown_ && widthAbs_ == stepWidthAbs_ && approxScale_ == stepScale_) return;
        stepKnown_ = true;
        stepWidthAbs_ = widthAbs_;
        stepScale_ = approxScale_;
        arcStep_ = calcArcStep();
        // A margin of 1e-6 of the step keeps the test below clear of rounding.
        arcTurnLimit_ = arcStep_ < 1.5 ? std::tan(arcStep_ * (1 - 1e-6)) : 0;
    }
    // True when the arc from offset 1 to offset 2 turns clearly forwards and
    // clearly less than one step: the angles would then give no point between
    // the two ends, which this finds without them.
    bool arcHasNoInterior(double dx1, double dy1, double dx2, double dy2) const {
        const double cross = (dx1 * dy2 - dy1 * dx2) * widthSign_;
        const double dot = dx1 * dx2 + dy1 * dy2;
        const double norms = (dx1 * dx1 + dy1 * dy1) * (dx2 * dx2 + dy2 * dy2);
        return dot > 0 && cross > 0 && cross * cross > 1e-14 * norms && cross < dot * arcTurnLimit_;
    }
    template <class Consumer>
    void calcMiter(Consumer& vc, const VertexDist& v0, const VertexDist& v1, const VertexDist& v2,
                   double dx1, double dy1, double dx2, double dy2, LineJoin lj, double mlimit,
                   double dbevel) const;

    double width_ = 0.5;
    double widthAbs_ = 0.5;
    double widthEps_ = 0.5 / 1024.0;
    int widthSign_ = 1;
    double miterLimit_ = 4.0;
    double innerMiterLimit_ = 1.01;
    double approxScale_ = 1.0;
    LineCap lineCap_ = ButtCap;
    LineJoin lineJoin_ = MiterJoin;
    InnerJoin innerJoin_ = InnerMiter;
    // Kept with the width and scale they follow from: every round cap and join uses them.
    double arcStep_ = calcArcStep();
    double arcTurnLimit_ = std::tan(arcStep_ * (1 - 1e-6));
    // What the step was last computed from by setArcStep.
    bool stepKnown_ = false;
    double stepWidthAbs_ = 0;
    double stepScale_ = 0;
};

template <class Consumer>
void MathStroke::CalcArcReference(Consumer& vc, double x, double y, double dx1, double dy1,
                                  double dx2, double dy2) const {
    double a1 = std::atan2(dy1 * widthSign_, dx1 * widthSign_);
    double a2 = std::atan2(dy2 * widthSign_, dx2 * widthSign_);
    double da = ArcStep();

    vc.Add(x + dx1, y + dy1);
    if (widthSign_ > 0) {
        if (a1 > a2) a2 += 2 * std::numbers::pi;
        const int n = static_cast<int>((a2 - a1) / da);
        da = (a2 - a1) / (n + 1);
        a1 += da;
        for (int i = 0; i < n; ++i) {
            vc.Add(x + std::cos(a1) * width_, y + std::sin(a1) * width_);
            a1 += da;
        }
    } else {
        if (a1 < a2) a2 -= 2 * std::numbers::pi;
        const int n = static_cast<int>((a1 - a2) / da);
        da = (a1 - a2) / (n + 1);
        a1 -= da;
        for (int i = 0; i < n; ++i) {
            vc.Add(x + std::cos(a1) * width_, y + std::sin(a1) * width_);
            a1 -= da;
        }
    }
    vc.Add(x + dx2, y + dy2);
}

template <class Consumer>
void MathStroke::calcMiter(Consumer& vc, const VertexDist& v0, const VertexDist& v1,
                           const VertexDist& v2, double dx1, double dy1, double dx2, double dy2,
                           LineJoin lj, double mlimit, double dbevel) const {
    double xi = v1.X;
    double yi = v1.Y;
    double di = 1;
    const double lim = widthAbs_ * mlimit;
    bool miterLimitExceeded = true;
    bool intersectionFailed = true;

    if (CalcIntersection(v0.X + dx1, v0.Y - dy1, v1.X + dx1, v1.Y - dy1, v1.X + dx2, v1.Y - dy2,
                         v2.X + dx2, v2.Y - dy2, &xi, &yi)) {
        di = array::CalcDistance(v1.X, v1.Y, xi, yi);
        if (di <= lim) {
            vc.Add(xi, yi);
            miterLimitExceeded = false;
        }
        intersectionFailed = false;
    } else {
        // Parallel offset lines: either the path goes straight on (one
        // point) or it turns back on itself.
        const double x2 = v1.X + dx1;
        const double y2 = v1.Y - dy1;
        if ((CrossProduct(v0.X, v0.Y, v1.X, v1.Y, x2, y2) < 0.0) ==
            (CrossProduct(v1.X, v1.Y, v2.X, v2.Y, x2, y2) < 0.0)) {
            vc.Add(v1.X + dx1, v1.Y - dy1);
            miterLimitExceeded = false;
        }
    }

    if (!miterLimitExceeded) return;
    switch (lj) {
        case MiterJoinRevert:
            vc.Add(v1.X + dx1, v1.Y - dy1);
            vc.Add(v1.X + dx2, v1.Y - dy2);
            break;
        case MiterJoinRound:
            CalcArc(vc, v1.X, v1.Y, dx1, -dy1, dx2, -dy2);
            break;
        default:
            if (intersectionFailed) {
                mlimit *= widthSign_;
                vc.Add(v1.X + dx1 + dy1 * mlimit, v1.Y - dy1 + dx1 * mlimit);
                vc.Add(v1.X + dx2 - dy2 * mlimit, v1.Y - dy2 - dx2 * mlimit);
            } else {
                const double x1 = v1.X + dx1;
                const double y1 = v1.Y - dy1;
                const double x2 = v1.X + dx2;
                const double y2 = v1.Y - dy2;
                di = (lim - dbevel) / (di - dbevel);
                vc.Add(x1 + (xi - x1) * di, y1 + (yi - y1) * di);
                vc.Add(x2 + (xi - x2) * di, y2 + (yi - y2) * di);
            }
            break;
    }
}

template <class Consumer>
void MathStroke::CalcCap(Consumer& vc, const VertexDist& v0, const VertexDist& v1,
                         double len) const {
    vc.RemoveAll();

    double dx1 = (v1.Y - v0.Y) / len;
    double dy1 = (v1.X - v0.X) / len;
    double dx2 = 0;
    double dy2 = 0;
    dx1 *= width_;
    dy1 *= width_;

    if (lineCap_ != RoundCap) {
        if (lineCap_ == SquareCap) {
            dx2 = dy1 * widthSign_;
            dy2 = dx1 * widthSign_;
        }
        vc.Add(v0.X - dx1 - dx2, v0.Y + dy1 - dy2);
        vc.Add(v0.X + dx1 - dx2, v0.Y - dy1 - dy2);
        return;
    }

    double da = ArcStep();
    const int n = static_cast<int>(std::numbers::pi / da);
    da = std::numbers::pi / (n + 1);
    vc.Add(v0.X - dx1, v0.Y + dy1);
    if (widthSign_ > 0) {
        double a1 = std::atan2(dy1, -dx1);
        a1 += da;
        for (int i = 0; i < n; ++i) {
            vc.Add(v0.X + std::cos(a1) * width_, v0.Y + std::sin(a1) * width_);
            a1 += da;
        }
    } else {
        double a1 = std::atan2(-dy1, dx1);
        a1 -= da;
        for (int i = 0; i < n; ++i) {
            vc.Add(v0.X + std::cos(a1) * width_, v0.Y + std::sin(a1) * width_);
            a1 -= da;
        }
    }
    vc.Add(v0.X + dx1, v0.Y - dy1);
}

template <class Consumer>
void MathStroke::CalcJoin(Consumer& vc, const VertexDist& v0, const VertexDist& v1,
                          const VertexDist& v2, double len1, double len2) const {
    const double dx1 = width_ * (v1.Y - v0.Y) / len1;
    const double dy1 = width_ * (v1.X - v0.X) / len1;
    const double dx2 = width_ * (v2.Y - v1.Y) / len2;
    const double dy2 = width_ * (v2.X - v1.X) / len2;

    vc.RemoveAll();

    double cp = CrossProduct(v0.X, v0.Y, v1.X, v1.Y, v2.X, v2.Y);
    if (cp != 0 && (cp > 0) == (width_ > 0)) {
        // Inner join.
        double limit = ((len1 < len2) ? len1 : len2) / widthAbs_;
        if (limit < innerMiterLimit_) limit = innerMiterLimit_;

        switch (innerJoin_) {
            default:  // InnerBevel
                vc.Add(v1.X + dx1, v1.Y - dy1);
                vc.Add(v1.X + dx2, v1.Y - dy2);
                break;
            case InnerMiter:
                calcMiter(vc, v0, v1, v2, dx1, dy1, dx2, dy2, MiterJoinRevert, limit, 0);
                break;
            case InnerJag:
            case InnerRound:
                cp = (dx1 - dx2) * (dx1 - dx2) + (dy1 - dy2) * (dy1 - dy2);
                if (cp < len1 * len1 && cp < len2 * len2) {
                    calcMiter(vc, v0, v1, v2, dx1, dy1, dx2, dy2, MiterJoinRevert, limit, 0);
                } else if (innerJoin_ == InnerJag) {
                    vc.Add(v1.X + dx1, v1.Y - dy1);
                    vc.Add(v1.X, v1.Y);
                    vc.Add(v1.X + dx2, v1.Y - dy2);
                } else {
                    vc.Add(v1.X + dx1, v1.Y - dy1);
                    vc.Add(v1.X, v1.Y);
                    CalcArc(vc, v1.X, v1.Y, dx2, -dy2, dx1, -dy1);
                    vc.Add(v1.X, v1.Y);
                    vc.Add(v1.X + dx2, v1.Y - dy2);
                }
                break;
        }
        return;
    }

    // Outer join.
    double dx = (dx1 + dx2) / 2;
    double dy = (dy1 + dy2) / 2;
    const double dbevel = std::sqrt(dx * dx + dy * dy);

    if (lineJoin_ == RoundJoin || lineJoin_ == BevelJoin) {
        // Almost collinear: bevel and miter would look alike, one point does.
        if (approxScale_ * (widthAbs_ - dbevel) < widthEps_) {
            if (CalcIntersection(v0.X + dx1, v0.Y - dy1, v1.X + dx1, v1.Y - dy1, v1.X + dx2,
                                 v1.Y - dy2, v2.X + dx2, v2.Y - dy2, &dx, &dy)) {
                vc.Add(dx, dy);
            } else {
                vc.Add(v1.X + dx1, v1.Y - dy1);
            }
            return;
        }
    }

    switch (lineJoin_) {
        case MiterJoin:
        case MiterJoinRevert:
        case MiterJoinRound:
            calcMiter(vc, v0, v1, v2, dx1, dy1, dx2, dy2, lineJoin_, miterLimit_, dbevel);
            break;
        case RoundJoin:
            CalcArc(vc, v1.X, v1.Y, dx1, -dy1, dx2, -dy2);
            break;
        default:  // BevelJoin
            vc.Add(v1.X + dx1, v1.Y - dy1);
            vc.Add(v1.X + dx2, v1.Y - dy2);
            break;
    }
}

}  // namespace vrender::vcgen
