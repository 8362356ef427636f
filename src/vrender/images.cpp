/*
 * Builds images as views: the pixels stay in the caller's buffer, which must outlive the image.
 */
#include "vrender/images.hpp"

namespace vrender {

Image::Image(std::span<std::uint8_t> buf, int width, int height, int stride)
    : Data(buf), renBuf_(buf, width, height, stride), width_(width), height_(height) {}

Image NewImage(std::span<std::uint8_t> buf, int width, int height, int stride) {
    return Image(buf, width, height, stride);
}

}  // namespace vrender
