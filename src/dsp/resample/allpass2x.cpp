/*
 * Owns the allpass sections behind the two resamplers and the ways to fill them. The New functions
 * build a resampler whose storage design() sizes to the designed count, and setCoefficients later
 * swaps values inside that storage without allocating. Both validate all coefficients before
 * touching any stage, so an error leaves the sections as they were.
 */
#include "dsp/resample/allpass2x.hpp"

#include <cmath>
#include <cstddef>

#include "common/format.hpp"
#include "dsp/hilbert/designer.hpp"

namespace dsp::resample {

// The stages start zeroed and size_ stays 0, so both chains pass their input through until
// coefficients are set.
allpassStages32::allpassStages32(int capacity)
    : stages_(new allpassStage32[static_cast<size_t>(capacity)]()), capacity_(capacity) {}

common::Error allpassStages32::setCoefficients(std::span<const double> coefficients) {
    const int n = static_cast<int>(coefficients.size());
    if (coefficients.empty() || coefficients.size() > static_cast<size_t>(capacity_)) {
        return common::Errorf("resample: allpass coefficient count %d outside 1..%d",
                              coefficients.size(), capacity_);
    }
    for (int i = 0; i < n; ++i) {
        const double a = coefficients[i];
        // Written as a negated range test so that NaN is refused as well. A magnitude of one or
        // more would make the section's feedback unstable.
        if (!(a > -1 && a < 1)) {
            return common::Errorf(
                "resample: allpass coefficient %d must be finite with magnitude below one: %g", i,
                a);
        }
    }
    if (n != size_) {
        // A new structure restarts from silence.
        for (int i = 0; i < n; ++i) stages_[i] = allpassStage32{};
    }
    // With an unchanged count only the coefficients change; the sample history stays, so the
    // signal carries on across a redesign.
    for (int i = 0; i < n; ++i) stages_[i].coefficient = coefficients[i];
    size_ = n;
    return {};
}

void allpassStages32::Reset() {
    // Stages past size_ may keep old history, but setCoefficients clears all it uses whenever the
    // count changes.
    for (int i = 0; i < size_; ++i) {
        stages_[i].previousInput = 0;
        stages_[i].previousOutput = 0;
    }
}

common::Error allpassStages32::design(int count, double transition) {
    auto designed = hilbert::DesignCoefficients(count, transition);
    if (designed.err) return common::Errorf("resample: allpass design: %w", designed.err);
    for (int i = 0; i < count; ++i) {
        const float rounded = static_cast<float>(designed.value[i]);
        // Tested after rounding, because a double just below 1, such as 0.99999999, becomes
        // exactly 1 as a float.
        if (!(rounded > -1 && rounded < 1)) {
            return common::Errorf(
                "resample: allpass coefficient %d is unstable at float32 precision: %g", i,
                rounded);
        }
    }
    *this = allpassStages32(count);
    for (int i = 0; i < count; ++i) {
        stages_[i].coefficient = static_cast<float>(designed.value[i]);
    }
    size_ = count;
    return {};
}

namespace {

template <typename Resampler>
common::Result<std::unique_ptr<Resampler>> designAllpassStages32(int count, double transition) {
    auto r = std::make_unique<Resampler>();
    if (common::Error err = r->stages.design(count, transition)) return {nullptr, err};
    return {std::move(r), {}};
}

}  // namespace

common::Result<std::unique_ptr<AllpassUpsampler2x32>> NewAllpassUpsampler2x32(int count,
                                                                              double transition) {
    return designAllpassStages32<AllpassUpsampler2x32>(count, transition);
}

common::Result<std::unique_ptr<AllpassDownsampler2x32>> NewAllpassDownsampler2x32(
    int count, double transition) {
    return designAllpassStages32<AllpassDownsampler2x32>(count, transition);
}

}  // namespace dsp::resample
