// Lends a colour buffer to each span a generator fills.
#pragma once

#include <span>
#include <vector>

#include "vrender/color/rgba8.hpp"

namespace vrender::span {

template <class Color = color::RGBA8>
class SpanAllocator {
  public:
    SpanAllocator() : buffer_(256) {}

    // len colours, all zero; the buffer grows to twice len when too small.
    std::span<Color> Allocate(int len) {
        if (len <= 0) return {};
        std::size_t n = static_cast<std::size_t>(len);
        if (n > buffer_.size()) buffer_.assign(2 * n, Color{});
        std::fill(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n), Color{});
        return std::span<Color>(buffer_.data(), n);
    }

  private:
    std::vector<Color> buffer_;
};

}  // namespace vrender::span
