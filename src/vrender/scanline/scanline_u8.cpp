/*
 * Sizes the row buffers for a shape's horizontal extent and copies ready-made coverage runs into
 * them, cut to the buffer.
 */
#include "vrender/scanline/scanline_u8.hpp"

#include <cstring>

namespace vrender::scanline {

void ScanlineU8::Reset(int minX, int maxX) {
    // Bounds 10 and 13 give 5: four pixels and one extra, as span slot 0 stays unused. Growing may
    // move the buffers, so earlier span pointers become invalid.
    long long size = static_cast<long long>(maxX) - minX + 2;
    if (size > 0 && static_cast<long long>(covers_.size()) < size) {
        covers_.resize(static_cast<std::size_t>(size));
        spans_.resize(static_cast<std::size_t>(size));
    }
    lastX_ = kNoSlot;
    minX_ = minX;
    curSpan_ = 0;
}

void ScanlineU8::growSpans() {
    spans_.emplace_back();
}

void ScanlineU8::AddCells(int x, int len, const std::uint8_t* covers) {
    long long start = static_cast<long long>(x) - minX_;
    long long end = start + len;
    long long from = start;
    if (start < 0) start = 0;
    if (end > static_cast<long long>(covers_.size())) end = static_cast<long long>(covers_.size());
    if (start >= end) return;
    std::memcpy(openRun(start, end), covers + (start - from),
                static_cast<std::size_t>(end - start));
}

}  // namespace vrender::scanline
