/*
 * Supplies the four-lane double operations in V and instantiates the wavefront template with them.
 * Each input sample is copied into both chain halves, and storeOutput averages those halves back
 * into one float per channel. V has to be defined before wavefront.inl is included, since the
 * entry point at the end passes it as the template argument.
 */
#include <immintrin.h>

#include "dsp/shaper/lanes.hpp"

namespace dsp::shaper {
namespace {

// One register: [chain 0 left, chain 0 right, chain 1 left, chain 1 right].
struct V {
    using T = __m256d;

    // An aligned load, like the store below: p must sit on a 32-byte boundary or the access
    // faults.
    static T load(const double* p) { return _mm256_load_pd(p); }
    static void store(double* p, T v) { _mm256_store_pd(p, v); }
    static T set(double x) { return _mm256_set1_pd(x); }
    static T add(T a, T b) { return _mm256_add_pd(a, b); }
    static T sub(T a, T b) { return _mm256_sub_pd(a, b); }
    static T mul(T a, T b) { return _mm256_mul_pd(a, b); }
    static T div(T a, T b) { return _mm256_div_pd(a, b); }
    // Rounds to float precision and widens again, as a static_cast<float> does in scalar code.
    static T toFloat(T v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }
    static T abs(T v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }
    static T unitWithSignOf(T v) {
        return _mm256_or_pd(_mm256_and_pd(_mm256_set1_pd(-0.0), v), _mm256_set1_pd(1));
    }
    // The ordered comparison is false for NaN, so a NaN lane is not taken for a large value.
    static T atLeast(T v, double limit) {
        return _mm256_cmp_pd(v, _mm256_set1_pd(limit), _CMP_GE_OQ);
    }
    static T isNaN(T v) { return _mm256_cmp_pd(v, v, _CMP_UNORD_Q); }
    // The blend takes its second operand where the mask is set, hence b before a.
    static T select(T mask, T a, T b) { return _mm256_blendv_pd(b, a, mask); }
    // Nearest integer, ties to even.
    static T roundEven(T v) {
        return _mm256_round_pd(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    }
    // 2^m for integral m in the normal range.
    static T pow2(T m) {
        const T biased = _mm256_add_pd(m, _mm256_set1_pd(1023 + 4503599627370496.0));
        // For m = 3 the low bits hold 1026; the shift drops the old exponent and leaves 1026 in
        // its place, which is 2^3 = 8.
        return _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(biased), 52));
    }

    // Chain 0 is taken from y in either case; chain 1 comes from x when pass is true, as -pass
    // then fills its two lanes with ones.
    static T keepChain1(T y, T x, bool pass) {
        return _mm256_blendv_pd(y, x, _mm256_castsi256_pd(_mm256_set_epi64x(-pass, -pass, 0, 0)));
    }
    static T swapChains(T v) { return _mm256_permute2f128_pd(v, v, 0x01); }
    static __m128d chain0(T v) { return _mm256_castpd256_pd128(v); }
    static __m128d chain1(T v) { return _mm256_extractf128_pd(v, 1); }
    static T join(__m128d c0, __m128d c1) {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(c0), c1, 1);
    }

    static T input(const float* const in[2], int s, bool stereo) {
        // Mono never reads in[1]; its right lanes run on zeros.
        const __m128d x = _mm_set_pd(stereo ? in[1][s] : 0.0, in[0][s]);
        return join(x, x);
    }
    // 0.5 (chain 0 + chain 1), rounded to float; the second channel first, so
    // that with both pointing at one buffer the first channel's value stands.
    static void storeOutput(float* const out[2], int r, T y, bool stereo) {
        const __m128 v =
            _mm_cvtpd_ps(_mm_mul_pd(_mm_set1_pd(0.5), _mm_add_pd(chain0(y), chain1(y))));
        if (stereo) _mm_store_ss(&out[1][r], _mm_shuffle_ps(v, v, 1));
        _mm_store_ss(&out[0][r], v);
    }
};

}  // namespace
}  // namespace dsp::shaper

#include "dsp/shaper/wavefront.inl"

namespace dsp::shaper {

void runWavefrontAVX2(Lanes& lanes, bool retained, const float* const in[2], float* const out[2],
                      int frames) {
    runWavefront<V>(lanes, retained, in, out, frames);
}

}  // namespace dsp::shaper
