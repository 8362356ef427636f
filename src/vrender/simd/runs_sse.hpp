// The 4-pixel loops of solid spans and rows, shared by the SSE2 and SSE4.1
// kernels; Lanes gives that instruction set's widening, alphas and blend.
// With PlainDst the loops take the rule of plain pixels, which over opaque
// pixels is the plain rule; groups with a translucent pixel go pixel by
// pixel. Only static functions: each kernel file compiles them for its own
// target.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "vrender/color/rgba8.hpp"
#include "vrender/order/order.hpp"
#include "vrender/simd/impls.hpp"
#include "vrender/simd/lanes_sse2.hpp"
#include "vrender/simd/scalar.hpp"

namespace vrender::simd::runs {

// Lanes provides:
//   static __m128i Widen(__m128i v);  // bytes 0..7 to 16-bit lanes
//   static void Alphas(std::uint32_t covers4, __m128i a, __m128i* lo, __m128i* hi);
//   static void Blend4(std::uint8_t* dst, __m128i d, __m128i c, __m128i lo, __m128i hi);
template <class Lanes, bool PlainDst>
static void SolidHspan(std::uint8_t* dst, const std::uint8_t* covers, int count, std::uint8_t r,
                       std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint32_t px = lanes::Pack(r, g, b, 255);
    __m128i c = Lanes::Widen(_mm_set1_epi32(static_cast<int>(px)));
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
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
        if constexpr (PlainDst) {
            if (!lanes::Opaque4(d)) {
                for (int k = i; k < i + 4; ++k)
                    scalar::SolidPixelPlainDst(dst + 4 * k, covers[k], r, g, b, a);
                continue;
            }
        }
        __m128i lo, hi;
        Lanes::Alphas(c4, av, &lo, &hi);
        Lanes::Blend4(dst + 4 * i, d, c, lo, hi);
    }
    for (; i < count; ++i) {
        if constexpr (PlainDst) {
            scalar::SolidPixelPlainDst(dst + 4 * i, covers[i], r, g, b, a);
        } else {
            scalar::SolidPixel(dst + 4 * i, covers[i], r, g, b, a, false);
        }
    }
}

// A row at one effective alpha, 0 < alpha < 255.
template <class Lanes, bool PlainDst>
static void Hline(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b, int alpha,
                  int count) {
    __m128i c = Lanes::Widen(_mm_set1_epi32(static_cast<int>(lanes::Pack(r, g, b, 255))));
    __m128i av = _mm_set1_epi16(static_cast<short>(alpha));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
        if constexpr (PlainDst) {
            if (!lanes::Opaque4(d)) {
                for (int k = i; k < i + 4; ++k)
                    color::BlendPlainIntoPlainRGBA8<order::RGBA>(dst + 4 * k, r, g, b, alpha);
                continue;
            }
        }
        Lanes::Blend4(dst + 4 * i, d, c, av, av);
    }
    for (; i < count; ++i) {
        if constexpr (PlainDst) {
            color::BlendPlainIntoPlainRGBA8<order::RGBA>(dst + 4 * i, r, g, b, alpha);
        } else {
            scalar::BlendPlain(dst + 4 * i, r, g, b, alpha);
        }
    }
}

// The kernel entries over these loops; what they do not cover goes to the
// generic kernels.
template <class Lanes>
static void BlendSolidHspanRGBA(std::uint8_t* dst, const std::uint8_t* covers, int count,
                                std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                                bool premulSrc) {
    if (premulSrc) {
        generic::BlendSolidHspanRGBA(dst, covers, count, r, g, b, a, true);
        return;
    }
    SolidHspan<Lanes, false>(dst, covers, count, r, g, b, a);
}

template <class Lanes>
static void BlendHlineRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                           std::uint8_t a, std::uint8_t cover, int count, bool premulSrc) {
    int alpha = scalar::RGBA8Multiply(a, cover);
    if (premulSrc || alpha == 0 || alpha == 255) {
        generic::BlendHlineRGBA(dst, r, g, b, a, cover, count, premulSrc);
        return;
    }
    Hline<Lanes, false>(dst, r, g, b, alpha, count);
}

template <class Lanes>
static void BlendHlinePlainRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                std::uint8_t a, std::uint8_t cover, int count) {
    int alpha = scalar::RGBA8Multiply(a, cover);
    if (alpha == 0 || alpha == 255) {
        generic::BlendHlinePlainRGBA(dst, r, g, b, a, cover, count);
        return;
    }
    Hline<Lanes, true>(dst, r, g, b, alpha, count);
}

}  // namespace vrender::simd::runs
