// Cutting a run of pixels to the buffer's extent.
#pragma once

#include <cstddef>

namespace vrender::pixfmt {

// A run [x, x + len) on line `line`, cut to [0, extent) along the run and to
// [0, lines) across it. skip: entries to drop from the front of the run's
// covers or colours. avail (when >= 0) is how many such entries there are;
// the run is cut to what is left of them after the skip.
struct ClippedRun {
    int x = 0;
    int len = 0;
    int skip = 0;
};

inline bool ClipRun(int x, int line, int len, int extent, int lines, std::ptrdiff_t avail,
                    ClippedRun* out) {
    if (line < 0 || line >= lines || len <= 0) return false;
    int skip = 0;
    if (x < 0) {
        skip = -x;
        len += x;
        x = 0;
    }
    if (static_cast<long long>(x) + len > extent) len = extent - x;
    if (len <= 0) return false;
    if (avail >= 0) {
        if (skip >= avail) return false;
        if (len > avail - skip) len = static_cast<int>(avail - skip);
    }
    out->x = x;
    out->len = len;
    out->skip = skip;
    return true;
}

}  // namespace vrender::pixfmt
