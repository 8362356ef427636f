// The context's per-block work on the audio thread: a typical block's few
// changes take a shorter sorting path, which must order them exactly as a
// stable sort does.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "framework/process/context.hpp"
#include "sort_check.hpp"

namespace framework::process {
namespace {

TEST(ContextSort, SmallListsMatchStableSort) {
    auto ctx = NewContext(512, nullptr);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        for (int n = 0; n <= 40; ++n) {
            const int spread = 1 + static_cast<int>(rng() % 12);
            std::vector<ParameterChange> changes;
            for (int i = 0; i < n; ++i) {
                changes.push_back(
                    {static_cast<uint32_t>(i), i / 8.0, static_cast<int64_t>(rng() % spread) - 2});
            }
            ExpectSortedLikeStableSort(*ctx, changes,
                                       "seed " + std::to_string(seed) + " n " + std::to_string(n) +
                                           " spread " + std::to_string(spread));
        }
    }
}

}  // namespace
}  // namespace framework::process
