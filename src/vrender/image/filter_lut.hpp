// The weight table of an image filter: for each of 256 subpixel phases the
// weights of the filter's taps in 1/16384 units.
#pragma once

#include <cstdint>
#include <vector>

#include "vrender/image/filters.hpp"

namespace vrender::image {

inline constexpr int ImageFilterShift = 14;
inline constexpr int ImageFilterScale = 1 << ImageFilterShift;
inline constexpr int ImageSubpixelShift = 8;
inline constexpr int ImageSubpixelScale = 1 << ImageSubpixelShift;

class ImageFilterLUT {
  public:
    ImageFilterLUT() = default;

    void Calculate(const FilterFunction& filter, bool normalize = true);
    // Makes every phase sum to exactly ImageFilterScale.
    void Normalize();

    double Radius() const { return radius_; }
    unsigned Diameter() const { return diameter_; }
    int Start() const { return start_; }
    // diameter * 256 weights: tap j of phase i at j * 256 + i.
    const std::vector<std::int16_t>& WeightArray() const { return weights_; }

  private:
    double radius_ = 0;
    unsigned diameter_ = 0;
    int start_ = 0;
    std::vector<std::int16_t> weights_;
};

ImageFilterLUT NewImageFilterLUTWithFilter(const FilterFunction& filter, bool normalize);

}  // namespace vrender::image
