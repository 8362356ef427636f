/*
 * Walks an ellipse as a closed polygon: Init stores the shape and settles the step count, then
 * Vertex gives one point per call, then one end command, then stop until Rewind.
 */
#include "vrender/shapes/ellipse.hpp"

#include <cmath>
#include <numbers>

#include "vrender/basics/path_cmd.hpp"

namespace vrender::shapes {

using namespace vrender::basics;

void Ellipse::Init(double x, double y, double rx, double ry, unsigned numSteps, bool cw) {
    x_ = x;
    y_ = y;
    rx_ = rx;
    ry_ = ry;
    num_ = numSteps;
    step_ = 0;
    cw_ = cw;
    if (num_ == 0) calcNumSteps();
}

void Ellipse::SetApproximationScale(double scale) {
    // The new count also replaces one that was passed to Init.
    scale_ = scale;
    calcNumSteps();
}

void Ellipse::calcNumSteps() {
    const double ra = (std::fabs(rx_) + std::fabs(ry_)) / 2;
    // Half a step is the angle whose cosine is ra / (ra + 0.125 / scale_). Radii of 10 at scale 1
    // give da of about 0.3146, and 2 pi / da of about 19.97 rounds to 20 steps.
    const double da = std::acos(ra / (ra + 0.125 / scale_)) * 2;
    num_ = static_cast<unsigned>(2 * std::numbers::pi / da + 0.5);
}

void Ellipse::Offset(unsigned step, double* dx, double* dy) const {
    double angle = double(step) / double(num_) * 2.0 * std::numbers::pi;
    if (cw_) angle = 2.0 * std::numbers::pi - angle;
    *dx = std::cos(angle) * rx_;
    *dy = std::sin(angle) * ry_;
}

unsigned Ellipse::Vertex(double* x, double* y) {
    if (step_ == num_) {
        ++step_;
        return PathCmdEndPoly | PathFlagsClose | PathFlagsCCW;
    }
    if (step_ > num_) return PathCmdStop;
    double dx, dy;
    Offset(step_, &dx, &dy);
    *x = x_ + dx;
    *y = y_ + dy;
    ++step_;
    return step_ == 1 ? PathCmdMoveTo : PathCmdLineTo;
}

}  // namespace vrender::shapes
