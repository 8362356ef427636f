// Image filter functions: a radius and a weight for 0 <= x <= radius.
#pragma once

#include <memory>

namespace vrender::image {

// The interface through which ImageFilterLUT::Calculate receives a filter. One weight serves both
// sides of the centre, so implementations see only non-negative distances. They need not return
// zero past Radius(): BilinearFilter gives 1 - 1.5 = -0.5 at x = 1.5, so the caller has to keep x
// in range.
class FilterFunction {
  public:
    // Virtual because FilterForValue hands out filters as unique_ptr<FilterFunction>, which
    // deletes them through this base.
    virtual ~FilterFunction() = default;
    virtual double Radius() const = 0;
    virtual double CalcWeight(double x) const = 0;
};

class BilinearFilter : public FilterFunction {
  public:
    double Radius() const override { return 1; }
    double CalcWeight(double x) const override { return 1 - x; }
};

class HanningFilter : public FilterFunction {
  public:
    double Radius() const override { return 1; }
    double CalcWeight(double x) const override;
};

class HammingFilter : public FilterFunction {
  public:
    double Radius() const override { return 1; }
    double CalcWeight(double x) const override;
};

class HermiteFilter : public FilterFunction {
  public:
    double Radius() const override { return 1; }
    // A cubic that is flat at both ends: 1 at x = 0, 0.5 at x = 0.5 and 0 at x = 1.
    double CalcWeight(double x) const override { return (2 * x - 3) * x * x + 1; }
};

class QuadricFilter : public FilterFunction {
  public:
    // Not a whole number, so code that sizes a table from it cannot assume an integer radius.
    double Radius() const override { return 1.5; }
    double CalcWeight(double x) const override;
};

class BicubicFilter : public FilterFunction {
  public:
    double Radius() const override { return 2; }
    double CalcWeight(double x) const override;
};

class KaiserFilter : public FilterFunction {
  public:
    // A larger b makes the curve narrower, since the weight at the edge, 1 / I0(b), shrinks.
    explicit KaiserFilter(double b = 6.33);
    double Radius() const override { return 1; }
    double CalcWeight(double x) const override;

  private:
    double besselI0(double x) const;
    double a_;
    // The reciprocal of I0(a_), computed once in the constructor; it must be renewed if a_ ever
    // changes.
    double i0a_;
    // The smallest series term still added by besselI0. It must stay above zero, or the loop would
    // run on until the terms underflow.
    double epsilon_ = 1e-12;
};

class CatromFilter : public FilterFunction {
  public:
    double Radius() const override { return 2; }
    double CalcWeight(double x) const override;
};

class MitchellFilter : public FilterFunction {
  public:
    // The defaults give a centre weight of (6 - 2/3) / 6 = 8/9, so this filter softens slightly
    // even at x = 0.
    MitchellFilter(double b = 1.0 / 3.0, double c = 1.0 / 3.0);
    double Radius() const override { return 2; }
    double CalcWeight(double x) const override;

  private:
    // Coefficients by power of x: p for x < 1, q for 1 <= x < 2. There is no p1 because the inner
    // piece has no linear term, which keeps the peak smooth.
    double p0_, p2_, p3_, q0_, q1_, q2_, q3_;
};

class Spline16Filter : public FilterFunction {
  public:
    double Radius() const override { return 2; }
    double CalcWeight(double x) const override;
};

class Spline36Filter : public FilterFunction {
  public:
    double Radius() const override { return 3; }
    double CalcWeight(double x) const override;
};

class GaussianFilter : public FilterFunction {
  public:
    // The curve is simply cut here: at x = 2 the weight is still about 0.0003, not zero.
    double Radius() const override { return 2; }
    double CalcWeight(double x) const override;
};

class BesselFilter : public FilterFunction {
  public:
    double Radius() const override { return 3.2383; }
    double CalcWeight(double x) const override;
};

// The filters with a chosen radius (at least 2).
class RadiusFilter : public FilterFunction {
  public:
    // Raises a smaller radius to 2, so a request for 1.5 gives 2. The radius stays positive for
    // the filters that divide by it.
    explicit RadiusFilter(double r) : radius_(r < 2 ? 2 : r) {}
    double Radius() const override { return radius_; }

  protected:
    double radius_;
};

class SincFilter : public RadiusFilter {
  public:
    explicit SincFilter(double r = 4) : RadiusFilter(r) {}
    // Unlike the other two radius filters, this one does not test x against radius_.
    double CalcWeight(double x) const override;
};

class LanczosFilter : public RadiusFilter {
  public:
    explicit LanczosFilter(double r = 4) : RadiusFilter(r) {}
    double CalcWeight(double x) const override;
};

class BlackmanFilter : public RadiusFilter {
  public:
    explicit BlackmanFilter(double r = 4) : RadiusFilter(r) {}
    double CalcWeight(double x) const override;
};

// Filter values of the drawing engine's image filter setting.
enum ImageFilterValue {
    // The numbers follow from the order, from 0 here to 16 for ImageFilterLanczos. Inserting a
    // name in the middle would change what stored or passed integers select.
    ImageFilterNone = 0,
    ImageFilterBilinear,
    ImageFilterHanning,
    ImageFilterHermite,
    ImageFilterQuadric,
    ImageFilterBicubic,
    ImageFilterCatrom,
    ImageFilterSpline16,
    ImageFilterSpline36,
    ImageFilterBlackman,
    ImageFilterHamming,
    ImageFilterKaiser,
    ImageFilterGaussian,
    ImageFilterBessel,
    ImageFilterMitchell,
    ImageFilterSinc,
    ImageFilterLanczos,
};

// The filter a value selects: none for 0 (the table stays as it is), the
// bilinear filter for any value not listed.
std::unique_ptr<FilterFunction> FilterForValue(int value);

}  // namespace vrender::image
