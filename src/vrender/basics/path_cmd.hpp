// Path commands and flags shared by every stage of the vertex pipeline.
//
// A command is an unsigned 32-bit word: the low 4 bits say what the vertex
// is, the high bits carry contour flags (direction, closed).
#pragma once

#include <cstdint>

namespace vrender::basics {

using PathCommand = unsigned;

inline constexpr unsigned PathCmdStop = 0;
inline constexpr unsigned PathCmdMoveTo = 1;
inline constexpr unsigned PathCmdLineTo = 2;
inline constexpr unsigned PathCmdCurve3 = 3;
inline constexpr unsigned PathCmdCurve4 = 4;
inline constexpr unsigned PathCmdCurveN = 5;
inline constexpr unsigned PathCmdCatrom = 6;
inline constexpr unsigned PathCmdUbspline = 7;
inline constexpr unsigned PathCmdEndPoly = 8;
inline constexpr unsigned PathCmdMask = 15;

inline constexpr unsigned PathFlagsNone = 0;
inline constexpr unsigned PathFlagsCCW = 16;
inline constexpr unsigned PathFlagsCW = 32;
inline constexpr unsigned PathFlagsClose = 64;
inline constexpr unsigned PathFlagsMask = 240;

// A point of a contour (move-to, line-to or a curve point).
constexpr bool IsVertex(unsigned c) {
    return c != PathCmdStop && c < PathCmdEndPoly;
}
// An edge-drawing vertex: line-to or a curve point.
constexpr bool IsDrawing(unsigned c) {
    return c >= PathCmdLineTo && c < PathCmdEndPoly;
}
constexpr bool IsStop(unsigned c) {
    return c == PathCmdStop;
}
constexpr bool IsMoveTo(unsigned c) {
    return c == PathCmdMoveTo;
}
constexpr bool IsLineTo(unsigned c) {
    return c == PathCmdLineTo;
}
constexpr bool IsCurve(unsigned c) {
    return c == PathCmdCurve3 || c == PathCmdCurve4;
}
constexpr bool IsCurve3(unsigned c) {
    return c == PathCmdCurve3;
}
constexpr bool IsCurve4(unsigned c) {
    return c == PathCmdCurve4;
}
constexpr bool IsEndPoly(unsigned c) {
    return (c & PathCmdMask) == PathCmdEndPoly;
}
constexpr bool IsClosed(unsigned c) {
    return (c & PathFlagsClose) != 0;
}
// A command that ends the current contour.
constexpr bool IsNextPoly(unsigned c) {
    return IsStop(c) || IsMoveTo(c) || IsEndPoly(c);
}
constexpr bool IsCW(unsigned c) {
    return (c & PathFlagsCW) != 0;
}
constexpr bool IsCCW(unsigned c) {
    return (c & PathFlagsCCW) != 0;
}
constexpr bool IsOriented(unsigned c) {
    return (c & (PathFlagsCW | PathFlagsCCW)) != 0;
}
constexpr unsigned GetCloseFlag(unsigned c) {
    return c & PathFlagsClose;
}
constexpr unsigned GetOrientation(unsigned c) {
    return c & (PathFlagsCW | PathFlagsCCW);
}
constexpr unsigned ClearOrientation(unsigned c) {
    return c & ~(PathFlagsCW | PathFlagsCCW);
}
constexpr unsigned SetOrientation(unsigned c, unsigned o) {
    return ClearOrientation(c) | o;
}

}  // namespace vrender::basics
