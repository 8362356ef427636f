// Per-pixel rules of the kernels on R, G, B, A bytes: the generic kernels
// loop over them and the vector kernels use them for their tails.
#pragma once

#include <cstdint>

#include "vrender/color/rgba8.hpp"
#include "vrender/order/order.hpp"

namespace vrender::simd::scalar {

using color::RGBA8Lerp;
using color::RGBA8Multiply;

inline void Store(std::uint8_t* p, int r, int g, int b, int a) {
    p[0] = static_cast<std::uint8_t>(r);
    p[1] = static_cast<std::uint8_t>(g);
    p[2] = static_cast<std::uint8_t>(b);
    p[3] = static_cast<std::uint8_t>(a);
}

// Plain source with effective alpha alpha != 0.
inline void BlendPlain(std::uint8_t* p, int r, int g, int b, int alpha) {
    int da = p[3];
    Store(p, RGBA8Lerp(p[0], r, alpha), RGBA8Lerp(p[1], g, alpha), RGBA8Lerp(p[2], b, alpha),
          alpha + da - RGBA8Multiply(da, alpha));
}

// Premultiplied source (already scaled by coverage) with its alpha.
inline void BlendPremul(std::uint8_t* p, int r, int g, int b, int alpha) {
    Store(p, r + p[0] - RGBA8Multiply(p[0], alpha), g + p[1] - RGBA8Multiply(p[1], alpha),
          b + p[2] - RGBA8Multiply(p[2], alpha), alpha + p[3] - RGBA8Multiply(p[3], alpha));
}

inline void SolidPixel(std::uint8_t* p, int cover, int r, int g, int b, int a, bool premulSrc) {
    if (cover == 0) return;
    if (a == 255 && cover == 255) {
        Store(p, r, g, b, 255);
        return;
    }
    if (!premulSrc) {
        int alpha = RGBA8Multiply(cover, a);
        if (alpha != 0) BlendPlain(p, r, g, b, alpha);
        return;
    }
    int alpha = a;
    if (cover != 255) {
        alpha = RGBA8Multiply(cover, a);
        r = RGBA8Multiply(r, cover);
        g = RGBA8Multiply(g, cover);
        b = RGBA8Multiply(b, cover);
    }
    if ((alpha | r | g | b) == 0) return;
    BlendPremul(p, r, g, b, alpha);
}

// Plain source into a plain pixel of any alpha (the drawing context's rule).
inline void SolidPixelPlainDst(std::uint8_t* p, int cover, int r, int g, int b, int a) {
    if (cover == 0) return;
    if (a == 255 && cover == 255) {
        Store(p, r, g, b, 255);
        return;
    }
    int alpha = RGBA8Multiply(cover, a);
    if (alpha != 0) color::BlendPlainIntoPlainRGBA8<order::RGBA>(p, r, g, b, alpha);
}

inline void ColorPixel(std::uint8_t* p, const std::uint8_t* src, int cover, bool premulSrc) {
    int sa = src[3];
    if (sa == 0 || cover == 0) return;
    int alpha = RGBA8Multiply(sa, cover);
    if (!premulSrc) {
        if (alpha != 0) BlendPlain(p, src[0], src[1], src[2], alpha);
        return;
    }
    BlendPremul(p, RGBA8Multiply(src[0], cover), RGBA8Multiply(src[1], cover),
                RGBA8Multiply(src[2], cover), alpha);
}

}  // namespace vrender::simd::scalar
