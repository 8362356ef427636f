#include "vrender/rasterizer/cells.hpp"

#include <algorithm>
#include <utility>

namespace vrender::rasterizer {
namespace {

// Floor division and its non-negative remainder.
template <class T>
inline void floorDiv(T p, T d, T* q, T* r) {
    *q = p / d;
    *r = p % d;
    const T negative = *r < 0;
    *q -= negative;
    *r += d & -negative;
}

// Orders a row's cells by X. Cells of one X are summed by the sweep, so their
// order among themselves does not matter.
void sortRow(CellAA* start, std::uint32_t num) {
    if (num > 16) {
        std::sort(start, start + num, [](const CellAA& a, const CellAA& b) { return a.X < b.X; });
        return;
    }
    for (std::uint32_t i = 1; i < num; ++i) {
        CellAA c = start[i];
        std::uint32_t j = i;
        for (; j > 0 && c.X < start[j - 1].X; --j) start[j] = start[j - 1];
        start[j] = c;
    }
}

// The 32-bit steps hold while an edge's width stays under the split limit
// (products of at most 2^8 * 2^22) and its height under 2^30 (remainders and
// their sums).
constexpr long long dxLimit = 16384LL << PolySubpixelShift;
constexpr long long narrowDyLimit = 1LL << 30;

}  // namespace

RasterizerCellsAASimple::RasterizerCellsAASimple() = default;

void RasterizerCellsAASimple::Reset() {
    numCells_ = 0;
    currBlock_ = 0;
    spare_ = kNoCell;
    curr_ = &spare_;
    styleCell_ = kNoCell;
    sorted_ = false;
    minX_ = minY_ = 2147483647;
    maxX_ = maxY_ = -2147483647 - 1;
}

inline void RasterizerCellsAASimple::extend(int x, int y) {
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
}

// Makes block_ the block of cell numCells_; false when the store is full.
bool RasterizerCellsAASimple::nextBlock() {
    std::uint32_t index = numCells_ >> CellBlockShift;
    if (index >= numBlocks_) {
        if (numBlocks_ >= cellBlockLimit_) return false;  // full: the cell is dropped
        if (numBlocks_ >= maxBlocks_) {
            maxBlocks_ += CellBlockPool;
            cells_.reserve(maxBlocks_);
        }
        cells_.push_back(std::make_unique<CellAA[]>(CellBlockSize));
        ++numBlocks_;
    }
    currBlock_ = index;
    block_ = cells_[index].get();
    return true;
}

// Every cell lies inside the bounds of its edge, which line() has already
// taken into the extent.
//
// The current cell is built in its slot of the store, so storing it is a
// count; at the start of a block it waits in spare_ until that block is
// there (a full store drops it, and keeps using spare_).
inline void RasterizerCellsAASimple::addCurrCell() {
    if ((curr_->Area | curr_->Cover) == 0) return;
    if (curr_ == &spare_) {
        if (!nextBlock()) return;  // full: the cell is dropped
        curr_ = block_;
        *curr_ = spare_;
    }
    ++numCells_;
    curr_ = (numCells_ & CellBlockMask) == 0 ? &spare_ : curr_ + 1;
}

inline void RasterizerCellsAASimple::setCurrCell(int x, int y) {
    if (curr_->X == x && curr_->Y == y) return;
    addCurrCell();
    *curr_ = CellAA{x, y, 0, 0};
}

// One row's piece of an edge: x in subpixels, y1 and y2 fractions 0..256.
template <class T>
inline void RasterizerCellsAASimple::renderHline(T ey, T x1, T y1, T x2, T y2) {
    T ex1 = x1 >> PolySubpixelShift;
    T ex2 = x2 >> PolySubpixelShift;
    T fx1 = x1 & PolySubpixelMask;
    T fx2 = x2 & PolySubpixelMask;

    if (y1 == y2) {
        setCurrCell(static_cast<int>(ex2), static_cast<int>(ey));
        return;
    }
    if (ex1 == ex2) {
        T delta = y2 - y1;
        curr_->Cover += static_cast<int>(delta);
        curr_->Area += static_cast<int>((fx1 + fx2) * delta);
        return;
    }
    renderHlineCells<T>(ey, x1, y1, x2, y2);
}

// The rest of renderHline: a piece that crosses cells.
template <class T>
void RasterizerCellsAASimple::renderHlineCells(T ey, T x1, T y1, T x2, T y2) {
    T ex1 = x1 >> PolySubpixelShift;
    T ex2 = x2 >> PolySubpixelShift;
    T fx1 = x1 & PolySubpixelMask;
    T fx2 = x2 & PolySubpixelMask;

    T p = (PolySubpixelScale - fx1) * (y2 - y1);
    T first = PolySubpixelScale;
    T incr = 1;
    T dx = x2 - x1;
    if (dx < 0) {
        p = fx1 * (y2 - y1);
        first = 0;
        incr = -1;
        dx = -dx;
    }
    T delta, mod;
    floorDiv(p, dx, &delta, &mod);
    curr_->Cover += static_cast<int>(delta);
    curr_->Area += static_cast<int>((fx1 + first) * delta);

    ex1 += incr;
    setCurrCell(static_cast<int>(ex1), static_cast<int>(ey));
    T yAcc = y1 + delta;

    if (ex1 != ex2) {
        T lift, rem;
        floorDiv(static_cast<T>(PolySubpixelScale * (y2 - y1)), dx, &lift, &rem);
        mod -= dx;
        while (ex1 != ex2) {
            mod += rem;
            const T carry = mod >= 0;  // without a branch: it follows the slope's digits
            mod -= dx & -carry;
            delta = lift + carry;
            curr_->Cover += static_cast<int>(delta);
            curr_->Area += static_cast<int>(PolySubpixelScale * delta);
            yAcc += delta;
            ex1 += incr;
            setCurrCell(static_cast<int>(ex1), static_cast<int>(ey));
        }
    }
    delta = y2 - yAcc;
    curr_->Cover += static_cast<int>(delta);
    curr_->Area += static_cast<int>((fx2 + PolySubpixelScale - first) * delta);
}

void RasterizerCellsAASimple::Line(int x1, int y1, int x2, int y2) {
    auto clamp = [](int v) { return std::max(v, -coordLimit); };
    line(clamp(x1), clamp(y1), clamp(x2), clamp(y2));
}

void RasterizerCellsAASimple::line(long long x1, long long y1, long long x2, long long y2) {
    long long dx = x2 - x1;
    if (dx >= dxLimit || dx <= -dxLimit) {
        long long cx = (x1 + x2) >> 1;
        long long cy = (y1 + y2) >> 1;
        line(x1, y1, cx, cy);
        line(cx, cy, x2, y2);
        return;
    }
    extend(static_cast<int>(x1 >> PolySubpixelShift), static_cast<int>(y1 >> PolySubpixelShift));
    extend(static_cast<int>(x2 >> PolySubpixelShift), static_cast<int>(y2 >> PolySubpixelShift));
    long long dy = y2 - y1;
    if (!wide_ && dy < narrowDyLimit && dy > -narrowDyLimit) {
        edge<int>(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                  static_cast<int>(y2));
    } else {
        edge<long long>(x1, y1, x2, y2);
    }
}

// One edge whose width is under the split limit.
template <class T>
void RasterizerCellsAASimple::edge(T x1, T y1, T x2, T y2) {
    T dx = x2 - x1;
    T dy = y2 - y1;
    T ex1 = x1 >> PolySubpixelShift;
    T ey1 = y1 >> PolySubpixelShift;
    T ey2 = y2 >> PolySubpixelShift;
    T fy1 = y1 & PolySubpixelMask;
    T fy2 = y2 & PolySubpixelMask;

    setCurrCell(static_cast<int>(ex1), static_cast<int>(ey1));

    if (ey1 == ey2) {
        renderHline<T>(ey1, x1, fy1, x2, fy2);
        return;
    }

    T incr = 1;
    if (dx == 0) {
        T twoFx = (x1 - (ex1 << PolySubpixelShift)) << 1;
        T first = PolySubpixelScale;
        if (dy < 0) {
            first = 0;
            incr = -1;
        }
        T delta = first - fy1;
        curr_->Cover += static_cast<int>(delta);
        curr_->Area += static_cast<int>(twoFx * delta);
        ey1 += incr;
        setCurrCell(static_cast<int>(ex1), static_cast<int>(ey1));
        delta = first + first - PolySubpixelScale;
        T area = twoFx * delta;
        while (ey1 != ey2) {
            curr_->Cover = static_cast<int>(delta);
            curr_->Area = static_cast<int>(area);
            ey1 += incr;
            setCurrCell(static_cast<int>(ex1), static_cast<int>(ey1));
        }
        delta = fy2 - PolySubpixelScale + first;
        curr_->Cover += static_cast<int>(delta);
        curr_->Area += static_cast<int>(twoFx * delta);
        return;
    }

    T p = (PolySubpixelScale - fy1) * dx;
    T first = PolySubpixelScale;
    if (dy < 0) {
        p = fy1 * dx;
        first = 0;
        incr = -1;
        dy = -dy;
    }
    T delta, mod;
    floorDiv(p, dy, &delta, &mod);
    T xFrom = x1 + delta;
    renderHline<T>(ey1, x1, fy1, xFrom, first);
    ey1 += incr;
    setCurrCell(static_cast<int>(xFrom >> PolySubpixelShift), static_cast<int>(ey1));

    if (ey1 != ey2) {
        T lift, rem;
        floorDiv(static_cast<T>(PolySubpixelScale * dx), dy, &lift, &rem);
        mod -= dy;
        while (ey1 != ey2) {
            mod += rem;
            const T carry = mod >= 0;  // without a branch: it follows the slope's digits
            mod -= dy & -carry;
            delta = lift + carry;
            T xTo = xFrom + delta;
            renderHline<T>(ey1, xFrom, PolySubpixelScale - first, xTo, first);
            xFrom = xTo;
            ey1 += incr;
            setCurrCell(static_cast<int>(xFrom >> PolySubpixelShift), static_cast<int>(ey1));
        }
    }
    renderHline<T>(ey1, xFrom, PolySubpixelScale - first, x2, fy2);
}

void RasterizerCellsAASimple::SortCells() {
    if (sorted_) return;
    addCurrCell();
    *curr_ = kNoCell;
    sorted_ = true;
    if (numCells_ == 0 || maxY_ < minY_) {
        sortedY_.clear();
        sortedCells_.clear();
        return;
    }
    const std::size_t rows = static_cast<std::size_t>(static_cast<long long>(maxY_) - minY_ + 1);
    sortedCells_.resize(numCells_);
    sortedY_.assign(rows, SortedY{});
    countsScratch_.assign(rows, 0);
    writeScratch_.resize(rows);

    // Each block's filled part: whole blocks, then the last one's cells.
    auto forEachCell = [this](auto&& f) {
        for (std::uint32_t done = 0; done < numCells_; done += CellBlockSize) {
            const CellAA* block = cells_[done >> CellBlockShift].get();
            const CellAA* end = block + std::min(CellBlockSize, numCells_ - done);
            for (const CellAA* c = block; c != end; ++c) f(*c);
        }
    };
    const int minY = minY_;
    std::uint32_t* counts = countsScratch_.data();
    std::uint32_t* next = writeScratch_.data();  // where each row's next cell goes
    forEachCell([&](const CellAA& c) { ++counts[c.Y - minY]; });
    std::uint32_t start = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        sortedY_[r].Start = start;
        sortedY_[r].Num = counts[r];
        next[r] = start;
        start += counts[r];
    }
    CellAA* sorted = sortedCells_.data();
    forEachCell([&](const CellAA& c) { sorted[next[c.Y - minY]++] = c; });
    for (const SortedY& row : sortedY_) {
        if (row.Num > 1) sortRow(sorted + row.Start, row.Num);
    }
}

std::span<const CellAA> RasterizerCellsAASimple::ScanlineCellsView(int y) const {
    if (!sorted_ || y < minY_ || y > maxY_ || sortedY_.empty()) return {};
    const SortedY& row = sortedY_[static_cast<std::size_t>(static_cast<long long>(y) - minY_)];
    return {sortedCells_.data() + row.Start, row.Num};
}

}  // namespace vrender::rasterizer
