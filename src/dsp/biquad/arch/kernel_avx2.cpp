#include <immintrin.h>

#include "dsp/biquad/arch/kernels.hpp"

namespace dsp::biquad::arch {

// The input products of four samples are formed at once; the recurrence on y
// stays serial, so every value is the portable kernel's.
void processAVX2(Section& section, double* data, size_t count) {
    const Coefficients& c = section.coefficients;
    const __m256d b0 = _mm256_set1_pd(c.B0);
    const __m256d b1 = _mm256_set1_pd(c.B1);
    const __m256d b2 = _mm256_set1_pd(c.B2);
    double d0 = section.d0;
    double d1 = section.d1;
    size_t i = 0;
    alignas(32) double p0[4], p1[4], p2[4];
    for (; i + 4 <= count; i += 4) {
        const __m256d x = _mm256_loadu_pd(&data[i]);
        _mm256_store_pd(p0, _mm256_mul_pd(b0, x));
        _mm256_store_pd(p1, _mm256_mul_pd(b1, x));
        _mm256_store_pd(p2, _mm256_mul_pd(b2, x));
        for (int k = 0; k < 4; ++k) {
            const double y = p0[k] + d0;
            d0 = p1[k] - c.A1 * y + d1;
            d1 = p2[k] - c.A2 * y;
            data[i + k] = y;
        }
    }
    // Written out rather than calling Section's inline members, which must not
    // be emitted from this AVX2-compiled file.
    for (; i < count; ++i) {
        const double x = data[i];
        const double y = c.B0 * x + d0;
        d0 = c.B1 * x - c.A1 * y + d1;
        d1 = c.B2 * x - c.A2 * y;
        data[i] = y;
    }
    section.d0 = d0;
    section.d1 = d1;
}

}  // namespace dsp::biquad::arch
