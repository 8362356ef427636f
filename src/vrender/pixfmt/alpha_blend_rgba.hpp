// The alpha-blending pixel format of 32-bit images: copies and blends
// colours into runs of pixels, each run cut to the buffer first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "vrender/buffer/rendering_buffer.hpp"
#include "vrender/color/rgba8.hpp"
#include "vrender/order/order.hpp"
#include "vrender/pixfmt/blender.hpp"
#include "vrender/pixfmt/clip.hpp"
#include "vrender/pixfmt/rgba_base.hpp"
#include "vrender/simd/kernels.hpp"
#include "vrender/simd/scalar.hpp"

namespace vrender::pixfmt {

// Draws through a Blender type chosen at compile time. The span methods share one scheme: ClipRun
// cuts the run to the image, the row's real byte length cuts it again, and the pixels then go to a
// kernel or a per-pixel loop. Blenders with PremulSrc take the fast path, plain blenders in raw
// RGBA order take the plain kernels, and the rest go through Blender::BlendPix. All branches have
// to follow the blender's own rule, so a change to one usually concerns the others.
template <class Space, class Blender>
class PixFmtAlphaBlendRGBA
    : public PixFmtRGBABase<PixFmtAlphaBlendRGBA<Space, Blender>, Space, Blender> {
    using Base = PixFmtRGBABase<PixFmtAlphaBlendRGBA<Space, Blender>, Space, Blender>;
    using Base::pixelAt;
    using Base::rbuf_;

  public:
    using Base::CopyPixel;
    using Base::Height;
    using Base::IdxA;
    using Base::IdxB;
    using Base::IdxG;
    using Base::IdxR;
    using Base::Width;
    using typename Base::ColorType;
    static constexpr bool kSkipTransparentColors = true;

    explicit PixFmtAlphaBlendRGBA(buffer::RenderingBuffer& rbuf) : Base(rbuf) {}

    void BlendPixel(int x, int y, const ColorType& c, std::uint8_t cover) {
        // Zero alpha counts as nothing to draw, even for a premultiplied blender whose colour
        // components are not zero.
        if (c.A == 0) return;
        std::uint8_t* p = pixelAt(x, y);
        if (p == nullptr) return;
        // An opaque colour at full cover replaces the pixel, so the old value need not be read.
        if (c.A == 255 && cover == 255) {
            Blender::Set(p, c);
        } else {
            Blender::BlendPix(p, c.R, c.G, c.B, c.A, cover);
        }
    }

    // Overwrites without blending: alpha is stored as it is, so a transparent colour clears the
    // run.
    void CopyHline(int x, int y, int len, const ColorType& c) {
        ClippedRun run;
        // The -1 says that no cover or colour array limits the run.
        if (!ClipRun(x, y, len, Width(), Height(), -1, &run)) return;
        std::span<std::uint8_t> row = rbuf_->RowU8(y);
        if (static_cast<std::size_t>(run.x) * 4 >= row.size()) return;
        fill(row.subspan(static_cast<std::size_t>(run.x) * 4), c, run.len);
    }

    void BlendHline(int x, int y, int len, const ColorType& c, std::uint8_t cover) {
        ClippedRun run;
        if (c.A == 0 || !ClipRun(x, y, len, Width(), Height(), -1, &run)) return;
        std::span<std::uint8_t> px = runBytes(y, run);
        if (px.empty()) return;
        // Whole pixels that fit in the row, which can be fewer than run.len.
        int n = static_cast<int>(px.size() / 4);
        if constexpr (UsesRGBAFastPath<Blender>()) {
            if constexpr (order::IsRawRGBA<Blender>) {
                simd::BlendHlineRGBA(px, c.R, c.G, c.B, c.A, cover, n, Blender::PremulSrc);
            } else if (c.A == 255 && cover == 255) {
                // In another component order the kernel cannot be used, so opaque runs are stored
                // pixel by pixel through Set.
                for (int i = 0; i < n; ++i) Blender::Set(px.data() + 4 * i, c);
            } else {
                for (int i = 0; i < n; ++i) fastPixel(px.data() + 4 * i, c, cover);
            }
        } else if constexpr (UsesRGBAPlainKernels<Blender>()) {
            simd::BlendHlinePlainRGBA(px, c.R, c.G, c.B, c.A, cover, n);
        } else {
            // Every blender yields exactly c for an opaque colour at full cover.
            if (c.A == 255 && cover == 255) {
                fill(px, c, n);
                return;
            }
            for (int i = 0; i < n; ++i)
                Blender::BlendPix(px.data() + 4 * i, c.R, c.G, c.B, c.A, cover);
        }
    }

    // One colour with a cover per pixel; an empty covers span means full cover throughout. The
    // covers start at the unclipped x, so run.skip must be applied before they are matched to
    // pixels.
    void BlendSolidHspan(int x, int y, int len, const ColorType& c,
                         std::span<const std::uint8_t> covers) {
        ClippedRun run;
        // A non-empty span also limits the run by its length, so covers is not read past its end.
        std::ptrdiff_t avail = covers.empty() ? -1 : static_cast<std::ptrdiff_t>(covers.size());
        if (c.A == 0 || !ClipRun(x, y, len, Width(), Height(), avail, &run)) return;
        std::span<std::uint8_t> row = rbuf_->RowU8(y);
        if constexpr (UsesRGBAPlainKernels<Blender>()) {
            // Straight to the kernel with the pixels that fit in the row.
            const std::size_t start = 4 * static_cast<std::size_t>(run.x);
            if (start >= row.size()) return;
            // Takes the smaller of the run and the whole pixels left in the row. With run.x = 3,
            // run.len = 10 and a 40-byte row, start is 12 and n is (40 - 12) / 4 = 7.
            const int n = static_cast<int>(
                std::min<std::size_t>(static_cast<std::size_t>(run.len), (row.size() - start) / 4));
            if (n <= 0) return;
            const simd::implementation& k = simd::Active();
            if (covers.empty()) {
                k.blendHlinePlainRGBA(row.data() + start, c.R, c.G, c.B, c.A, 255, n);
            } else {
                k.blendSolidHspanPlainRGBA(row.data() + start, covers.data() + run.skip, n, c.R,
                                           c.G, c.B, c.A);
            }
            return;
        }
        // From here on covers[i] belongs to pixel run.x + i.
        if (!covers.empty()) covers = covers.subspan(static_cast<std::size_t>(run.skip), run.len);
        if constexpr (UsesRGBAFastPath<Blender>()) {
            // Taken only if the whole run fits in the row, since the code inside works on run.len
            // pixels. A shorter row falls through to the code below, which trims the run.
            if (4 * (static_cast<std::size_t>(run.x) + run.len) <= row.size()) {
                std::span<std::uint8_t> px = row.subspan(4 * static_cast<std::size_t>(run.x),
                                                         4 * static_cast<std::size_t>(run.len));
                if constexpr (order::IsRawRGBA<Blender>) {
                    if (!covers.empty()) {
                        simd::BlendSolidHspanRGBA(px, covers, c.R, c.G, c.B, c.A,
                                                  Blender::PremulSrc);
                        return;
                    }
                }
                // Reached for other component orders, and in raw order when there are no covers.
                for (int i = 0; i < run.len; ++i) {
                    fastPixel(px.data() + 4 * i, c, covers.empty() ? 255 : covers[i]);
                }
                return;
            }
        }
        // Trims to the pixels the row really holds; covers may then be longer than n, and the
        // surplus is ignored.
        std::span<std::uint8_t> px = runBytes(row, run);
        int n = static_cast<int>(px.size() / 4);
        if (covers.empty()) {
            if (c.A == 255) {
                fill(px, c, n);
                return;
            }
            for (int i = 0; i < n; ++i)
                Blender::BlendPix(px.data() + 4 * i, c.R, c.G, c.B, c.A, 255);
            return;
        }
        // The index advances by hand because a step can consume a whole stretch. Covers 255, 255,
        // 255, 80 with an opaque colour give one fill of 3 pixels, then one blend.
        for (int i = 0; i < n;) {
            int cover = covers[i];
            if (cover == 255 && c.A == 255) {
                // Fully covered opaque pixels are copied; long runs of them filled.
                int j = i + 1;
                while (j < n && covers[j] == 255) ++j;
                fill(px.subspan(4 * static_cast<std::size_t>(i)), c, j - i);
                i = j;
                continue;
            }
            if (cover != 0) Blender::BlendPix(px.data() + 4 * i, c.R, c.G, c.B, c.A, cover);
            ++i;
        }
    }

    // A colour per pixel, with either a cover per pixel or, when covers is empty, the single cover
    // for all. If covers is given, the cover argument is ignored.
    void BlendColorHspan(int x, int y, int len, std::span<const ColorType> colors,
                         std::uint8_t cover, std::span<const std::uint8_t> covers) {
        ClippedRun run;
        if (!ClipRun(x, y, len, Width(), Height(), static_cast<std::ptrdiff_t>(colors.size()),
                     &run)) {
            return;
        }
        bool hasCovers = !covers.empty();
        if (hasCovers) {
            // ClipRun was told only the number of colours, so the covers are checked here: none
            // left after the skip draws nothing, and too few shorten the run.
            if (static_cast<std::size_t>(run.skip) >= covers.size()) return;
            covers = covers.subspan(static_cast<std::size_t>(run.skip));
            if (covers.size() < static_cast<std::size_t>(run.len)) {
                run.len = static_cast<int>(covers.size());
            }
        }
        // Must follow the shortening above, so that colours and covers describe the same run.len
        // pixels.
        colors = colors.subspan(static_cast<std::size_t>(run.skip), run.len);
        if constexpr (UsesRGBAFastPath<Blender>() && order::IsRawRGBA<Blender>) {
            if (hasCovers) {
                std::span<std::uint8_t> px = runBytes(y, run);
                // The kernel gets run.len as its count, so it is used only if every pixel of the
                // run lies in the row. Otherwise the loop below lets pixelAt judge each pixel.
                if (px.size() == 4 * static_cast<std::size_t>(run.len)) {
                    // Views the colours as bytes, which relies on ColorType being exactly four
                    // bytes in R, G, B, A order.
                    std::span<const std::uint8_t> src(
                        reinterpret_cast<const std::uint8_t*>(colors.data()), colors.size() * 4);
                    simd::BlendColorHspanRGBA(px, src, covers, run.len, Blender::PremulSrc);
                    return;
                }
            }
        }
        // Also the path for a uniform cover, for which no kernel is called here.
        for (int i = 0; i < run.len; ++i) {
            if (colors[i].A == 0) continue;
            BlendPixel(run.x + i, y, colors[i], hasCovers ? covers[i] : cover);
        }
    }

    // Every pixel becomes c, whatever the clip box of a renderer above.
    void Clear(const ColorType& c) {
        int w = Width(), h = Height();
        if (w < 1 || h < 1) return;
        int stride = rbuf_->Stride();
        std::span<std::uint8_t> buf = rbuf_->Buf();
        std::size_t rowBytes = 4 * static_cast<std::size_t>(w);
        // The quick ways need top-down rows that do not overlap and a buffer holding h full
        // strides. A negative stride, or a last row without its padding, goes to the row loop at
        // the end.
        if (stride >= 0 && static_cast<std::size_t>(stride) >= rowBytes &&
            buf.size() >= static_cast<std::size_t>(h) * static_cast<std::size_t>(stride)) {
            // Without padding the image is one run. The product is formed in long long first, and
            // the limit keeps the int w * h below from overflowing.
            if (static_cast<std::size_t>(stride) == rowBytes &&
                static_cast<long long>(w) * h <= (1LL << 30)) {
                // Rows back to back: one run over the whole image.
                fill(buf, c, w * h);
                return;
            }
            // Top-down with whole rows: lay out row 0, then copy it.
            fill(buf, c, w);
            for (int y = 1; y < h; ++y) {
                // Copies only the pixel bytes, so padding between rows keeps its content. Source
                // and target cannot overlap because stride is at least rowBytes.
                std::memcpy(buf.data() + static_cast<std::size_t>(y) * stride, buf.data(),
                            rowBytes);
            }
            return;
        }
        // Asks the buffer for each row, which handles any stride, and fills no more pixels than
        // the row holds.
        for (int y = 0; y < h; ++y) {
            std::span<std::uint8_t> row = rbuf_->RowU8(y);
            fill(row, c, static_cast<int>(std::min<std::size_t>(w, row.size() / 4)));
        }
    }

  private:
    // The bytes of a clipped run's pixels that fit in row y.
    std::span<std::uint8_t> runBytes(int y, const ClippedRun& run) const {
        return runBytes(rbuf_->RowU8(y), run);
    }
    // Takes a row already fetched. It returns an empty span if run.x lies at or past the row's
    // end, and drops a trailing partial pixel: 42 bytes with run.x = 3 leave 30, so 7 pixels.
    static std::span<std::uint8_t> runBytes(std::span<std::uint8_t> row, const ClippedRun& run) {
        std::size_t start = 4 * static_cast<std::size_t>(run.x);
        std::size_t fit = row.size() > start ? (row.size() - start) / 4 : 0;
        std::size_t n = fit < static_cast<std::size_t>(run.len) ? fit : run.len;
        if (n == 0) return {};
        return row.subspan(start, 4 * n);
    }

    // Fills n pixels with c laid out in the blender's order.
    static void fill(std::span<std::uint8_t> dst, const ColorType& c, int n) {
        std::uint8_t px[4];
        Blender::Set(px, c);
        // The four bytes are already in memory order, so the fill is correct for any component
        // order although its parameters follow RGBA.
        simd::FillRGBA(dst, px[0], px[1], px[2], px[3], n);
    }

    // The kernels' per-pixel rule on a pixel of any order.
    static void fastPixel(std::uint8_t* p, const ColorType& c, int cover) {
        // Gathers the components into R, G, B, A order for SolidPixel, then scatters them back.
        // With IdxR = 2, raw[0] comes from p[2] and returns there.
        std::uint8_t raw[4] = {p[IdxR], p[IdxG], p[IdxB], p[IdxA]};
        simd::scalar::SolidPixel(raw, cover, c.R, c.G, c.B, c.A, Blender::PremulSrc);
        p[IdxR] = raw[0];
        p[IdxG] = raw[1];
        p[IdxB] = raw[2];
        p[IdxA] = raw[3];
    }
};

}  // namespace vrender::pixfmt
