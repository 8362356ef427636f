// 16-bit lane forms of the 8-bit blend rules, shared by the vector kernels.
// Only static functions: each kernel file compiles them for its own target.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace vrender::simd::lanes {

// RGBA8Multiply per lane for x, y in 0..255: t = x*y + 128 stays in 16
// bits, and ((t >> 8) + t) >> 8 is the high half of t*257.
static inline __m128i Mul255(__m128i x, __m128i y) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// d +- RGBA8Multiply(|c - d|, alpha) with the sign of c - d: RGBA8Lerp for
// the colour lanes and the alpha rule for an alpha lane whose c is 255.
static inline __m128i Blend(__m128i d, __m128i c, __m128i alpha) {
    __m128i neg = _mm_cmpgt_epi16(d, c);
    __m128i diff = _mm_sub_epi16(_mm_xor_si128(_mm_sub_epi16(c, d), neg), neg);
    __m128i m = Mul255(diff, alpha);
    return _mm_add_epi16(d, _mm_sub_epi16(_mm_xor_si128(m, neg), neg));
}

// True when all 4 pixels of d have alpha 255.
static inline bool Opaque4(__m128i d) {
    int m = _mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_set1_epi8(-1)));
    return (m & 0x8888) == 0x8888;
}

static inline std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

static inline std::uint32_t Pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint8_t bytes[4] = {r, g, b, a};
    return Load32(bytes);
}

}  // namespace vrender::simd::lanes
