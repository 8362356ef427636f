/*
 * Builds a Butterworth low-pass as biquad sections whose leading denominator term is 1.
 * ButterworthLP runs design(), which checks order, sample rate and frequency before any
 * arithmetic, takes one LowpassRBJ section per pole pair with the Q from butterworthQ, and ends an
 * odd order with butterworthFirstOrderLP. Each section then goes through checkSection, and the
 * first failure returns an error with no sections.
 */
#include "dsp/pass/butterworth.hpp"

#include <cmath>

#include "common/format.hpp"

namespace dsp::pass {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kSqrtHalf = 0.7071067811865476;

biquad::Coefficients identity() {
    return {.B0 = 1};
}

common::Error checkSection(const biquad::Coefficients& c, int index) {
    const double all[] = {c.B0, c.B1, c.B2, c.A1, c.A2};
    for (double v : all) {
        if (!std::isfinite(v)) {
            return common::Errorf("%w: section %d has non-finite coefficients", ErrInvalidParams,
                                  index);
        }
    }
    // Very close to DC, cos(w) rounds to 1 and 1 - c becomes 0, which would leave a section that
    // outputs silence.
    if (c.B0 == 0 && c.B1 == 0 && c.B2 == 0) {
        return common::Errorf(
            "%w: section %d has a vanishing numerator (edge too close to DC or Nyquist)",
            ErrInvalidParams, index);
    }
    // Both poles lie inside the unit circle exactly when |A2| < 1 and |A1| < 1 + A2.
    if (!(std::fabs(c.A2) < 1 && 1 + c.A2 > std::fabs(c.A1))) {
        return common::Errorf(
            "%w: section %d is not strictly stable after rounding (edge too close to DC or "
            "Nyquist)",
            ErrInvalidParams, index);
    }
    return {};
}

common::Result<std::vector<biquad::Coefficients>> design(int order, double freq,
                                                         double sampleRate) {
    if (order < 1 || order > MaxOrder) {
        return {
            {},
            common::Errorf("%w: order %d outside [%d, %d]", ErrInvalidParams, order, 1, MaxOrder)};
    }
    if (!(sampleRate > 0) || !std::isfinite(sampleRate)) {
        return {{},
                common::Errorf("%w: sample rate %v must be finite and positive", ErrInvalidParams,
                               sampleRate)};
    }
    if (!validPassband(freq, sampleRate)) {
        return {{},
                common::Errorf("%w: frequency %v outside (0, %v)", ErrInvalidParams, freq,
                               sampleRate / 2)};
    }
    std::vector<biquad::Coefficients> sections;
    sections.reserve(static_cast<size_t>((order + 1) / 2));
    // Counts down so that Q rises along the cascade: order 4 gives index 1 (Q about 0.54), then
    // index 0 (about 1.31). For order 1 the loop starts at -1 and adds nothing.
    for (int i = order / 2 - 1; i >= 0; --i) {
        sections.push_back(LowpassRBJ(freq, butterworthQ(order, i), sampleRate));
    }
    if (order % 2 == 1) sections.push_back(butterworthFirstOrderLP(freq, sampleRate));
    for (size_t i = 0; i < sections.size(); ++i) {
        if (common::Error err = checkSection(sections[i], static_cast<int>(i))) return {{}, err};
    }
    return {std::move(sections), {}};
}

}  // namespace

common::Result<std::vector<biquad::Coefficients>> ButterworthLP(int order, double freq,
                                                                double sampleRate) {
    auto result = design(order, freq, sampleRate);
    if (result.err) result.err = common::Errorf("ButterworthLP: %w", result.err);
    return result;
}

biquad::Coefficients LowpassRBJ(double freq, double q, double sampleRate) {
    if (!validPassband(freq, sampleRate)) return identity();
    // A NaN, zero, negative or infinite q is replaced by the Butterworth value for order 2 instead
    // of failing.
    if (!(q > 0) || std::isinf(q)) q = kSqrtHalf;
    const double w = 6.283185307179586 * freq / sampleRate;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    if (a0 == 0) return identity();
    // Dividing by a0 makes the leading denominator term 1, as Section assumes. At freq =
    // sampleRate / 4, c is about 0, so B1 is twice B0 and A1 vanishes.
    return {
        .B0 = 0.5 * (1 - c) / a0,
        .B1 = (1 - c) / a0,
        .B2 = 0.5 * (1 - c) / a0,
        .A1 = -2 * c / a0,
        .A2 = (1 - alpha) / a0,
    };
}

double butterworthQ(int order, int index) {
    const double s = std::sin((2 * index + 1) * kPi / (2 * order));
    if (s == 0) return kSqrtHalf;
    return 1 / (2 * s);
}

biquad::Coefficients butterworthFirstOrderLP(double freq, double sampleRate) {
    const double t = std::tan(freq * kPi / sampleRate);
    const double a = 1 / (1 + t);
    // B2 and A2 stay exactly 0, which marks the section as first order. The gain at DC is 2t / 2t
    // = 1.
    return {.B0 = t * a, .B1 = t * a, .B2 = 0, .A1 = a * (t - 1), .A2 = 0};
}

}  // namespace dsp::pass
