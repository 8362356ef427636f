// AVX2 kernels: 8 pixels per step; the row and colour runs go through the
// SSE4.1 kernels.
#include <immintrin.h>

#include "vrender/simd/impls.hpp"
#include "vrender/simd/lanes_sse2.hpp"
#include "vrender/simd/scalar.hpp"

#pragma GCC push_options
#pragma GCC target("avx2")

namespace vrender::simd::avx2 {
namespace {

// As lanes::Mul255.
inline __m256i mul255(__m256i x, __m256i y) {
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

inline __m256i blend(__m256i d, __m256i c, __m256i alpha) {
    __m256i diff = _mm256_sub_epi16(c, d);
    __m256i m = mul255(_mm256_abs_epi16(diff), alpha);
    return _mm256_add_epi16(d, _mm256_sign_epi16(m, diff));
}

// Spreads bytes i, j (low 128-bit half) and k, l (high half) of each half
// over four 16-bit lanes each: the layout unpacking 8 pixels gives.
inline __m256i spread(__m256i bytes, int i, int j, int k, int l) {
    auto b = [](int v) { return static_cast<char>(v); };
    const __m256i mask = _mm256_setr_epi8(
        b(i), -1, b(i), -1, b(i), -1, b(i), -1, b(j), -1, b(j), -1, b(j), -1, b(j), -1,  //
        b(k), -1, b(k), -1, b(k), -1, b(k), -1, b(l), -1, b(l), -1, b(l), -1, b(l), -1);
    return _mm256_shuffle_epi8(bytes, mask);
}

// The covers of the last n (1 to 7) pixels, zero above, read without
// touching memory past them.
inline std::uint64_t loadCovers(const std::uint8_t* c, int n) {
    if (n >= 4) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, c, 4);
        std::memcpy(&hi, c + n - 4, 4);
        return lo | std::uint64_t{hi} << (8 * (n - 4));
    }
    std::uint64_t v = c[0];
    if (n > 1) v |= std::uint64_t{c[1]} << 8;
    if (n > 2) v |= std::uint64_t{c[2]} << 16;
    return v;
}

// Stores the first n (1 to 7) pixels of v at p.
inline void storePixels(std::uint8_t* p, __m256i v, int n) {
    __m128i part = _mm256_castsi256_si128(v);
    if (n >= 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), part);
        part = _mm256_extracti128_si256(v, 1);
        p += 16;
        n -= 4;
    }
    if (n >= 2) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), part);
        part = _mm_srli_si128(part, 8);
        p += 8;
        n -= 2;
    }
    if (n == 1) {
        std::uint32_t w = static_cast<std::uint32_t>(_mm_cvtsi128_si32(part));
        std::memcpy(p, &w, 4);
    }
}

// True when every pixel of d outside `ignore` (one bit per byte) has alpha 255.
inline bool opaque8(__m256i d, std::uint32_t ignore) {
    std::uint32_t m = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(d, _mm256_set1_epi8(-1))));
    return ((m | ignore) & 0x88888888u) == 0x88888888u;
}

// The plain rule on 8 pixels d with covers c8.
inline __m256i blend8(__m256i d, std::uint64_t c8, __m256i c, __m256i av) {
    __m256i cv = _mm256_set1_epi64x(static_cast<long long>(c8));
    __m256i lo = blend(_mm256_unpacklo_epi8(d, _mm256_setzero_si256()), c,
                       mul255(spread(cv, 0, 1, 4, 5), av));
    __m256i hi = blend(_mm256_unpackhi_epi8(d, _mm256_setzero_si256()), c,
                       mul255(spread(cv, 2, 3, 6, 7), av));
    return _mm256_packus_epi16(lo, hi);
}

inline void solidPixels(std::uint8_t* p, const std::uint8_t* covers, int n, int r, int g, int b,
                        int a, bool plainDst) {
    for (int k = 0; k < n; ++k) {
        if (plainDst) {
            scalar::SolidPixelPlainDst(p + 4 * k, covers[k], r, g, b, a);
        } else {
            scalar::SolidPixel(p + 4 * k, covers[k], r, g, b, a, false);
        }
    }
}

