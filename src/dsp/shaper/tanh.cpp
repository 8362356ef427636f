/*
 * Evaluates two tanh curves on a widened float and narrows the quotient at the end.
 */
#include "dsp/shaper/tanh.hpp"

#include <cmath>

namespace dsp::shaper {

float publishedTanh(float x) {
    const double xd = x;
    const double a = std::fabs(xd);
    // Infinities also leave here; the quotient below would turn them into NaN.
    if (a >= 64) return std::copysign(1.0f, x);
    const double p =
        1.0397137987815832 +
        a * (0.5495375817049513 +
             a * (2.1318413910407057 + a * (-1.4606006922712824 + 0.9199635834677016 * a)));
    return static_cast<float>(xd * p / (1 + p * a));
}

float retainedTanh(float x) {
    // NaN must go before m is cast to int.
    if (std::isnan(x)) return x;
    const double xd = x;
    if (std::fabs(xd) >= 32) return std::copysign(1.0f, x);
    const double t = static_cast<float>(2.885390043258667 * xd);
    const double m = std::nearbyint(t);
    const double f = t - m;
    const double p =
        1 + f * (0.6931183338165283 +
                 f * (0.24023962020874023 + f * (0.05595384165644646 + f * 0.0096054058521986)));
    // For x = 1, t is about 2.885, m = 3, f about -0.115, e about 7.39, result 0.762.
    const double e = static_cast<float>(std::ldexp(p, static_cast<int>(m)));
    return static_cast<float>((e - 1) / (1 + e));
}

}  // namespace dsp::shaper
