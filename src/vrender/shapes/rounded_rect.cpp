/*
 * Emits a rectangle with four elliptic corners as one closed polygon, one vertex per call. The
 * setters only store the corners and radii; Vertex then loads the single shared arc with one
 * corner after another and drains it each time. The straight sides are not emitted as such: they
 * are the lines from the last point of one arc to the first of the next.
 */
#include "vrender/shapes/rounded_rect.hpp"

#include <cmath>
#include <numbers>
#include <utility>

namespace vrender::shapes {

using namespace vrender::basics;

namespace {
constexpr double pi = std::numbers::pi;
}  // namespace

void RoundedRect::SetRect(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    // Ordering the corners gives x1_ <= x2_ and y1_ <= y2_, which CornerCentre relies on to move
    // the centres inwards.
    if (x1_ > x2_) std::swap(x1_, x2_);
    if (y1_ > y2_) std::swap(y1_, y2_);
}

void RoundedRect::SetRadius(double r) {
    SetRadius(r, r);
}

void RoundedRect::SetRadius(double rx, double ry) {
    SetRadius(rx, ry, rx, ry, rx, ry, rx, ry);
}

// Corners 0 and 1 lie on the y1 side and take the bottom radii; 2 and 3 lie on the y2 side.
void RoundedRect::SetRadius(double rxBottom, double ryBottom, double rxTop, double ryTop) {
    SetRadius(rxBottom, ryBottom, rxBottom, ryBottom, rxTop, ryTop, rxTop, ryTop);
}

void RoundedRect::SetRadius(double rx1, double ry1, double rx2, double ry2, double rx3, double ry3,
                            double rx4, double ry4) {
    rx1_ = rx1;
    ry1_ = ry1;
    rx2_ = rx2;
    ry2_ = ry2;
    rx3_ = rx3;
    ry3_ = ry3;
    rx4_ = rx4;
    ry4_ = ry4;
}

double RoundedRect::Radius(unsigned i) const {
    const double r[8] = {rx1_, ry1_, rx2_, ry2_, rx3_, ry3_, rx4_, ry4_};
    return i < 8 ? r[i] : 0;
}

void RoundedRect::NormalizeRadius() {
    const double dx = std::fabs(y2_ - y1_);
    const double dy = std::fabs(x2_ - x1_);
    double k = 1;
    // A quotient that is not a number fails every comparison: no limit.
    double t = dx / (rx1_ + rx2_);
    if (t < k) k = t;
    t = dx / (rx3_ + rx4_);
    if (t < k) k = t;
    t = dy / (ry1_ + ry2_);
    if (t < k) k = t;
    t = dy / (ry3_ + ry4_);
    if (t < k) k = t;
    // One factor for all eight radii keeps the proportions of each corner; with k still 1 they
    // stay as set.
    if (k < 1) {
        rx1_ *= k;
        ry1_ *= k;
        rx2_ *= k;
        ry2_ *= k;
        rx3_ *= k;
        ry3_ *= k;
        rx4_ *= k;
        ry4_ *= k;
    }
}

void RoundedRect::CornerCentre(unsigned i, double* x, double* y) const {
    switch (i) {
        case 0:
            *x = x1_ + rx1_, *y = y1_ + ry1_;
            break;
        case 1:
            *x = x2_ - rx2_, *y = y1_ + ry2_;
            break;
        case 2:
            *x = x2_ - rx3_, *y = y2_ - ry3_;
            break;
        default:
            *x = x1_ + rx4_, *y = y2_ - ry4_;
    }
}

void RoundedRect::initCorner(unsigned i) {
    // Each arc is a quarter turn. Corner 1 ends at 0, the same direction as 2 pi, so its end is
    // numerically below its start.
    static constexpr double from[4] = {pi, pi + pi * 0.5, 0.0, pi * 0.5};
    static constexpr double to[4] = {pi + pi * 0.5, 0.0, pi * 0.5, pi};
    const double rx[4] = {rx1_, rx2_, rx3_, rx4_};
    const double ry[4] = {ry1_, ry2_, ry3_, ry4_};
    double x, y;
    CornerCentre(i, &x, &y);
    arc_.Init(x, y, rx[i], ry[i], from[i], to[i]);
    arc_.Rewind(0);
}

// Reuses the arc_ that Vertex draws from, so a walk in progress has to be rewound after this call.
void RoundedRect::CornerOffsets(unsigned i, std::vector<basics::PointD>* out) {
    out->clear();
    initCorner(i);
    double dx, dy;
    while (!IsStop(arc_.NextOffset(&dx, &dy))) out->push_back({dx, dy});
}

unsigned RoundedRect::Vertex(double* x, double* y) {
    unsigned cmd = PathCmdStop;
    for (;;) {
        // Even states below 8 load a corner and fall through to the odd state that drains it.
        // Between points status_ stays on the odd state, so the next call resumes inside the same
        // arc.
        switch (status_) {
            case 0:
                initCorner(0);
                ++status_;
                [[fallthrough]];
            case 1:
                cmd = arc_.Vertex(x, y);
                if (!IsStop(cmd)) return cmd;
                ++status_;
                [[fallthrough]];
            case 2:
                initCorner(1);
                ++status_;
                [[fallthrough]];
            case 3:
                cmd = arc_.Vertex(x, y);
                // Later arcs return LineTo whatever command the arc gave, so that its first point
                // joins the outline instead of starting a new one.
                if (!IsStop(cmd)) return PathCmdLineTo;
                ++status_;
                [[fallthrough]];
            case 4:
                initCorner(2);
                ++status_;
                [[fallthrough]];
            case 5:
                cmd = arc_.Vertex(x, y);
                if (!IsStop(cmd)) return PathCmdLineTo;
                ++status_;
                [[fallthrough]];
            case 6:
                initCorner(3);
                ++status_;
                [[fallthrough]];
            case 7:
                cmd = arc_.Vertex(x, y);
                if (!IsStop(cmd)) return PathCmdLineTo;
                ++status_;
                [[fallthrough]];
            case 8:
                // Moving past 8 makes the end command come once; later calls return stop until
                // Rewind.
                ++status_;
                return PathCmdEndPoly | PathFlagsClose | PathFlagsCCW;
            default:
                return PathCmdStop;
        }
    }
}

}  // namespace vrender::shapes
