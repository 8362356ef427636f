/*
 * Checks how a flat byte array is seen as image rows, top-down or bottom-up by the sign of the
 * stride, and cut off where the array ends. Rows are compared by offset and length, so the byte
 * values play no part.
 */
#include "vrender/buffer/rendering_buffer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vrender::buffer {
namespace {

// Where row y starts in the array and how long it is; (-1, 0) for an empty row.
std::pair<long, std::size_t> rowOf(const RenderingBuffer& rb, std::span<std::uint8_t> buf, int y) {
    std::span<std::uint8_t> row = rb.RowU8(y);
    if (row.empty()) return {-1, 0};
    return {static_cast<long>(row.data() - buf.data()), row.size()};
}

TEST(RenderingBuffer, RowsFollowTheStrideAndStopAtTheArray) {
    struct Case {
        const char* name;
        std::size_t bytes;
        int width, height, stride, y;
        long wantOffset;
        std::size_t wantLen;
    };
    // A row is as long as the absolute stride, padding included. Bottom-up row y starts at (height
    // - 1 - y) * 12, so row 2 of 4 starts at byte 12. With 44 bytes, row 3 starts at 36 and keeps
    // the 8 that remain.
    const Case cases[] = {
        {"top-down row 0", 48, 3, 4, 12, 0, 0, 12},
        {"top-down row 3", 48, 3, 4, 12, 3, 36, 12},
        {"padded stride", 64, 3, 4, 16, 1, 16, 16},
        {"bottom-up row 0 is last", 48, 3, 4, -12, 0, 36, 12},
        {"bottom-up row 3 is first", 48, 3, 4, -12, 3, 0, 12},
        {"short array cuts last row", 44, 3, 4, 12, 3, 36, 8},
        {"row past the array", 30, 3, 4, 12, 3, -1, 0},
        {"negative row", 48, 3, 4, 12, -1, -1, 0},
        {"row at height", 48, 3, 4, 12, 4, -1, 0},
        {"bottom-up array too short for row 0", 30, 3, 4, -12, 0, -1, 0},
        {"bottom-up short array keeps upper rows", 30, 3, 4, -12, 2, 12, 12},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> buf(c.bytes);
        RenderingBuffer rb(buf, c.width, c.height, c.stride);
        auto [off, len] = rowOf(rb, buf, c.y);
        EXPECT_EQ(off, c.wantOffset) << c.name;
        EXPECT_EQ(len, c.wantLen) << c.name;
    }
}

TEST(RenderingBuffer, BottomUpStartIsTheLastRowOrTheWholeShortArray) {
    std::vector<std::uint8_t> buf(48);
    RenderingBuffer rb(buf, 3, 4, -12);
    EXPECT_EQ(rb.StartOffset(), 36);
    EXPECT_EQ(rb.Start().data(), buf.data() + 36);
    // The last row would start at 36, beyond these 30 bytes, so Start falls back to the beginning
    // of the array.
    rb.Attach(std::span(buf).first(30), 3, 4, -12);
    EXPECT_EQ(rb.Start().data(), buf.data());
    EXPECT_EQ(rb.Start().size(), 30u);
}

}  // namespace
}  // namespace vrender::buffer
