// Polyphase allpass half-band resamplers by a factor of two: two chains of
// first-order allpass sections (even-indexed sections form chain 0, odd ones
// chain 1) sharing one coefficient list. State is single precision, every
// section is computed in double precision and rounded once.
#pragma once

#include <memory>
#include <span>
#include <utility>

#include "common/error.hpp"

namespace dsp::resample {

// y[n] = a x[n] + x[n-1] - a y[n-1], as a (x - previousOutput) + previousInput.
struct allpassStage32 {
    double coefficient = 0;
    float previousInput = 0;
    float previousOutput = 0;

    float process(float x) {
        const double y = coefficient * (static_cast<double>(x) - previousOutput) + previousInput;
        previousInput = x;
        previousOutput = static_cast<float>(y);
        return previousOutput;
    }
};

// Sections with a capacity fixed at creation; size() of them are in use.
class allpassStages32 {
  public:
    allpassStages32() = default;
    explicit allpassStages32(int capacity);

    int size() const { return size_; }
    int capacity() const { return capacity_; }
    allpassStage32& operator[](int i) { return stages_[i]; }
    const allpassStage32& operator[](int i) const { return stages_[i]; }

    // Replaces the coefficients without allocating (see the resamplers).
    common::Error setCoefficients(std::span<const double> coefficients);
    void Reset();

    // Creation: `count` designed coefficients rounded to float (held as double).
    common::Error design(int count, double transition);

    // Chain 0 (even sections) on x, and chain 1 (odd sections) on x2.
    float runChain0(float x) {
        for (int i = 0; i < size_; i += 2) x = stages_[i].process(x);
        return x;
    }
    float runChain1(float x) {
        for (int i = 1; i < size_; i += 2) x = stages_[i].process(x);
        return x;
    }

  private:
    std::unique_ptr<allpassStage32[]> stages_;
    int capacity_ = 0;
    int size_ = 0;
};

// One input sample in, two output samples out (first is the earlier one).
class AllpassUpsampler2x32 {
  public:
    std::pair<float, float> ProcessSample(float x) {
        const float first = stages.runChain0(x);
        const float second = stages.runChain1(x);
        return {first, second};
    }
    void Reset() { stages.Reset(); }
    common::Error setCoefficients(std::span<const double> coefficients) {
        return stages.setCoefficients(coefficients);
    }

    allpassStages32 stages;
};

// Two input samples in (first is the earlier one), one output sample out.
class AllpassDownsampler2x32 {
  public:
    float ProcessSample(float first, float second) {
        const double v = stages.runChain0(second);
        const double w = stages.runChain1(first);
        return static_cast<float>(0.5 * (v + w));
    }
    void Reset() { stages.Reset(); }
    common::Error setCoefficients(std::span<const double> coefficients) {
        return stages.setCoefficients(coefficients);
    }

    allpassStages32 stages;
};

common::Result<std::unique_ptr<AllpassUpsampler2x32>> NewAllpassUpsampler2x32(int count,
                                                                              double transition);
common::Result<std::unique_ptr<AllpassDownsampler2x32>> NewAllpassDownsampler2x32(
    int count, double transition);

}  // namespace dsp::resample
