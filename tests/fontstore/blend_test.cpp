/*
 * Checks that div255 rounds x / 255 to the nearest integer and that BlendOpaqueInkRow gives the
 * same bytes as BlendRow for an ink of alpha 255. Rows come from a seeded generator, so the
 * reported seed rebuilds a failing one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "fontstore/blend.hpp"

namespace fontstore {
namespace {

TEST(Div255, RoundsToNearestOverTheWholeRange) {
    // 255 * 255 is the largest product of two bytes. 127 must give 0 and 128 must give 1.
    for (unsigned x = 0; x <= 255 * 255; ++x) {
        ASSERT_EQ(div255(x), static_cast<unsigned>(std::floor(x / 255.0 + 0.5))) << x;
    }
}

TEST(BlendOpaqueInkRow, EqualsThePlainRowBitForBit) {
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        std::mt19937 rng(seed);
        const int n = static_cast<int>(rng() % 40);
        const Ink ink{std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), 255};
        // Glyph coverage is mostly empty or full; frames are mostly opaque.
        const auto mostly = [&rng](std::uint8_t usual) {
            const unsigned pick = rng() % 8;
            // Of eight picks, three give the usual value, two its opposite and three a random
            // byte.
            return pick < 3 ? usual : pick < 5 ? std::uint8_t(255 - usual) : std::uint8_t(rng());
        };
        std::vector<std::uint8_t> cover(n), pixels(std::size_t(n) * 4);
        for (auto& c : cover) c = mostly(0);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = i % 4 == 3 ? (seed % 3 == 0 ? mostly(255) : 255) : std::uint8_t(rng());
        }
        std::vector<std::uint8_t> want = pixels, got = pixels;
        BlendRow(want.data(), cover.data(), n, ink);
        BlendOpaqueInkRow(got.data(), cover.data(), n, ink);
        ASSERT_EQ(got, want) << "reproduce with seed " << seed << " (n " << n << ")";
    }
}

}  // namespace
}  // namespace fontstore
