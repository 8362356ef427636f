// Adds `changes` to the context, sorts them there and checks the order
// against std::stable_sort by sample offset (ID, offset and value alike).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/process/context.hpp"

namespace framework::process {

inline void ExpectSortedLikeStableSort(Context& ctx, std::vector<ParameterChange> want,
                                       const std::string& reproduce) {
    ctx.ResetParameterChanges();
    for (const ParameterChange& c : want) ctx.AddParameterChange(c);
    std::stable_sort(want.begin(), want.end(),
                     [](auto& a, auto& b) { return a.SampleOffset < b.SampleOffset; });
    ctx.SortParameterChanges();
    const auto got = ctx.GetParameterChanges();
    ASSERT_EQ(got.size(), want.size()) << reproduce;
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(got[i].ParamID, want[i].ParamID) << reproduce << " at " << i;
        ASSERT_EQ(got[i].SampleOffset, want[i].SampleOffset) << reproduce << " at " << i;
        ASSERT_EQ(got[i].Value, want[i].Value) << reproduce << " at " << i;
    }
}

}  // namespace framework::process
