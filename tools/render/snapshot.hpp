// Pictures of the saturator's editor, painted offscreen by the panel kit
// (no X server), and the PNG encoding they are written in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.hpp"

namespace render {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // R, G, B, A; rows top to bottom, width * 4 bytes apart
};

// The editor of the class named `className` (empty: the first class) at its
// defaults, as a host at content scale `scale` shows it.
common::Result<Picture> PaintEditor(std::string_view className, double scale);

// An 8-bit RGBA PNG, deflated with the fixed codes: the same pixels always
// give the same bytes.
std::vector<uint8_t> EncodePng(const Picture& picture);

// Paints the editor and writes it to `path`.
common::Error WriteSnapshot(const std::string& path, std::string_view className, double scale);

}  // namespace render
