// SSE2 kernels: fills with 128-bit stores, blends 4 pixels per step.
#include "vrender/simd/impls.hpp"
#include "vrender/simd/lanes_sse2.hpp"
#include "vrender/simd/runs_sse.hpp"
#include "vrender/simd/scalar.hpp"

namespace vrender::simd::sse2 {
namespace {

// Coverages of 4 pixels, each repeated over the pixel's 4 lanes.
inline void spreadCovers(std::uint32_t covers4, __m128i* lo, __m128i* hi) {
    // Doubling the bytes and then the 16-bit pairs turns c0 c1 c2 c3 into four copies of c0, then
    // four each of c1, c2 and c3. The zero-extended low half therefore belongs to pixels 0 and 1,
    // the high half to pixels 2 and 3.
    __m128i v = _mm_cvtsi32_si128(static_cast<int>(covers4));
    v = _mm_unpacklo_epi8(v, v);
    v = _mm_unpacklo_epi16(v, v);
    *lo = _mm_unpacklo_epi8(v, _mm_setzero_si128());
    *hi = _mm_unpackhi_epi8(v, _mm_setzero_si128());
}

struct Lanes {
    static __m128i Widen(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static void Alphas(std::uint32_t covers4, __m128i a, __m128i* lo, __m128i* hi) {
        spreadCovers(covers4, lo, hi);
        *lo = lanes::Mul255(*lo, a);
        *hi = lanes::Mul255(*hi, a);
    }
    // d must be the 4 pixels already loaded from dst. One c serves both halves because it holds
    // the same solid colour twice, with 255 in its alpha lanes. A channel of 100 moving to 200 at
    // alpha 128 gains Mul255(100, 128) = 50 and becomes 150. Results stay in 0..255, so the
    // saturating pack alters nothing.
    static void Blend4(std::uint8_t* dst, __m128i d, __m128i c, __m128i alphaLo, __m128i alphaHi) {
        __m128i lo = lanes::Blend(_mm_unpacklo_epi8(d, _mm_setzero_si128()), c, alphaLo);
        __m128i hi = lanes::Blend(_mm_unpackhi_epi8(d, _mm_setzero_si128()), c, alphaHi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
    }
};

}  // namespace

void FillRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
              int count) {
    std::uint32_t px = lanes::Pack(r, g, b, a);
    __m128i v = _mm_set1_epi32(static_cast<int>(px));
    int i = 0;
    // At most 7 pixels remain after this loop, so one 4-pixel store and up to 3 single copies
    // finish the run: 15 pixels go as 8 + 4 + 3. A count of 0 or less writes nothing.
    for (; i + 8 <= count; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i + 16), v);
    }
    if (i + 4 <= count) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), v);
        i += 4;
    }
    for (; i < count; ++i) std::memcpy(dst + 4 * i, &px, 4);
}

void BlendSolidHspanRGBA(std::uint8_t* dst, const std::uint8_t* covers, int count, std::uint8_t r,
                         std::uint8_t g, std::uint8_t b, std::uint8_t a, bool premulSrc) {
    runs::BlendSolidHspanRGBA<Lanes>(dst, covers, count, r, g, b, a, premulSrc);
}

void BlendSolidHspanPlainRGBA(std::uint8_t* dst, const std::uint8_t* covers, int count,
                              std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Plain pixels have no premultiplied variant, so this enters the loop directly; the loop
    // itself handles zero and full coverage.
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

}  // namespace vrender::simd::sse2
