// The process call allocates nothing once set up: not across sample-accurate
// splits, note events in and out, or a program selection applied on the
// audio thread. Every allocation of this binary is counted.
#include <gtest/gtest.h>

#include <vector>

#include "alloc/counting_allocator.hpp"
#include "framework/midi/events.hpp"
#include "host/block.hpp"
#include "host/instance.hpp"
#include "host/recorder.hpp"

namespace {

using testhost::Block;

TEST(CountingAllocator, SeesAllocations) {
    testalloc::AllocationCount n;
    auto* p = new std::vector<int>(10);
    delete p;
    EXPECT_EQ(n.count(), 2);
}

// A host block of 512 samples with 8 points per parameter, 4 notes and
// program automation.
void fill(Block& b) {
    std::vector<std::pair<int32_t, double>> a, c;
    for (int i = 0; i < 8; ++i) {
        a.emplace_back(i * 64 + 3, (i % 4) / 3.0);
        c.emplace_back(i * 60, 1 - (i % 3) / 2.0);
    }
    b.changes.add(0, a);
    b.changes.add(1, c);
    b.changes.add(testhost::kProgram, {{100, 1.0}, {300, 0.0}});
    for (int i = 0; i < 4; ++i) {
        b.events.events.push_back(vst3host::EventList::NoteOn(i * 100 + 7, 0, 60 + i, 0.8f));
    }
}

TEST(ProcessCall, AllocatesNothingAcrossSplitsEventsAndPrograms) {
    for (auto cls : {testhost::kRecorder, testhost::kMorvane, testhost::kMorvaneRetained}) {
        SCOPED_TRACE(cls);
        auto inst = testhost::Instance::Create(cls);
        ASSERT_NO_FATAL_FAILURE(inst->Start(48000, 512));
        testhost::Recorder* rec = testhost::RecorderOf(inst->c);
        if (rec != nullptr) {
            for (size_t s = 0; s < 8; ++s) {
                rec->emitDuring(s, framework::midi::NewNoteOn(1, 60, 100, 0));
            }
        }
        Block b(512);
        fill(b);
        vst3::ProcessData* data = b.get();
        long allocations = 0;
        for (int call = 0; call < 50; ++call) {
            // A controller selection left for the audio thread.
            ASSERT_EQ(inst->setParam(testhost::kProgram, call % 2 ? 0.5 : 1.0), vst3::kResultOk);
            if (rec != nullptr) rec->stretchCount = 0;
            testalloc::AllocationCount n;
            const vst3::tresult r = inst->process(data);
            allocations += n.count();
            ASSERT_EQ(r, vst3::kResultOk);
            b.outEvents.events.clear();
        }
        EXPECT_EQ(allocations, 0);
        if (rec != nullptr) {
            EXPECT_GT(rec->stretchCount, 16u);
            EXPECT_GT(rec->programsApplied, 50);
        }
        inst->Stop();
    }
}

// 20,000 notes in descending order in one block: kept as far as the room
// set up for them goes, put in order without allocating.
TEST(ProcessCall, AllocatesNothingForAFloodOfUnsortedNotes) {
    auto inst = testhost::Instance::Create(testhost::kRecorder);
    ASSERT_NO_FATAL_FAILURE(inst->Start(48000, 512));
    testhost::Recorder* rec = testhost::RecorderOf(inst->c);
    Block b(512);
    constexpr int kNotes = 20000;
    for (int i = 0; i < kNotes; ++i) {
        const int32_t offset = (kNotes - 1 - i) * 512 / kNotes;
        b.events.events.push_back(vst3host::EventList::NoteOn(offset, 0, i % 128, 0.5f));
    }
    b.changes.add(0, {{256, 0.5}});
    vst3::ProcessData* data = b.get();
    testalloc::AllocationCount n;
    const vst3::tresult r = inst->process(data);
    const long allocations = n.count();
    ASSERT_EQ(r, vst3::kResultOk);
    EXPECT_EQ(allocations, 0);
    ASSERT_EQ(rec->stretchCount, 2u);
    // The first 512 in host order are kept: offsets 498 to 511, all after
    // the change, and they arrive in offset order.
    EXPECT_EQ(rec->stretches[0].eventCount, 0u);
    ASSERT_EQ(rec->stretches[1].eventCount, testhost::Recorder::kMaxEvents);
    for (size_t i = 1; i < rec->stretches[1].eventCount; ++i) {
        EXPECT_LE(rec->stretches[1].events[i - 1].Offset, rec->stretches[1].events[i].Offset);
    }
    EXPECT_EQ(rec->stretches[1].events[0].Offset, 498 - 256);
    inst->Stop();
}

}  // namespace
