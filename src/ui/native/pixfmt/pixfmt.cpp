#include "ui/native/pixfmt/pixfmt.hpp"

#include <array>
#include <cstring>

namespace ui::native::pixfmt {

size_t Visual::Stride(int width) const {
    const size_t pad = ScanlinePad != 0 ? ScanlinePad : 32;
    const size_t bits = size_t(width) * BitsPerPixel;
    return pad * ((bits + pad - 1) / pad) / 8;
}

uint32_t Visual::Opaque() const { return Depth == 32 ? ~(Red | Green | Bl) : 0; }

bool Visual::Fast() const {
    return BitsPerPixel == 32 && !MSBFirst && Red == 0xFF0000 && Green == 0xFF00 && Bl == 0xFF;
}

namespace {

// The contribution of component c to a channel with mask m, rounded to the mask's width.
uint32_t channel(uint32_t m, uint32_t c) {
    if (m == 0) return 0;
    const uint32_t b = m & (~m + 1);
    return b * (((m / b) * c + 127) / 255);
}

// Source index of destination index i when `src` items are sampled onto `dst`.
inline int sample(int src, int dst, int i) {
    return src == dst ? i : int(int64_t(src) * i / dst);
}

}  // namespace

uint32_t Visual::Pixel(uint8_t r, uint8_t g, uint8_t b) const {
    return channel(Red, r) | channel(Green, g) | channel(Bl, b) | Opaque();
}

common::Error Visual::Convert(const Image& image, int width, std::span<uint8_t> frame, int height,
                              int y0, int y1) const {
    if (BitsPerPixel != 8 && BitsPerPixel != 16 && BitsPerPixel != 24 && BitsPerPixel != 32) {
        return ErrUnsupportedFormat;
    }
    const size_t stride = Stride(width);
    if (width < 0 || height < 0 || frame.size() < stride * size_t(height) || y0 < 0 || y0 > y1 ||
        y1 > height) {
        return ErrDestinationTooSmall;
    }
    if (y0 == y1 || width == 0) return {};
    if (image.Pix == nullptr || image.Width <= 0 || image.Height <= 0) return ErrDestinationTooSmall;

    const bool direct = image.Width == width;

    if (Fast()) {
        const uint32_t fill = Opaque() & 0xFF000000u;
        for (int y = y0; y < y1; y++) {
            const uint8_t* src = image.Pix + size_t(sample(image.Height, height, y)) * image.Stride;
            uint8_t* dst = frame.data() + size_t(y) * stride;
            for (int x = 0; x < width; x++) {
                const uint8_t* p = src + 4 * (direct ? x : sample(image.Width, width, x));
                const uint32_t v = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2] | fill;
                std::memcpy(dst + size_t(x) * 4, &v, 4);  // little-endian: B, G, R, fill
            }
        }
        return {};
    }

    std::array<uint32_t, 256> red{}, green{}, blue{};
    for (uint32_t c = 0; c < 256; c++) {
        red[c] = channel(Red, c);
        green[c] = channel(Green, c);
        blue[c] = channel(Bl, c);
    }
    const uint32_t opaque = Opaque();
    const int bytes = BitsPerPixel / 8;
    for (int y = y0; y < y1; y++) {
        const uint8_t* src = image.Pix + size_t(sample(image.Height, height, y)) * image.Stride;
        uint8_t* dst = frame.data() + size_t(y) * stride;
        for (int x = 0; x < width; x++, dst += bytes) {
            const uint8_t* p = src + 4 * sample(image.Width, width, x);
            const uint32_t v = red[p[0]] | green[p[1]] | blue[p[2]] | opaque;
            for (int i = 0; i < bytes; i++) {
                const int shift = MSBFirst ? 8 * (bytes - 1 - i) : 8 * i;
                dst[i] = uint8_t(v >> shift);
            }
        }
    }
    return {};
}

}  // namespace ui::native::pixfmt
