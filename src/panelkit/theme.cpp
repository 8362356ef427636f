#include "panelkit/theme.hpp"

#include <algorithm>

namespace panelkit {

RGBA mix(RGBA a, RGBA b, double t) {
    const auto channel = [t](std::uint8_t from, std::uint8_t to) {
        const double v = from + (double(to) - double(from)) * t + 0.5;
        // Clamped so that a t outside [0, 1] cannot overflow the byte.
        return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
    };
    return {channel(a.R, b.R), channel(a.G, b.G), channel(a.B, b.B), 255};
}

}  // namespace panelkit
