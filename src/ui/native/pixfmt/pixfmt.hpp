// Conversion of 32-bit RGBA frames into the pixel layout of an X11 TrueColor visual.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/error.hpp"

namespace ui::native::pixfmt {

inline constinit const common::Error ErrUnsupportedFormat{"pixfmt: unsupported pixel format"};
inline constinit const common::Error ErrDestinationTooSmall{"pixfmt: destination too small"};

// An RGBA image over caller-owned pixels: bytes R, G, B, A, not premultiplied,
// rows top to bottom, `Stride` bytes apart.
struct Image {
    const uint8_t* Pix = nullptr;
    int Width = 0;
    int Height = 0;
    int Stride = 0;
};

// The pixel layout of a visual as the server stores it in a ZPixmap image.
struct Visual {
    uint8_t Depth = 0;
    uint8_t BitsPerPixel = 0;
    uint8_t ScanlinePad = 0;  // bits; 0 means 32
    bool MSBFirst = false;
    uint32_t Red = 0;
    uint32_t Green = 0;
    uint32_t Bl = 0;

    // Bytes per row of `width` pixels, padded to the scanline pad.
    size_t Stride(int width) const;
    // The bits outside the colour masks, set for depth 32 so the pixel is opaque.
    uint32_t Opaque() const;
    // The common little-endian 32-bit 0xRRGGBB layout, converted by a byte copy.
    bool Fast() const;
    // The pixel value of an opaque colour.
    uint32_t Pixel(uint8_t r, uint8_t g, uint8_t b) const;

    // Converts rows y0 to y1-1 of a `width` by `height` frame from `image`,
    // sampling nearest-below when the image's size differs from the frame's.
    common::Error Convert(const Image& image, int width, std::span<uint8_t> frame, int height,
                          int y0, int y1) const;
};

}  // namespace ui::native::pixfmt
