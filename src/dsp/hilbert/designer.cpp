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

// sin(c (2m + 1) pi / N) and cos(c 2m pi / N).
double seriesSine(int c, int m, int order) {
    return std::sin(static_cast<double>(c * (2 * m + 1)) * kPi / order);
}
double seriesCosine(int c, int m, int order) {
    return std::cos(static_cast<double>(c * 2 * m) * kPi / order);
}

double sign(int m) {
    return m % 2 == 0 ? 1.0 : -1.0;
}

double computeACCNum(PowerCache& powers, int c, int order) {
    double sum = 0;
    for (int m = 0;; ++m) {
        const double term = sign(m) * powers.numerator(m) * seriesSine(c, m, order);
        sum += term;
        if (std::fabs(term) <= kNegligible) return sum;
    }
}

double computeACCDen(PowerCache& powers, int c, int order) {
    double sum = 0;
    for (int m = 1;; ++m) {
        const double term = sign(m) * powers.denominator(m) * seriesCosine(c, m, order);
        sum += term;
        if (std::fabs(term) <= kNegligible) return sum;
    }
}

// A coefficient from its two series; quarter is q^0.25.
double coefficientFrom(double num, double den, const transitionParam& p, double quarter) {
    const double ratio = quarter * num;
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

void design(std::span<double> dst, double transition) {
    const transitionParam p = computeTransitionParam(transition);
    const int order = 2 * static_cast<int>(dst.size()) + 1;
    PowerCache powers(p.q);
    // The same for every coefficient, so computed once.
    const double quarter = std::pow(p.q, 0.25);
    for (size_t i = 0; i < dst.size(); ++i) {
        const int c = static_cast<int>(i) + 1;
        dst[i] = coefficientFrom(computeACCNum(powers, c, order), computeACCDen(powers, c, order),
                                 p, quarter);
    }
}

}  // namespace

common::Result<std::vector<double>> DesignCoefficients(int numberOfCoeffs, double transition) {
    if (common::Error err = validateDesignParams(numberOfCoeffs, transition)) {
        return {{}, err};
    }
    std::vector<double> out(static_cast<size_t>(numberOfCoeffs));
    design(out, transition);
    return {std::move(out), {}};
}

common::Error DesignCoefficientsTo(std::span<double> dst, double transition) {
    if (common::Error err = validateDesignParams(static_cast<long long>(dst.size()), transition)) {
        return err;
    }
    design(dst, transition);
    return {};
}

common::Error Designer::DesignTo(std::span<double> dst, double transition) {
    if (common::Error err = validateDesignParams(static_cast<long long>(dst.size()), transition)) {
        return err;
    }
    const transitionParam p = computeTransitionParam(transition);
    // Each series' powers with their signs, up to the first that is
    // negligible on its own: with |sin| and |cos| at most 1 every series has
    // stopped by then.
    double numPowers[kTerms], denPowers[kTerms];
    int numTerms = 0, denTerms = 1;
    while (numTerms < kTerms) {
        numPowers[numTerms] = sign(numTerms) * std::pow(p.q, numTerms * (numTerms + 1));
        if (std::fabs(numPowers[numTerms++]) <= kNegligible) break;
    }
    while (denTerms < kTerms) {
        denPowers[denTerms] = sign(denTerms) * std::pow(p.q, denTerms * denTerms);
        if (std::fabs(denPowers[denTerms++]) <= kNegligible) break;
    }
    const bool fits = std::fabs(numPowers[numTerms - 1]) <= kNegligible &&
                      std::fabs(denPowers[denTerms - 1]) <= kNegligible;
    if (dst.size() > static_cast<size_t>(kCount) || !fits) {
        design(dst, transition);
        return {};
    }
    const int n = static_cast<int>(dst.size());
    const int order = 2 * n + 1;
    if (order != order_) {
        order_ = order;
        terms_ = 0;
    }
    for (const int needed = std::max(numTerms, denTerms); terms_ < needed; ++terms_) {
        for (int c = 1; c <= n; ++c) {
            sines_[c - 1][terms_] = seriesSine(c, terms_, order);
            cosines_[c - 1][terms_] = seriesCosine(c, terms_, order);
        }
    }
    // Each series also stops as soon as no later term can change its sum:
    // every later term is at most the next power in magnitude, and a term
    // below a quarter of the sum's last place leaves the sum as it is
    // (|sum| x 2^-55 is less than that). Until the negligible term the
    // full series would add, its sum stays the same, bit for bit.
    const auto settled = [](double nextPower, double sum) {
        return std::fabs(nextPower) < std::fabs(sum) * 0x1p-55;
    };
    const double quarter = std::pow(p.q, 0.25);
    for (int c = 1; c <= n; ++c) {
        double num = 0, den = 0;
        for (int m = 0;; ++m) {
            const double term = numPowers[m] * sines_[c - 1][m];
            num += term;
            if (std::fabs(term) <= kNegligible || settled(numPowers[m + 1], num)) break;
        }
        for (int m = 1;; ++m) {
            const double term = denPowers[m] * cosines_[c - 1][m];
            den += term;
            if (std::fabs(term) <= kNegligible || settled(denPowers[m + 1], den)) break;
        }
        dst[c - 1] = coefficientFrom(num, den, p, quarter);
    }
    return {};
}

}  // namespace dsp::hilbert
