// Shared pieces of the pass-filter designs.
#pragma once

#include "common/error.hpp"

namespace dsp::pass {

// Base error of every design failure.
constinit inline const common::Error ErrInvalidParams{"pass: invalid parameters"};

inline constexpr int MaxOrder = 64;

// True for a finite positive sample rate and a finite freq in (0, rate / 2).
bool validPassband(double freq, double sampleRate);

}  // namespace dsp::pass
