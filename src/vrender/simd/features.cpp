/*
 * Probes the processor once and hands out copies of the result under a mutex. The force flag is
 * kept apart from the cached probe and merged into each copy, so a change shows in the next
 * DetectFeatures call without a new probe.
 */
#include "vrender/simd/features.hpp"

#include <mutex>

namespace vrender::simd {
namespace {

std::mutex featuresMu;
bool detected = false;
bool forceGeneric = false;
Features cached;

Features probe() {
    Features f;
#if defined(__x86_64__) || defined(__i386__)
    // Needed before __builtin_cpu_supports when this runs ahead of the static constructors.
    __builtin_cpu_init();
    f.HasSSE = __builtin_cpu_supports("sse");
    f.HasSSE2 = __builtin_cpu_supports("sse2");
    f.HasSSE3 = __builtin_cpu_supports("sse3");
    f.HasSSSE3 = __builtin_cpu_supports("ssse3");
    f.HasSSE41 = __builtin_cpu_supports("sse4.1");
    f.HasAVX = __builtin_cpu_supports("avx");
    f.HasAVX2 = __builtin_cpu_supports("avx2");
    f.HasAVX512 = __builtin_cpu_supports("avx512f");
#endif
#if defined(__x86_64__)
    f.Architecture = "amd64";
#elif defined(__i386__)
    f.Architecture = "386";
#elif defined(__aarch64__)
    f.Architecture = "arm64";
    // Set for each arm64 build, with no run-time check.
    f.HasNEON = true;
#else
    f.Architecture = "unknown";
#endif
    return f;
}

}  // namespace

Features DetectFeatures() {
    std::lock_guard lock(featuresMu);
    if (!detected) {
        cached = probe();
        detected = true;
    }
    Features f = cached;
    f.ForceGeneric = forceGeneric;
    return f;
}

void SetForceGeneric(bool on) {
    std::lock_guard lock(featuresMu);
    forceGeneric = on;
}

}  // namespace vrender::simd
