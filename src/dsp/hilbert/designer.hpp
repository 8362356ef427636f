// Closed-form design of the allpass-pair coefficients of a polyphase IIR
// half-band filter (elliptic modulus and nome from the transition band, then
// two theta-function series per coefficient).
#pragma once

#include <span>
#include <vector>

#include "common/error.hpp"

namespace dsp::hilbert {

// Designs numberOfCoeffs coefficients, ascending and in (0, 1), for a
// transition bandwidth in (0, 0.5).
common::Result<std::vector<double>> DesignCoefficients(int numberOfCoeffs, double transition);

// Designs dst.size() coefficients into dst without allocating; on error dst is
// left untouched.
common::Error DesignCoefficientsTo(std::span<double> dst, double transition);

}  // namespace dsp::hilbert
