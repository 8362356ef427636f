// An ellipse as a closed polygon whose step count follows its size.
#pragma once

namespace vrender::shapes {

class Ellipse {
  public:
    Ellipse() = default;
    // numSteps 0 computes the count from the radii.
    Ellipse(unsigned numSteps, bool cw, double x, double y, double rx, double ry) {
        Init(x, y, rx, ry, numSteps, cw);
    }

    void Init(double x, double y, double rx, double ry, unsigned numSteps = 0, bool cw = false);
    void SetApproximationScale(double scale);
    void Rewind(unsigned) { step_ = 0; }
    unsigned Vertex(double* x, double* y);

    unsigned NumSteps() const { return num_; }
    // Vertex `step` (below NumSteps()) less the centre: Vertex gives the centre
    // plus these.
    void Offset(unsigned step, double* dx, double* dy) const;

  private:
    void calcNumSteps();

    double x_ = 0, y_ = 0, rx_ = 1, ry_ = 1;
    double scale_ = 1;
    unsigned num_ = 4;
    unsigned step_ = 0;
    bool cw_ = false;
};

}  // namespace vrender::shapes
