// The 8-bit RGBA colour record and the exact integer rules every blender
// is built from.
#pragma once

#include <cstdint>

namespace vrender::color {

// Colour-space tag; linear is the only space the renderer works in.
struct Linear {};

template <class Space>
struct RGBA8T {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 0;

    friend bool operator==(const RGBA8T&, const RGBA8T&) = default;
};

using RGBA8 = RGBA8T<Linear>;
static_assert(sizeof(RGBA8) == 4);

// a*b/255 rounded to nearest (a tie cannot occur).
constexpr int RGBA8Multiply(int a, int b) {
    int t = a * b + 128;
    return ((t >> 8) + t) >> 8;
}

constexpr int RGBA8MultCover(int c, int cover) {
    return RGBA8Multiply(c, cover);
}

// Moves p towards q by a/255; exact at a = 0 and a = 255.
constexpr int RGBA8Lerp(int p, int q, int a) {
    int t = (q - p) * a + 128 - (p > q ? 1 : 0);
    return (p + (((t >> 8) + t) >> 8)) & 0xFF;
}

// p + q - p*a/255, for premultiplied sources.
constexpr int RGBA8Prelerp(int p, int q, int a) {
    return (p + q - RGBA8Multiply(p, a)) & 0xFF;
}

// Turns a premultiplied pixel (4 bytes at the given offsets) back into plain
// colour; a transparent pixel becomes all zero.
template <class Order>
inline void DemultiplyRGBA8Plain(std::uint8_t* p) {
    int a = p[Order::IdxA];
    if (a == 255) return;
    if (a == 0) {
        p[Order::IdxR] = p[Order::IdxG] = p[Order::IdxB] = 0;
        return;
    }
    auto demul = [a](int v) {
        int r = v * 255 / a;
        return static_cast<std::uint8_t>(r > 255 ? 255 : r);
    };
    p[Order::IdxR] = demul(p[Order::IdxR]);
    p[Order::IdxG] = demul(p[Order::IdxG]);
    p[Order::IdxB] = demul(p[Order::IdxB]);
}

// Plain colour at effective alpha `alpha` (1..255) into a plain pixel:
// premultiply the pixel, blend, demultiply. Over an opaque pixel those steps
// change nothing but the colours' lerp, and alpha stays 255.
template <class Order>
inline void BlendPlainIntoPlainRGBA8(std::uint8_t* p, int r, int g, int b, int alpha) {
    int da = p[Order::IdxA];
    if (da == 255) {
        p[Order::IdxR] = static_cast<std::uint8_t>(RGBA8Lerp(p[Order::IdxR], r, alpha));
        p[Order::IdxG] = static_cast<std::uint8_t>(RGBA8Lerp(p[Order::IdxG], g, alpha));
        p[Order::IdxB] = static_cast<std::uint8_t>(RGBA8Lerp(p[Order::IdxB], b, alpha));
        return;
    }
    int dr = RGBA8Multiply(p[Order::IdxR], da);
    int dg = RGBA8Multiply(p[Order::IdxG], da);
    int db = RGBA8Multiply(p[Order::IdxB], da);
    p[Order::IdxR] = static_cast<std::uint8_t>(RGBA8Lerp(dr, r, alpha));
    p[Order::IdxG] = static_cast<std::uint8_t>(RGBA8Lerp(dg, g, alpha));
    p[Order::IdxB] = static_cast<std::uint8_t>(RGBA8Lerp(db, b, alpha));
    p[Order::IdxA] = static_cast<std::uint8_t>(da + alpha - RGBA8Multiply(da, alpha));
    DemultiplyRGBA8Plain<Order>(p);
}

}  // namespace vrender::color
