// Thin wrapper over the Butterworth low-pass design for callers that have no
// use for its error: the sections, or none when the design fails.
#pragma once

#include <vector>

#include "dsp/biquad/section.hpp"

namespace dsp::lowpass {

std::vector<biquad::Coefficients> Butterworth(int order, double freq, double sampleRate);

}  // namespace dsp::lowpass
