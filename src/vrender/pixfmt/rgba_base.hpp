// What the 32-bit pixel formats share: pixel access, copies, and the column
// runs that go pixel by pixel through the format's own BlendPixel.
#pragma once

#include <cstdint>
#include <span>

#include "vrender/buffer/rendering_buffer.hpp"
#include "vrender/color/rgba8.hpp"
#include "vrender/pixfmt/clip.hpp"

namespace vrender::pixfmt {

// Derived must pass itself as the first argument and supply BlendPixel and kSkipTransparentColors.
// Blender supplies the channel positions and the static Set and Get. Calls into Derived are
// resolved at compile time, without virtual functions.
template <class Derived, class Space, class Blender>
class PixFmtRGBABase {
  public:
    using ColorType = color::RGBA8T<Space>;
    using BlenderType = Blender;
    static constexpr int IdxR = Blender::IdxR;
    static constexpr int IdxG = Blender::IdxG;
    static constexpr int IdxB = Blender::IdxB;
    static constexpr int IdxA = Blender::IdxA;

    // Only the address is kept, so the buffer must outlive this object or be replaced through
    // Attach.
    explicit PixFmtRGBABase(buffer::RenderingBuffer& rbuf) : rbuf_(&rbuf) {}

    void Attach(buffer::RenderingBuffer& rbuf) { rbuf_ = &rbuf; }
    buffer::RenderingBuffer& Buffer() const { return *rbuf_; }
    int Width() const { return rbuf_->Width(); }
    int Height() const { return rbuf_->Height(); }

    // The stored colour; (0, 0, 0, 0) outside the buffer.
    ColorType Pixel(int x, int y) const {
        std::uint8_t* p = pixelAt(x, y);
        return p != nullptr ? Blender::template Get<ColorType>(p) : ColorType{};
    }

    void CopyPixel(int x, int y, const ColorType& c) {
        if (std::uint8_t* p = pixelAt(x, y)) Blender::Set(p, c);
    }

    void CopyVline(int x, int y, int len, const ColorType& c) {
        ClippedRun run;
        // The axes are swapped for a column: y is the position along the run and x the line, so
        // run.x is a row. With y = -3, len = 10 and a height of 5, rows 0 to 4 are drawn.
        if (!ClipRun(y, x, len, Height(), Width(), -1, &run)) return;
        for (int i = 0; i < run.len; ++i) CopyPixel(x, run.x + i, c);
    }

    void BlendVline(int x, int y, int len, const ColorType& c, std::uint8_t cover) {
        ClippedRun run;
        if (!ClipRun(y, x, len, Height(), Width(), -1, &run)) return;
        // Goes through self() because blending belongs to the derived format; this class has no
        // BlendPixel.
        for (int i = 0; i < run.len; ++i) self().BlendPixel(x, run.x + i, c, cover);
    }

    // Coverage 0 leaves a pixel alone.
    void BlendSolidVspan(int x, int y, int len, const ColorType& c,
                         std::span<const std::uint8_t> covers) {
        ClippedRun run;
        // No covers means full coverage, and -1 then leaves the length unlimited.
        std::ptrdiff_t avail = covers.empty() ? -1 : static_cast<std::ptrdiff_t>(covers.size());
        if (!ClipRun(y, x, len, Height(), Width(), avail, &run)) return;
        for (int i = 0; i < run.len; ++i) {
            int cover = covers.empty() ? 255 : covers[run.skip + i];
            if (cover != 0) self().BlendPixel(x, run.x + i, c, static_cast<std::uint8_t>(cover));
        }
    }

    // Each pixel its own colour; coverage from covers or else the one cover.
    void BlendColorVspan(int x, int y, int len, std::span<const ColorType> colors,
                         std::uint8_t cover, std::span<const std::uint8_t> covers) {
        ClippedRun run;
        // The size is passed even when it is 0, so unlike empty covers, empty colours draw
        // nothing.
        if (!ClipRun(y, x, len, Height(), Width(), static_cast<std::ptrdiff_t>(colors.size()),
                     &run)) {
            return;
        }
        for (int i = 0; i < run.len; ++i) {
            std::size_t k = static_cast<std::size_t>(run.skip + i);
            // Covers can run out before the colours do, and indexing past them would be undefined.
            if (!covers.empty() && k >= covers.size()) break;
            // The flag is a constant of the format, so formats that set it to false never skip a
            // colour here.
            if (Derived::kSkipTransparentColors && colors[k].A == 0) continue;
            self().BlendPixel(x, run.x + i, colors[k], covers.empty() ? cover : covers[k]);
        }
    }

    void CopyColorHspan(int x, int y, int len, std::span<const ColorType> colors) {
        ClippedRun run;
        if (!ClipRun(x, y, len, Width(), Height(), static_cast<std::ptrdiff_t>(colors.size()),
                     &run)) {
            return;
        }
        // run.skip drops the colours that fell left of the buffer: with x = -2, pixel 0 gets
        // colors[2].
        for (int i = 0; i < run.len; ++i) CopyPixel(run.x + i, y, colors[run.skip + i]);
    }

    void CopyColorVspan(int x, int y, int len, std::span<const ColorType> colors) {
        ClippedRun run;
        if (!ClipRun(y, x, len, Height(), Width(), static_cast<std::ptrdiff_t>(colors.size()),
                     &run)) {
            return;
        }
        // run.x is a row here, as in the other column runs.
        for (int i = 0; i < run.len; ++i) CopyPixel(x, run.x + i, colors[run.skip + i]);
    }

  protected:
    // The pixel's 4 bytes, or null when they do not lie inside its row.
    std::uint8_t* pixelAt(int x, int y) const {
        // Must precede the conversion to size_t below, where a negative x would become a huge
        // offset. y is not tested here: the row that RowU8 returns has to be long enough for the
        // pixel.
        if (x < 0 || x >= Width()) return nullptr;
        std::span<std::uint8_t> row = rbuf_->RowU8(y);
        std::size_t off = 4 * static_cast<std::size_t>(x);
        return off + 4 <= row.size() ? row.data() + off : nullptr;
    }

    // A pointer rather than a reference, so that Attach can switch buffers. Not owned.
    buffer::RenderingBuffer* rbuf_;

  private:
    // Valid only while the object really is a Derived, which holds when Derived names itself in
    // its base.
    Derived& self() { return static_cast<Derived&>(*this); }
};

}  // namespace vrender::pixfmt
