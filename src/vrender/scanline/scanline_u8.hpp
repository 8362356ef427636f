// The scanline container: one row of coverage as runs of consecutive
// pixels, one coverage byte per pixel.
#pragma once

#include <cstdint>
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

    void AddCell(int x, std::uint8_t cover);
    void AddSpan(int x, int len, std::uint8_t cover);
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

    // Slots [start, end) (already cut) get their coverage; extend or open a span.
    std::uint8_t* openRun(long long start, long long end);

    int minX_ = 0;
    int lastX_ = kNoSlot;
    int y_ = 0;
    std::vector<std::uint8_t> covers_;
    std::vector<Span> spans_ = std::vector<Span>(1);
    int curSpan_ = 0;
};

}  // namespace vrender::scanline
