/*
 * Checks an event queue that stays sorted by offset, and the buffer that pairs one such queue for
 * input with one for output. The tests add events in mixed order, copy them out and compare
 * offsets, with the note number in Data1 marking which event is which. Growing, clearing and
 * reserving must leave capacity in place, since the allocation test relies on refilling a cleared
 * queue without touching the heap. The last test adds from several threads and checks the order
 * only after joining them.
 */
#include "framework/midi/queue.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "alloc/counting_allocator.hpp"

namespace framework::midi {
namespace {

// Starts from an empty list, so what comes back is exactly the queue's events in the queue's own
// order.
std::vector<Event> contents(const EventQueue& q) {
    std::vector<Event> out;
    q.AppendAllEvents(out);
    return out;
}

TEST(EventQueue, KeepsOffsetOrderAndArrivalOrderWithinAnOffset) {
    EventQueue q;
    const int32_t offsets[] = {4, 2, 4, 0};
    // The note number is the arrival index, which makes ties visible: notes 0 and 2 share offset 4
    // and must come out as 0, then 2, after note 3 at offset 0 and note 1 at offset 2.
    for (uint8_t i = 0; i < 4; ++i) q.Add(NewNoteOn(0, i, 1, offsets[i]));
    const auto got = contents(q);
    ASSERT_EQ(got.size(), 4u);
    const int32_t wantOffset[] = {0, 2, 4, 4};
    const uint8_t wantNote[] = {3, 1, 0, 2};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].Offset, wantOffset[i]) << i;
        EXPECT_EQ(got[i].Data1, wantNote[i]) << i;
    }
}

TEST(EventQueue, AppendKeepsWhatTheListHeld) {
    EventQueue q;
    q.Add(NewNoteOn(0, 1, 1, 5));
    std::vector<Event> dst = {NewNoteOn(0, 9, 9, 99)};
    auto& same = q.AppendAllEvents(dst);
    EXPECT_EQ(&same, &dst);
    ASSERT_EQ(dst.size(), 2u);
    EXPECT_EQ(dst[0].Data1, 9);
    EXPECT_EQ(dst[1].Data1, 1);
}

TEST(EventQueue, ClearAndReserveKeepCapacityAndEvents) {
    EventQueue q;
    EXPECT_EQ(q.Capacity(), defaultQueueCapacity);
    for (int i = 0; i < 200; ++i) q.Add(NewNoteOn(0, 0, 0, i));  // beyond: it grows
    EXPECT_EQ(q.Len(), 200u);
    const size_t grown = q.Capacity();
    q.Clear();
    EXPECT_EQ(q.Len(), 0u);
    EXPECT_EQ(q.Capacity(), grown);

    EventBuffer b;
    b.Output().Add(NewNoteOn(0, 7, 7, 3));
    b.ReserveOutputEvents(1000);
    EXPECT_GE(b.Output().Capacity(), 1000u);
    // A request below the present capacity must not shrink the queue, and the event added before
    // both calls has to survive them.
    b.ReserveOutputEvents(10);
    EXPECT_GE(b.Output().Capacity(), 1000u);
    ASSERT_EQ(contents(b.Output()).size(), 1u);
    EXPECT_EQ(contents(b.Output())[0].Data1, 7);
}

TEST(EventBuffer, ClearsEachQueueSeparately) {
    EventBuffer b;
    b.AddInputEvent(NewNoteOn(0, 1, 1, 0));
    b.Output().Add(NewNoteOn(0, 2, 2, 0));
    b.ClearInput();
    EXPECT_EQ(b.Input().Len(), 0u);
    EXPECT_EQ(b.Output().Len(), 1u);
    b.AddInputEvent(NewNoteOn(0, 1, 1, 0));
    b.ClearOutput();
    EXPECT_EQ(b.Input().Len(), 1u);
    EXPECT_EQ(b.Output().Len(), 0u);
    b.Output().Add(NewNoteOn(0, 2, 2, 0));
    b.ClearAll();
    EXPECT_EQ(b.Input().Len() + b.Output().Len(), 0u);
}

TEST(EventQueue, AddingWithinCapacityAllocatesNothing) {
    if (!testalloc::CountingAvailable()) GTEST_SKIP() << "allocation counting off";
    EventBuffer b;
    std::vector<Event> out;
    out.reserve(defaultQueueCapacity);
    const size_t n = testalloc::CountAllocations([&] {
        // Later rounds fit only because ClearAll empties the queues while keeping their storage.
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < static_cast<int>(defaultQueueCapacity); ++i) {
                // Offsets run 0, 37, 10, 47, 20 and so on, so most adds land in the middle of the
                // queue instead of at its end.
                b.AddInputEvent(NewNoteOn(0, 60, 100, (i * 37) % 64));
                if (i % 2 == 0) b.Output().Add(NewNoteOn(0, 61, 1, i));
            }
            out.clear();
            b.AppendOutputEvents(out);
            b.ClearAll();
        }
    });
    EXPECT_EQ(n, 0u);
}

TEST(EventQueue, ConcurrentAddsStaySorted) {
    EventQueue q;
    q.Reserve(4000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&q, t] {
            for (int i = 0; i < 1000; ++i) q.Add(NewNoteOn(0, 0, 0, (i * 7 + t) % 97));
        });
    }
    for (auto& th : threads) th.join();
    const auto got = contents(q);
    ASSERT_EQ(got.size(), 4000u);
    // Equal neighbours are allowed: 4000 events share 97 offsets, and the arrival order between
    // threads is not fixed.
    for (size_t i = 1; i < got.size(); ++i) ASSERT_LE(got[i - 1].Offset, got[i].Offset) << i;
}

}  // namespace
}  // namespace framework::midi
