/*
 * Samples a filter function into a table of 16-bit fixed-point weights, mirrored about its middle.
 * Normalize then works phase by phase, a phase being the entries one subpixel scale apart, one for
 * each tap, and nudges their sum towards ImageFilterScale. It relies on the diameter and weights
 * that Calculate sets first.
 */
#include "vrender/image/filter_lut.hpp"

#include <cmath>

namespace vrender::image {
namespace {

// Rounds halves away from zero, as the cast alone truncates: 2.5 gives 3 and -2.5 gives -3.
int iround(double v) {
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

}  // namespace

void ImageFilterLUT::Calculate(const FilterFunction& filter, bool normalize) {
    radius_ = filter.Radius();
    unsigned ceilRadius = static_cast<unsigned>(std::ceil(radius_));
    diameter_ = 2 * ceilRadius;
    // A radius of 1.5 rounds up to 2, giving a diameter of 4 and a start of -1.
    start_ = 1 - static_cast<int>(ceilRadius);
    std::size_t size = static_cast<std::size_t>(diameter_) * ImageSubpixelScale;
    // The table never shrinks, so after a smaller filter its tail holds old weights; take the
    // length from diameter_, not from weights_.size().
    if (weights_.size() < size) weights_.resize(size);

    const unsigned pivot = diameter_ << (ImageSubpixelShift - 1);
    for (unsigned i = 0; i < pivot; ++i) {
        double x = static_cast<double>(i) / ImageSubpixelScale;
        auto w = static_cast<std::int16_t>(iround(filter.CalcWeight(x) * ImageFilterScale));
        weights_[pivot + i] = w;
        weights_[pivot - i] = w;
    }
    // The mirrored writes stop at index 1, so entry 0 has to be filled separately.
    weights_[0] = weights_[size - 1];
    if (normalize) Normalize();
}

void ImageFilterLUT::Normalize() {
    if (diameter_ == 0) return;
    auto at = [this](unsigned tap, unsigned phase) -> std::int16_t& {
        return weights_[tap * ImageSubpixelScale + phase];
    };
    for (unsigned i = 0; i < ImageSubpixelScale; ++i) {
        // Rescaling and the unit hand-out settle in one or two rounds; the cap
        // only guards against a phase that cannot be brought to the sum.
        for (int round = 0; round < 64; ++round) {
            int sum = 0;
            for (unsigned j = 0; j < diameter_; ++j) sum += at(j, i);
            // A zero sum must leave here too, since the next line divides by it.
            if (sum == ImageFilterScale || sum == 0) break;
            double k = static_cast<double>(ImageFilterScale) / sum;
            sum = 0;
            for (unsigned j = 0; j < diameter_; ++j) {
                at(j, i) = static_cast<std::int16_t>(iround(at(j, i) * k));
                sum += at(j, i);
            }
            sum -= ImageFilterScale;
            const int inc = sum > 0 ? -1 : 1;
            // Units go to the centre taps first: centre, centre, centre - 1,
            // centre + 1, centre - 2, ...
            bool plus = true;
            for (unsigned j = 0; j < diameter_ && sum != 0; ++j) {
                plus = !plus;
                // With four taps the walk visits 2, 2, 1, 3, so tap 0 gets no unit.
                unsigned idx = plus ? diameter_ / 2 + j / 2 : diameter_ / 2 - j / 2;
                if (at(idx, i) < ImageFilterScale) {
                    at(idx, i) = static_cast<std::int16_t>(at(idx, i) + inc);
                    sum += inc;
                }
            }
        }
    }
    const unsigned pivot = diameter_ << (ImageSubpixelShift - 1);
    // Phases were adjusted independently, which can break the symmetry; the lower half is copied
    // over the upper to restore it.
    for (unsigned i = 0; i < pivot; ++i) weights_[pivot + i] = weights_[pivot - i];
    weights_[0] = weights_[static_cast<std::size_t>(diameter_) * ImageSubpixelScale - 1];
}

ImageFilterLUT NewImageFilterLUTWithFilter(const FilterFunction& filter, bool normalize) {
    ImageFilterLUT lut;
    lut.Calculate(filter, normalize);
    return lut;
}

}  // namespace vrender::image
