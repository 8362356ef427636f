/*
 * Computes integer square roots from a table built on first use: FastSqrt finds the top set bit,
 * shifts large inputs down to a table index and scales the entry back.
 */
#include <array>
#include <cmath>

#include "vrender/span/gradient.hpp"

namespace vrender::span {
namespace {

struct Tables {
    std::array<std::uint8_t, 256> highestBit{};
    std::array<std::uint16_t, 1024> sqrt{};
    Tables() {
        for (int i = 1; i < 256; ++i) {
            int b = 0;
            while ((i >> (b + 1)) != 0) ++b;
            highestBit[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(b);
        }
        for (int i = 0; i < 1024; ++i) {
            sqrt[static_cast<std::size_t>(i)] =
                static_cast<std::uint16_t>(std::floor(std::sqrt(double(i)) * 2048 + 0.5));
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

unsigned FastSqrt(std::uint32_t v) {
    const Tables& t = tables();
    int bit;
    if (std::uint32_t b = v >> 24) {
        bit = t.highestBit[b] + 24;
    } else if ((b = (v >> 16) & 0xFF) != 0) {
        bit = t.highestBit[b] + 16;
    } else if ((b = (v >> 8) & 0xFF) != 0) {
        bit = t.highestBit[b] + 8;
    } else {
        bit = t.highestBit[v];
    }
    int shift = 11;
    int b = bit - 9;
    if (b > 0) {
        // Rounding up keeps v below 1024, and shifting by an even bit count halves the root once
        // per two bits. For 10000, bit is 13 and b becomes 2, so v is 625 and 51200 >> 9 gives
        // 100.
        b = (b >> 1) + (b & 1);
        shift -= b;
        v >>= b << 1;
    }
    return static_cast<unsigned>(t.sqrt[v] >> shift);
}

}  // namespace vrender::span
