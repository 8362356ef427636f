/*
 * Checks the registry that holds parameters in registration order and finds them by index or by
 * ID. Add takes batches and stops at the first duplicate, keeping what came before it; Lookup
 * hands out a snapshot that answers the same questions and also gives an ID's position. Unknown
 * IDs and indexes yield null, -1 or a false flag. The remaining tests cover allocation and readers
 * running alongside registration.
 */
#include "framework/param/registry.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "alloc/counting_allocator.hpp"
#include "framework/param/builder.hpp"
#include "framework/param/errors.hpp"

namespace framework::param {
namespace {

TEST(Registry, RegistrationOrderIsHostOrder) {
    Registry reg;
    ASSERT_TRUE(reg.Add({New(5, "E").Build(), New(1, "A").Build()}).ok());
    ASSERT_TRUE(reg.Add({New(3, "C").Build()}).ok());
    ASSERT_EQ(reg.Count(), 3);
    // Neither ascending nor split by batch: the order is that of the Add calls, and within one
    // call that of the list.
    const uint32_t want[] = {5, 1, 3};
    const auto all = reg.All();
    ASSERT_EQ(all.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(reg.GetByIndex(i), nullptr);
        EXPECT_EQ(reg.GetByIndex(i)->ID, want[i]);
        EXPECT_EQ(all[i], reg.GetByIndex(i));
        EXPECT_EQ(reg.Get(want[i]), all[i]);
    }
    // Indexes just outside either end give null.
    EXPECT_EQ(reg.GetByIndex(-1), nullptr);
    EXPECT_EQ(reg.GetByIndex(reg.Count()), nullptr);
}

// Small IDs are looked up through a table, large ones by search: both give
// each parameter's registration position.
TEST(Registry, LookupGivesTheRegistrationPosition) {
    // The unknown IDs probe gaps and edges: 2 and 4 lie between known IDs, 6 just past the largest
    // in the table, 13 and 700001 right after known ones in the search case.
    struct Case {
        const char* name;
        std::vector<uint32_t> ids;
        std::vector<uint32_t> unknown;
    } cases[] = {{"table", {5, 1, 3, 0}, {2, 4, 6, 1000}},
                 {"search", {700000, 3, 0xFFFFFFFF, 12}, {0, 4, 700001, 13}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Registry reg;
        for (uint32_t id : c.ids) ASSERT_TRUE(reg.Add({New(id, "P").Build()}).ok());
        const Snapshot& s = reg.Lookup();
        for (size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(s.IndexOf(c.ids[i]), static_cast<int32_t>(i)) << c.ids[i];
            EXPECT_EQ(s.Get(c.ids[i]), reg.GetByIndex(static_cast<int32_t>(i)));
        }
        for (uint32_t id : c.unknown) EXPECT_EQ(s.IndexOf(id), -1) << id;
    }
    // The temporary registry lives to the end of the full expression, so the snapshot reference is
    // still valid when IndexOf runs.
    EXPECT_EQ(Registry().Lookup().IndexOf(0), -1) << "nothing registered";
}

// IDs 2 and 7 go in, the second 7 stops the batch, and 8 is never reached, which leaves two. ID 7
// still refers to the first parameter that claimed it.
TEST(Registry, DuplicateStopsTheBatchKeepingEarlierOnes) {
    Registry reg;
    const auto first = New(7, "First").Build();
    const common::Error err =
        reg.Add({New(2, "Two").Build(), first, New(7, "Again").Build(), New(8, "After").Build()});
    EXPECT_TRUE(err.Is(ErrDuplicateID));
    EXPECT_EQ(err.message(), "parameter ID already registered: 7");
    EXPECT_EQ(reg.Count(), 2);
    EXPECT_EQ(reg.Get(7), first.get());
    EXPECT_EQ(reg.Get(8), nullptr);
}

TEST(Registry, LookupsOfUnknownIDs) {
    Registry reg;
    const auto p = New(4, "P").Range(0, 2).Default(1).Build();
    ASSERT_TRUE(reg.Add({p}).ok());
    const auto [v, ok] = reg.GetNormalized(4);
    EXPECT_TRUE(ok);
    EXPECT_EQ(v, 0.5);
    // An unknown ID reads as 0, so only the flag tells it from a parameter that really stands at
    // 0.
    const auto [uv, uok] = reg.GetNormalized(99);
    EXPECT_FALSE(uok);
    EXPECT_EQ(uv, 0);
    EXPECT_FALSE(reg.GetOK(99).second);
    EXPECT_EQ(reg.Get(99), nullptr);
}

TEST(Registry, LookupsAllocateNothing) {
    if (!testalloc::CountingAvailable()) GTEST_SKIP() << "allocation counting off";
    Registry reg;
    ASSERT_TRUE(reg.Add({New(1, "A").Build(), New(2, "B").Build()}).ok());
    double sink = 0;
    const size_t n = testalloc::CountAllocations([&] {
        // IDs 1 and 2 exist while 0 and 3 do not, and only indexes 0 and 1 are filled, so both
        // hits and misses are counted.
        for (uint32_t id = 0; id < 4; ++id) {
            if (Parameter* p = reg.Get(id)) p->SetNormalized(0.25);
            sink += reg.GetNormalized(id).first;
            if (reg.GetByIndex(static_cast<int32_t>(id)) != nullptr) sink += 1;
        }
        sink += reg.Count();
    });
    EXPECT_EQ(n, 0u);
    EXPECT_GT(sink, 0);
    // The counter does see allocations: All builds a new list.
    EXPECT_GT(testalloc::CountAllocations([&] { sink += static_cast<double>(reg.All().size()); }),
              0u);
}

// Readers and value writers run while batches are registered; a thread
// sanitizer build turns any unguarded access here into a failure.
TEST(Registry, ConcurrentRegistrationLookupAndValues) {
    Registry reg;
    // One parameter goes in before the readers start, so a count minus one is a valid index from
    // the outset.
    ASSERT_TRUE(reg.Add({New(0, "Zero").Build()}).ok());
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&, t] {
            while (!done.load()) {
                const int32_t n = reg.Count();
                // The count may be out of date by now, but the registry only grows here, so the
                // index still names a parameter.
                ASSERT_NE(reg.GetByIndex(n - 1), nullptr);
                // The readers write 0, 1/3 and 2/3, competing on the same parameters with values
                // that all lie in range.
                for (Parameter* p : reg.All()) p->SetNormalized(t / 3.0);
                const Parameter* zero = reg.Get(0);
                ASSERT_NE(zero, nullptr);
                ASSERT_GE(zero->GetNormalized(), 0.0);
            }
        });
    }
    for (uint32_t id = 1; id <= 200; id += 2) {
        ASSERT_TRUE(reg.Add({New(id, "A").Build(), New(id + 1, "B").Build()}).ok());
    }
    // The readers loop until this flag is set, so joining before it would never return.
    done.store(true);
    for (auto& th : readers) th.join();
    EXPECT_EQ(reg.Count(), 201);
    // IDs 0 to 200 were registered in ascending order, so each ID equals its index.
    for (int32_t i = 0; i < reg.Count(); ++i) EXPECT_EQ(reg.GetByIndex(i)->ID, uint32_t(i));
}

}  // namespace
}  // namespace framework::param
