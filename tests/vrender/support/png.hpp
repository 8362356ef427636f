// A minimal PNG writer (8-bit RGBA, stored deflate blocks) for test pictures.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vrender_test {

// Writes rows of 4-byte RGBA pixels, `stride` bytes apart, to path.
bool WritePNG(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
              int stride);

// $MORVANE_BUILD_DIR/test-pictures/<name> (or ./<name> outside CTest);
// creates the folder.
std::string PicturePath(const std::string& name);

}  // namespace vrender_test
