#include <cmath>
#include <cstdio>

#include "morvane/processor.hpp"

namespace morvane {

std::string formatControl(double plain) {
    const double a = static_cast<float>(plain);
    if (a == 0) return "0";
    const double e = std::floor(std::log(a) * 0.4342944819032518);
    const double scale = std::pow(10.0, 3 - e);
    const double r = std::round(a * scale) / scale;
    // Four significant digits without trailing zeros, exponent form below
    // 1e-4 and from 1e4 on: exactly what %.4g does.
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", r);
    return text;
}

}  // namespace morvane
