// The null-safe host accessors against partial and failing host objects.
#include "bridge/host.hpp"

#include <gtest/gtest.h>

#include "tools/host/vst3/changes.hpp"
#include "tools/host/vst3/events.hpp"
#include "tools/host/vst3/handler.hpp"

namespace {

using vst3host::ComponentHandler;
using vst3host::EventList;
using vst3host::ParameterChanges;

TEST(HostAccessors, MissingObjectsAnswerNeutralValues) {
    EXPECT_EQ(bridge::getParameterChangeCount(nullptr), 0);
    EXPECT_EQ(bridge::getParameterData(nullptr, 0), nullptr);
    EXPECT_EQ(bridge::getParameterId(nullptr), 0u);
    EXPECT_EQ(bridge::getPointCount(nullptr), 0);
    int32_t offset = 7;
    double value = 0.25;
    EXPECT_EQ(bridge::getPoint(nullptr, 0, &offset, &value), vst3::kResultFalse);
    EXPECT_EQ(bridge::getEventCount(nullptr), 0);
    vst3::Event e{};
    EXPECT_EQ(bridge::getEvent(nullptr, 0, &e), vst3::kResultFalse);
    EXPECT_EQ(bridge::componentHandler_beginEdit(nullptr, 1), vst3::kResultFalse);
    EXPECT_EQ(bridge::componentHandler_performEdit(nullptr, 1, 0.5), vst3::kResultFalse);
    EXPECT_EQ(bridge::componentHandler_endEdit(nullptr, 1), vst3::kResultFalse);
    bridge::componentHandler_latencyChanged(nullptr);
    bridge::funknown_addRef(nullptr);
    bridge::funknown_release(nullptr);
    EXPECT_EQ(bridge::editor_invalid_argument(), vst3::kInvalidArgument);
    // A table pointer of null counts as missing too.
    vst3::FUnknown noTable{nullptr};
    bridge::funknown_release(&noTable);
    EXPECT_EQ(bridge::getEventCount(reinterpret_cast<vst3::IEventList*>(&noTable)), 0);
    EXPECT_EQ(offset, 7);
    EXPECT_EQ(value, 0.25);
}

TEST(HostAccessors, QueuesAndPointsPassThrough) {
    vst3host::ParameterChanges changes;
    // Two points for parameter 4: 0.1 at sample 0 and 0.9 at sample 16.
    changes.add(4, {{0, 0.1}, {16, 0.9}});
    // The host counts this entry but returns null for it, so the count is 2 and index 1 gives no
    // queue. Callers must check each queue, not just the count.
    changes.addNull();
    ASSERT_EQ(bridge::getParameterChangeCount(changes.iface()), 2);
    vst3::IParamValueQueue* q = bridge::getParameterData(changes.iface(), 0);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(bridge::getParameterData(changes.iface(), 1), nullptr);
    EXPECT_EQ(bridge::getParameterId(q), 4u);
    EXPECT_EQ(bridge::getPointCount(q), 2);
    int32_t offset = 0;
    double value = 0;
    EXPECT_EQ(bridge::getPoint(q, 1, &offset, &value), vst3::kResultOk);
    EXPECT_EQ(offset, 16);
    EXPECT_EQ(value, 0.9);
    // Point 0 exists, so the refusal comes from the null value pointer alone.
    EXPECT_EQ(bridge::getPoint(q, 0, &offset, nullptr), vst3::kResultFalse);
}

TEST(HostAccessors, FailedOrMissingGetPointKeepsTheCallersValue) {
    vst3host::ParameterChanges changes;
    // This reference is still used after the second add, so the list must keep its queues at
    // stable addresses.
    vst3host::ParamValueQueue& failing = changes.add(1, {{3, 0.75}});
    failing.failPoint(0, vst3::kResultFalse);
    vst3host::ParamValueQueue& missing = changes.add(2, {{3, 0.75}});
    // Removes the function from the table, whereas the other queue has the function but its call
    // fails. Both must look the same to the caller.
    missing.dropGetPoint();
    for (vst3host::ParamValueQueue* q : {&failing, &missing}) {
        int32_t offset = 0;
        double value = 0.5;
        EXPECT_EQ(bridge::getPoint(q->iface(), 0, &offset, &value), vst3::kResultFalse);
        // The queue holds 0.75, so finding 0.5 shows that nothing was written.
        EXPECT_EQ(value, 0.5);
    }
}

TEST(HostAccessors, AddOutputNoteBuildsTheHostRecord) {
    struct Case {
        int noteOn;
        uint8_t velocity;
        float want;
    };
    // Velocity is scaled by 127, so 127 gives 1.0 and 64 gives about 0.504. A note-off keeps its
    // velocity too: 100 gives about 0.787.
    const Case cases[] = {
        {1, 127, 1.0f}, {1, 64, 64.0f / 127.0f}, {0, 0, 0.0f}, {0, 100, 100.0f / 127}};
    for (const Case& c : cases) {
        vst3host::EventList list;
        bridge::addOutputNote(list.iface(), 19, 3, 60, c.velocity, c.noteOn);
        // Fatal on a mismatch, because the next line indexes the first event.
        ASSERT_EQ(list.events.size(), 1u);
        const vst3::Event& e = list.events[0];
        EXPECT_EQ(e.busIndex, 0);
        EXPECT_EQ(e.sampleOffset, 19);
        EXPECT_EQ(e.ppqPosition, 0);
        EXPECT_EQ(e.flags, 0);
        // The note-on and note-off data share storage in the event, so only the member matching
        // the type may be read.
        if (c.noteOn != 0) {
            EXPECT_EQ(e.type, vst3::kNoteOnEvent);
            EXPECT_EQ(e.noteOn.channel, 3);
            EXPECT_EQ(e.noteOn.pitch, 60);
            EXPECT_EQ(e.noteOn.velocity, c.want);
            EXPECT_EQ(e.noteOn.tuning, 0);
            EXPECT_EQ(e.noteOn.length, 0);
            // A note ID of -1 means that the note carries no ID.
            EXPECT_EQ(e.noteOn.noteId, -1);
        } else {
            EXPECT_EQ(e.type, vst3::kNoteOffEvent);
            EXPECT_EQ(e.noteOff.channel, 3);
            EXPECT_EQ(e.noteOff.pitch, 60);
            EXPECT_EQ(e.noteOff.velocity, c.want);
            EXPECT_EQ(e.noteOff.noteId, -1);
            EXPECT_EQ(e.noteOff.tuning, 0);
        }
    }
    vst3host::EventList noSlot;
    // Without the slot the wrapper must drop the note instead of calling through a null pointer.
    noSlot.dropAddEvent();
    bridge::addOutputNote(noSlot.iface(), 0, 0, 60, 100, 1);
    EXPECT_TRUE(noSlot.events.empty());
}

TEST(HostAccessors, EventsAreReadAsTheHostAnswers) {
    vst3host::EventList list;
    list.events.push_back(vst3host::EventList::NoteOn(5, 1, 64, 0.5f));
    list.events.push_back(vst3host::EventList::NoteOff(9, 1, 64, 0.0f));
    // The host still reports two events but refuses the second, so a valid index does not
    // guarantee a successful read.
    list.failIndex = 1;
    EXPECT_EQ(bridge::getEventCount(list.iface()), 2);
    vst3::Event e{};
    EXPECT_EQ(bridge::getEvent(list.iface(), 0, &e), vst3::kResultOk);
    EXPECT_EQ(bridge::getEventType(&e), vst3::kNoteOnEvent);
    EXPECT_EQ(bridge::getNoteOnEvent(&e)->pitch, 64);
    EXPECT_EQ(bridge::getEvent(list.iface(), 1, &e), vst3::kResultFalse);
    EXPECT_EQ(bridge::getEvent(list.iface(), 0, nullptr), vst3::kResultFalse);
}

TEST(HostAccessors, HandlerCallsReachTheHost) {
    vst3host::ComponentHandler h;
    EXPECT_EQ(bridge::componentHandler_beginEdit(h.iface(), 1), vst3::kResultOk);
    EXPECT_EQ(bridge::componentHandler_performEdit(h.iface(), 1, 0.5), vst3::kResultOk);
    EXPECT_EQ(bridge::componentHandler_endEdit(h.iface(), 1), vst3::kResultOk);
    bridge::componentHandler_latencyChanged(h.iface());
    // Compares the sequence as well as the arguments. The latency notice has no call of its own:
    // it arrives as restartComponent with flag 8, the latency-changed bit.
    EXPECT_EQ(h.calls(), (std::vector<std::string>{"beginEdit 1", "performEdit 1 0.5", "endEdit 1",
                                                   "restartComponent 8"}));
}

TEST(HostAccessors, SetDirtyNeedsComponentHandler2AndKeepsNoReference) {
    struct Case {
        bool withHandler2;
        vst3::tresult dirtyResult;
        vst3::tresult want;
    };
    // Without the second interface its result is not consulted, so the first row's 0 is only
    // filler. With it, the host's own result comes back.
    const Case cases[] = {{false, 0, vst3::kNotImplemented},
                          {true, vst3::kResultOk, vst3::kResultOk},
                          {true, vst3::kResultFalse, vst3::kResultFalse}};
    for (const Case& c : cases) {
        vst3host::ComponentHandler h(c.withHandler2, c.dirtyResult);
        EXPECT_EQ(bridge::componentHandler_setDirty(h.iface()), c.want);
        // The reference taken by querying for the second interface must be returned before the
        // call ends, on failure as on success.
        EXPECT_EQ(h.handler2Refs(), 0);
        EXPECT_EQ(h.refs(), 0);
    }
    // A handler whose table has no queryInterface.
    vst3::IComponentHandlerVtbl table{};
    // Every slot of the zeroed table is null, so the wrapper has to test queryInterface before
    // calling it.
    vst3::IComponentHandler bare{&table};
    EXPECT_EQ(bridge::componentHandler_setDirty(&bare), vst3::kNotImplemented);
}

}  // namespace
