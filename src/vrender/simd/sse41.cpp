// SSE4.1 kernels (with SSSE3): blends in 16-bit lanes, 4 pixels per step.
#include <smmintrin.h>
#include <tmmintrin.h>

#include <cmath>

#include "vrender/simd/impls.hpp"
#include "vrender/simd/lanes_sse2.hpp"
#include "vrender/simd/scalar.hpp"

#pragma GCC push_options
#pragma GCC target("ssse3,sse4.1")

#include "vrender/simd/runs_sse.hpp"

namespace vrender::simd::sse41 {
namespace {

// Widens one byte of each of two pixels over that pixel's four 16-bit lanes:
// mask picks byte i for pixel 0 and byte j for pixel 1.
inline __m128i spread(__m128i bytes, int i, int j) {
    // An index of -1 has its top bit set, which makes the shuffle write a zero byte. Each picked
    // byte is thus zero-extended to 16 bits: spread(d, 3, 7) gives the alphas of pixels 0 and 1,
    // four lanes each.
    const __m128i mask =
        _mm_setr_epi8(static_cast<char>(i), -1, static_cast<char>(i), -1, static_cast<char>(i), -1,
                      static_cast<char>(i), -1, static_cast<char>(j), -1, static_cast<char>(j), -1,
                      static_cast<char>(j), -1, static_cast<char>(j), -1);
    return _mm_shuffle_epi8(bytes, mask);
}

// As lanes::Blend, with the sign instructions.
inline __m128i blend(__m128i d, __m128i c, __m128i alpha) {
    // Mul255 works on 0..255, so it gets the absolute difference and the sign is put back
    // afterwards. From 200 to 100 at alpha 128, diff is -100, m is 50 and the result is 150. Where
    // diff is 0 the sign instruction gives 0, which leaves d unchanged.
    __m128i diff = _mm_sub_epi16(c, d);
    __m128i m = lanes::Mul255(_mm_abs_epi16(diff), alpha);
    return _mm_add_epi16(d, _mm_sign_epi16(m, diff));
}

// Blends 4 pixels d (stored at dst) with per-pixel colours c (4 lanes each)
// and alphas.
inline void blend4(std::uint8_t* dst, __m128i d, __m128i cLo, __m128i cHi, __m128i alphaLo,
                   __m128i alphaHi) {
    __m128i lo = blend(_mm_cvtepu8_epi16(d), cLo, alphaLo);
    __m128i hi = blend(_mm_unpackhi_epi8(d, _mm_setzero_si128()), cHi, alphaHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
}

// Form for callers that have not loaded the destination yet; Lanes::Blend4 passes its own d
// because the shared loops have already read it for their opacity test.
inline void blend4(std::uint8_t* dst, __m128i cLo, __m128i cHi, __m128i alphaLo, __m128i alphaHi) {
    blend4(dst, _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst)), cLo, cHi, alphaLo, alphaHi);
}

struct Lanes {
    static __m128i Widen(__m128i v) { return _mm_cvtepu8_epi16(v); }
    static void Alphas(std::uint32_t covers4, __m128i a, __m128i* lo, __m128i* hi) {
        // Cover bytes 0 and 1 go to the low two pixels, 2 and 3 to the high two, matching the
        // halves that blend4 widens from d.
        __m128i cv = _mm_cvtsi32_si128(static_cast<int>(covers4));
        *lo = lanes::Mul255(spread(cv, 0, 1), a);
        *hi = lanes::Mul255(spread(cv, 2, 3), a);
    }
    static void Blend4(std::uint8_t* dst, __m128i d, __m128i c, __m128i alphaLo, __m128i alphaHi) {
        blend4(dst, d, c, c, alphaLo, alphaHi);
    }
};

}  // namespace

void FillRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
              int count) {
    // A fill only repeats one pixel, so the SSE2 stores serve this record as well.
    sse2::FillRGBA(dst, r, g, b, a, count);
}

void BlendSolidHspanRGBA(std::uint8_t* dst, const std::uint8_t* covers, int count, std::uint8_t r,
                         std::uint8_t g, std::uint8_t b, std::uint8_t a, bool premulSrc) {
    runs::BlendSolidHspanRGBA<Lanes>(dst, covers, count, r, g, b, a, premulSrc);
}

void BlendSolidHspanPlainRGBA(std::uint8_t* dst, const std::uint8_t* covers, int count,
                              std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    runs::SolidHspan<Lanes, true>(dst, covers, count, r, g, b, a);
}

void BlendHlineRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                    std::uint8_t a, std::uint8_t cover, int count, bool premulSrc) {
    runs::BlendHlineRGBA<Lanes>(dst, r, g, b, a, cover, count, premulSrc);
}

void BlendHlinePlainRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t a, std::uint8_t cover, int count) {
    runs::BlendHlinePlainRGBA<Lanes>(dst, r, g, b, a, cover, count);
}

