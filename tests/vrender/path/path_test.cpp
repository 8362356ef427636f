/*
 * Checks how a path stores, edits and replays its vertices. A path is a list of points with a
 * command each, and closing a polygon appends an entry of its own; reading goes by index or
 * through a cursor that Rewind() places and NextVertex() moves. An index past the end reads as a
 * stop command, and edits there do not grow the path.
 */
#include "vrender/path/path_base.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vrender::path {
namespace {

using namespace vrender::basics;

struct Read {
    double x, y;
    unsigned cmd;
    friend bool operator==(const Read&, const Read&) = default;
};

std::vector<Read> readAll(Path& p) {
    PathStorageStlVertexSourceAdapter src(p);
    src.Rewind(0);
    std::vector<Read> out;
    double x, y;
    for (unsigned cmd; (cmd = src.Vertex(&x, &y)) != PathCmdStop;) out.push_back({x, y, cmd});
    return out;
}

TEST(Path, EndPolyOnlyFollowsAVertex) {
    Path p;
    p.EndPoly(PathFlagsClose);  // empty path: nothing
    EXPECT_EQ(p.TotalVertices(), 0u);
    p.MoveTo(1, 2);
    p.LineTo(3, 4);
    p.EndPoly(PathFlagsClose);
    p.EndPoly(PathFlagsClose);  // after an end: nothing
    EXPECT_EQ(readAll(p), (std::vector<Read>{{1, 2, 1}, {3, 4, 2}, {0, 0, 72}}));
    // A second pass reads the same vertices again.
    EXPECT_EQ(readAll(p).size(), 3u);
}

TEST(Path, ReadsAndEditsPastTheEndAreHarmless) {
    Path p;
    double x = 9, y = 9;
    EXPECT_EQ(p.LastVertex(&x, &y), PathCmdStop);
    // The output is cleared even though there is no vertex to report.
    EXPECT_EQ(x, 0);
    p.MoveTo(1, 2);
    EXPECT_EQ(p.PrevVertex(&x, &y), PathCmdStop);
    p.LineTo(5, 6);
    EXPECT_EQ(p.PrevVertex(&x, &y), PathCmdMoveTo);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(p.Vertex(7, &x, &y), PathCmdStop);
    EXPECT_EQ(p.Command(7), PathCmdStop);
    p.ModifyVertex(7, 1, 1);
    p.ModifyCommand(7, 2);
    p.SwapVertices(0, 7);
    EXPECT_EQ(p.TotalVertices(), 2u);
    // Commands travel with their points: the line at (5, 6) moves to index 0, and the move that
    // lands on index 1 is then overwritten, which leaves two line commands.
    p.SwapVertices(0, 1);
    p.ModifyVertexAndCommand(1, 8, 9, PathCmdLineTo);
    EXPECT_EQ(readAll(p), (std::vector<Read>{{5, 6, 2}, {8, 9, 2}}));
    EXPECT_EQ(p.LastX(), 8);
    EXPECT_EQ(p.LastY(), 9);
}

TEST(Path, RewindStartsAtTheGivenIndexAndRemoveAllEmpties) {
    Path p;
    p.MoveTo(1, 1);
    p.LineTo(2, 2);
    p.Rewind(1);
    double x, y;
    EXPECT_EQ(p.NextVertex(&x, &y), PathCmdLineTo);
    EXPECT_EQ(p.NextVertex(&x, &y), PathCmdStop);
    p.RemoveAll();
    EXPECT_EQ(p.NextVertex(&x, &y), PathCmdStop);
    EXPECT_EQ(p.TotalVertices(), 0u);
}

}  // namespace
}  // namespace vrender::path
