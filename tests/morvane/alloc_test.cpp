// The audio path allocates nothing: every C and C++ allocation of this test
// binary goes through the counting allocator below.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "harness.hpp"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* __libc_memalign(size_t, size_t);

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
void note() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
    note();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    note();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    note();
    return __libc_realloc(p, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    note();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** p, size_t alignment, size_t n) {
    note();
    *p = __libc_memalign(alignment, n);
    return *p ? 0 : 12;
}
}

namespace morvane {
namespace {

TEST(CountingAllocator, SeesAllocations) {
    allocations = 0;
    counting = true;
    auto* p = new std::vector<int>(10);
    counting = false;
    delete p;
    EXPECT_EQ(allocations.load(), 2);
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
            allocations = 0;
            counting = true;
            for (int call = 0; call < 40; ++call) {
                const int before = h.p->order();
                const double t = h.p->transition();
                count->SetNormalized((call * 7 % 32) / 31.0);
                transition->SetNormalized((call % 5) / 4.0);
                h.p->AutomationParameterChanged(call % 2 ? countID : transitionID, 0.5);
                h.processInPlace(left, right);
                redesigns += h.p->order() != before || h.p->transition() != t;
            }
            counting = false;
            EXPECT_EQ(allocations.load(), 0) << dsp::shaper::Name(path) << " " << int(mode);
            EXPECT_GT(redesigns, 30);
        }
    }
}

}  // namespace
}  // namespace morvane
