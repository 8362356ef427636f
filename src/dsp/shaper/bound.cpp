#include "dsp/shaper/bound.hpp"

#include <emmintrin.h>

#include <cmath>

namespace dsp::shaper {

bool WithinBound(const float* x, int n) {
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 bound = _mm_set1_ps(kInputBound);
    // The ordered compare is false for NaN, so a NaN clears its lane too.
    __m128 ok0 = _mm_castsi128_ps(_mm_set1_epi32(-1)), ok1 = ok0;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        ok0 = _mm_and_ps(ok0, _mm_cmplt_ps(_mm_and_ps(_mm_loadu_ps(x + i), magnitude), bound));
        ok1 = _mm_and_ps(ok1, _mm_cmplt_ps(_mm_and_ps(_mm_loadu_ps(x + i + 4), magnitude), bound));
    }
    bool ok = _mm_movemask_ps(_mm_and_ps(ok0, ok1)) == 0xf;
    for (; i < n; ++i) ok = ok && std::fabs(x[i]) < kInputBound;
    return ok;
}

}  // namespace dsp::shaper
