// The audio path allocates nothing: every C and C++ allocation of this test
// binary goes through the host tests' counting allocator.
#include <gtest/gtest.h>

#include <vector>

#include "alloc/counting_allocator.hpp"
#include "harness.hpp"

namespace morvane {
namespace {

// Shows that the counter works before the next test relies on a count of zero: the vector object
// is one allocation and its buffer of ten ints the other. The count is read while the counter
// lives, and the assertion runs after it has ended.
TEST(CountingAllocator, SeesAllocations) {
    std::vector<int>* p;
    long seen;
    {
        testalloc::AllocationCount count;
        p = new std::vector<int>(10);
        seen = count.count();
    }
    delete p;
    EXPECT_EQ(seen, 2);
}

TEST(ProcessAudio, AllocatesNothingEvenWhenItRedesignsTheFilters) {
    for (dsp::shaper::Path path : {dsp::shaper::Path::plain, dsp::shaper::BestPath()}) {
        for (kind mode : {kind::published, kind::retained}) {
            testing::Harness h(mode, path);
            std::vector<float> left(1024, 0.25f), right(1024, -0.5f);
            h.processInPlace(left, right);  // first call outside the count
            auto* count = h.p->GetParameters()->Get(countID);
            auto* transition = h.p->GetParameters()->Get(transitionID);
            int redesigns = 0;
            long allocations;
            {
                testalloc::AllocationCount counter;
                for (int call = 0; call < 40; ++call) {
                    const int before = h.p->order();
                    const double t = h.p->transition();
                    // 7 and 32 share no factor, so the count differs from one call to the next: 0,
                    // 7, 14, 21, 28, 3 and so on, over 31. The transition steps through 0, 0.25,
                    // 0.5, 0.75 and 1.
                    count->SetNormalized((call * 7 % 32) / 31.0);
                    transition->SetNormalized((call % 5) / 4.0);
                    h.p->AutomationParameterChanged(call % 2 ? countID : transitionID, 0.5);
                    h.processInPlace(left, right);
                    // Without this tally a zero count could mean that nothing was redesigned; more
                    // than 30 of the 40 calls must change the order or the transition.
                    redesigns += h.p->order() != before || h.p->transition() != t;
                }
                allocations = counter.count();
            }
            EXPECT_EQ(allocations, 0) << dsp::shaper::Name(path) << " " << int(mode);
            EXPECT_GT(redesigns, 30);
        }
    }
}

}  // namespace
}  // namespace morvane
