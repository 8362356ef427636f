// An RGBA image over pixels the caller owns: 4 bytes per pixel in R, G, B, A
// order, rows `stride` bytes apart (negative for bottom-up rows).
#pragma once

#include <cstdint>
#include <span>

#include "vrender/buffer/rendering_buffer.hpp"

namespace vrender {

class Image {
  public:
    Image(std::span<std::uint8_t> buf, int width, int height, int stride);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return renBuf_.Stride(); }
    buffer::RenderingBuffer& RenBuf() { return renBuf_; }
    const buffer::RenderingBuffer& RenBuf() const { return renBuf_; }

    // The pixel bytes (not owned).
    std::span<std::uint8_t> Data;

  private:
    buffer::RenderingBuffer renBuf_;
    int width_;
    int height_;
};

Image NewImage(std::span<std::uint8_t> buf, int width, int height, int stride);

}  // namespace vrender
