// Linked into every renderer test: MORVANE_VRENDER_GENERIC=1 forces the
// generic pixel kernels before the first kernel call.
#include <cstdlib>

#include "vrender/simd/features.hpp"

namespace {

struct ForceGenericFromEnv {
    ForceGenericFromEnv() {
        const char* v = std::getenv("MORVANE_VRENDER_GENERIC");
        if (v != nullptr && *v != '\0' && *v != '0') vrender::simd::SetForceGeneric(true);
    }
} forceGenericFromEnv;

}  // namespace
