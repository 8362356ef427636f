// The compositing pixel format: every pixel goes through a compositing
// operator in floating point. Built by the drawing context, never drawn with.
#pragma once

#include <cstdint>
#include <span>

#include "vrender/buffer/rendering_buffer.hpp"
#include "vrender/color/rgba8.hpp"
#include "vrender/order/order.hpp"
#include "vrender/pixfmt/blender.hpp"
#include "vrender/pixfmt/clip.hpp"
#include "vrender/pixfmt/composite_op.hpp"
#include "vrender/pixfmt/rgba_base.hpp"
#include "vrender/simd/kernels.hpp"

namespace vrender::pixfmt {

// Plain colour into a plain buffer through an operator.
template <class Order = order::RGBA>
class CompositeBlenderPlain : public BlenderBase<Order> {
  public:
    // op is stored unchecked; ApplyCompOp turns numbers out of range into source-over at each
    // blend.
    explicit CompositeBlenderPlain(int op = CompOpSrcOver) : op_(op) {}
    int GetOp() const { return op_; }
    void SetOp(int op) { op_ = op; }

    // Coverage scales the source alpha before the operator runs. Both colours are then
    // premultiplied for ApplyCompOp, and the result is divided by its alpha again because the
    // buffer holds plain colour.
    void BlendPix(std::uint8_t* p, int r, int g, int b, int a, int cover) const {
        double s[4], d[4], out[4];
        s[3] = RGBA8Multiply(a, cover) / 255.0;
        // Applies to every operator, so even CompOpClear leaves a pixel alone when the colour is
        // transparent or the coverage is 0.
        if (s[3] <= 0) return;
        s[0] = r / 255.0 * s[3];
        s[1] = g / 255.0 * s[3];
        s[2] = b / 255.0 * s[3];
        d[3] = p[Order::IdxA] / 255.0;
        d[0] = p[Order::IdxR] / 255.0 * d[3];
        d[1] = p[Order::IdxG] / 255.0 * d[3];
        d[2] = p[Order::IdxB] / 255.0 * d[3];
        if (!ApplyCompOp(op_, s, d, out)) return;
        // Guards the divisions below. A fully transparent result, as from CompOpClear, is stored
        // as four zero bytes.
        if (out[3] <= 0) {
            p[Order::IdxR] = p[Order::IdxG] = p[Order::IdxB] = p[Order::IdxA] = 0;
            return;
        }
        // For example, 0.25 at alpha 0.5 is plain 0.5, stored as 128.
        p[Order::IdxR] = StoreUnit(out[0] / out[3]);
        p[Order::IdxG] = StoreUnit(out[1] / out[3]);
        p[Order::IdxB] = StoreUnit(out[2] / out[3]);
        p[Order::IdxA] = StoreUnit(out[3]);
    }

  private:
    int op_;
};

// Premultiplied colour into a premultiplied buffer through an operator.
template <class Order = order::RGBA>
class CompositeBlenderPre : public BlenderBase<Order> {
  public:
    explicit CompositeBlenderPre(int op = CompOpSrcOver) : op_(op) {}
    int GetOp() const { return op_; }
    void SetOp(int op) { op_ = op; }

