// The whole stereo pipeline's state laid out for the vectorised kernels.
//
// Lanes are [chain 0 left, chain 0 right, chain 1 left, chain 1 right]; stage j
// holds sections 2j (chain 0) and 2j + 1 (chain 1) of each channel. With an odd
// number of coefficients the last stage has no chain-1 section: those lanes
// pass their input through. Plain data only: this header is shared with files
// built for other instruction sets.
#pragma once

namespace dsp::shaper {

inline constexpr int kMaxStages = 16;

struct alignas(32) StageLanes {
    double coefficient[4];
    double previousInput[4];
    double previousOutput[4];
};

struct alignas(32) Lanes {
    StageLanes up[kMaxStages];
    StageLanes down[kMaxStages];
    // Output of the waveshaping stage, already in the downsampler's order
    // (chain 0 gets the second sample, chain 1 the first).
    alignas(32) double shaped[4];
    // First-order low-pass per channel: [left, right].
    alignas(16) double B0[2];
    alignas(16) double B1[2];
    alignas(16) double B2[2];
    alignas(16) double A1[2];
    alignas(16) double A2[2];
    alignas(16) double d0[2];
    alignas(16) double d1[2];
    // Scratch of the steady loop for many sections: each chain's stage
    // outputs of the last two steps ([row][chain][stage][lane]).
    alignas(32) double rows[2][2][kMaxStages][4];
    // All bits set in the lanes whose last stage passes its input through
    // (chain 1 with an odd count), for selecting them without a test.
    alignas(32) double chain1Pass[4];
    int stages = 0;         // sections per chain, rounded up
    bool oddCount = false;  // last stage's chain-1 lanes pass through
};

// Processes `frames` samples of both channels (inputs read before outputs of
// the same index are written, so in may equal out).
void runWavefrontSSE2(Lanes& lanes, bool retained, const float* const in[2], float* const out[2],
                      int frames);
void runWavefrontAVX2(Lanes& lanes, bool retained, const float* const in[2], float* const out[2],
                      int frames);

}  // namespace dsp::shaper
