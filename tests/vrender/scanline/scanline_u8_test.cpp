/*
 * Checks how ScanlineU8 gathers the coverage of one row into spans. Reset fixes the first x and
 * the room available, the Add calls then come in rising x, and Finalize stamps the row number. The
 * tests print the spans as text to show which cells merge, which are cut off and what is left
 * after a reset.
 */
#include "vrender/scanline/scanline_u8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vrender::scanline {
namespace {

// "x:c,c,c x:c" for every span of the row.
std::string spans(const ScanlineU8& sl) {
    std::string out;
    for (const Span& s : sl.Spans()) {
        if (!out.empty()) out += ' ';
        out += std::to_string(s.X) + ':';
        for (int i = 0; i < s.Len; ++i) {
            if (i) out += ',';
            out += std::to_string(s.Covers[i]);
        }
    }
    return out;
}

TEST(ScanlineU8, AdjacentCellsAndRunsMergeIntoOneSpan) {
    ScanlineU8 sl;
    sl.Reset(10, 30);
    sl.AddCell(12, 100);
    sl.AddSpan(13, 3, 255);
    // x = 12, 13..15 and 16 touch and form one span of five. The gap before 20 opens a second,
    // made of 20 and 21..22.
    sl.AddCell(16, 50);
    sl.AddCell(20, 7);
    sl.AddSpan(21, 2, 9);
    sl.Finalize(4);
    EXPECT_EQ(sl.Y(), 4);
    EXPECT_EQ(sl.NumSpans(), 2);
    EXPECT_EQ(spans(sl), "12:100,255,255,255,50 20:7,9,9");

    // A new iterator already stands on the first span, so a caller reads before calling Next; Next
    // returns false when no span is left.
    auto it = sl.BeginIterator();
    EXPECT_EQ(it.GetSpan().X, 12);
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(it.GetSpan().Len, 3);
    EXPECT_FALSE(it.Next());
}

TEST(ScanlineU8, CoverageOutsideTheSlotsIsDropped) {
    struct Case {
        const char* name;
        void (*add)(ScanlineU8&);
        std::string want;
    };
    // The run from 7 of length 5 reaches 11 and keeps only 10 and 11. The run from 19 of length 9
    // keeps 19 to 21.
    const Case cases[] = {
        {"cell left of minX", [](ScanlineU8& s) { s.AddCell(9, 1); }, ""},
        {"cell past the last slot", [](ScanlineU8& s) { s.AddCell(22, 1); }, ""},
        {"last slot", [](ScanlineU8& s) { s.AddCell(21, 1); }, "21:1"},
        {"run starting left is shortened", [](ScanlineU8& s) { s.AddSpan(7, 5, 3); }, "10:3,3"},
        {"run past the end is cut", [](ScanlineU8& s) { s.AddSpan(19, 9, 4); }, "19:4,4,4"},
        {"run entirely left", [](ScanlineU8& s) { s.AddSpan(0, 10, 4); }, ""},
        {"copied cells are cut too",
         [](ScanlineU8& s) {
             const std::uint8_t c[] = {1, 2, 3, 4};
             // The cells belong to x = 8..11. The first two are dropped and the source has to
             // advance by two, so that 3 lands on 10 and 4 on 11.
             s.AddCells(8, 4, c);
         },
         "10:3,4"},
    };
    for (const Case& c : cases) {
        ScanlineU8 sl;
        sl.Reset(10, 20);  // slots for x = 10 .. 21
        c.add(sl);
        EXPECT_EQ(spans(sl), c.want) << c.name;
    }
}

TEST(ScanlineU8, ResetSpansStartsAnEmptyRowAndResetOnlyGrows) {
    ScanlineU8 sl;
    sl.Reset(0, 100);
    sl.AddSpan(0, 100, 9);
    sl.ResetSpans();
    EXPECT_EQ(sl.NumSpans(), 0);
    sl.AddCell(1, 5);
    EXPECT_EQ(spans(sl), "1:5");  // not merged with the old row
    sl.Reset(50, 52);             // smaller: keeps its memory, new origin
    // The run covers x = 40..59 and loses the ten pixels left of 50. The other ten fit, although
    // maxX is 52, because the slots from the earlier, wider Reset remain.
    sl.AddSpan(40, 20, 6);
    EXPECT_EQ(spans(sl), "50:6,6,6,6,6,6,6,6,6,6");
}

}  // namespace
}  // namespace vrender::scanline
