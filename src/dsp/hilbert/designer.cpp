#include "dsp/hilbert/designer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/format.hpp"

namespace dsp::hilbert {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kNegligible = 1e-100;

// Powers q^e for the exponents the series visit. They do not depend on the
// coefficient index, so a design computes each only once; every value is still
// the general power function of q and the integer exponent.
class PowerCache {
  public:
    explicit PowerCache(double q) : q_(q) {}

    // q^(m(m+1)), the numerator series' powers.
    double numerator(int m) {
        return get(num_, numKnown_, m, [](int i) { return i * (i + 1); });
    }
    // q^(m*m), the denominator series' powers.
    double denominator(int m) {
        return get(den_, denKnown_, m, [](int i) { return i * i; });
    }

  private:
    static constexpr int kSize = 64;

    template <typename Exponent>
    double get(double* table, int& known, int m, Exponent exponent) {
        if (m >= kSize) return std::pow(q_, exponent(m));
        for (; known <= m; ++known) table[known] = std::pow(q_, exponent(known));
        return table[m];
    }

    double q_;
    double num_[kSize];
    double den_[kSize];
    int numKnown_ = 0;
    int denKnown_ = 0;
};

struct transitionParam {
    double k;
    double q;
};

transitionParam computeTransitionParam(double transition) {
    const double root = std::tan(kPi * (1 - 2 * transition) * 0.25);
    const double k = root * root;
    const double s = std::pow(1 - k * k, 0.25);
    const double e = 0.5 * (1 - s) / (1 + s);
    const double e4 = e * e * e * e;
    const double q = e * (1 + e4 * (2 + e4 * (15 + 150 * e4)));
    return {k, q};
}

// sin(c (2m + 1) pi / N) and cos(c 2m pi / N), straight from the library.
struct DirectTrig {
    double sine(int c, int m, int order) {
        return std::sin(static_cast<double>(c * (2 * m + 1)) * kPi / order);
    }
    double cosine(int c, int m, int order) {
        return std::cos(static_cast<double>(c * 2 * m) * kPi / order);
    }
};

// The same values, each computed once for the count in force.
struct CachedTrig {
    double sine(int c, int m, int order) {
        return get(*sines, c, m, [=](int i) { return DirectTrig{}.sine(c, i, order); });
    }
    double cosine(int c, int m, int order) {
        return get(*cosines, c, m, [=](int i) { return DirectTrig{}.cosine(c, i, order); });
    }

    template <typename Compute>
    static double get(Designer::Series& series, int c, int m, Compute compute) {
        if (m >= Designer::kTerms) return compute(m);
        int& known = series.known[c - 1];
        double* values = series.value[c - 1];
        for (; known <= m; ++known) values[known] = compute(known);
        return values[m];
    }

    Designer::Series* sines;
    Designer::Series* cosines;
};

template <typename Trig>
double computeACCNum(PowerCache& powers, Trig& trig, int c, int order) {
    double sum = 0;
    for (int m = 0;; ++m) {
        const double sign = (m % 2 == 0) ? 1.0 : -1.0;
        const double term = sign * powers.numerator(m) * trig.sine(c, m, order);
        sum += term;
        if (std::fabs(term) <= kNegligible) return sum;
    }
}

template <typename Trig>
double computeACCDen(PowerCache& powers, Trig& trig, int c, int order) {
    double sum = 0;
    for (int m = 1;; ++m) {
        const double sign = (m % 2 == 0) ? 1.0 : -1.0;
        const double term = sign * powers.denominator(m) * trig.cosine(c, m, order);
        sum += term;
        if (std::fabs(term) <= kNegligible) return sum;
    }
}

template <typename Trig>
double computeCoefficient(PowerCache& powers, Trig& trig, const transitionParam& p, int index,
                          int order) {
    const int c = index + 1;
    const double num = computeACCNum(powers, trig, c, order);
    const double den = computeACCDen(powers, trig, c, order);
    const double ratio = std::pow(p.q, 0.25) * num;
    const double half = 0.5 + den;
    const double w = (ratio * ratio) / (half * half);
    const double x = std::sqrt((1 - w * p.k) * (1 - w / p.k)) / (1 + w);
    return (1 - x) / (1 + x);
}

common::Error validateDesignParams(long long count, double transition) {
    if (count <= 0) {
        return common::Errorf("hilbert: number of coefficients must be >= 1: %d", count);
    }
    if (!std::isfinite(transition) || transition <= 0 || transition >= 0.5) {
        return common::Errorf("hilbert: transition must be finite and in (0, 0.5): %g", transition);
    }
    return {};
}

template <typename Trig>
void design(std::span<double> dst, double transition, Trig trig) {
    const transitionParam p = computeTransitionParam(transition);
    const int order = 2 * static_cast<int>(dst.size()) + 1;
    PowerCache powers(p.q);
    for (size_t i = 0; i < dst.size(); ++i) {
        dst[i] = computeCoefficient(powers, trig, p, static_cast<int>(i), order);
    }
}

}  // namespace

common::Result<std::vector<double>> DesignCoefficients(int numberOfCoeffs, double transition) {
    if (common::Error err = validateDesignParams(numberOfCoeffs, transition)) {
        return {{}, err};
    }
    std::vector<double> out(static_cast<size_t>(numberOfCoeffs));
    design(out, transition, DirectTrig{});
    return {std::move(out), {}};
}

common::Error DesignCoefficientsTo(std::span<double> dst, double transition) {
    if (common::Error err = validateDesignParams(static_cast<long long>(dst.size()), transition)) {
        return err;
    }
    design(dst, transition, DirectTrig{});
    return {};
}

common::Error Designer::DesignTo(std::span<double> dst, double transition) {
    if (common::Error err = validateDesignParams(static_cast<long long>(dst.size()), transition)) {
        return err;
    }
    if (dst.size() > static_cast<size_t>(kCount)) {
        design(dst, transition, DirectTrig{});
        return {};
    }
    const int order = 2 * static_cast<int>(dst.size()) + 1;
    if (order != order_) {
        order_ = order;
        std::fill(std::begin(sines_.known), std::end(sines_.known), 0);
        std::fill(std::begin(cosines_.known), std::end(cosines_.known), 0);
    }
    design(dst, transition, CachedTrig{&sines_, &cosines_});
    return {};
}

}  // namespace dsp::hilbert
