// A small RGBA image owned by the test, with pixel access.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vrender/context.hpp"

namespace vrender::testing_support {

// The channels are ints so that they print as numbers; a std::uint8_t would be streamed as a
// character.
struct Pixel {
    int R, G, B, A;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// It sits in the namespace of Pixel so that GoogleTest finds it by argument-dependent lookup when
// an assertion fails.
inline std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.R << ", " << p.G << ", " << p.B << ", " << p.A << ")";
}

class Canvas {
  public:
    Canvas(int w, int h, ContextOptions opts = {})
        : w_(w),
          h_(h),
          bytes_(static_cast<size_t>(w) * h * 4),
          image_(NewImage(bytes_, w, h, w * 4)) {
        ctx_ = NewContextForImageWithOptions(&image_, opts);
    }
    Context& ctx() { return *ctx_; }
    Pixel at(int x, int y) const {
        // There is no bounds check, so x and y must lie inside the canvas.
        const std::uint8_t* p = &bytes_[(static_cast<size_t>(y) * w_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels different from `p`.
    int countNot(Pixel p) const {
        int n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) n += !(at(x, y) == p);
        return n;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    int w_, h_;
    // The order of these members matters: image_ is built on bytes_, and ctx_ is destroyed before
    // both.
    std::vector<std::uint8_t> bytes_;
    Image image_;
    std::unique_ptr<Context> ctx_;
};

}  // namespace vrender::testing_support
