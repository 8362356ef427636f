// The process call allocates nothing and takes no lock once processing has
// started: not across sample-accurate splits, events it skips, flush and
// reset on the audio thread. This binary counts every allocation and every pthread mutex
// and reader-writer lock entry, the module's included (the counters are
// exported to it).
#include <gtest/gtest.h>

#include <vector>

#include "alloc/counting_allocator.hpp"
#include "fixture.hpp"
#include "process_lock_counter.hpp"

namespace {

struct Block {
    explicit Block(uint32_t n) : l(n, 0.3f), r(n, -0.2f) {
        for (int i = 0; i < 8; ++i) {
            events.AddValue(static_cast<uint32_t>(i * 64 + 3), claptest::kCount, 1 + (i * 5) % 32);
            events.AddValue(static_cast<uint32_t>(i * 60), claptest::kTransition, (i % 4) / 3.0);
        }
        clap::EventParamValue other{};
        other.header = {sizeof other, 100, 0, clap::kEventParamMod, 0};
        events.AddRaw(&other, sizeof other);
        other.header.type = 0;  // a note
        events.AddRaw(&other, sizeof other);
    }
    std::vector<float> l, r;
    float* io[2] = {l.data(), r.data()};
    claphost::InputList events;
    claphost::OutputList out;
};

// The counters see what the module does: a state save allocates and locks.
TEST(Counters, SeeTheModule) {
    claptest::Session s(claptest::kBlockId);
    testalloc::AllocationCount allocations;
    testhost::LockCount locks;
    ASSERT_FALSE(s.plugin.Save().err);
    EXPECT_GT(allocations.count(), 0);
    EXPECT_GT(locks.total(), 0);
}

TEST(AudioThread, NoAllocationNoLock) {
    for (const char* id : {claptest::kBlockId, claptest::kRetainedId}) {
        SCOPED_TRACE(id);
        claptest::Session s(id);
        ASSERT_FALSE(s.plugin.Start(48000, 512));
        Block b(512);
        ASSERT_EQ(s.plugin.Process(b.io, b.io, 512, b.events, &b.out), clap::kProcessContinue);
        long allocations = 0, locks = 0;
        for (int call = 0; call < 50; ++call) {
            testalloc::AllocationCount a;
            testhost::LockCount l;
            ASSERT_EQ(s.plugin.Process(b.io, b.io, 512, b.events, &b.out), clap::kProcessContinue);
            s.plugin.Flush(b.events, &b.out);
            if (call % 10 == 0) s.plugin.Reset();
            allocations += a.count();
            locks += l.total();
        }
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(locks, 0);
    }
}

}  // namespace
