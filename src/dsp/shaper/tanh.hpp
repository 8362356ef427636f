// The waveshaper's two tanh approximations: double-precision arithmetic on a
// widened float, rounded once to float.
#pragma once

namespace dsp::shaper {

// Rational approximation; exactly +-1 from |x| >= 64, NaN stays NaN.
float publishedTanh(float x);

// (e - 1) / (1 + e) with e ~ exp(2x) from a polynomial in the fraction of
// x * 2/ln2; exactly +-1 from |x| >= 32, NaN returned unchanged.
float retainedTanh(float x);

}  // namespace dsp::shaper
