// The generic kernels: plain loops over the per-pixel rules.
#include <cstring>

#include "vrender/order/order.hpp"
#include "vrender/simd/impls.hpp"
#include "vrender/simd/scalar.hpp"

namespace vrender::simd::generic {

void FillRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
              int count) {
    if (count <= 0) return;
    scalar::Store(dst, r, g, b, a);
    // Double the written prefix until the run is full.
    std::size_t done = 4;
    std::size_t total = static_cast<std::size_t>(count) * 4;
    // The copy never exceeds the finished prefix, so source and target do not overlap, as memcpy
    // requires. Five pixels are 20 bytes: done goes 4, 8, 16, and a last copy of 4 ends at 20.
    while (done < total) {
        std::size_t n = done < total - done ? done : total - done;
        std::memcpy(dst + done, dst, n);
        done += n;
    }
}

void BlendSolidHspanRGBA(std::uint8_t* dst, const std::uint8_t* covers, int count, std::uint8_t r,
                         std::uint8_t g, std::uint8_t b, std::uint8_t a, bool premulSrc) {
    for (int i = 0; i < count; ++i)
        scalar::SolidPixel(dst + 4 * i, covers[i], r, g, b, a, premulSrc);
}

void BlendHlineRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                    std::uint8_t a, std::uint8_t cover, int count, bool premulSrc) {
    if (!premulSrc) {
        // A plain colour has one alpha for the whole run, so the zero and full cases are settled
        // once, before the loop.
        int alpha = scalar::RGBA8Multiply(a, cover);
        if (alpha == 0) return;
        if (alpha == 255) {
            FillRGBA(dst, r, g, b, a, count);
            return;
        }
        for (int i = 0; i < count; ++i) scalar::BlendPlain(dst + 4 * i, r, g, b, alpha);
        return;
    }
    // A premultiplied colour already carries its alpha, so the cover has to scale all four
    // channels.
    int cr = r, cg = g, cb = b, ca = a;
    if (cover != 255) {
        cr = scalar::RGBA8Multiply(r, cover);
        cg = scalar::RGBA8Multiply(g, cover);
        cb = scalar::RGBA8Multiply(b, cover);
        ca = scalar::RGBA8Multiply(a, cover);
    }
    // All four are tested because a colour with alpha 0 but a nonzero channel is still blended.
    if ((cr | cg | cb | ca) == 0) return;
    for (int i = 0; i < count; ++i) scalar::BlendPremul(dst + 4 * i, cr, cg, cb, ca);
}

void BlendSolidHspanPlainRGBA(std::uint8_t* dst, const std::uint8_t* covers, int count,
                              std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // The body advances i itself, by a whole run or by one pixel. With a at 255, covers of 255,
    // 255, 255, 40 become one fill of 3 pixels and one blended pixel.
    for (int i = 0; i < count;) {
        if (a == 255 && covers[i] == 255) {
            // Runs of full coverage are filled.
            int j = i + 1;
            while (j < count && covers[j] == 255) ++j;
            FillRGBA(dst + 4 * i, r, g, b, 255, j - i);
            i = j;
            continue;
        }
        scalar::SolidPixelPlainDst(dst + 4 * i, covers[i], r, g, b, a);
        ++i;
    }
}

void BlendHlinePlainRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t a, std::uint8_t cover, int count) {
    // Colour and cover are constant along the row, so a single alpha serves every pixel.
    int alpha = scalar::RGBA8Multiply(a, cover);
    if (alpha == 0) return;
    if (alpha == 255) {
        FillRGBA(dst, r, g, b, 255, count);
        return;
    }
    for (int i = 0; i < count; ++i)
        color::BlendPlainIntoPlainRGBA8<order::RGBA>(dst + 4 * i, r, g, b, alpha);
}

void BlendColorHspanRGBA(std::uint8_t* dst, const std::uint8_t* srcColors,
                         const std::uint8_t* covers, int count, bool premulSrc) {
    for (int i = 0; i < count; ++i) {
        // Null covers mean full cover for every pixel.
        scalar::ColorPixel(dst + 4 * i, srcColors + 4 * i, covers != nullptr ? covers[i] : 255,
                           premulSrc);
    }
}

void CopyMask1U8(std::uint8_t* dst, const std::uint8_t* src, int count) {
    // Without the test a negative count would turn into a huge size_t.
    if (count > 0) std::memcpy(dst, src, static_cast<std::size_t>(count));
}

// Luma with weights 77, 150 and 29 (of 256).
void Rgb24ToGrayU8(std::uint8_t* dst, const std::uint8_t* rgb, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* p = rgb + 3 * i;
        // The weights add up to 256, so the shift brings the sum back into a byte: white gives 255
        // * 256 >> 8 = 255, and pure red gives 19635 >> 8 = 76.
        dst[i] = static_cast<std::uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
    }
}

void PremultiplyRGBA(std::uint8_t* dst, int count) {
    for (int i = 0; i < count; ++i) {
        std::uint8_t* p = dst + 4 * i;
        int a = p[3];
        // Full alpha leaves the colour as it is.
        if (a == 255) continue;
        scalar::Store(p, scalar::RGBA8Multiply(p[0], a), scalar::RGBA8Multiply(p[1], a),
                      scalar::RGBA8Multiply(p[2], a), a);
    }
}

void DemultiplyRGBA(std::uint8_t* dst, int count) {
    for (int i = 0; i < count; ++i) color::DemultiplyRGBA8Plain<order::RGBA>(dst + 4 * i);
}

// Writes nothing and returns false, which CompSrcOverPlainStraightHspanRGBA passes on to its
// caller.
bool CompSrcOverHspanRGBA(std::uint8_t*, const std::uint8_t*, double, int) {
    return false;
}

}  // namespace vrender::simd::generic
