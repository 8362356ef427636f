#include <emmintrin.h>

#include "dsp/biquad/arch/kernels.hpp"

namespace dsp::biquad::arch {

// d0 and d1 updated as one pair: (B1 x - A1 y) + d1 in the low lane, B2 x - A2 y
// in the high lane (add_sd leaves the high lane as it is).
void processSSE2(Section& section, double* data, size_t count) {
    const Coefficients& c = section.coefficients;
    const __m128d b12 = _mm_set_pd(c.B2, c.B1);
    const __m128d a12 = _mm_set_pd(c.A2, c.A1);
    const __m128d b0 = _mm_set_sd(c.B0);
    __m128d d = _mm_set_pd(section.d1, section.d0);
    for (size_t i = 0; i < count; ++i) {
        const __m128d x = _mm_set1_pd(data[i]);
        const __m128d y = _mm_add_sd(_mm_mul_sd(b0, x), d);
        const __m128d yy = _mm_unpacklo_pd(y, y);
        const __m128d t = _mm_sub_pd(_mm_mul_pd(b12, x), _mm_mul_pd(a12, yy));
        d = _mm_add_sd(t, _mm_unpackhi_pd(d, d));
        _mm_store_sd(&data[i], y);
    }
    _mm_storel_pd(&section.d0, d);
    _mm_storeh_pd(&section.d1, d);
}

}  // namespace dsp::biquad::arch
