// The cell store of the rasterizer: every pixel an outline's edges pass
// through, with the edges' signed vertical extent (cover) and area there.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "vrender/rasterizer/constants.hpp"

namespace vrender::rasterizer {

struct CellAA {
    int X = 0;
    int Y = 0;
    int Cover = 0;
    int Area = 0;
};

struct SortedY {
    std::uint32_t Start = 0;
    std::uint32_t Num = 0;
};

class RasterizerCellsAASimple {
  public:
    RasterizerCellsAASimple();
    // The current cell is addressed inside the object: it stays where it is.
    RasterizerCellsAASimple(const RasterizerCellsAASimple&) = delete;
    RasterizerCellsAASimple& operator=(const RasterizerCellsAASimple&) = delete;

    // Forgets all cells; memory stays allocated for the next shape.
    void Reset();

    // Adds the cells of an edge between two points in subpixel units.
    void Line(int x1, int y1, int x2, int y2);

    // Edges whose extent fits take their steps in 32-bit integers, the rest
    // in 64-bit ones; both give the same cells. On: every edge in 64 bits.
    void SetWideArithmetic(bool on) { wide_ = on; }

    // Groups the cells by row, each row ordered by X; once per shape.
    void SortCells();

    // The sorted cells of row y (copies, in order): empty before sorting or
    // outside the rows.
    std::span<const CellAA> ScanlineCellsView(int y) const;

    int MinX() const { return minX_; }
    int MinY() const { return minY_; }
    int MaxX() const { return maxX_; }
    int MaxY() const { return maxY_; }
    std::uint32_t TotalCells() const { return numCells_; }
    bool Sorted() const { return sorted_; }

  private:
    static constexpr CellAA kNoCell{2147483647, 2147483647, 0, 0};

    void setCurrCell(int x, int y);
    void addCurrCell();
    bool nextBlock();
    // The steps of one edge in integers of type T (int where they provably
    // fit, else long long).
    template <class T>
    void renderHline(T ey, T x1, T y1, T x2, T y2);
    template <class T>
    void renderHlineCells(T ey, T x1, T y1, T x2, T y2);
    template <class T>
    void edge(T x1, T y1, T x2, T y2);
    void line(long long x1, long long y1, long long x2, long long y2);
    void extend(int x, int y);

    std::uint32_t numBlocks_ = 0;
    std::uint32_t maxBlocks_ = 0;
    std::uint32_t currBlock_ = 0;
    std::uint32_t numCells_ = 0;
    std::uint32_t cellBlockLimit_ = CellBlockLimit;
    std::vector<std::unique_ptr<CellAA[]>> cells_;
    CellAA* block_ = nullptr;  // block currBlock_, which cell numCells_ goes into
    std::vector<CellAA> sortedCells_;
    std::vector<SortedY> sortedY_;
    std::vector<std::uint32_t> countsScratch_;
    std::vector<std::uint32_t> writeScratch_;
    bool wide_ = false;
    // The cell being accumulated: slot numCells_ of the store, or spare_.
    CellAA spare_ = kNoCell;
    CellAA* curr_ = &spare_;
    CellAA styleCell_ = kNoCell;
    int minX_ = 2147483647;
    int minY_ = 2147483647;
    int maxX_ = -2147483647 - 1;
    int maxY_ = -2147483647 - 1;
    bool sorted_ = false;
};

}  // namespace vrender::rasterizer
