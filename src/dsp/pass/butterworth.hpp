// Butterworth low-pass design as a cascade of biquad sections.
#pragma once

#include <vector>

#include "common/error.hpp"
#include "dsp/biquad/section.hpp"
#include "dsp/pass/common.hpp"

namespace dsp::pass {

// (order + 1) / 2 sections: the second-order ones first, then for an odd order
// one first-order section. Errors wrap ErrInvalidParams.
common::Result<std::vector<biquad::Coefficients>> ButterworthLP(int order, double freq,
                                                                double sampleRate);

// The cookbook second-order low-pass; the identity section for an invalid band.
biquad::Coefficients LowpassRBJ(double freq, double q, double sampleRate);

// Q of the index-th second-order section of a Butterworth filter of that order.
double butterworthQ(int order, int index);

// Bilinear first-order low-pass.
biquad::Coefficients butterworthFirstOrderLP(double freq, double sampleRate);

}  // namespace dsp::pass
