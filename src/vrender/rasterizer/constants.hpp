// Fixed-point scales and states of the anti-aliased rasterizer.
#pragma once

namespace vrender::rasterizer {

inline constexpr int PolySubpixelShift = 8;
inline constexpr int PolySubpixelScale = 1 << PolySubpixelShift;
inline constexpr int PolySubpixelMask = PolySubpixelScale - 1;

inline constexpr int AAShift = 8;
inline constexpr int AAScale = 1 << AAShift;
inline constexpr int AAMask = AAScale - 1;
inline constexpr int AAScale2 = AAScale * 2;
inline constexpr int AAMask2 = AAScale2 - 1;

inline constexpr unsigned CellBlockShift = 12;
inline constexpr unsigned CellBlockSize = 1u << CellBlockShift;
inline constexpr unsigned CellBlockMask = CellBlockSize - 1;
inline constexpr unsigned CellBlockPool = 256;
inline constexpr unsigned CellBlockLimit = 256;

// Largest magnitude of a subpixel coordinate; anything beyond is clamped.
inline constexpr int coordLimit = 2147483647;

enum FillingRule { FillNonZero = 0, FillEvenOdd = 1 };

enum Status { StatusInitial = 0, StatusMoveTo = 1, StatusLineTo = 2, StatusClosed = 3 };

inline constexpr int QuickSortThreshold = 9;

}  // namespace vrender::rasterizer
