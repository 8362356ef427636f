// Point and vertex records of the geometry pipeline.
#pragma once

#include <cstdint>

namespace vrender::basics {

template <class T>
struct PointBase {
    T X = 0;
    T Y = 0;
};

using PointD = PointBase<double>;
using PointI = PointBase<int>;

// A stored path vertex: coordinates and its command (flags included).
struct VertexD {
    double X = 0;
    double Y = 0;
    std::uint8_t Cmd = 0;
};

}  // namespace vrender::basics
