/*
 * Stores the new target before raising the smoothing flag, so whoever sees the flag finds the
 * target.
 */
#include "framework/param/smoother.hpp"

#include <cmath>

namespace framework::param {

void Smoother::SetTarget(double target) {
    if (!std::isfinite(target)) return;
    if (std::fabs(target - target_.load()) < threshold_.load()) return;
    target_.store(target);
    smoothing_.store(true);
}

}  // namespace framework::param
