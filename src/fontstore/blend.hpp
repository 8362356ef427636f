// Blending glyph coverage into rows of RGBA pixels (not premultiplied).
#pragma once

#include <cstdint>

#include "fontstore/font.hpp"

namespace fontstore {

// round(x / 255) for x in [0, 255 * 255].
inline unsigned div255(unsigned x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Any ink over n pixels at the given coverages: straight-alpha "over" at
// coverage times ink alpha. Over an opaque pixel each colour channel becomes
// round((d * (255 - a) + ink * a) / 255) and alpha stays 255.
void BlendRow(std::uint8_t* p, const std::uint8_t* cover, int n, Ink ink);

// BlendRow for an opaque ink, four pixels at a time with SSE2 where all four
// are opaque; equal to BlendRow bit for bit.
void BlendOpaqueInkRow(std::uint8_t* p, const std::uint8_t* cover, int n, Ink ink);

}  // namespace fontstore
