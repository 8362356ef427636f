// The registry's lock-free snapshot: the same answers as the locked lookups,
// for tables by ID and sorted lists alike, kept valid across registrations.
#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <thread>
#include <vector>

#include "framework/param/builder.hpp"
#include "framework/param/errors.hpp"
#include "framework/param/registry.hpp"

namespace framework::param {
namespace {

void expectSameAsLocked(const Registry& reg) {
    const Snapshot& s = reg.Lookup();
    ASSERT_EQ(s.Count(), reg.Count());
    for (int32_t i = -1; i <= reg.Count(); ++i) {
        EXPECT_EQ(s.GetByIndex(i), reg.GetByIndex(i)) << "index " << i;
        const Parameter* p = reg.GetByIndex(i);
        if (p == nullptr) continue;
        for (uint32_t id : {p->ID - 1, p->ID, p->ID + 1}) {
            EXPECT_EQ(s.Get(id), reg.Get(id)) << "id " << id;
        }
    }
    for (uint32_t id : {0u, 72u, 0xFFFFFFFFu}) EXPECT_EQ(s.Get(id), reg.Get(id)) << "id " << id;
}

TEST(RegistrySnapshot, AnswersLikeTheLockedLookups) {
    // Small IDs go into a table by ID, large or scattered ones into a sorted
    // list; 71 and 72 sit on either side of the cut for two parameters.
    const std::vector<std::vector<uint32_t>> cases = {
        {}, {0}, {5, 1, 3}, {0, 71}, {0, 72}, {7, 1000000, 0, 0xFFFFFFFF, 2}};
    for (const auto& ids : cases) {
        SCOPED_TRACE(::testing::PrintToString(ids));
        Registry reg;
        for (uint32_t id : ids) ASSERT_TRUE(reg.Add({New(id, "P").Build()}).ok());
        expectSameAsLocked(reg);
    }
}

TEST(RegistrySnapshot, EarlierSnapshotsOutliveLaterRegistrations) {
    Registry reg;
    const Snapshot& empty = reg.Lookup();
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.Get(0), nullptr);
    const auto a = New(2, "A").Build();
    ASSERT_TRUE(reg.Add({a}).ok());
    const Snapshot& first = reg.Lookup();
    ASSERT_TRUE(reg.Add({nullptr}).ok());
    EXPECT_EQ(&reg.Lookup(), &first) << "nothing registered, nothing published";

    // A batch stopped by a duplicate still publishes what it registered.
    const auto b = New(4, "B").Build();
    EXPECT_TRUE(reg.Add({b, New(2, "Again").Build(), New(6, "C").Build()}).Is(ErrDuplicateID));
    const Snapshot& second = reg.Lookup();
    EXPECT_EQ(second.Count(), 2);
    EXPECT_EQ(second.Get(4), b.get());
    EXPECT_EQ(second.Get(6), nullptr);
    expectSameAsLocked(reg);

    EXPECT_EQ(first.Count(), 1);
    EXPECT_EQ(first.Get(2), a.get());
    EXPECT_EQ(first.Get(4), nullptr);
    EXPECT_EQ(empty.Count(), 0);
}

// A thread sanitizer build turns an unpublished read here into a failure.
TEST(RegistrySnapshot, ReadersSeeWholeRegistrationsWhileTheyArrive) {
    Registry reg;
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            int32_t seen = 0;
            while (!done.load()) {
                const Snapshot& s = reg.Lookup();
                ASSERT_GE(s.Count(), seen);
                ASSERT_EQ(s.Count() % 2, 0);  // batches of two
                seen = s.Count();
                for (int32_t i = 0; i < seen; ++i) {
                    const Parameter* p = s.GetByIndex(i);
                    ASSERT_NE(p, nullptr);
                    ASSERT_EQ(p->ID, static_cast<uint32_t>(i * 3));
                    ASSERT_EQ(s.Get(p->ID), p);
                    ASSERT_EQ(p->Name, "P");
                }
            }
        });
    }
    for (uint32_t id = 0; id < 300; id += 6) {
        ASSERT_TRUE(reg.Add({New(id, "P").Build(), New(id + 3, "P").Build()}).ok());
    }
    done.store(true);
    for (auto& th : readers) th.join();
    EXPECT_EQ(reg.Lookup().Count(), 100);
    expectSameAsLocked(reg);
}

}  // namespace
}  // namespace framework::param
