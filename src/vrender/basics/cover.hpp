// Coverage of a pixel by a shape: an unsigned byte, 0 (none) to 255 (full).
#pragma once

#include <cstdint>

namespace vrender::basics {

using CoverType = std::uint8_t;

inline constexpr int CoverShift = 8;
inline constexpr int CoverSize = 1 << CoverShift;
inline constexpr int CoverMask = CoverSize - 1;
inline constexpr CoverType CoverNone = 0;
inline constexpr CoverType CoverFull = 255;

}  // namespace vrender::basics
