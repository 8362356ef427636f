/*
 * Turns an elliptical arc into a move followed by line segments, one point per call. Init and
 * SetApproximationScale settle the angles and step; Rewind must then come before points are pulled
 * through Vertex or NextOffset, which share one position.
 */
#include "vrender/shapes/arc.hpp"

#include <cmath>
#include <numbers>

namespace vrender::shapes {

using namespace vrender::basics;

void Arc::Init(double x, double y, double rx, double ry, double a1, double a2, bool ccw) {
    x_ = x;
    y_ = y;
    rx_ = rx;
    ry_ = ry;
    normalize(a1, a2, ccw);
}

void Arc::SetApproximationScale(double s) {
    scale_ = s;
    if (initialized_) normalize(start_, end_, ccw_);
}

void Arc::normalize(double a1, double a2, bool ccw) {
    const double ra = (std::fabs(rx_) + std::fabs(ry_)) / 2;
    // Rounded rectangles init one arc per corner with the same radius.
    if (ra != stepRa_ || scale_ != stepScale_) {
        stepRa_ = ra;
        stepScale_ = scale_;
        // A mean radius of 10 at scale 1 gives about 0.315 radians, some 20 steps per full circle;
        // a larger scale gives finer steps.
        step_ = std::acos(ra / (ra + 0.125 / scale_)) * 2;
    }
    da_ = step_;
    if (ccw) {
        while (a2 < a1) a2 += std::numbers::pi * 2.0;
    } else {
        while (a1 < a2) a1 += std::numbers::pi * 2.0;
        da_ = -da_;
    }
    ccw_ = ccw;
    start_ = a1;
    end_ = a2;
    initialized_ = true;
}

void Arc::Rewind(unsigned) {
    pathCmd_ = PathCmdMoveTo;
    angle_ = start_;
}

unsigned Arc::Vertex(double* x, double* y) {
    double dx, dy;
    const unsigned cmd = NextOffset(&dx, &dy);
    if (!IsStop(cmd)) {
        *x = x_ + dx;
        *y = y_ + dy;
    }
    return cmd;
}

unsigned Arc::NextOffset(double* dx, double* dy) {
    if (IsStop(pathCmd_)) return PathCmdStop;
    // One angle per call, so its sine and cosine come from one library call.
    const bool last = (angle_ < end_ - da_ / 4) != ccw_;
    // Within a quarter step of the end, the exact end angle is used instead, which avoids a tiny
    // closing segment. Comparing with ccw_ reverses the test for clockwise arcs, where da_ is
    // negative.
    const double a = last ? end_ : angle_;
    *dx = std::cos(a) * rx_;
    *dy = std::sin(a) * ry_;
    if (last) {
        pathCmd_ = PathCmdStop;
        return PathCmdLineTo;
    }
    angle_ += da_;
    const unsigned cmd = pathCmd_;
    pathCmd_ = PathCmdLineTo;
    return cmd;
}

}  // namespace vrender::shapes
