// The range of input the pipeline takes in.
#pragma once

namespace dsp::shaper {

// No real signal comes near this magnitude. Below it nothing in the pipeline
// can overflow: a first-order allpass section amplifies by at most
// 1 + 2|a| < 3 (the sum of its impulse response's magnitudes), so a chain of
// 16 by less than 3^16 ~ 4.3e7, which keeps the upsampler's state below
// 1e30 x 4.3e7 < FLT_MAX; after the tanh everything is bounded by 1.
inline constexpr float kInputBound = 1e30f;

// True when every one of the n samples has a magnitude below kInputBound
// (so false for NaN and infinities).
bool WithinBound(const float* x, int n);

}  // namespace dsp::shaper
