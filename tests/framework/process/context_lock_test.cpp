// The context's per-block work on the audio thread: a typical block's few
// changes take a shorter sorting path, which must order them exactly as a
// stable sort does.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "framework/process/context.hpp"

namespace framework::process {
namespace {

TEST(ContextSort, SmallListsMatchStableSort) {
    auto ctx = NewContext(512, nullptr);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        for (int n = 0; n <= 40; ++n) {
            const int spread = 1 + static_cast<int>(rng() % 12);
            ctx->ResetParameterChanges();
            std::vector<ParameterChange> want;
            for (int i = 0; i < n; ++i) {
                const ParameterChange c{static_cast<uint32_t>(i), i / 8.0,
                                        static_cast<int64_t>(rng() % spread) - 2};
                ctx->AddParameterChange(c);
                want.push_back(c);
            }
            std::stable_sort(want.begin(), want.end(),
                             [](auto& a, auto& b) { return a.SampleOffset < b.SampleOffset; });
            ctx->SortParameterChanges();
            const auto got = ctx->GetParameterChanges();
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                ASSERT_EQ(got[i].ParamID, want[i].ParamID)
                    << "seed " << seed << " n " << n << " spread " << spread << " at " << i;
                ASSERT_EQ(got[i].SampleOffset, want[i].SampleOffset);
                ASSERT_EQ(got[i].Value, want[i].Value);
            }
        }
    }
}

}  // namespace
}  // namespace framework::process
