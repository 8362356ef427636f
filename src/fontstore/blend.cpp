#include "fontstore/blend.hpp"

#include <emmintrin.h>

#include <cstring>

namespace fontstore {

void BlendRow(std::uint8_t* p, const std::uint8_t* cover, int n, Ink ink) {
    for (int i = 0; i < n; ++i, p += 4) {
        unsigned a = cover[i];
        if (a == 0) continue;
        if (ink.A != 255) a = div255(a * ink.A);
        const unsigned da = p[3];
        if (da == 255) {
            const unsigned keep = 255 - a;
            p[0] = static_cast<std::uint8_t>(div255(p[0] * keep + ink.R * a));
            p[1] = static_cast<std::uint8_t>(div255(p[1] * keep + ink.G * a));
            p[2] = static_cast<std::uint8_t>(div255(p[2] * keep + ink.B * a));
            continue;
        }
        const unsigned below = da * (255 - a);
        const unsigned total = a * 255 + below;  // the new alpha times 255
        if (total == 0) continue;
        const auto channel = [&](unsigned d, unsigned s) {
            return static_cast<std::uint8_t>((s * a * 255 + d * below + total / 2) / total);
        };
        p[0] = channel(p[0], ink.R);
        p[1] = channel(p[1], ink.G);
        p[2] = channel(p[2], ink.B);
        p[3] = static_cast<std::uint8_t>((total + 127) / 255);
    }
}

namespace {

// Two pixels in 16-bit lanes: round((d * (255 - c) + s * c) / 255). Every
// intermediate fits 16 bits unsigned: d * (255 - c) + s * c <= 65025.
inline __m128i blend2(__m128i d, __m128i c, __m128i s) {
    const __m128i full = _mm_set1_epi16(255);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, c)), _mm_mullo_epi16(s, c));
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four pixels with four coverages (one byte each in c4); false, leaving the
// pixels alone, unless all four are opaque. The alpha lanes blend 255 with
// 255, which stays 255.
inline bool blend4(std::uint8_t* q, std::uint32_t c4, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_set1_epi8(-1))) & 0x8888;
    if (opaque != 0x8888) return false;
    __m128i c = _mm_cvtsi32_si128(static_cast<int>(c4));
    c = _mm_unpacklo_epi8(c, c);
    c = _mm_unpacklo_epi16(c, c);  // each coverage four times
    const __m128i lo = blend2(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(c, zero), s);
    const __m128i hi = blend2(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(c, zero), s);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm_packus_epi16(lo, hi));
    return true;
}

}  // namespace

void BlendOpaqueInkRow(std::uint8_t* p, const std::uint8_t* cover, int n, Ink ink) {
    const __m128i s = _mm_setr_epi16(ink.R, ink.G, ink.B, 255, ink.R, ink.G, ink.B, 255);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint32_t c4;
        std::memcpy(&c4, cover + i, 4);
        if (c4 == 0) continue;
        if (!blend4(p + i * 4, c4, s)) BlendRow(p + i * 4, cover + i, 4, ink);
    }
    if (i == n) return;
    // The last one to three pixels go through a padded copy; the padding is
    // opaque with zero coverage.
    const int rest = n - i;
    std::uint32_t c4 = 0;
    for (int k = 0; k < rest; ++k) c4 |= std::uint32_t{cover[i + k]} << (8 * k);
    if (c4 == 0) return;
    alignas(16) std::uint32_t q[4] = {~0u, ~0u, ~0u, ~0u};
    for (int k = 0; k < rest; ++k) std::memcpy(&q[k], p + (i + k) * 4, 4);
    auto* bytes = reinterpret_cast<std::uint8_t*>(q);
    if (!blend4(bytes, c4, s)) {
        BlendRow(p + i * 4, cover + i, rest, ink);
        return;
    }
    for (int k = 0; k < rest; ++k) std::memcpy(p + (i + k) * 4, &q[k], 4);
}

}  // namespace fontstore
