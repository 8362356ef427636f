/*
 * Computes the weight curves of the image filters and turns a filter setting into a filter object.
 * Each CalcWeight is a const function of x and of the coefficients its constructor stored, so
 * calls may come in any order. The curves take x as a distance from 0 up to Radius() and do not
 * take its absolute value. Weights are raw and need not sum to one across the taps;
 * ImageFilterLUT::Normalize settles that on the finished table.
 */
#include "vrender/image/filters.hpp"

#include <cmath>
#include <numbers>

namespace vrender::image {
namespace {

constexpr double kPi = std::numbers::pi;

// Callers must handle x == 0 themselves: here it would be 0 / 0, a NaN.
double sinc(double x) {
    return std::sin(kPi * x) / (kPi * x);
}

}  // namespace

double HanningFilter::CalcWeight(double x) const {
    return 0.5 + 0.5 * std::cos(kPi * x);
}

// Ends at 0.54 - 0.46 = 0.08 for x = 1, not at zero, and the weights at x and 1 - x sum to 1.08.
double HammingFilter::CalcWeight(double x) const {
    return 0.54 + 0.46 * std::cos(kPi * x);
}

// The two parabolas meet at x = 0.5, where both give 0.5, and the outer one reaches zero at 1.5.
double QuadricFilter::CalcWeight(double x) const {
    if (x < 0.5) return 0.75 - x * x;
    if (x < 1.5) {
        double t = x - 1.5;
        return 0.5 * t * t;
    }
    return 0;
}

// A sum of cubes clamped at zero, so each term joins in only once its argument is positive. At x =
// 1 it gives (27 - 4 * 8 + 6 * 1) / 6 = 1/6.
double BicubicFilter::CalcWeight(double x) const {
    auto pow3 = [](double t) { return t <= 0 ? 0.0 : t * t * t; };
    return (1.0 / 6.0) * (pow3(x + 2) - 4 * pow3(x + 1) + 6 * pow3(x) - 4 * pow3(x - 1));
}

KaiserFilter::KaiserFilter(double b) : a_(b) {
    // besselI0 reads epsilon_, which is declared after i0a_. Calling it in the body, not in the
    // initialiser list, ensures that epsilon_ is already set.
    i0a_ = 1.0 / besselI0(b);
}

// Sums the power series of the modified Bessel function I0. Each term is the previous one times y
// / i², and the loop stops once a term is no larger than epsilon_.
double KaiserFilter::besselI0(double x) const {
    double sum = 1;
    double y = x * x / 4;
    double t = y;
    for (int i = 2; t > epsilon_; ++i) {
        sum += t;
        t *= y / (static_cast<double>(i) * i);
    }
    return sum;
}

// Needs x <= 1, or the square root gets a negative argument and the weight becomes NaN. Scaling by
// i0a_ makes the weight 1 at x = 0.
double KaiserFilter::CalcWeight(double x) const {
    return besselI0(a_ * std::sqrt(1 - x * x)) * i0a_;
}

// Passes through 1 at x = 0 and 0 at x = 1 and 2, and is negative in between: -0.0625 at x = 1.5.
double CatromFilter::CalcWeight(double x) const {
    if (x < 1) return 0.5 * (2 + x * x * (-5 + x * 3));
    if (x < 2) return 0.5 * (4 + x * (-8 + x * (5 - x)));
    return 0;
}

// Expands the two cubic pieces once, so that CalcWeight only evaluates polynomials. Both pieces
// give b / 6 at x = 1, so the curve has no jump there; the default b gives 1/18.
MitchellFilter::MitchellFilter(double b, double c)
    : p0_((6 - 2 * b) / 6),
      p2_((-18 + 12 * b + 6 * c) / 6),
      p3_((12 - 9 * b - 6 * c) / 6),
      q0_((8 * b + 24 * c) / 6),
      q1_((-12 * b - 48 * c) / 6),
      q2_((6 * b + 30 * c) / 6),
      q3_((-b - 6 * c) / 6) {}

double MitchellFilter::CalcWeight(double x) const {
    if (x < 1) return p0_ + x * x * (p2_ + x * p3_);
    if (x < 2) return q0_ + x * (q1_ + x * (q2_ + x * q3_));
    return 0;
}

// The outer piece has no cut-off of its own: it reaches zero at x = 2 and means nothing beyond
// that.
double Spline16Filter::CalcWeight(double x) const {
    if (x < 1) return ((x - 9.0 / 5.0) * x - 1.0 / 5.0) * x + 1;
    double t = x - 1;
    return ((-1.0 / 3.0 * t + 4.0 / 5.0) * t - 7.0 / 15.0) * t;
}

double Spline36Filter::CalcWeight(double x) const {
    if (x < 1) return ((13.0 / 11.0 * x - 453.0 / 209.0) * x - 3.0 / 209.0) * x + 1;
    if (x < 2) {
        double t = x - 1;
        return ((-6.0 / 11.0 * t + 270.0 / 209.0) * t - 156.0 / 209.0) * t;
    }
    double t = x - 2;
    return ((1.0 / 11.0 * t - 45.0 / 209.0) * t + 26.0 / 209.0) * t;
}

double GaussianFilter::CalcWeight(double x) const {
    return std::exp(-2 * x * x) * std::sqrt(2 / kPi);
}

double BesselFilter::CalcWeight(double x) const {
    // The limit of the quotient below as x goes to 0, where the division itself is undefined.
    if (x == 0) return kPi / 4;
    return std::cyl_bessel_j(1.0, kPi * x) / (2 * x);
}

double SincFilter::CalcWeight(double x) const {
    return x == 0 ? 1 : sinc(x);
}

double LanczosFilter::CalcWeight(double x) const {
    if (x == 0) return 1;
    if (x > radius_) return 0;
    return sinc(x) * sinc(x / radius_);
}

// A sinc under a cosine window that falls from 1 at the centre to 0.42 - 0.5 + 0.08 = 0 at the
// radius.
double BlackmanFilter::CalcWeight(double x) const {
    if (x == 0) return 1;
    if (x > radius_) return 0;
    double xr = kPi * x / radius_;
    return sinc(x) * (0.42 + 0.5 * std::cos(xr) + 0.08 * std::cos(2 * xr));
}

// The caller owns the result and must test for null before use. The sinc, Lanczos and Blackman
// filters come with their default radius of 4.
std::unique_ptr<FilterFunction> FilterForValue(int value) {
    switch (value) {
        case ImageFilterNone:
            return nullptr;
        case ImageFilterHanning:
            return std::make_unique<HanningFilter>();
        case ImageFilterHermite:
            return std::make_unique<HermiteFilter>();
        case ImageFilterQuadric:
            return std::make_unique<QuadricFilter>();
        case ImageFilterBicubic:
            return std::make_unique<BicubicFilter>();
        case ImageFilterCatrom:
            return std::make_unique<CatromFilter>();
        case ImageFilterSpline16:
            return std::make_unique<Spline16Filter>();
        case ImageFilterSpline36:
            return std::make_unique<Spline36Filter>();
        case ImageFilterBlackman:
            return std::make_unique<BlackmanFilter>();
        case ImageFilterHamming:
            return std::make_unique<HammingFilter>();
        case ImageFilterKaiser:
            return std::make_unique<KaiserFilter>();
        case ImageFilterGaussian:
            return std::make_unique<GaussianFilter>();
        case ImageFilterBessel:
            return std::make_unique<BesselFilter>();
        case ImageFilterMitchell:
            return std::make_unique<MitchellFilter>();
        case ImageFilterSinc:
            return std::make_unique<SincFilter>();
        case ImageFilterLanczos:
            return std::make_unique<LanczosFilter>();
        default:
            return std::make_unique<BilinearFilter>();
    }
}

}  // namespace vrender::image
