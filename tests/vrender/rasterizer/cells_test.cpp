/*
 * Feeds the same random edges to two cell stores, one of them switched to wide arithmetic, and
 * requires equal output. Each seed builds a fresh pair, adds the edges to both in step, sorts
 * both, then compares totals and extents before walking the rows cell by cell. The random stream
 * depends on the seed alone, so the case name and seed in a failure message are enough to repeat
 * it.
 */
#include "vrender/rasterizer/cells.hpp"

#include <gtest/gtest.h>

#include <random>

namespace vrender::rasterizer {
namespace {

// Edges taken in 32-bit steps give exactly the cells of the 64-bit steps:
// same extent, same rows, same cells in the same order.
TEST(RasterizerCells, NarrowStepsGiveTheCellsOfWideSteps) {
    struct Case {
        const char* name;
        int xSpan, ySpan;  // subpixels around the origin
        int edges;
    };
    const Case cases[] = {
        {"a few pixels", 16 << 8, 16 << 8, 300},
        {"editor sized", 700 << 8, 400 << 8, 300},
        {"wide edges that are split", 1 << 26, 8 << 8, 20},
        {"tall edges", 64 << 8, 1 << 20, 20},
        {"one edge over many rows", 1 << 22, 1 << 26, 1},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            std::mt19937 rng(seed);
            // The modulus 2 * span + 1 gives 0 to 2 * span, so the result runs from -span to span
            // with both ends included. The unsigned 2u keeps the arithmetic in the generator's own
            // range.
            auto coord = [&](int span) { return static_cast<int>(rng() % (2u * span + 1)) - span; };
            RasterizerCellsAASimple narrow, wide;
            wide.SetWideArithmetic(true);
            for (int i = 0; i < c.edges; ++i) {
                int x1 = coord(c.xSpan), y1 = coord(c.ySpan);
                // About one edge in eight reuses x1 and is vertical, and one in eight reuses y1
                // and is horizontal.
                int x2 = rng() % 8 == 0 ? x1 : coord(c.xSpan);
                int y2 = rng() % 8 == 0 ? y1 : coord(c.ySpan);
                narrow.Line(x1, y1, x2, y2);
                wide.Line(x1, y1, x2, y2);
            }
            narrow.SortCells();
            wide.SortCells();
            const std::string where = std::string(c.name) + ", seed " + std::to_string(seed);
            ASSERT_EQ(narrow.TotalCells(), wide.TotalCells()) << where;
            ASSERT_EQ(narrow.MinX(), wide.MinX()) << where;
            ASSERT_EQ(narrow.MaxX(), wide.MaxX()) << where;
            ASSERT_EQ(narrow.MinY(), wide.MinY()) << where;
            ASSERT_EQ(narrow.MaxY(), wide.MaxY()) << where;
            for (int y = narrow.MinY(); y <= narrow.MaxY(); ++y) {
                auto a = narrow.ScanlineCellsView(y), b = wide.ScanlineCellsView(y);
                // Stopping on unequal sizes keeps b[k] in range below, since k is bounded by
                // a.size() only.
                ASSERT_EQ(a.size(), b.size()) << where << ", row " << y;
                for (std::size_t k = 0; k < a.size(); ++k) {
                    ASSERT_TRUE(a[k].X == b[k].X && a[k].Y == b[k].Y && a[k].Cover == b[k].Cover &&
                                a[k].Area == b[k].Area)
                        << where << ", row " << y << ", cell " << k << ": x " << a[k].X << "/"
                        << b[k].X << " cover " << a[k].Cover << "/" << b[k].Cover << " area "
                        << a[k].Area << "/" << b[k].Area;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vrender::rasterizer