void BlendColorHspanRGBA(std::uint8_t* dst, const std::uint8_t* srcColors,
                         const std::uint8_t* covers, int count, bool premulSrc) {
    // Null covers must leave here, because the loop below loads 4 coverage bytes per step without
    // a check. Premultiplied colours follow another rule, so from here on the source is plain, and
    // the tail passes false.
    if (premulSrc || covers == nullptr) {
        generic::BlendColorHspanRGBA(dst, srcColors, covers, count, premulSrc);
        return;
    }
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint32_t c4 = lanes::Load32(covers + i);
        // Four zero coverages leave the group untouched, without loading its colours or
        // destination.
        if (c4 == 0) continue;
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srcColors + 4 * i));
        __m128i cv = _mm_cvtsi32_si128(static_cast<int>(c4));
        // The effective alpha of each pixel is its source alpha times its coverage: 128 and 128
        // give 64. This has to be read from s before the next step overwrites the alpha bytes with
        // 255.
        __m128i alphaLo = lanes::Mul255(spread(s, 3, 7), spread(cv, 0, 1));
        __m128i alphaHi = lanes::Mul255(spread(s, 11, 15), spread(cv, 2, 3));
        // With 255 as the source's alpha lane, the colour blend also yields the result alpha,
        // moving the destination alpha towards 255 by the effective alpha. A pixel whose effective
        // alpha is 0 keeps its bytes, so mixed groups need no branch.
        s = _mm_or_si128(s, opaque);
        blend4(dst + 4 * i, _mm_cvtepu8_epi16(s), _mm_unpackhi_epi8(s, _mm_setzero_si128()),
               alphaLo, alphaHi);
    }
    for (; i < count; ++i) scalar::ColorPixel(dst + 4 * i, srcColors + 4 * i, covers[i], false);
}

void PremultiplyRGBA(std::uint8_t* dst, int count) {
    // Alpha lanes multiply by 255, which leaves them unchanged.
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i k255 = _mm_set1_epi16(255);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
        __m128i lo = _mm_cvtepu8_epi16(d);
        __m128i hi = _mm_unpackhi_epi8(d, _mm_setzero_si128());
        // The blend picks 255 for lanes 3 and 7 and the pixel's alpha elsewhere; without it alpha
        // would be multiplied by itself. The pixel (200, 100, 50, 128) becomes (100, 50, 25, 128).
        __m128i aLo = _mm_blendv_epi8(spread(d, 3, 7), k255, alphaLane);
        __m128i aHi = _mm_blendv_epi8(spread(d, 11, 15), k255, alphaLane);
        d = _mm_packus_epi16(lanes::Mul255(lo, aLo), lanes::Mul255(hi, aHi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), d);
    }
    // The last 0 to 3 pixels go to the generic kernel, starting after the groups already
    // converted, since a second pass over those would darken them again.
    generic::PremultiplyRGBA(dst + 4 * i, count - i);
}

// Works in doubles, one pixel per step, as the pairs (R, G) and (B, alpha). This kernel takes
// every run and so returns true even when a transparent source leaves dst unchanged. Red with
// alpha 128 over opaque blue gives (128, 0, 127, 255).
bool CompSrcOverHspanRGBA(std::uint8_t* dst, const std::uint8_t* src, double inverse, int count) {
    if (src[3] == 0) return true;
    const double sa = src[3] / 255.0;
    const __m128d k255 = _mm_set1_pd(255.0);
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d zero = _mm_setzero_pd();
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d inv = _mm_set1_pd(inverse);
    // Source lanes (R, G) and (B, alpha): colours premultiplied, alpha as is.
    const __m128d sRG = _mm_mul_pd(_mm_div_pd(_mm_setr_pd(src[0], src[1]), k255), _mm_set1_pd(sa));
    const __m128d sBA = _mm_setr_pd(src[2] / 255.0 * sa, sa);
    for (int i = 0; i < count; ++i) {
        std::uint8_t* p = dst + 4 * i;
        double da = p[3] / 255.0;
        __m128d dRG = _mm_mul_pd(_mm_div_pd(_mm_setr_pd(p[0], p[1]), k255), _mm_set1_pd(da));
        __m128d dBA = _mm_setr_pd(p[2] / 255.0 * da, da);
        // The same sum serves colours and alpha because both sides are premultiplied: source plus
        // destination times inverse.
        __m128d rRG = _mm_add_pd(sRG, _mm_mul_pd(dRG, inv));
        __m128d rBA = _mm_add_pd(sBA, _mm_mul_pd(dBA, inv));
        double ra = _mm_cvtsd_f64(_mm_unpackhi_pd(rBA, rBA));
        // The division below needs a positive result alpha; otherwise the pixel is cleared to
        // zero.
        if (ra <= 0) {
            p[0] = p[1] = p[2] = p[3] = 0;
            continue;
        }
        __m128d raV = _mm_set1_pd(ra);
        rRG = _mm_div_pd(rRG, raV);
        // Only B is divided by the result alpha. The move keeps the upper lane of rBA, so alpha
        // itself stays undivided.
        rBA = _mm_move_sd(rBA, _mm_div_pd(rBA, raV));
        // Clamping to 0..1 comes before scaling, so the rounded value fits a byte; adding 0.5 and
        // taking the floor rounds halves up.
        rRG = _mm_floor_pd(
            _mm_add_pd(_mm_mul_pd(_mm_min_pd(_mm_max_pd(rRG, zero), one), k255), half));
        rBA = _mm_floor_pd(
            _mm_add_pd(_mm_mul_pd(_mm_min_pd(_mm_max_pd(rBA, zero), one), k255), half));
        // Each conversion leaves two 32-bit integers in its low half; joining them gives R, G, B,
        // A in order, and the two packs narrow them to the 4 bytes of the pixel.
        __m128i v = _mm_packs_epi32(
            _mm_unpacklo_epi64(_mm_cvttpd_epi32(rRG), _mm_cvttpd_epi32(rBA)), _mm_setzero_si128());
        v = _mm_packus_epi16(v, v);
        std::uint32_t out = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
        std::memcpy(p, &out, 4);
    }
    return true;
}

}  // namespace vrender::simd::sse41

#pragma GCC pop_options
