// An elliptic arc between two angles as a polyline (open: no end command).
#pragma once

#include <limits>

#include "vrender/basics/path_cmd.hpp"

namespace vrender::shapes {

class Arc {
  public:
    Arc() = default;
    Arc(double x, double y, double rx, double ry, double a1, double a2, bool ccw = true) {
        Init(x, y, rx, ry, a1, a2, ccw);
    }

    void Init(double x, double y, double rx, double ry, double a1, double a2, bool ccw = true);
    void SetApproximationScale(double s);
    double ApproximationScale() const { return scale_; }
    void Rewind(unsigned);
    unsigned Vertex(double* x, double* y);
    // As Vertex, with the point less the centre.
    unsigned NextOffset(double* dx, double* dy);

  private:
    void normalize(double a1, double a2, bool ccw);

    double x_ = 0, y_ = 0, rx_ = 0, ry_ = 0;
    double angle_ = 0, start_ = 0, end_ = 0;
    double scale_ = 1;
    double da_ = 0;
    bool ccw_ = true;
    bool initialized_ = false;
    unsigned pathCmd_ = basics::PathCmdStop;
    // The angle step of the last radius and scale seen (NaN: none yet).
    double stepRa_ = std::numeric_limits<double>::quiet_NaN();
    double stepScale_ = std::numeric_limits<double>::quiet_NaN();
    double step_ = 0;
};

}  // namespace vrender::shapes
