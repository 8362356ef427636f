/*
 * Checks that a vertex sequence merges near-coincident neighbours, stores edge lengths, and can be
 * shortened from its end. Each case adds its points with a zero distance and calls Close before
 * anything is compared, because Close settles the last point and fills in the lengths.
 */
#include "vrender/array/vertex_sequence.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vrender::array {
namespace {

std::vector<std::pair<double, double>> points(const VertexDistSequence& s) {
    std::vector<std::pair<double, double>> out;
    for (unsigned i = 0; i < s.Size(); ++i) out.push_back({s[i].X, s[i].Y});
    return out;
}

using Pts = std::vector<std::pair<double, double>>;

TEST(VertexDistSequence, CoincidentPointsCollapse) {
    struct Case {
        const char* name;
        Pts in;
        bool closed;
        Pts want;
    };
    // In mid-sequence the earlier of two near-equal points stays, but at the end the last one
    // added wins, so x = 1 + 1e-15 survives and x = 1 goes. The last point is compared with the
    // first only when the sequence is closed.
    const Case cases[] = {
        {"apart by 1e-15 at add",
         {{0, 0}, {1, 0}, {1 + 1e-15, 0}, {2, 0}},
         false,
         {{0, 0}, {1, 0}, {2, 0}}},
        {"apart by 1e-15 at close",
         {{0, 0}, {1, 0}, {1 + 1e-15, 0}},
         false,
         {{0, 0}, {1 + 1e-15, 0}}},
        {"closed, last equals first",
         {{0, 0}, {1, 0}, {1, 1}, {0, 0}},
         true,
         {{0, 0}, {1, 0}, {1, 1}}},
        {"open, last equals first",
         {{0, 0}, {1, 0}, {1, 1}, {0, 0}},
         false,
         {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
        {"one point", {{3, 3}, {3, 3}}, false, {{3, 3}}},
        {"apart by 1e-13 kept", {{0, 0}, {1e-13, 0}}, false, {{0, 0}, {1e-13, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VertexDistSequence s;
        for (auto [x, y] : c.in) s.Add({x, y, 0});
        s.Close(c.closed);
        EXPECT_EQ(points(s), c.want);
    }
}

TEST(VertexDistSequence, CloseFillsDistancesIncludingTheClosingEdge) {
    VertexDistSequence s;
    for (auto [x, y] : Pts{{0, 0}, {3, 0}, {3, 4}}) s.Add({x, y, 0});
    s.Close(true);
    EXPECT_EQ(s[0].Dist, 3);
    EXPECT_EQ(s[1].Dist, 4);
    // The last vertex holds the edge back to the first, from (3, 4) to (0, 0).
    EXPECT_EQ(s[2].Dist, 5);
}

TEST(ShortenPath, TakesLengthOffTheEnd) {
    struct Case {
        double s;
        Pts want;
    };
    // The path is 20 long. Taking off 15 uses up the second segment of 10 and 5 of the first, so
    // the end moves to (5, 0).
    const Case cases[] = {
        {0, {{0, 0}, {10, 0}, {10, 10}}},
        {4, {{0, 0}, {10, 0}, {10, 6}}},
        {10, {{0, 0}, {10, 0}}},  // the last segment goes entirely
        {15, {{0, 0}, {5, 0}}},
        {20, {}},  // the whole length: nothing left
        {25, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        VertexDistSequence s;
        for (auto [x, y] : Pts{{0, 0}, {10, 0}, {10, 10}}) s.Add({x, y, 0});
        s.Close(false);
        ShortenPath(s, false, c.s);
        EXPECT_EQ(points(s), c.want);
    }
}

}  // namespace
}  // namespace vrender::array
