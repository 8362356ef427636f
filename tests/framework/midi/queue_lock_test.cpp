// The queue's unlocked operations, used by the audio thread while it owns the
// queue, keep exactly the order and contents of the locked ones.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "framework/midi/queue.hpp"

namespace framework::midi {
namespace {

void expectSame(std::span<const Event> got, const std::vector<Event>& want, uint32_t seed) {
    ASSERT_EQ(got.size(), want.size()) << "seed " << seed;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].Offset, want[i].Offset) << "seed " << seed << " at " << i;
        EXPECT_EQ(got[i].Data1, want[i].Data1) << "seed " << seed << " at " << i;
    }
}

TEST(EventQueueUnlocked, KeepsTheLockedOperationsOrder) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        EventQueue locked, unlocked;
        for (int round = 0; round < 3; ++round) {
            const int n = static_cast<int>(rng() % 150);  // past the initial capacity too
            for (int i = 0; i < n; ++i) {
                const Event e =
                    NewNoteOn(0, static_cast<uint8_t>(i), 1, static_cast<int32_t>(rng() % 16) - 2);
                locked.Add(e);
                unlocked.AddUnlocked(e);
            }
            std::vector<Event> want = {NewNoteOn(0, 99, 1, 1000)};
            locked.AppendAllEvents(want);
            std::vector<Event> got = {NewNoteOn(0, 99, 1, 1000)};
            EXPECT_EQ(&unlocked.AppendAllEventsUnlocked(got), &got);
            expectSame(got, want, seed);
            want.erase(want.begin());
            expectSame(unlocked.EventsUnlocked(), want, seed);
            if (round == 1) {
                locked.Clear();
                unlocked.ClearUnlocked();
                EXPECT_EQ(unlocked.Len(), 0u);
            }
        }
    }
}

TEST(EventQueueUnlocked, ClearAllEmptiesBothQueuesKeepingCapacity) {
    EventBuffer b;
    b.ReserveOutputEvents(500);
    b.Input().AddUnlocked(NewNoteOn(0, 1, 1, 0));
    b.Output().AddUnlocked(NewNoteOn(0, 2, 2, 0));
    b.ClearAllUnlocked();
    EXPECT_EQ(b.Input().Len() + b.Output().Len(), 0u);
    EXPECT_GE(b.Output().Capacity(), 500u);
    EXPECT_EQ(b.Input().Capacity(), defaultQueueCapacity);
}

}  // namespace
}  // namespace framework::midi
