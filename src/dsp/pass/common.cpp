/*
 * Rejects NaN and infinity in either argument, and both band edges themselves.
 */
#include "dsp/pass/common.hpp"

#include <cmath>

namespace dsp::pass {

bool validPassband(double freq, double sampleRate) {
    return std::isfinite(sampleRate) && sampleRate > 0 && std::isfinite(freq) && freq > 0 &&
           freq < sampleRate / 2;
}

}  // namespace dsp::pass
