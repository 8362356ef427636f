// A rectangle with elliptic corners, drawn counter-clockwise in angle.
#pragma once

#include <vector>

#include "vrender/basics/point.hpp"
#include "vrender/shapes/arc.hpp"

namespace vrender::shapes {

class RoundedRect {
  public:
    RoundedRect() = default;
    RoundedRect(double x1, double y1, double x2, double y2, double r) {
        SetRect(x1, y1, x2, y2);
        SetRadius(r);
    }

    void SetRect(double x1, double y1, double x2, double y2);
    void SetRadius(double r);
    void SetRadius(double rx, double ry);
    void SetRadius(double rxBottom, double ryBottom, double rxTop, double ryTop);
    void SetRadius(double rx1, double ry1, double rx2, double ry2, double rx3, double ry3,
                   double rx4, double ry4);
    // Shrinks all radii by one factor so that neighbouring corners fit.
    void NormalizeRadius();

    void SetApproximationScale(double s) { arc_.SetApproximationScale(s); }
    double ApproximationScale() const { return arc_.ApproximationScale(); }

    void Rewind(unsigned) { status_ = 0; }
    unsigned Vertex(double* x, double* y);

    double Radius(unsigned i) const;

    // Corner i (0..3, in drawing order) as Vertex draws it: its arc's centre,
    // and its points less that centre. The offsets depend on the radii and
    // the approximation scale only.
    void CornerCentre(unsigned i, double* x, double* y) const;
    void CornerOffsets(unsigned i, std::vector<basics::PointD>* out);

  private:
    void initCorner(unsigned i);

    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    double rx1_ = 0, ry1_ = 0, rx2_ = 0, ry2_ = 0, rx3_ = 0, ry3_ = 0, rx4_ = 0, ry4_ = 0;
    unsigned status_ = 0;
    Arc arc_;
};

}  // namespace vrender::shapes
