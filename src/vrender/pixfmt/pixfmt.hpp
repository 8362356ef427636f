// The pixel formats the drawing context builds, and the operations a base
// renderer needs of any pixel format.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>

#include "vrender/color/rgba8.hpp"
#include "vrender/order/order.hpp"
#include "vrender/pixfmt/alpha_blend_rgba.hpp"
#include "vrender/pixfmt/blender.hpp"
#include "vrender/pixfmt/composite_rgba.hpp"

namespace vrender::pixfmt {

// Checks that each call compiles with these argument types. Height, Pixel and Width go through a
// const reference, so they must be const members, and only their results are checked for type.
// Inherited members count, which is how a format can take its column runs and copies from
// PixFmtRGBABase.
template <class P>
concept PixelFormat = requires(P& p, const P& cp, int i, typename P::ColorType c, std::uint8_t cov,
                               std::span<const std::uint8_t> covers,
                               std::span<const typename P::ColorType> colors) {
    p.BlendColorHspan(i, i, i, colors, cov, covers);
    p.BlendColorVspan(i, i, i, colors, cov, covers);
    p.BlendHline(i, i, i, c, cov);
    p.BlendPixel(i, i, c, cov);
    p.BlendSolidHspan(i, i, i, c, covers);
    p.BlendSolidVspan(i, i, i, c, covers);
    p.BlendVline(i, i, i, c, cov);
    p.Clear(c);
    p.CopyColorHspan(i, i, i, colors);
    p.CopyColorVspan(i, i, i, colors);
    p.CopyHline(i, i, i, c);
    p.CopyPixel(i, i, c);
    p.CopyVline(i, i, i, c);
    { cp.Height() } -> std::convertible_to<int>;
    { cp.Pixel(i, i) } -> std::convertible_to<typename P::ColorType>;
    { cp.Width() } -> std::convertible_to<int>;
};

using PixFmtRGBA8Plain = PixFmtAlphaBlendRGBA<color::Linear, BlenderRGBA8Plain<order::RGBA>>;
using PixFmtRGBA8PlainFixed =
    PixFmtAlphaBlendRGBA<color::Linear, BlenderRGBA8PlainFixed<order::RGBA>>;
using PixFmtRGBA8 = PixFmtAlphaBlendRGBA<color::Linear, BlenderRGBA8<order::RGBA>>;
using PixFmtRGBA8Pre = PixFmtAlphaBlendRGBA<color::Linear, BlenderRGBA8Pre<order::RGBA>>;
using PixFmtCompositeRGBA8Plain =
    PixFmtCompositeRGBA<color::Linear, CompositeBlenderPlain<order::RGBA>>;
using PixFmtCompositeRGBA8Pre =
    PixFmtCompositeRGBA<color::Linear, CompositeBlenderPre<order::RGBA>>;

// Dropping an operation, or changing its parameters so that these calls no longer fit, stops the
// build here rather than in the code that draws.
static_assert(PixelFormat<PixFmtRGBA8Plain>);
static_assert(PixelFormat<PixFmtRGBA8PlainFixed>);
static_assert(PixelFormat<PixFmtRGBA8Pre>);
// Only declarations are tested for this format: its operations have written-out return types, so
// the check does not instantiate their bodies. An error inside one shows up when it is first used.
static_assert(PixelFormat<PixFmtCompositeRGBA8Plain>);

}  // namespace vrender::pixfmt
