// Blenders: the per-pixel arithmetic of the alpha-blending pixel formats,
// in exact 8-bit integer steps. Each is a stateless type over a component
// order; the pixel format asks its capabilities at compile time.
#pragma once

#include <concepts>
#include <cstdint>

#include "vrender/color/rgba8.hpp"
#include "vrender/order/order.hpp"

namespace vrender::pixfmt {

using color::RGBA8Lerp;
using color::RGBA8Multiply;

// The four component offsets of a 4-byte pixel.
template <class B>
concept RawRGBAOrder = requires {
    { B::IdxR } -> std::convertible_to<int>;
    { B::IdxG } -> std::convertible_to<int>;
    { B::IdxB } -> std::convertible_to<int>;
    { B::IdxA } -> std::convertible_to<int>;
};

// A blender whose rule the processor kernels implement.
template <class B>
concept RGBAFastBlender = RawRGBAOrder<B> && requires {
    { B::PremulSrc } -> std::convertible_to<bool>;
};

template <class B>
concept RGBAFastPathDisabler = requires {
    { B::DisableRGBAFastPath } -> std::convertible_to<bool>;
};

template <class B>
constexpr bool UsesRGBAFastPath() {
    if constexpr (!RGBAFastBlender<B>) {
        return false;
    } else if constexpr (RGBAFastPathDisabler<B>) {
        return !B::DisableRGBAFastPath;
    } else {
        return true;
    }
}

// A plain-into-plain blender whose rule the processor kernels implement.
template <class B>
concept RGBAPlainKernelBlender = RawRGBAOrder<B> && requires {
    { B::PlainIntoPlain } -> std::convertible_to<bool>;
};

template <class B>
constexpr bool UsesRGBAPlainKernels() {
    if constexpr (RGBAPlainKernelBlender<B>) {
        return B::PlainIntoPlain && order::IsRawRGBA<B>;
    } else {
        return false;
    }
}

// Component access in the blender's order.
template <class Order>
struct BlenderBase {
    static constexpr int IdxR = Order::IdxR;
    static constexpr int IdxG = Order::IdxG;
    static constexpr int IdxB = Order::IdxB;
    static constexpr int IdxA = Order::IdxA;

    template <class Color>
    static Color Get(const std::uint8_t* p) {
        return Color{p[IdxR], p[IdxG], p[IdxB], p[IdxA]};
    }
    template <class Color>
    static void Set(std::uint8_t* p, const Color& c) {
        p[IdxR] = c.R;
        p[IdxG] = c.G;
        p[IdxB] = c.B;
        p[IdxA] = c.A;
    }
};

// Plain colour into a plain buffer: blend in premultiplied form, then
// demultiply. The drawing context's blender.
template <class Order = order::RGBA>
struct BlenderRGBA8Plain : BlenderBase<Order> {
    static constexpr bool PlainIntoPlain = true;

    static void BlendPix(std::uint8_t* p, int r, int g, int b, int a, int cover) {
        int alpha = RGBA8Multiply(a, cover);
        if (alpha != 0) color::BlendPlainIntoPlainRGBA8<Order>(p, r, g, b, alpha);
    }
};

// Plain colour into a premultiplied buffer.
template <class Order = order::RGBA>
struct BlenderRGBA8 : BlenderBase<Order> {
    static constexpr bool PremulSrc = false;

    static void BlendPix(std::uint8_t* p, int r, int g, int b, int a, int cover) {
        int alpha = RGBA8Multiply(a, cover);
        if (alpha == 0) return;
        p[Order::IdxR] = static_cast<std::uint8_t>(RGBA8Lerp(p[Order::IdxR], r, alpha));
        p[Order::IdxG] = static_cast<std::uint8_t>(RGBA8Lerp(p[Order::IdxG], g, alpha));
        p[Order::IdxB] = static_cast<std::uint8_t>(RGBA8Lerp(p[Order::IdxB], b, alpha));
        int da = p[Order::IdxA];
        p[Order::IdxA] = static_cast<std::uint8_t>(alpha + da - RGBA8Multiply(alpha, da));
    }
};

// A premultiplied colour scaled by its cover, every component alike; false
// when nothing is left to draw.
inline bool ScaleByCover(int& r, int& g, int& b, int& a, int cover) {
    if (cover != 255) {
        r = RGBA8Multiply(r, cover);
        g = RGBA8Multiply(g, cover);
        b = RGBA8Multiply(b, cover);
        a = RGBA8Multiply(a, cover);
    }
    return (r | g | b | a) != 0;
}

// Premultiplied colour into a premultiplied buffer.
template <class Order = order::RGBA>
struct BlenderRGBA8Pre : BlenderBase<Order> {
    static constexpr bool PremulSrc = true;

    static void BlendPix(std::uint8_t* p, int r, int g, int b, int a, int cover) {
        if (!ScaleByCover(r, g, b, a, cover)) return;
        auto over = [a](int s, int d) {
            return static_cast<std::uint8_t>(s + d - RGBA8Multiply(d, a));
        };
        p[Order::IdxR] = over(r, p[Order::IdxR]);
        p[Order::IdxG] = over(g, p[Order::IdxG]);
        p[Order::IdxB] = over(b, p[Order::IdxB]);
        p[Order::IdxA] = over(a, p[Order::IdxA]);
    }
};

// Plain into plain with one exact division per component.
template <class Order = order::RGBA>
struct BlenderRGBA8PlainFixed : BlenderBase<Order> {
    static void BlendPix(std::uint8_t* p, int r, int g, int b, int a, int cover) {
        if (a == 255 && cover == 255) {
            p[Order::IdxR] = static_cast<std::uint8_t>(r);
            p[Order::IdxG] = static_cast<std::uint8_t>(g);
            p[Order::IdxB] = static_cast<std::uint8_t>(b);
            p[Order::IdxA] = 255;
            return;
        }
        int alpha = RGBA8Multiply(a, cover);
        if (alpha == 0) return;
        int da = p[Order::IdxA];
        int outA = 256 * (alpha + da) - alpha * da;
        if (outA == 0) {
            p[Order::IdxR] = p[Order::IdxG] = p[Order::IdxB] = p[Order::IdxA] = 0;
            return;
        }
        auto mix = [&](int c, int d) {
            int pd = d * da;
            return static_cast<std::uint8_t>(((256 * c - pd) * alpha + 256 * pd) / outA);
        };
        p[Order::IdxR] = mix(r, p[Order::IdxR]);
        p[Order::IdxG] = mix(g, p[Order::IdxG]);
        p[Order::IdxB] = mix(b, p[Order::IdxB]);
        p[Order::IdxA] = static_cast<std::uint8_t>(outA >> 8);
    }
};

}  // namespace vrender::pixfmt
