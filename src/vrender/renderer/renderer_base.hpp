// The base renderer: every operation of a pixel format, cut to a clip box of
// inclusive pixel bounds first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "vrender/basics/rect.hpp"

namespace vrender::renderer {

// Cuts drawing calls to an inclusive clip box and passes what remains to the pixel format, which
// does the actual writing. Single pixels are tested with Inbox, lines go through clipLine and runs
// with arrays through clipSpan, while dropFront keeps colours and coverages in step with the
// pixels left. Vertical calls use the same helpers with the axes exchanged. Clear alone ignores
// the box. The pixel format is held by pointer and not owned, so it must outlive the renderer.
template <class PixFmt>
class RendererBase {
  public:
    using PixFmtType = PixFmt;
    using ColorType = typename PixFmt::ColorType;

    // The clip box starts as the whole image and is not updated if the pixel format later changes
    // size, whereas Width and Height ask it anew on each call.
    explicit RendererBase(PixFmt& pixfmt)
        : pixfmt_(&pixfmt), clipBox_{0, 0, pixfmt.Width() - 1, pixfmt.Height() - 1} {}

    PixFmt& Ren() const { return *pixfmt_; }
    int Width() const { return pixfmt_->Width(); }
    int Height() const { return pixfmt_->Height(); }
    const basics::RectI& ClipBoxRect() const { return clipBox_; }
    int Xmin() const { return clipBox_.X1; }
    int Ymin() const { return clipBox_.Y1; }
    int Xmax() const { return clipBox_.X2; }
    int Ymax() const { return clipBox_.Y2; }

    // Sets the clip box to the given corners (in any order) cut to the
    // image. A box less than two pixels wide or high is refused: the clip box
    // becomes empty and nothing is drawn until the next successful call.
    bool ClipBox(int x1, int y1, int x2, int y2) {
        basics::RectI box{x1, y1, x2, y2};
        box.Normalize();
        box.Clip(basics::RectI{0, 0, Width() - 1, Height() - 1});
        if (box.X1 < box.X2 && box.Y1 < box.Y2) {
            clipBox_ = box;
            return true;
        }
        // With the low bound above the high one, no position passes the across test of clipLine or
        // clipSpan, so lines and spans need no separate check for an empty box.
        clipBox_ = basics::RectI{1, 1, 0, 0};
        return false;
    }

    bool Inbox(int x, int y) const { return clipBox_.Hit(x, y); }

    // Covers the whole image, row by row, even when a smaller clip box is set.
    void Clear(const ColorType& c) {
        int w = Width();
        if (w < 1) return;
        for (int y = 0; y < Height(); ++y) pixfmt_->CopyHline(0, y, w, c);
    }

    ColorType Pixel(int x, int y) const { return Inbox(x, y) ? pixfmt_->Pixel(x, y) : ColorType{}; }
    void CopyPixel(int x, int y, const ColorType& c) {
        if (Inbox(x, y)) pixfmt_->CopyPixel(x, y, c);
    }
    void BlendPixel(int x, int y, const ColorType& c, std::uint8_t cover) {
        if (Inbox(x, y)) pixfmt_->BlendPixel(x, y, c, cover);
    }

    // Both ends are inclusive and may come in either order, while the pixel format takes a start
    // and a length. With a box of 0 to 9 across, x1 = 7 and x2 = -3 become 0 and 7, a length of 8.
    void CopyHline(int x1, int y, int x2, const ColorType& c) {
        if (clipLine(&x1, y, &x2, clipBox_.X1, clipBox_.X2, clipBox_.Y1, clipBox_.Y2)) {
            pixfmt_->CopyHline(x1, y, x2 - x1 + 1, c);
        }
    }
    void BlendHline(int x1, int y, int x2, const ColorType& c, std::uint8_t cover) {
        if (clipLine(&x1, y, &x2, clipBox_.X1, clipBox_.X2, clipBox_.Y1, clipBox_.Y2)) {
            pixfmt_->BlendHline(x1, y, x2 - x1 + 1, c, cover);
        }
    }
    void CopyVline(int x, int y1, int y2, const ColorType& c) {
        // Here y runs along the line and x lies across it, so the Y bounds come first.
        if (clipLine(&y1, x, &y2, clipBox_.Y1, clipBox_.Y2, clipBox_.X1, clipBox_.X2)) {
            pixfmt_->CopyVline(x, y1, y2 - y1 + 1, c);
        }
    }
    void BlendVline(int x, int y1, int y2, const ColorType& c, std::uint8_t cover) {
        if (clipLine(&y1, x, &y2, clipBox_.Y1, clipBox_.Y2, clipBox_.X1, clipBox_.X2)) {
            pixfmt_->BlendVline(x, y1, y2 - y1 + 1, c, cover);
        }
    }

