// Axis-aligned rectangles with inclusive or exclusive bounds, as the caller
// defines them (the base renderer keeps inclusive pixel bounds).
#pragma once

#include <algorithm>

namespace vrender::basics {

template <class T>
struct RectBase {
    T X1 = 0;
    T Y1 = 0;
    T X2 = 0;
    T Y2 = 0;

    // Orders each pair so that X1 <= X2 and Y1 <= Y2.
    RectBase& Normalize() {
        if (X1 > X2) std::swap(X1, X2);
        if (Y1 > Y2) std::swap(Y1, Y2);
        return *this;
    }

    // Cuts this rectangle to r; false when nothing of it is left.
    bool Clip(const RectBase& r) {
        X2 = std::min(X2, r.X2);
        Y2 = std::min(Y2, r.Y2);
        X1 = std::max(X1, r.X1);
        Y1 = std::max(Y1, r.Y1);
        return X1 <= X2 && Y1 <= Y2;
    }

    bool IsValid() const { return X1 <= X2 && Y1 <= Y2; }
    bool Hit(T x, T y) const { return x >= X1 && x <= X2 && y >= Y1 && y <= Y2; }

    friend bool operator==(const RectBase&, const RectBase&) = default;
};

using RectI = RectBase<int>;
using RectD = RectBase<double>;

}  // namespace vrender::basics
