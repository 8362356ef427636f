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

// DesignCoefficientsTo for a caller that redesigns often with the same count:
// the sines and cosines of the series depend only on the count, so they are
// kept until the count changes and a redesign for a new transition alone
// costs a fraction of a full one. Same values, bit for bit; allocates nothing.
class Designer {
  public:
    common::Error DesignTo(std::span<double> dst, double transition);

  private:
    // Counts up to kCount are remembered, with up to kTerms terms per
    // series (enough for any transition from 0.0001 up); others are
    // designed directly.
    static constexpr int kCount = 32;
    static constexpr int kTerms = 18;

    int order_ = 0;  // 2 x count + 1 of the values below; 0 for none
    int terms_ = 0;  // terms known for every coefficient
    double sines_[kCount][kTerms];
    double cosines_[kCount][kTerms];
};

}  // namespace dsp::hilbert