    // covers, when given, holds at least len entries.
    void BlendSolidHspan(int x, int y, int len, const ColorType& c,
                         std::span<const std::uint8_t> covers) {
        if (!clipSpan(&x, y, &len, &covers, clipBox_.X1, clipBox_.X2, clipBox_.Y1, clipBox_.Y2)) {
            return;
        }
        pixfmt_->BlendSolidHspan(x, y, len, c, covers);
    }
    void BlendSolidVspan(int x, int y, int len, const ColorType& c,
                         std::span<const std::uint8_t> covers) {
        if (!clipSpan(&y, x, &len, &covers, clipBox_.Y1, clipBox_.Y2, clipBox_.X1, clipBox_.X2)) {
            return;
        }
        pixfmt_->BlendSolidVspan(x, y, len, c, covers);
    }

    void BlendColorHspan(int x, int y, int len, std::span<const ColorType> colors,
                         std::uint8_t cover, std::span<const std::uint8_t> covers) {
        // clipSpan moves x to the box edge, so x - x0 is the number of pixels cut on the left, and
        // as many colours must go. If no colour would be left after that, the whole span is
        // skipped.
        int x0 = x;
        if (!clipSpan(&x, y, &len, &covers, clipBox_.X1, clipBox_.X2, clipBox_.Y1, clipBox_.Y2) ||
            !dropFront(&colors, x - x0)) {
            return;
        }
        pixfmt_->BlendColorHspan(x, y, len, colors, cover, covers);
    }
    void BlendColorVspan(int x, int y, int len, std::span<const ColorType> colors,
                         std::uint8_t cover, std::span<const std::uint8_t> covers) {
        int y0 = y;
        if (!clipSpan(&y, x, &len, &covers, clipBox_.Y1, clipBox_.Y2, clipBox_.X1, clipBox_.X2) ||
            !dropFront(&colors, y - y0)) {
            return;
        }
        pixfmt_->BlendColorVspan(x, y, len, colors, cover, covers);
    }
    void CopyColorHspan(int x, int y, int len, std::span<const ColorType> colors) {
        int x0 = x;
        // An empty coverage span makes clipSpan cut the position and length only.
        std::span<const std::uint8_t> none;
        if (!clipSpan(&x, y, &len, &none, clipBox_.X1, clipBox_.X2, clipBox_.Y1, clipBox_.Y2) ||
            !dropFront(&colors, x - x0)) {
            return;
        }
        pixfmt_->CopyColorHspan(x, y, len, colors);
    }
    void CopyColorVspan(int x, int y, int len, std::span<const ColorType> colors) {
        int y0 = y;
        std::span<const std::uint8_t> none;
        if (!clipSpan(&y, x, &len, &none, clipBox_.Y1, clipBox_.Y2, clipBox_.X1, clipBox_.X2) ||
            !dropFront(&colors, y - y0)) {
            return;
        }
        pixfmt_->CopyColorVspan(x, y, len, colors);
    }

  private:
    // A line from *a to *b (in any order) at position `at` across it.
    static bool clipLine(int* a, int at, int* b, int lo, int hi, int acrossLo, int acrossHi) {
        if (at < acrossLo || at > acrossHi) return false;
        // Ordering the ends first lets the rejection below test just one end against each bound.
        if (*a > *b) std::swap(*a, *b);
        if (*a > hi || *b < lo) return false;
        *a = std::max(*a, lo);
        *b = std::min(*b, hi);
        return true;
    }

    // Cuts a run of *len pixels starting at *x; false means nothing is to be drawn. For x = -3,
    // len = 10 and bounds 0 to 4, three pixels and three coverages go at the front, giving x = 0
    // and len = 7, then the right cut leaves len = 5. The right cut leaves the arrays alone, so
    // they may hold more entries than len.
    static bool clipSpan(int* x, int at, int* len, std::span<const std::uint8_t>* covers, int lo,
                         int hi, int acrossLo, int acrossHi) {
        if (at < acrossLo || at > acrossHi) return false;
        if (*x < lo) {
            int d = lo - *x;
            *len -= d;
            if (*len <= 0) return false;
            if (!covers->empty() && !dropFront(covers, d)) return false;
            *x = lo;
        }
        // The sum is taken in 64 bits because a start and length near the int limit would
        // overflow.
        if (static_cast<long long>(*x) + *len > hi) {
            *len = hi - *x + 1;
            if (*len <= 0) return false;
        }
        return true;
    }

    template <class T>
    static bool dropFront(std::span<const T>* s, int n) {
        if (n <= 0) return true;
        // Dropping as many entries as there are, or more, would leave none for the visible pixels,
        // so it counts as failure and *s stays unchanged.
        if (static_cast<std::size_t>(n) >= s->size()) return false;
        *s = s->subspan(static_cast<std::size_t>(n));
        return true;
    }

    PixFmt* pixfmt_;
    basics::RectI clipBox_;
};

}  // namespace vrender::renderer
