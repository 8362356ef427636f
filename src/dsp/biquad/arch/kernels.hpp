// Block kernels running Section's recurrence over a buffer in place, one per
// instruction-set level, all giving ProcessSample's results bit for bit.
#pragma once

#include <cstddef>
#include <span>

#include "dsp/biquad/section.hpp"

namespace dsp::biquad::arch {

enum class Level { portable = 0, sse2 = 1, avx2 = 2 };

using BlockFunc = void (*)(Section& section, double* data, size_t count);

struct Kernel {
    const char* name;
    Level level;
    int priority;  // higher wins among the supported ones
    BlockFunc process;
};

// The kernel table, fixed when the library loads.
std::span<const Kernel> Kernels();

// Whether this processor runs code of that level.
bool Supported(Level level);

// The supported kernel of highest priority.
const Kernel& Best();

void processPortable(Section& section, double* data, size_t count);
void processSSE2(Section& section, double* data, size_t count);
void processAVX2(Section& section, double* data, size_t count);

}  // namespace dsp::biquad::arch
