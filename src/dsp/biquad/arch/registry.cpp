/*
 * Holds the constant table of block kernels and chooses from it: Best() passes each entry through
 * Supported() and keeps the one of highest priority.
 */
#include "dsp/biquad/arch/kernels.hpp"

namespace dsp::biquad::arch {
namespace {

constinit const Kernel kTable[] = {
    {"portable", Level::portable, 0, processPortable},
    {"sse2", Level::sse2, 10, processSSE2},
    {"avx2", Level::avx2, 20, processAVX2},
};

}  // namespace

std::span<const Kernel> Kernels() {
    return kTable;
}

bool Supported(Level level) {
    switch (level) {
        case Level::portable:
        case Level::sse2:  // part of every x86-64 processor
            return true;
        case Level::avx2:
            return __builtin_cpu_supports("avx2");
    }
    return false;
}

const Kernel& Best() {
    // Entry 0 is the portable kernel, which needs no processor feature, so there is a result on
    // any machine; keep it first.
    const Kernel* best = &kTable[0];
    for (const Kernel& k : kTable) {
        if (Supported(k.level) && k.priority > best->priority) best = &k;
    }
    return *best;
}

void processPortable(Section& section, double* data, size_t count) {
    for (size_t i = 0; i < count; ++i) data[i] = section.ProcessSample(data[i]);
}

}  // namespace dsp::biquad::arch
