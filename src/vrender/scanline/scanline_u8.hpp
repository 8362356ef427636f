// The scanline container: one row of coverage as runs of consecutive
// pixels, one coverage byte per pixel.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace vrender::scanline {

// One run of a row. Len is positive here (a negative Len, in containers
// that store a run with a single coverage, means -Len pixels of Covers[0]).
// X and Len are 32-bit: a shape may reach far beyond any image.
struct Span {
    int X = 0;
    int Len = 0;
    std::uint8_t* Covers = nullptr;
};

struct SpanInfo {
    int X = 0;
    int Len = 0;
    const std::uint8_t* Covers = nullptr;
};

class ScanlineU8 {
  public:
    class Iterator {
      public:
        Iterator(const Span* spans, int index, int last)
            : spans_(spans), index_(index), last_(last) {}
        SpanInfo GetSpan() const {
            const Span& s = spans_[index_];
            return SpanInfo{s.X, s.Len, s.Covers};
        }
        bool Next() { return ++index_ <= last_; }

      private:
        const Span* spans_;
        int index_;
        int last_;
    };

    // Prepares for rows whose coverage lies within [minX, maxX].
    void Reset(int minX, int maxX);
    void ResetSpans() {
        lastX_ = kNoSlot;
        curSpan_ = 0;
    }

    void AddCell(int x, std::uint8_t cover) {
        long long slot = static_cast<long long>(x) - minX_;
        if (slot < 0 || slot >= static_cast<long long>(covers_.size())) return;
        *openRun(slot, slot + 1) = cover;
    }
    void AddSpan(int x, int len, std::uint8_t cover) {
        long long start = static_cast<long long>(x) - minX_;
        long long end = start + len;
        if (start < 0) start = 0;
        if (end > static_cast<long long>(covers_.size()))
            end = static_cast<long long>(covers_.size());
        if (start >= end) return;
        std::memset(openRun(start, end), cover, static_cast<std::size_t>(end - start));
    }
    void AddCells(int x, int len, const std::uint8_t* covers);

    void Finalize(int y) { y_ = y; }
    int Y() const { return y_; }
    int NumSpans() const { return curSpan_; }
    Iterator BeginIterator() const { return Iterator(spans_.data(), 1, curSpan_); }

    // The row's spans in order.
    std::span<const Span> Spans() const {
        return std::span<const Span>(spans_).subspan(1, static_cast<std::size_t>(curSpan_));
    }

  private:
    static constexpr int kNoSlot = 2147483632;

    // One more span slot, for cells added out of order beyond what Reset made.
    void growSpans();

    // Slots [start, end) (already cut) get their coverage; extend or open a span.
    std::uint8_t* openRun(long long start, long long end) {
        std::uint8_t* covers = covers_.data() + start;
        int len = static_cast<int>(end - start);
        if (start == static_cast<long long>(lastX_) + 1) {
            spans_[static_cast<std::size_t>(curSpan_)].Len += len;
        } else {
            ++curSpan_;
            if (static_cast<std::size_t>(curSpan_) >= spans_.size()) [[unlikely]]
                growSpans();
            spans_[static_cast<std::size_t>(curSpan_)] =
                Span{static_cast<int>(minX_ + start), len, covers};
        }
        lastX_ = static_cast<int>(end - 1);
        return covers;
    }

    int minX_ = 0;
    int lastX_ = kNoSlot;
    int y_ = 0;
    std::vector<std::uint8_t> covers_;
    std::vector<Span> spans_ = std::vector<Span>(1);
    int curSpan_ = 0;
};

}  // namespace vrender::scanline
