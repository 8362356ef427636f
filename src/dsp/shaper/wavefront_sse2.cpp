#include <emmintrin.h>

#include "dsp/shaper/lanes.hpp"

namespace dsp::shaper {
namespace {

// Two registers per lane vector: chain 0 [left, right] and chain 1 [left, right].
struct V {
    struct T {
        __m128d c0, c1;
    };

    static T load(const double* p) { return {_mm_load_pd(p), _mm_load_pd(p + 2)}; }
    static void store(double* p, T v) {
        _mm_store_pd(p, v.c0);
        _mm_store_pd(p + 2, v.c1);
    }
    static T set(double x) { return {_mm_set1_pd(x), _mm_set1_pd(x)}; }
    static T add(T a, T b) { return {_mm_add_pd(a.c0, b.c0), _mm_add_pd(a.c1, b.c1)}; }
    static T sub(T a, T b) { return {_mm_sub_pd(a.c0, b.c0), _mm_sub_pd(a.c1, b.c1)}; }
    static T mul(T a, T b) { return {_mm_mul_pd(a.c0, b.c0), _mm_mul_pd(a.c1, b.c1)}; }
    static T div(T a, T b) { return {_mm_div_pd(a.c0, b.c0), _mm_div_pd(a.c1, b.c1)}; }
    static __m128d toFloat(__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }
    static T toFloat(T v) { return {toFloat(v.c0), toFloat(v.c1)}; }
    static __m128d signBit() { return _mm_set1_pd(-0.0); }
    static T abs(T v) { return {_mm_andnot_pd(signBit(), v.c0), _mm_andnot_pd(signBit(), v.c1)}; }
    static __m128d unit(__m128d v) { return _mm_or_pd(_mm_and_pd(signBit(), v), _mm_set1_pd(1)); }
    static T unitWithSignOf(T v) { return {unit(v.c0), unit(v.c1)}; }
    static T atLeast(T v, double limit) {
        return {_mm_cmpge_pd(v.c0, _mm_set1_pd(limit)), _mm_cmpge_pd(v.c1, _mm_set1_pd(limit))};
    }
    static T isNaN(T v) { return {_mm_cmpunord_pd(v.c0, v.c0), _mm_cmpunord_pd(v.c1, v.c1)}; }
    static __m128d select(__m128d mask, __m128d a, __m128d b) {
        return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
    }
    static T select(T mask, T a, T b) {
        return {select(mask.c0, a.c0, b.c0), select(mask.c1, a.c1, b.c1)};
    }
    // Nearest integer, ties to even (exact for magnitudes below 2^51).
    static __m128d roundEven(__m128d v) {
        const __m128d magic = _mm_set1_pd(6755399441055744.0);
        return _mm_sub_pd(_mm_add_pd(v, magic), magic);
    }
    static T roundEven(T v) { return {roundEven(v.c0), roundEven(v.c1)}; }
    // 2^m for integral m in the normal range: the biased exponent built in the
    // low mantissa bits, then shifted into place.
    static __m128d pow2(__m128d m) {
        const __m128d biased = _mm_add_pd(m, _mm_set1_pd(1023 + 4503599627370496.0));
        return _mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(biased), 52));
    }
    static T pow2(T m) { return {pow2(m.c0), pow2(m.c1)}; }

    static T keepChain1(T y, T x, bool pass) { return {y.c0, pass ? x.c1 : y.c1}; }
    static T swapChains(T v) { return {v.c1, v.c0}; }
    static __m128d chain0(T v) { return v.c0; }
    static __m128d chain1(T v) { return v.c1; }
    static T join(__m128d c0, __m128d c1) { return {c0, c1}; }

    static T input(const float* const in[2], int s, bool stereo) {
        const __m128d x = _mm_set_pd(stereo ? in[1][s] : 0.0, in[0][s]);
        return {x, x};
    }
    // 0.5 (chain 0 + chain 1), rounded to float; the second channel first, so
    // that with both pointing at one buffer the first channel's value stands.
    static void storeOutput(float* const out[2], int r, T y, bool stereo) {
        const __m128 v = _mm_cvtpd_ps(_mm_mul_pd(_mm_set1_pd(0.5), _mm_add_pd(y.c0, y.c1)));
        if (stereo) _mm_store_ss(&out[1][r], _mm_shuffle_ps(v, v, 1));
        _mm_store_ss(&out[0][r], v);
    }
};

}  // namespace
}  // namespace dsp::shaper

#include "dsp/shaper/wavefront.inl"

namespace dsp::shaper {

void runWavefrontSSE2(Lanes& lanes, bool retained, const float* const in[2], float* const out[2],
                      int frames) {
    runWavefront<V>(lanes, retained, in, out, frames);
}

}  // namespace dsp::shaper
