#include "vrender/scanline/scanline_u8.hpp"

#include <cstring>

namespace vrender::scanline {

void ScanlineU8::Reset(int minX, int maxX) {
    long long size = static_cast<long long>(maxX) - minX + 2;
    if (size > 0 && static_cast<long long>(covers_.size()) < size) {
        covers_.resize(static_cast<std::size_t>(size));
        spans_.resize(static_cast<std::size_t>(size));
    }
    lastX_ = kNoSlot;
    minX_ = minX;
    curSpan_ = 0;
}

std::uint8_t* ScanlineU8::openRun(long long start, long long end) {
    std::uint8_t* covers = covers_.data() + start;
    int len = static_cast<int>(end - start);
    if (start == static_cast<long long>(lastX_) + 1) {
        spans_[static_cast<std::size_t>(curSpan_)].Len += len;
    } else {
        ++curSpan_;
        if (static_cast<std::size_t>(curSpan_) >= spans_.size()) spans_.emplace_back();
        spans_[static_cast<std::size_t>(curSpan_)] =
            Span{static_cast<int>(minX_ + start), len, covers};
    }
    lastX_ = static_cast<int>(end - 1);
    return covers;
}

void ScanlineU8::AddCell(int x, std::uint8_t cover) {
    long long slot = static_cast<long long>(x) - minX_;
    if (slot < 0 || slot >= static_cast<long long>(covers_.size())) return;
    *openRun(slot, slot + 1) = cover;
}

void ScanlineU8::AddSpan(int x, int len, std::uint8_t cover) {
    long long start = static_cast<long long>(x) - minX_;
    long long end = start + len;
    if (start < 0) start = 0;
    if (end > static_cast<long long>(covers_.size())) end = static_cast<long long>(covers_.size());
    if (start >= end) return;
    std::memset(openRun(start, end), cover, static_cast<std::size_t>(end - start));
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
