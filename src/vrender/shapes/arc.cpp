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
    da_ = std::acos(ra / (ra + 0.125 / scale_)) * 2;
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
    if (IsStop(pathCmd_)) return PathCmdStop;
    if ((angle_ < end_ - da_ / 4) != ccw_) {
        *x = x_ + std::cos(end_) * rx_;
        *y = y_ + std::sin(end_) * ry_;
        pathCmd_ = PathCmdStop;
        return PathCmdLineTo;
    }
    *x = x_ + std::cos(angle_) * rx_;
    *y = y_ + std::sin(angle_) * ry_;
    angle_ += da_;
    const unsigned cmd = pathCmd_;
    pathCmd_ = PathCmdLineTo;
    return cmd;
}

}  // namespace vrender::shapes
