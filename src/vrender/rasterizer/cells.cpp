#include "vrender/rasterizer/cells.hpp"

#include <algorithm>
#include <utility>

namespace vrender::rasterizer {
namespace {

// Floor division and its non-negative remainder.
inline void floorDiv(long long p, long long d, long long* q, long long* r) {
    *q = p / d;
    *r = p % d;
    if (*r < 0) {
        --*q;
        *r += d;
    }
}

void sortRow(const CellAA** start, std::uint32_t num) {
    const CellAA** stack[80 * 2];
    const CellAA*** top = stack;
    const CellAA** base = start;
    const CellAA** limit = start + num;
    for (;;) {
        long len = limit - base;
        if (len > QuickSortThreshold) {
            // Median of three around the middle, then partition.
            std::swap(*base, base[len / 2]);
            const CellAA** i = base + 1;
            const CellAA** j = limit - 1;
            if ((*j)->X < (*i)->X) std::swap(*i, *j);
            if ((*base)->X < (*i)->X) std::swap(*base, *i);
            if ((*j)->X < (*base)->X) std::swap(*base, *j);
            for (;;) {
                int x = (*base)->X;
                do ++i;
                while ((*i)->X < x);
                do --j;
                while (x < (*j)->X);
                if (i > j) break;
                std::swap(*i, *j);
            }
            std::swap(*base, *j);
            // Push the larger part, go on with the smaller one.
            if (j - base > limit - i) {
                top[0] = base;
                top[1] = j;
                base = i;
            } else {
                top[0] = i;
                top[1] = limit;
                limit = j;
            }
            top += 2;
        } else {
            for (const CellAA** i = base + 1; i < limit; ++i) {
                for (const CellAA** j = i; j > base && (*j)->X < j[-1]->X; --j)
                    std::swap(*j, j[-1]);
            }
            if (top == stack) break;
            top -= 2;
            base = top[0];
            limit = top[1];
        }
    }
}

}  // namespace

RasterizerCellsAASimple::RasterizerCellsAASimple() = default;

void RasterizerCellsAASimple::Reset() {
    numCells_ = 0;
    currBlock_ = 0;
    currCell_ = kNoCell;
    styleCell_ = kNoCell;
    sorted_ = false;
    minX_ = minY_ = 2147483647;
    maxX_ = maxY_ = -2147483647 - 1;
}

void RasterizerCellsAASimple::extend(long long x, long long y) {
    minX_ = static_cast<int>(std::min<long long>(minX_, x));
    maxX_ = static_cast<int>(std::max<long long>(maxX_, x));
    minY_ = static_cast<int>(std::min<long long>(minY_, y));
    maxY_ = static_cast<int>(std::max<long long>(maxY_, y));
}

void RasterizerCellsAASimple::addCurrCell() {
    if ((currCell_.Area | currCell_.Cover) == 0) return;
    if ((numCells_ & CellBlockMask) == 0 && (numCells_ >> CellBlockShift) >= numBlocks_) {
        if (numBlocks_ >= cellBlockLimit_) return;  // full: the cell is dropped
        if (numBlocks_ >= maxBlocks_) {
            maxBlocks_ += CellBlockPool;
            cells_.reserve(maxBlocks_);
        }
        cells_.push_back(std::make_unique<CellAA[]>(CellBlockSize));
        ++numBlocks_;
    }
    currBlock_ = numCells_ >> CellBlockShift;
    cells_[currBlock_][numCells_ & CellBlockMask] = currCell_;
    ++numCells_;
    extend(currCell_.X, currCell_.Y);
}

void RasterizerCellsAASimple::setCurrCell(long long x, long long y) {
    if (currCell_.X == x && currCell_.Y == y) return;
    addCurrCell();
    currCell_ = CellAA{static_cast<int>(x), static_cast<int>(y), 0, 0};
}

// One row's piece of an edge: x in subpixels, y1 and y2 fractions 0..256.
void RasterizerCellsAASimple::renderHline(long long ey, long long x1, long long y1, long long x2,
                                          long long y2) {
    long long ex1 = x1 >> PolySubpixelShift;
    long long ex2 = x2 >> PolySubpixelShift;
    long long fx1 = x1 & PolySubpixelMask;
    long long fx2 = x2 & PolySubpixelMask;

    if (y1 == y2) {
        setCurrCell(ex2, ey);
        return;
    }
    if (ex1 == ex2) {
        long long delta = y2 - y1;
        currCell_.Cover += static_cast<int>(delta);
        currCell_.Area += static_cast<int>((fx1 + fx2) * delta);
        return;
    }

    long long p = (PolySubpixelScale - fx1) * (y2 - y1);
    long long first = PolySubpixelScale;
    long long incr = 1;
    long long dx = x2 - x1;
    if (dx < 0) {
        p = fx1 * (y2 - y1);
        first = 0;
        incr = -1;
        dx = -dx;
    }
    long long delta, mod;
    floorDiv(p, dx, &delta, &mod);
    currCell_.Cover += static_cast<int>(delta);
    currCell_.Area += static_cast<int>((fx1 + first) * delta);

    ex1 += incr;
    setCurrCell(ex1, ey);
    long long yAcc = y1 + delta;

    if (ex1 != ex2) {
        long long lift, rem;
        floorDiv(PolySubpixelScale * (y2 - y1), dx, &lift, &rem);
        mod -= dx;
        while (ex1 != ex2) {
            delta = lift;
            mod += rem;
            if (mod >= 0) {
                mod -= dx;
                ++delta;
            }
            currCell_.Cover += static_cast<int>(delta);
            currCell_.Area += static_cast<int>(PolySubpixelScale * delta);
            yAcc += delta;
            ex1 += incr;
            setCurrCell(ex1, ey);
        }
    }
    delta = y2 - yAcc;
    currCell_.Cover += static_cast<int>(delta);
    currCell_.Area += static_cast<int>((fx2 + PolySubpixelScale - first) * delta);
}

void RasterizerCellsAASimple::Line(int x1, int y1, int x2, int y2) {
    auto clamp = [](int v) { return std::max(v, -coordLimit); };
    line(clamp(x1), clamp(y1), clamp(x2), clamp(y2));
}

void RasterizerCellsAASimple::line(long long x1, long long y1, long long x2, long long y2) {
    constexpr long long dxLimit = 16384LL << PolySubpixelShift;
    long long dx = x2 - x1;
    if (dx >= dxLimit || dx <= -dxLimit) {
        long long cx = (x1 + x2) >> 1;
        long long cy = (y1 + y2) >> 1;
        line(x1, y1, cx, cy);
        line(cx, cy, x2, y2);
        return;
    }

    long long dy = y2 - y1;
    long long ex1 = x1 >> PolySubpixelShift;
    long long ex2 = x2 >> PolySubpixelShift;
    long long ey1 = y1 >> PolySubpixelShift;
    long long ey2 = y2 >> PolySubpixelShift;
    long long fy1 = y1 & PolySubpixelMask;
    long long fy2 = y2 & PolySubpixelMask;

    extend(ex1, ey1);
    extend(ex2, ey2);
    setCurrCell(ex1, ey1);

    if (ey1 == ey2) {
        renderHline(ey1, x1, fy1, x2, fy2);
        return;
    }

    long long incr = 1;
    if (dx == 0) {
        long long twoFx = (x1 - (ex1 << PolySubpixelShift)) << 1;
        long long first = PolySubpixelScale;
        if (dy < 0) {
            first = 0;
            incr = -1;
        }
        long long delta = first - fy1;
        currCell_.Cover += static_cast<int>(delta);
        currCell_.Area += static_cast<int>(twoFx * delta);
        ey1 += incr;
        setCurrCell(ex1, ey1);
        delta = first + first - PolySubpixelScale;
        long long area = twoFx * delta;
        while (ey1 != ey2) {
            currCell_.Cover = static_cast<int>(delta);
            currCell_.Area = static_cast<int>(area);
            ey1 += incr;
            setCurrCell(ex1, ey1);
        }
        delta = fy2 - PolySubpixelScale + first;
        currCell_.Cover += static_cast<int>(delta);
        currCell_.Area += static_cast<int>(twoFx * delta);
        return;
    }

    long long p = (PolySubpixelScale - fy1) * dx;
    long long first = PolySubpixelScale;
    if (dy < 0) {
        p = fy1 * dx;
        first = 0;
        incr = -1;
        dy = -dy;
    }
    long long delta, mod;
    floorDiv(p, dy, &delta, &mod);
    long long xFrom = x1 + delta;
    renderHline(ey1, x1, fy1, xFrom, first);
    ey1 += incr;
    setCurrCell(xFrom >> PolySubpixelShift, ey1);

    if (ey1 != ey2) {
        long long lift, rem;
        floorDiv(PolySubpixelScale * dx, dy, &lift, &rem);
        mod -= dy;
        while (ey1 != ey2) {
            delta = lift;
            mod += rem;
            if (mod >= 0) {
                mod -= dy;
                ++delta;
            }
            long long xTo = xFrom + delta;
            renderHline(ey1, xFrom, PolySubpixelScale - first, xTo, first);
            xFrom = xTo;
            ey1 += incr;
            setCurrCell(xFrom >> PolySubpixelShift, ey1);
        }
    }
    renderHline(ey1, xFrom, PolySubpixelScale - first, x2, fy2);
}

void RasterizerCellsAASimple::SortCells() {
    if (sorted_) return;
    addCurrCell();
    currCell_ = kNoCell;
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

    auto cellAt = [this](std::uint32_t i) -> const CellAA* {
        return &cells_[i >> CellBlockShift][i & CellBlockMask];
    };
    for (std::uint32_t i = 0; i < numCells_; ++i) ++countsScratch_[cellAt(i)->Y - minY_];
    std::uint32_t start = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        sortedY_[r].Start = start;
        sortedY_[r].Num = countsScratch_[r];
        start += countsScratch_[r];
    }
    writeScratch_.assign(rows, 0);
    for (std::uint32_t i = 0; i < numCells_; ++i) {
        const CellAA* c = cellAt(i);
        std::size_t r = static_cast<std::size_t>(c->Y - minY_);
        sortedCells_[sortedY_[r].Start + writeScratch_[r]++] = c;
    }
    for (const SortedY& row : sortedY_) {
        if (row.Num > 1) sortRow(sortedCells_.data() + row.Start, row.Num);
    }
}

std::span<const CellAA* const> RasterizerCellsAASimple::ScanlineCellsView(int y) const {
    if (!sorted_ || y < minY_ || y > maxY_ || sortedY_.empty()) return {};
    const SortedY& row = sortedY_[static_cast<std::size_t>(static_cast<long long>(y) - minY_)];
    return {sortedCells_.data() + row.Start, row.Num};
}

}  // namespace vrender::rasterizer