    void BlendPix(std::uint8_t* p, int r, int g, int b, int a, int cover) const {
        // A false return ends the blend with the pixel untouched, whatever the operator.
        if (!ScaleByCover(r, g, b, a, cover)) return;
        double s[4] = {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
        double d[4] = {p[Order::IdxR] / 255.0, p[Order::IdxG] / 255.0, p[Order::IdxB] / 255.0,
                       p[Order::IdxA] / 255.0};
        double out[4];
        if (!ApplyCompOp(op_, s, d, out)) return;
        // No division by alpha here, since the buffer itself is premultiplied.
        p[Order::IdxR] = StoreUnit(out[0]);
        p[Order::IdxG] = StoreUnit(out[1]);
        p[Order::IdxB] = StoreUnit(out[2]);
        p[Order::IdxA] = StoreUnit(out[3]);
    }

  private:
    int op_;
};

// Adds the blending and row runs to the shared base. The base's column runs call back into this
// class's BlendPixel, so both directions go through the same blender.
template <class Space, class Blender>
class PixFmtCompositeRGBA
    : public PixFmtRGBABase<PixFmtCompositeRGBA<Space, Blender>, Space, Blender> {
    using Base = PixFmtRGBABase<PixFmtCompositeRGBA<Space, Blender>, Space, Blender>;
    using Base::pixelAt;
    using Base::rbuf_;

  public:
    using Base::CopyPixel;
    using Base::Height;
    using Base::Width;
    using typename Base::ColorType;
    // Read by the base's BlendColorVspan: transparent colours are still passed to BlendPixel, and
    // the blender decides what they do.
    static constexpr bool kSkipTransparentColors = false;

    // The flag is not derived from the blender, so the caller must pass one that matches it.
    // BlendSolidHspan relies on it to choose its fast path.
    PixFmtCompositeRGBA(buffer::RenderingBuffer& rbuf, Blender blender, bool premultiplied)
        : Base(rbuf), blender_(blender), premultiplied_(premultiplied) {}
    bool Premultiplied() const { return premultiplied_; }
    Blender& GetBlender() { return blender_; }

    void BlendPixel(int x, int y, const ColorType& c, std::uint8_t cover) {
        if (std::uint8_t* p = pixelAt(x, y)) blender_.BlendPix(p, c.R, c.G, c.B, c.A, cover);
    }

    void CopyHline(int x, int y, int len, const ColorType& c) {
        ClippedRun run;
        // -1 means there is no list of covers or colours to limit the run.
        if (!ClipRun(x, y, len, Width(), Height(), -1, &run)) return;
        for (int i = 0; i < run.len; ++i) CopyPixel(run.x + i, y, c);
    }
    void BlendHline(int x, int y, int len, const ColorType& c, std::uint8_t cover) {
        ClippedRun run;
        if (!ClipRun(x, y, len, Width(), Height(), -1, &run)) return;
        for (int i = 0; i < run.len; ++i) BlendPixel(run.x + i, y, c, cover);
    }
    void BlendSolidHspan(int x, int y, int len, const ColorType& c,
                         std::span<const std::uint8_t> covers) {
        ClippedRun run;
        // An empty covers span means full coverage over the whole run, not a run of length zero.
        std::ptrdiff_t avail = covers.empty() ? -1 : static_cast<std::ptrdiff_t>(covers.size());
        if (!ClipRun(x, y, len, Width(), Height(), avail, &run)) return;
        // Shortcut for a whole run of plain source-over at full coverage. It needs alpha in the
        // fourth byte, and the test is made at compile time. If the kernel returns false, the loop
        // below draws the run instead.
        if constexpr (Blender::IdxA == 3) {
            if (covers.empty() && !premultiplied_ && blender_.GetOp() == CompOpSrcOver) {
                std::span<std::uint8_t> row = rbuf_->RowU8(y);
                std::size_t start = 4 * static_cast<std::size_t>(run.x);
                // subspan must not start past the row's end. For a shorter row the loop takes
                // over, and pixelAt drops the pixels that do not fit.
                if (start < row.size()) {
                    std::uint8_t src[4];
                    // The destination's share goes along as the third argument: an alpha of 51
                    // gives 1 - 0.2 = 0.8.
                    Blender::Set(src, c);
                    if (simd::CompSrcOverPlainStraightHspanRGBA(row.subspan(start), src,
                                                                1 - c.A / 255.0, run.len)) {
                        return;
                    }
                }
            }
        }
        for (int i = 0; i < run.len; ++i) {
            // The skip keeps covers aligned after a cut on the left: with x = -2, pixel 0 uses
            // covers[2].
            BlendPixel(run.x + i, y, c, covers.empty() ? 255 : covers[run.skip + i]);
        }
    }
    void BlendColorHspan(int x, int y, int len, std::span<const ColorType> colors,
                         std::uint8_t cover, std::span<const std::uint8_t> covers) {
        ClippedRun run;
        // The number of colours limits the run, so an empty span draws nothing.
        if (!ClipRun(x, y, len, Width(), Height(), static_cast<std::ptrdiff_t>(colors.size()),
                     &run)) {
            return;
        }
        for (int i = 0; i < run.len; ++i) {
            std::size_t k = static_cast<std::size_t>(run.skip + i);
            // ClipRun knew only the number of colours; covers may be shorter, and the run ends
            // where they do.
            if (!covers.empty() && k >= covers.size()) break;
            // Covers replace the single cover; the two are not multiplied.
            BlendPixel(run.x + i, y, colors[k], covers.empty() ? cover : covers[k]);
        }
    }
    void Clear(const ColorType& c) {
        // Overwrites through CopyHline, so the operator plays no part.
        for (int y = 0; y < Height(); ++y) CopyHline(0, y, Width(), c);
    }

  private:
    Blender blender_;
    bool premultiplied_;
};

}  // namespace vrender::pixfmt
