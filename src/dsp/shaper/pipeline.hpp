// The saturator's oversampled waveshaping path for one or two channels:
// upsampler -> tanh (-> first-order low-pass) -> downsampler, sample by sample.
//
// Besides the plain per-sample code (the reference) there are vectorised
// versions that run both channels and both allpass chains side by side as a
// wavefront; they give the plain results bit for bit. The best one for this
// processor is chosen once when the library loads.
#pragma once

#include <span>

#include "dsp/biquad/section.hpp"
#include "dsp/resample/allpass2x.hpp"
#include "dsp/shaper/lanes.hpp"

namespace dsp::shaper {

enum class Path { plain, sse2, avx2 };

bool Supported(Path path);
Path BestPath();
const char* Name(Path path);

enum class Shape {
    published,  // rational tanh
    retained,   // exponential tanh, then the channel's low-pass
};

struct Channel {
    resample::AllpassUpsampler2x32* up = nullptr;
    resample::AllpassDownsampler2x32* down = nullptr;
    biquad::Section* lowpass = nullptr;  // retained only
};

// One sample through the plain path.
float ProcessSample(Shape shape, const Channel& channel, float x);

// `frames` samples of each channel; in[c] may equal out[c]. An unsupported
// path, more than two channels or channels of different section counts take
// the plain path. Allocates nothing.
void Run(Path path, Shape shape, std::span<const Channel> channels, const float* const* in,
         float* const* out, int frames);

// The same, keeping the vectorised state between calls: laying the channels'
// sections out for the kernels and back costs about as much as a few dozen
// samples, so a caller that runs the same channels call after call keeps
// them laid out here. While it holds them, the channels' own section state
// is stale: Release() writes it back (before the sections are read, reset or
// given a new count); Discard() drops it (when they are reset anyway).
class Pipeline {
  public:
    void Run(Path path, Shape shape, std::span<const Channel> channels, const float* const* in,
             float* const* out, int frames);
    void Release();
    void Discard() { held_ = 0; }
    // New coefficients for the same number of sections (the state stays), as
    // the channels' resamplers take them from setCoefficients.
    void UpdateCoefficients(std::span<const double> coefficients);

  private:
    Lanes lanes_;
    Channel channels_[2];
    size_t held_ = 0;  // channels laid out in lanes_; 0 when none
    bool retained_ = false;
};

}  // namespace dsp::shaper
