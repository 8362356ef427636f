/*
 * Checks a growing array built of fixed-size blocks: elements keep their addresses while it grows,
 * emptying it frees no blocks, and Prev and Next wrap round the ends.
 */
#include "vrender/array/pod_bvector.hpp"

#include <gtest/gtest.h>

namespace vrender::array {
namespace {

TEST(PodBVector, ElementsNeverMoveAndRemoveAllKeepsBlocks) {
    PodBVector<int, 6> v(2);  // small table step so the table itself must grow
    v.Add(7);
    const int* first = &v[0];
    for (int i = 1; i < 1000; ++i) v.Add(i);
    EXPECT_EQ(first, &v[0]);
    EXPECT_EQ(v.Size(), 1000u);
    EXPECT_EQ(v[999], 999);
    EXPECT_EQ(v.NumBlocks(), 16u);  // ceil(1000 / 64)
    v.RemoveAll();
    EXPECT_EQ(v.Size(), 0u);
    EXPECT_EQ(v.NumBlocks(), 16u);
    v.Add(3);
    // The first block is reused after RemoveAll, so the pointer taken before it is element 0
    // again.
    EXPECT_EQ(first, &v[0]);
    EXPECT_EQ(v.Last(), 3);
}

TEST(PodBVector, WrappingNeighbours) {
    PodBVector<int> v;
    for (int i = 0; i < 3; ++i) v.Add(i * 10);
    EXPECT_EQ(v.Prev(0), 20);
    EXPECT_EQ(v.Next(2), 0);
    v.ModifyLast(5);
    EXPECT_EQ(v.Last(), 5);
    EXPECT_EQ(v.Size(), 3u);
}

}  // namespace
}  // namespace vrender::array
