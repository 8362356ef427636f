// A non-owning view of an image as rows of bytes over a caller's array.
//
// A negative stride means the rows are stored bottom-up: row 0 is then the
// last row of the array. Rows the array cannot supply come back empty, so
// every pixel operation above can test its bytes against the row it got.
#pragma once

#include <cstdint>
#include <span>

namespace vrender::buffer {

class RenderingBuffer {
  public:
    RenderingBuffer() = default;
    RenderingBuffer(std::span<std::uint8_t> buf, int width, int height, int stride) {
        Attach(buf, width, height, stride);
    }

    void Attach(std::span<std::uint8_t> buf, int width, int height, int stride);

    // The bytes of row y: from its first byte up to one stride further, cut
    // at the end of the array; empty for a row outside the image or array.
    std::span<std::uint8_t> RowU8(int y) const {
        if (y < 0 || y >= height_) return {};
        std::int64_t offset = std::int64_t{y} * elementStride_ + startOffset_;
        std::int64_t len = static_cast<std::int64_t>(buf_.size());
        if (offset < 0 || offset >= len) return {};
        std::int64_t step = elementStride_ < 0 ? -std::int64_t{elementStride_} : elementStride_;
        std::int64_t end = offset + step < len ? offset + step : len;
        return buf_.subspan(static_cast<std::size_t>(offset),
                            static_cast<std::size_t>(end - offset));
    }

    std::span<std::uint8_t> Buf() const { return buf_; }
    std::span<std::uint8_t> Start() const { return start_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    int StrideAbs() const { return stride_ < 0 ? -stride_ : stride_; }
    int ElementStride() const { return elementStride_; }
    std::int64_t StartOffset() const { return startOffset_; }

  private:
    std::span<std::uint8_t> buf_;
    std::span<std::uint8_t> start_;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    int elementStride_ = 0;
    std::int64_t startOffset_ = 0;
};

}  // namespace vrender::buffer
