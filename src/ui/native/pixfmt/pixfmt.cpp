/*
 * Turns RGBA rows into the bytes an X visual expects, going by its channel masks, pixel size and
 * byte order. Convert checks the sizes, then sends each row either through convertFastRow, a plain
 * channel swap, or through a convertRow instance fed by tables built for that call. Rows, and on
 * the table path columns too, are picked by sample, so scaling needs no intermediate buffer.
 */
#include "ui/native/pixfmt/pixfmt.hpp"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ui::native::pixfmt {

size_t Visual::Stride(int width) const {
    // Rounds up to whole pad units: 3 pixels of 24 bits are 72 bits, which take three 32-bit
    // units, so 12 bytes.
    const size_t pad = ScanlinePad != 0 ? ScanlinePad : 32;
    const size_t bits = size_t(width) * BitsPerPixel;
    return pad * ((bits + pad - 1) / pad) / 8;
}

uint32_t Visual::Opaque() const {
    return Depth == 32 ? ~(Red | Green | Bl) : 0;
}

bool Visual::Fast() const {
    // Depth is not tested: depths 24 and 32 can share this layout and then differ only in the fill
    // that Opaque yields.
    return BitsPerPixel == 32 && !MSBFirst && Red == 0xFF0000 && Green == 0xFF00 && Bl == 0xFF;
}

namespace {

// The contribution of component c to a channel with mask m, rounded to the mask's width.
uint32_t channel(uint32_t m, uint32_t c) {
    if (m == 0) return 0;
    // b is the mask's lowest set bit, so m / b is the channel's maximum. For m = 0xF800 and c =
    // 128, b is 0x800 and the maximum 31; (31 * 128 + 127) / 255 = 16, which gives 0x8000.
    const uint32_t b = m & (~m + 1);
    return b * (((m / b) * c + 127) / 255);
}

// Source index of destination index i when `src` items are sampled onto `dst`.
inline int sample(int src, int dst, int i) {
    // The 64-bit product cannot overflow for int sizes. Sampling 2 items onto 4 gives 0, 0, 1, 1.
    return src == dst ? i : int(int64_t(src) * i / dst);
}

}  // namespace

uint32_t Visual::Pixel(uint8_t r, uint8_t g, uint8_t b) const {
    return channel(Red, r) | channel(Green, g) | channel(Bl, b) | Opaque();
}

namespace {

// Swaps R and B of little-endian RGBA words and sets the fill byte: B, G, R, fill.
// Four pixels at a time with SSE2 (always there on x86-64), the rest one by one.
void convertFastRow(const uint8_t* src, uint8_t* dst, int width, uint32_t fill) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i green = _mm_set1_epi32(0xFF00), low = _mm_set1_epi32(0xFF);
    const __m128i top = _mm_set1_epi32(int(fill));
    for (; x + 4 <= width; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + size_t(x) * 4));
        const __m128i r = _mm_slli_epi32(_mm_and_si128(v, low), 16);
        const __m128i b = _mm_and_si128(_mm_srli_epi32(v, 16), low);
        const __m128i out =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(v, green), r), _mm_or_si128(b, top));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + size_t(x) * 4), out);
    }
#endif
    for (; x < width; x++) {
        uint32_t v;
        std::memcpy(&v, src + size_t(x) * 4, 4);
        // Bytes 11 22 33 44 (hex) load as 0x44332211 and become 0x00112233 before the fill; the
        // source alpha is dropped.
        v = (v & 0xFF00) | (v & 0xFF) << 16 | (v >> 16 & 0xFF) | fill;
        std::memcpy(dst + size_t(x) * 4, &v, 4);
    }
}

// Holds the channel bits for each component value, so a pixel costs three lookups instead of three
// divisions.
struct Tables {
    std::array<uint32_t, 256> red, green, blue;
    uint32_t opaque;
};

template <int Bytes, bool MSB>
void convertRow(const Tables& t, const uint8_t* src, int srcWidth, uint8_t* dst, int width) {
    for (int x = 0; x < width; x++, dst += Bytes) {
        const uint8_t* p = src + 4 * sample(srcWidth, width, x);
        const uint32_t v = t.red[p[0]] | t.green[p[1]] | t.blue[p[2]] | t.opaque;
        // For v = 0xF800 in two bytes this writes F8 00 with MSB and 00 F8 without.
        for (int i = 0; i < Bytes; i++) dst[i] = uint8_t(v >> (MSB ? 8 * (Bytes - 1 - i) : 8 * i));
    }
}

template <int Bytes>
auto rowFunction(bool msb) {
    return msb ? &convertRow<Bytes, true> : &convertRow<Bytes, false>;
}

}  // namespace

common::Error Visual::Convert(const Image& image, int width, std::span<uint8_t> frame, int height,
                              int y0, int y1) const {
    if (BitsPerPixel != 8 && BitsPerPixel != 16 && BitsPerPixel != 24 && BitsPerPixel != 32) {
        return ErrUnsupportedFormat;
    }
    const size_t stride = Stride(width);
    // The frame must hold all `height` rows even when few are converted, because rows are
    // addressed from its top.
    if (width < 0 || height < 0 || frame.size() < stride * size_t(height) || y0 < 0 || y0 > y1 ||
        y1 > height) {
        return ErrDestinationTooSmall;
    }
    if (y0 == y1 || width == 0) return {};
    if (image.Pix == nullptr || image.Width <= 0 || image.Height <= 0)
        return ErrDestinationTooSmall;

    // The widths must match because convertFastRow does not sample columns; the heights may
    // differ, as rows still go through sample.
    if (Fast() && image.Width == width) {
        const uint32_t fill = Opaque() & 0xFF000000u;
        for (int y = y0; y < y1; y++) {
            convertFastRow(image.Pix + size_t(sample(image.Height, height, y)) * image.Stride,
                           frame.data() + size_t(y) * stride, width, fill);
        }
        return {};
    }

    Tables t;
    for (uint32_t c = 0; c < 256; c++) {
        t.red[c] = channel(Red, c);
        t.green[c] = channel(Green, c);
        t.blue[c] = channel(Bl, c);
    }
    t.opaque = Opaque();
    void (*row)(const Tables&, const uint8_t*, int, uint8_t*, int) = nullptr;
    switch (BitsPerPixel) {
        case 8:
            row = rowFunction<1>(MSBFirst);
            break;
        case 16:
            row = rowFunction<2>(MSBFirst);
            break;
        case 24:
            row = rowFunction<3>(MSBFirst);
            break;
        default:
            row = rowFunction<4>(MSBFirst);
            break;
    }
    for (int y = y0; y < y1; y++) {
        row(t, image.Pix + size_t(sample(image.Height, height, y)) * image.Stride, image.Width,
            frame.data() + size_t(y) * stride, width);
    }
    return {};
}

}  // namespace ui::native::pixfmt
