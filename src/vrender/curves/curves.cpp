/*
 * Flattens quadratic and cubic Bezier curves into a move-to and a run of line-to vertices, in two
 * ways. The Inc classes fix a step count in Init and compute each interior point by additions as
 * Vertex is called. The Div classes do the work in Init: bezier splits the curve until the pieces
 * are flat enough and stores points, which Vertex then hands out. Init reads the scale and
 * tolerances set by then, so later changes to them wait for the next Init.
 */
#include "vrender/curves/curves.hpp"

#include <cmath>
#include <numbers>

#include "vrender/basics/path_cmd.hpp"

namespace vrender::curves {

using basics::PathCmdLineTo;
using basics::PathCmdMoveTo;
using basics::PathCmdStop;

namespace {

constexpr double pi = std::numbers::pi;

int uround(double v) {
    // The cast drops the fraction, so this rounds to nearest only from zero up: 2.4 gives 2 and
    // 2.5 gives 3.
    return static_cast<int>(v + 0.5);
}

// An angle difference folded into [0, pi].
double foldAngle(double da) {
    // Two atan2 results differ by up to 2 pi; a difference of 3 pi / 2 is really a turn of pi / 2.
    return da >= pi ? 2 * pi - da : da;
}

}  // namespace

// ---- Curve3Inc ----

void Curve3Inc::Init(double x1, double y1, double x2, double y2, double x3, double y3) {
    st_.startX = x1;
    st_.startY = y1;
    st_.endX = x3;
    st_.endY = y3;

    const double dx1 = x2 - x1, dy1 = y2 - y1;
    const double dx2 = x3 - x2, dy2 = y3 - y2;
    const double len = std::sqrt(dx1 * dx1 + dy1 * dy1) + std::sqrt(dx2 * dx2 + dy2 * dy2);

    // One step for each 4 units of control polygon at scale 1, and 4 at least: a length of 100
    // gives 25 steps, a length of 10 gives 3, raised to 4.
    st_.numSteps = uround(len * 0.25 * scale_);
    if (st_.numSteps < 4) st_.numSteps = 4;

    const double subdivideStep = 1.0 / st_.numSteps;
    const double subdivideStep2 = subdivideStep * subdivideStep;
    const double tmpx = (x1 - x2 * 2.0 + x3) * subdivideStep2;
    const double tmpy = (y1 - y2 * 2.0 + y3) * subdivideStep2;

    savedFx_ = fx_ = x1;
    savedFy_ = fy_ = y1;
    // The first difference, from t = 0 to one step on; ddfx_ is how much it grows per step. With x
    // at 0, 8, 0 and 4 steps, tmpx is -1, dfx_ 3 and ddfx_ -2, so x runs 0, 3, 4, 3, 0.
    savedDfx_ = dfx_ = tmpx + (x2 - x1) * (2.0 * subdivideStep);
    savedDfy_ = dfy_ = tmpy + (y2 - y1) * (2.0 * subdivideStep);
    ddfx_ = tmpx * 2.0;
    ddfy_ = tmpy * 2.0;
    st_.step = st_.numSteps;
}

void Curve3Inc::Rewind(unsigned) {
    // Nothing is initialised: a step of 0 would make Vertex return a start point.
    if (st_.numSteps == 0) {
        st_.step = -1;
        return;
    }
    st_.step = st_.numSteps;
    fx_ = savedFx_;
    fy_ = savedFy_;
    dfx_ = savedDfx_;
    dfy_ = savedDfy_;
}

unsigned Curve3Inc::Vertex(double* x, double* y) {
    return st_.Vertex(x, y, [this](double* px, double* py) {
        // The point moves before its difference changes, as dfx_ holds the distance of the step
        // being taken.
        fx_ += dfx_;
        fy_ += dfy_;
        dfx_ += ddfx_;
        dfy_ += ddfy_;
        *px = fx_;
        *py = fy_;
    });
}

// ---- Curve3Div ----

void Curve3Div::Init(double x1, double y1, double x2, double y2, double x3, double y3) {
    points_.RemoveAll();
    // Half a unit at scale 1, kept squared to compare without roots: scale 2 gives 0.25, squared
    // 0.0625.
    distanceToleranceSquare_ = 0.5 / approximationScale_;
    distanceToleranceSquare_ *= distanceToleranceSquare_;
    points_.Add({x1, y1});
    // bezier adds interior points only, so both ends are added here and are exact.
    bezier(x1, y1, x2, y2, x3, y3, 0);
    points_.Add({x3, y3});
    count_ = 0;
}

unsigned Curve3Div::Vertex(double* x, double* y) {
    if (count_ >= points_.Size()) return PathCmdStop;
    const basics::PointD& p = points_[count_++];
    *x = p.X;
    *y = p.Y;
    return count_ == 1 ? PathCmdMoveTo : PathCmdLineTo;
}

void Curve3Div::bezier(double x1, double y1, double x2, double y2, double x3, double y3,
                       unsigned level) {
    // A piece still not flat at this depth is given up without a point; its neighbours are then
    // joined directly.
    if (level > CurveRecursionLimit) return;

    const double x12 = (x1 + x2) / 2, y12 = (y1 + y2) / 2;
    const double x23 = (x2 + x3) / 2, y23 = (y2 + y3) / 2;
    const double x123 = (x12 + x23) / 2, y123 = (y12 + y23) / 2;

    double dx = x3 - x1;
    double dy = y3 - y1;
    // Distance of the control point from the chord times the chord's length. Chord (0, 0) to (10,
    // 0) with control (5, 0.4) gives d = 4; at scale 1, 16 <= 0.25 * 100 holds, and the midpoint
    // (5, 0.2) is stored.
    double d = std::fabs((x2 - x3) * dy - (y2 - y3) * dx);

    if (d > CurveCollinearityEpsilon) {
        // Regular case: the control point is off the chord.
        if (d * d <= distanceToleranceSquare_ * (dx * dx + dy * dy)) {
            if (angleTolerance_ < CurveAngleToleranceEpsilon) {
                points_.Add({x123, y123});
                return;
            }
            const double da =
                foldAngle(std::fabs(std::atan2(y3 - y2, x3 - x2) - std::atan2(y2 - y1, x2 - x1)));
            // With an angle tolerance set, a flat piece must also turn by less than it; otherwise
            // it is split further.
            if (da < angleTolerance_) {
                points_.Add({x123, y123});
                return;
            }
        }
    } else {
        // Collinear: only a control point outside the chord bends the curve.
        const double k = dx * dx + dy * dy;
        if (k == 0) {
            // Start and end coincide, so there is no chord to project on and the distance to that
            // point is used.
            d = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
        } else {
            // Position of the control point along the chord, 0 at the start and 1 at the end.
            // Between them the piece is the chord itself and needs no point.
            const double t = ((x2 - x1) * dx + (y2 - y1) * dy) / k;
            if (t > 0 && t < 1) return;
            if (t <= 0) {
                d = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
            } else {
                d = (x2 - x3) * (x2 - x3) + (y2 - y3) * (y2 - y3);
            }
        }
        // Here d is a squared distance already, unlike above.
        if (d < distanceToleranceSquare_) {
            points_.Add({x2, y2});
            return;
        }
    }

    // Split at t = 0.5, where (x123, y123) lies on the curve. The left half goes first so that
    // points_ stays in curve order.
    bezier(x1, y1, x12, y12, x123, y123, level + 1);
    bezier(x123, y123, x23, y23, x3, y3, level + 1);
}

// ---- Curve4Inc ----

void Curve4Inc::Init(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4) {
    st_.startX = x1;
    st_.startY = y1;
    st_.endX = x4;
    st_.endY = y4;

    const double dx1 = x2 - x1, dy1 = y2 - y1;
    const double dx2 = x3 - x2, dy2 = y3 - y2;
    const double dx3 = x4 - x3, dy3 = y4 - y3;
    const double len = (std::sqrt(dx1 * dx1 + dy1 * dy1) + std::sqrt(dx2 * dx2 + dy2 * dy2) +
                        std::sqrt(dx3 * dx3 + dy3 * dy3)) *
                       0.25 * scale_;

    st_.numSteps = uround(len);
    if (st_.numSteps < 4) st_.numSteps = 4;

    const double subdivideStep = 1.0 / st_.numSteps;
    const double subdivideStep2 = subdivideStep * subdivideStep;
    const double subdivideStep3 = subdivideStep * subdivideStep * subdivideStep;

    const double pre1 = 3.0 * subdivideStep;
    const double pre2 = 3.0 * subdivideStep2;
    const double pre4 = 6.0 * subdivideStep2;
    const double pre5 = 6.0 * subdivideStep3;

    const double tmp1x = x1 - x2 * 2.0 + x3;
    const double tmp1y = y1 - y2 * 2.0 + y3;
    const double tmp2x = (x2 - x3) * 3.0 - x1 + x4;
    const double tmp2y = (y2 - y3) * 3.0 - y1 + y4;

    savedFx_ = fx_ = x1;
    savedFy_ = fy_ = y1;
    // A cubic needs three differences; only the third, dddfx_, is constant, so the first two are
    // saved for Rewind.
    savedDfx_ = dfx_ = (x2 - x1) * pre1 + tmp1x * pre2 + tmp2x * subdivideStep3;
    savedDfy_ = dfy_ = (y2 - y1) * pre1 + tmp1y * pre2 + tmp2y * subdivideStep3;
    savedDdfx_ = ddfx_ = tmp1x * pre4 + tmp2x * pre5;
    savedDdfy_ = ddfy_ = tmp1y * pre4 + tmp2y * pre5;
    dddfx_ = tmp2x * pre5;
    dddfy_ = tmp2y * pre5;
    st_.step = st_.numSteps;
}

void Curve4Inc::Rewind(unsigned) {
    if (st_.numSteps == 0) {
        st_.step = -1;
        return;
    }
    st_.step = st_.numSteps;
    fx_ = savedFx_;
    fy_ = savedFy_;
    dfx_ = savedDfx_;
    dfy_ = savedDfy_;
    ddfx_ = savedDdfx_;
    ddfy_ = savedDdfy_;
}

unsigned Curve4Inc::Vertex(double* x, double* y) {
    return st_.Vertex(x, y, [this](double* px, double* py) {
        fx_ += dfx_;
        fy_ += dfy_;
        dfx_ += ddfx_;
        dfy_ += ddfy_;
        ddfx_ += dddfx_;
        ddfy_ += dddfy_;
        *px = fx_;
        *py = fy_;
    });
}

// ---- Curve4Div ----

void Curve4Div::Init(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4) {
    points_.RemoveAll();
    distanceToleranceSquare_ = 0.5 / approximationScale_;
    distanceToleranceSquare_ *= distanceToleranceSquare_;
    points_.Add({x1, y1});
    bezier(x1, y1, x2, y2, x3, y3, x4, y4, 0);
    points_.Add({x4, y4});
    count_ = 0;
}

unsigned Curve4Div::Vertex(double* x, double* y) {
    if (count_ >= points_.Size()) return PathCmdStop;
    const basics::PointD& p = points_[count_++];
    *x = p.X;
    *y = p.Y;
    return count_ == 1 ? PathCmdMoveTo : PathCmdLineTo;
}

void Curve4Div::bezier(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4, unsigned level) {
    if (level > CurveRecursionLimit) return;

    const double x12 = (x1 + x2) / 2, y12 = (y1 + y2) / 2;
    const double x23 = (x2 + x3) / 2, y23 = (y2 + y3) / 2;
    const double x34 = (x3 + x4) / 2, y34 = (y3 + y4) / 2;
    const double x123 = (x12 + x23) / 2, y123 = (y12 + y23) / 2;
    const double x234 = (x23 + x34) / 2, y234 = (y23 + y34) / 2;
    const double x1234 = (x123 + x234) / 2, y1234 = (y123 + y234) / 2;

    const double dx = x4 - x1;
    const double dy = y4 - y1;
    // d2 and d3 are the distances of p2 and p3 from the chord, times its length. Which of them
    // counts as off the chord picks one of four cases.
    double d2 = std::fabs((x2 - x4) * dy - (y2 - y4) * dx);
    double d3 = std::fabs((x3 - x4) * dy - (y3 - y4) * dx);
    const bool off2 = d2 > CurveCollinearityEpsilon;
    const bool off3 = d3 > CurveCollinearityEpsilon;

    if (!off2 && !off3) {
        // All collinear, or p1 = p4.
        const double k = dx * dx + dy * dy;
        if (k == 0) {
            d2 = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
            d3 = (x4 - x3) * (x4 - x3) + (y4 - y3) * (y4 - y3);
        } else {
            const double t2 = ((x2 - x1) * dx + (y2 - y1) * dy) / k;
            const double t3 = ((x3 - x1) * dx + (y3 - y1) * dy) / k;
            if (t2 > 0 && t2 < 1 && t3 > 0 && t3 < 1) return;  // both inside the chord
            auto distSq = [&](double px, double py, double t) {
                double qx, qy;
                if (t <= 0) {
                    qx = x1, qy = y1;
                } else if (t >= 1) {
                    qx = x4, qy = y4;
                } else {
                    qx = x1 + t * dx, qy = y1 + t * dy;
                }
                return (px - qx) * (px - qx) + (py - qy) * (py - qy);
            };
            d2 = distSq(x2, y2, t2);
            d3 = distSq(x3, y3, t3);
        }
        // Both are squared distances by now, and testing the farther point covers the nearer one.
        if (d2 > d3) {
            if (d2 < distanceToleranceSquare_) {
                points_.Add({x2, y2});
                return;
            }
        } else {
            if (d3 < distanceToleranceSquare_) {
                points_.Add({x3, y3});
                return;
            }
        }
    } else if (off2 && !off3) {
        // p1, p3, p4 collinear; p2 is significant.
        if (d2 * d2 <= distanceToleranceSquare_ * (dx * dx + dy * dy)) {
            if (angleTolerance_ < CurveAngleToleranceEpsilon) {
                points_.Add({x23, y23});
                return;
            }
            const double da =
                foldAngle(std::fabs(std::atan2(y3 - y2, x3 - x2) - std::atan2(y2 - y1, x2 - x1)));
            if (da < angleTolerance_) {
                points_.Add({x2, y2});
                points_.Add({x3, y3});
                return;
            }
            // A turn sharper than the limit is kept as a corner at p2 instead of being split on.
            // Reached only with an angle tolerance set.
            if (cuspLimit_ != 0 && da > cuspLimit_) {
                points_.Add({x2, y2});
                return;
            }
        }
    } else if (!off2 && off3) {
        // p1, p2, p4 collinear; p3 is significant.
        if (d3 * d3 <= distanceToleranceSquare_ * (dx * dx + dy * dy)) {
            if (angleTolerance_ < CurveAngleToleranceEpsilon) {
                points_.Add({x23, y23});
                return;
            }
            const double da =
                foldAngle(std::fabs(std::atan2(y4 - y3, x4 - x3) - std::atan2(y3 - y2, x3 - x2)));
            if (da < angleTolerance_) {
                points_.Add({x2, y2});
                points_.Add({x3, y3});
                return;
            }
            if (cuspLimit_ != 0 && da > cuspLimit_) {
                points_.Add({x3, y3});
                return;
            }
        }
    } else {
        // Regular case.
        if ((d2 + d3) * (d2 + d3) <= distanceToleranceSquare_ * (dx * dx + dy * dy)) {
            if (angleTolerance_ < CurveAngleToleranceEpsilon) {
                // Chord (0, 0) to (30, 0) with controls (10, 0.2) and (20, 0.2) gives d2 = d3 = 6,
                // and 144 <= 0.25 * 900 holds at scale 1. The stored (15, 0.2) is the middle of
                // the controls; the curve itself passes (15, 0.15).
                points_.Add({x23, y23});
                return;
            }
            const double k = std::atan2(y3 - y2, x3 - x2);
            const double da1 = foldAngle(std::fabs(k - std::atan2(y2 - y1, x2 - x1)));
            const double da2 = foldAngle(std::fabs(std::atan2(y4 - y3, x4 - x3) - k));
            // The turns at both control points count together here, but each alone against the
            // cusp limit.
            if (da1 + da2 < angleTolerance_) {
                points_.Add({x23, y23});
                return;
            }
            if (cuspLimit_ != 0) {
                if (da1 > cuspLimit_) {
                    points_.Add({x2, y2});
                    return;
                }
                if (da2 > cuspLimit_) {
                    points_.Add({x3, y3});
                    return;
                }
            }
        }
    }

    // (x1234, y1234) is the curve at t = 0.5 and belongs to both halves.
    bezier(x1, y1, x12, y12, x123, y123, x1234, y1234, level + 1);
    bezier(x1234, y1234, x234, y234, x34, y34, x4, y4, level + 1);
}

}  // namespace vrender::curves
