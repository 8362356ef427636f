// SSE2 kernels: fills with 128-bit stores, blends 4 pixels per step.
#include "vrender/simd/impls.hpp"
#include "vrender/simd/lanes_sse2.hpp"
#include "vrender/simd/scalar.hpp"

namespace vrender::simd::sse2 {
namespace {

// Coverages of 4 pixels, each repeated over the pixel's 4 lanes.
inline void spreadCovers(std::uint32_t covers4, __m128i* lo, __m128i* hi) {
    __m128i v = _mm_cvtsi32_si128(static_cast<int>(covers4));
    v = _mm_unpacklo_epi8(v, v);
    v = _mm_unpacklo_epi16(v, v);
    *lo = _mm_unpacklo_epi8(v, _mm_setzero_si128());
    *hi = _mm_unpackhi_epi8(v, _mm_setzero_si128());
}

inline void blend4(std::uint8_t* dst, __m128i c, __m128i alphaLo, __m128i alphaHi) {
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i lo = lanes::Blend(_mm_unpacklo_epi8(d, _mm_setzero_si128()), c, alphaLo);
    __m128i hi = lanes::Blend(_mm_unpackhi_epi8(d, _mm_setzero_si128()), c, alphaHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
}

}  // namespace

void FillRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
              int count) {
    std::uint32_t px = lanes::Pack(r, g, b, a);
    __m128i v = _mm_set1_epi32(static_cast<int>(px));
    int i = 0;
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
    if (premulSrc) {
        generic::BlendSolidHspanRGBA(dst, covers, count, r, g, b, a, true);
        return;
    }
    std::uint32_t px = lanes::Pack(r, g, b, 255);
    __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(px)), _mm_setzero_si128());
    __m128i av = _mm_set1_epi16(a);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint32_t c4 = lanes::Load32(covers + i);
        if (c4 == 0) continue;
        if (c4 == 0xFFFFFFFFu && a == 255) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i),
                             _mm_set1_epi32(static_cast<int>(px)));
            continue;
        }
        __m128i lo, hi;
        spreadCovers(c4, &lo, &hi);
        blend4(dst + 4 * i, c, lanes::Mul255(lo, av), lanes::Mul255(hi, av));
    }
    for (; i < count; ++i) scalar::SolidPixel(dst + 4 * i, covers[i], r, g, b, a, false);
}

void BlendHlineRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                    std::uint8_t a, std::uint8_t cover, int count, bool premulSrc) {
    int alpha = scalar::RGBA8Multiply(a, cover);
    if (premulSrc || alpha == 0 || alpha == 255) {
        generic::BlendHlineRGBA(dst, r, g, b, a, cover, count, premulSrc);
        return;
    }
    std::uint32_t px = lanes::Pack(r, g, b, 255);
    __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(px)), _mm_setzero_si128());
    __m128i av = _mm_set1_epi16(static_cast<short>(alpha));
    int i = 0;
    for (; i + 4 <= count; i += 4) blend4(dst + 4 * i, c, av, av);
    for (; i < count; ++i) scalar::BlendPlain(dst + 4 * i, r, g, b, alpha);
}

}  // namespace vrender::simd::sse2
