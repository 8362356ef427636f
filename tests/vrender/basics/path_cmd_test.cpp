/*
 * Runs the path command predicates over a table of commands, including end commands with flag bits
 * added as plain numbers, then checks reading and replacing the orientation.
 */
#include "vrender/basics/path_cmd.hpp"

#include <gtest/gtest.h>

namespace vrender::basics {
namespace {

TEST(PathCmd, PredicatesClassifyEveryCommandThatOccurs) {
    struct Case {
        unsigned cmd;
        bool vertex, move, endPoly, closed, stop;
    };
    // The end command and its closed flag are separate: PathCmdEndPoly alone ends a polygon
    // without closing it. Orientation adds to 72, giving 72 + 16 = 88 or 72 + 32 = 104.
    const Case cases[] = {
        {PathCmdStop, false, false, false, false, true},
        {PathCmdMoveTo, true, true, false, false, false},
        {PathCmdLineTo, true, false, false, false, false},
        {PathCmdCurve3, true, false, false, false, false},
        {PathCmdCurve4, true, false, false, false, false},
        {PathCmdUbspline, true, false, false, false, false},
        {PathCmdEndPoly, false, false, true, false, false},
        {72, false, false, true, true, false},   // end, closed
        {88, false, false, true, true, false},   // end, closed, counter-clockwise
        {104, false, false, true, true, false},  // end, closed, clockwise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        EXPECT_EQ(IsVertex(c.cmd), c.vertex);
        EXPECT_EQ(IsMoveTo(c.cmd), c.move);
        EXPECT_EQ(IsEndPoly(c.cmd), c.endPoly);
        EXPECT_EQ(IsClosed(c.cmd), c.closed);
        EXPECT_EQ(IsStop(c.cmd), c.stop);
    }
    EXPECT_TRUE(IsCCW(88));
    EXPECT_TRUE(IsCW(104));
    // The old orientation has to be removed, not just added to, or both directions would be read
    // back.
    EXPECT_EQ(GetOrientation(SetOrientation(88, PathFlagsCW)), PathFlagsCW);
}

}  // namespace
}  // namespace vrender::basics
