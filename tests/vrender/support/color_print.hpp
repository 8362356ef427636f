// Readable colours in test failure messages.
#pragma once

#include <ostream>

#include "vrender/color/rgba8.hpp"

namespace vrender::color {

inline void PrintTo(const RGBA8& c, std::ostream* os) {
    *os << "(" << int(c.R) << "," << int(c.G) << "," << int(c.B) << "," << int(c.A) << ")";
}

}  // namespace vrender::color
