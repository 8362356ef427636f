#include "vrender/buffer/rendering_buffer.hpp"

namespace vrender::buffer {

void RenderingBuffer::Attach(std::span<std::uint8_t> buf, int width, int height, int stride) {
    buf_ = buf;
    width_ = width;
    height_ = height;
    stride_ = stride;
    elementStride_ = stride;
    startOffset_ = 0;
    if (stride < 0 && height > 0) startOffset_ = std::int64_t{height - 1} * -std::int64_t{stride};
    if (startOffset_ < static_cast<std::int64_t>(buf.size())) {
        start_ = buf.subspan(static_cast<std::size_t>(startOffset_));
    } else {
        start_ = buf;
    }
}

}  // namespace vrender::buffer
