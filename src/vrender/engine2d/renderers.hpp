// One pixel format with its clipping base renderer behind a small interface,
// so the engine can hold its four renderers alike and pick one per draw; a
// draw crosses the interface once, not once per span.
#pragma once

#include <cstdint>
#include <span>

#include "vrender/buffer/rendering_buffer.hpp"
#include "vrender/color/rgba8.hpp"
#include "vrender/rasterizer/rasterizer_scanline_aa.hpp"
#include "vrender/renderer/renderer_base.hpp"
#include "vrender/renderer/scanline.hpp"
#include "vrender/scanline/scanline_u8.hpp"

namespace vrender::engine2d {

using Rasterizer = rasterizer::RasterizerScanlineAA;
using Scanline = scanline::ScanlineU8;

// Holds no data; the work sits in RendererFor, where each call except RenderSolid passes to one
// member. Callers can therefore choose a renderer at run time without knowing its pixel format.
class RendererAdapter {
  public:
    using ColorType = color::RGBA8;

    // Engine2D owns its renderers as std::unique_ptr<RendererAdapter>, so deletion goes through
    // this base. Without a virtual destructor that would be undefined behaviour.
    virtual ~RendererAdapter() = default;

    virtual void BlendSolidHspan(int x, int y, int len, const color::RGBA8& c,
                                 std::span<const std::uint8_t> covers) = 0;
    virtual void BlendColorHspan(int x, int y, int len, std::span<const color::RGBA8> colors,
                                 std::uint8_t cover, std::span<const std::uint8_t> covers) = 0;
    virtual void BlendHline(int x1, int y, int x2, const color::RGBA8& c, std::uint8_t cover) = 0;
    virtual void BlendPixel(int x, int y, const color::RGBA8& c, std::uint8_t cover) = 0;
    virtual void CopyPixel(int x, int y, const color::RGBA8& c) = 0;
    // The base renderer's clear: row by row, ignoring the clip box.
    virtual void Clear(const color::RGBA8& c) = 0;
    // The pixel format's own clear (one row filled, then copied).
    virtual void ClearPixFmt(const color::RGBA8& c) = 0;
    // Takes whole pixels, whereas the engine keeps its clip box in doubles, so the conversion has
    // to happen before this call.
    virtual bool ClipBox(int x1, int y1, int x2, int y2) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual color::RGBA8 Pixel(int x, int y) const = 0;

    // Sweeps the rasterizer and blends every covered span in c.
    virtual void RenderSolid(Rasterizer& ras, Scanline& sl, const color::RGBA8& c) = 0;
};

// Binds the interface to one concrete pixel format. Being a template, it lets the renderer inside
// be called by its exact type, so a new format needs no new class here.
template <class PixFmt>
class RendererFor final : public RendererAdapter {
  public:
    // Arguments after rbuf go on to the pixel format's constructor with their value category kept;
    // the cast does what std::forward would. rbuf is a non-const reference, so a temporary buffer
    // won't bind.
    template <class... Args>
    explicit RendererFor(buffer::RenderingBuffer& rbuf, Args&&... args)
        : pixfmt_(rbuf, static_cast<Args&&>(args)...), ren_(pixfmt_) {}

    void BlendSolidHspan(int x, int y, int len, const color::RGBA8& c,
                         std::span<const std::uint8_t> covers) override {
        ren_.BlendSolidHspan(x, y, len, c, covers);
    }
    void BlendColorHspan(int x, int y, int len, std::span<const color::RGBA8> colors,
                         std::uint8_t cover, std::span<const std::uint8_t> covers) override {
        ren_.BlendColorHspan(x, y, len, colors, cover, covers);
    }
    void BlendHline(int x1, int y, int x2, const color::RGBA8& c, std::uint8_t cover) override {
        ren_.BlendHline(x1, y, x2, c, cover);
    }
    void BlendPixel(int x, int y, const color::RGBA8& c, std::uint8_t cover) override {
        ren_.BlendPixel(x, y, c, cover);
    }
    void CopyPixel(int x, int y, const color::RGBA8& c) override { ren_.CopyPixel(x, y, c); }
    void Clear(const color::RGBA8& c) override { ren_.Clear(c); }
    // Goes straight to pixfmt_ and around ren_, which is what separates it from Clear.
    void ClearPixFmt(const color::RGBA8& c) override { pixfmt_.Clear(c); }
    bool ClipBox(int x1, int y1, int x2, int y2) override { return ren_.ClipBox(x1, y1, x2, y2); }
    int Width() const override { return ren_.Width(); }
    int Height() const override { return ren_.Height(); }
    color::RGBA8 Pixel(int x, int y) const override { return ren_.Pixel(x, y); }

    void RenderSolid(Rasterizer& ras, Scanline& sl, const color::RGBA8& c) override {
        // Must come before the range is read and the sweep starts. When it reports false there is
        // nothing to sweep, and the call returns with the scanline not reset and no pixel drawn.
        if (!ras.RewindScanlines()) return;
        // The scanline object is passed in and reused between draws, so it is set to this shape's
        // horizontal range before the first sweep fills it.
        sl.Reset(ras.MinX(), ras.MaxX());
        // Built on ren_'s concrete type, so the loop below blends without going back through the
        // virtual methods. It lives for this one call, and the colour has to be set again on each
        // draw.
        renderer::RendererScanlineAASolid<renderer::RendererBase<PixFmt>> solid(ren_);
        solid.SetColor(c);
        solid.Prepare();
        while (ras.SweepScanline(sl)) solid.Render(sl);
    }

  private:
    // Must stay declared above ren_: members are built in declaration order, and ren_'s
    // constructor is given pixfmt_.
    PixFmt pixfmt_;
    renderer::RendererBase<PixFmt> ren_;
};

}  // namespace vrender::engine2d