// A solid span of a plain colour, 8 pixels per step; the last 1 to 7 pixels
// are one more step with masked loads and partial stores. With PlainDst the
// rule of plain pixels, the same over opaque ones; steps over a translucent
// pixel go pixel by pixel.
template <bool PlainDst>
void solidHspan(std::uint8_t* dst, const std::uint8_t* covers, int count, std::uint8_t r,
                std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint32_t px = lanes::Pack(r, g, b, 255);
    __m256i solid = _mm256_set1_epi32(static_cast<int>(px));
    __m256i c = _mm256_unpacklo_epi8(solid, _mm256_setzero_si256());
    __m256i av = _mm256_set1_epi16(a);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t c8;
        std::memcpy(&c8, covers + i, 8);
        if (c8 == 0) continue;
        std::uint8_t* p = dst + 4 * i;
        if (c8 == ~std::uint64_t{0} && a == 255) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), solid);
            // Inside a shape: whole blocks of 32 full covers at a time.
            while (i + 40 <= count &&
                   _mm256_movemask_epi8(_mm256_cmpeq_epi8(
                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(covers + i + 8)),
                       _mm256_set1_epi8(-1))) == -1) {
                std::uint8_t* q = dst + 4 * (i + 8);
                for (int k = 0; k < 4; ++k)
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + 32 * k), solid);
                i += 32;
            }
            continue;
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        if (PlainDst && !opaque8(d, 0)) {
            solidPixels(p, covers + i, 8, r, g, b, a, PlainDst);
            continue;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), blend8(d, c8, c, av));
    }
    const int n = count - i;
    if (n <= 0) return;
    std::uint64_t c8 = loadCovers(covers + i, n);
    if (c8 == 0) return;
    std::uint8_t* p = dst + 4 * i;
    __m256i lanes =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(p), lanes);
    if (PlainDst && !opaque8(d, ~static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes)))) {
        solidPixels(p, covers + i, n, r, g, b, a, PlainDst);
        return;
    }
    storePixels(p, blend8(d, c8, c, av), n);
}

}  // namespace

void FillRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
              int count) {
    std::uint32_t px = lanes::Pack(r, g, b, a);
    __m256i v = _mm256_set1_epi32(static_cast<int>(px));
    std::uint8_t* p = dst;
    std::uint8_t* end = dst + 4 * static_cast<std::size_t>(count);
    if (count >= 64) {
        // Aligned stores from the first 32-byte boundary; pixels may straddle it,
        // so the head is one unaligned store and the pattern is rotated to match.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
        std::size_t skew = reinterpret_cast<std::uintptr_t>(p) & 31;
        std::uint8_t* q = p + (32 - skew);
        std::uint32_t rot = static_cast<std::uint32_t>((32 - skew) & 3) * 8;
        __m256i w =
            _mm256_set1_epi32(static_cast<int>(rot == 0 ? px : (px >> rot) | (px << (32 - rot))));
        for (; q + 128 <= end; q += 128) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(q), w);
            _mm256_store_si256(reinterpret_cast<__m256i*>(q + 32), w);
            _mm256_store_si256(reinterpret_cast<__m256i*>(q + 64), w);
            _mm256_store_si256(reinterpret_cast<__m256i*>(q + 96), w);
        }
        for (; q + 32 <= end; q += 32) _mm256_store_si256(reinterpret_cast<__m256i*>(q), w);
        // The tail: one unaligned store ending at the run's last pixel.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 32), v);
        return;
    }
    for (; p + 128 <= end; p += 128) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 32), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 64), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 96), v);
    }
    for (; p + 32 <= end; p += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    if (p + 16 <= end) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(v));
        p += 16;
    }
    for (; p < end; p += 4) std::memcpy(p, &px, 4);
}

void BlendSolidHspanRGBA(std::uint8_t* dst, const std::uint8_t* covers, int count, std::uint8_t r,
                         std::uint8_t g, std::uint8_t b, std::uint8_t a, bool premulSrc) {
    if (premulSrc) {
        generic::BlendSolidHspanRGBA(dst, covers, count, r, g, b, a, true);
        return;
    }
    solidHspan<false>(dst, covers, count, r, g, b, a);
}

void BlendSolidHspanPlainRGBA(std::uint8_t* dst, const std::uint8_t* covers, int count,
                              std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    solidHspan<true>(dst, covers, count, r, g, b, a);
}

void BlendHlineRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                    std::uint8_t a, std::uint8_t cover, int count, bool premulSrc) {
    sse41::BlendHlineRGBA(dst, r, g, b, a, cover, count, premulSrc);
}

void BlendHlinePlainRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t a, std::uint8_t cover, int count) {
    sse41::BlendHlinePlainRGBA(dst, r, g, b, a, cover, count);
}

void BlendColorHspanRGBA(std::uint8_t* dst, const std::uint8_t* srcColors,
                         const std::uint8_t* covers, int count, bool premulSrc) {
    sse41::BlendColorHspanRGBA(dst, srcColors, covers, count, premulSrc);
}

}  // namespace vrender::simd::avx2

#pragma GCC pop_options
