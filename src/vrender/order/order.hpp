// Component orders: the byte offset of each component inside a 4-byte pixel.
#pragma once

namespace vrender::order {

struct RGBA {
    static constexpr int IdxR = 0;
    static constexpr int IdxG = 1;
    static constexpr int IdxB = 2;
    static constexpr int IdxA = 3;
};

// True when the order lays a pixel out exactly as R, G, B, A bytes, so the
// processor kernels can work on it directly.
template <class Order>
inline constexpr bool IsRawRGBA =
    Order::IdxR == 0 && Order::IdxG == 1 && Order::IdxB == 2 && Order::IdxA == 3;

}  // namespace vrender::order
