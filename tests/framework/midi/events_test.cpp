#include "framework/midi/events.hpp"

#include <gtest/gtest.h>

namespace framework::midi {
namespace {

Event make(EventType type, uint8_t d1, uint8_t d2, int32_t offset = 0) {
    Event e;
    e.Type = type;
    e.Channel = 3;
    e.Data1 = d1;
    e.Data2 = d2;
    e.Offset = offset;
    return e;
}

TEST(Event, Describes) {
    Event bend = make(EventTypePitchBend, 0, 0, 7);
    bend.Bend = -8192;
    Event sysex = make(EventTypeSystemExclusive, 0, 0, 1);
    sysex.SysEx = {0xF0, 0x7E, 0xF7};
    struct Case {
        Event e;
        const char* want;
    } cases[] = {
        {NewNoteOn(0, 60, 100, 12), "NoteOn{ch:0, note:60, vel:100, offset:12}"},
        {make(EventTypeNoteOff, 61, 0), "NoteOff{ch:3, note:61, vel:0, offset:0}"},
        {make(EventTypePolyPressure, 62, 5), "PolyPressure{ch:3, note:62, pressure:5, offset:0}"},
        {make(EventTypeControlChange, 7, 127), "ControlChange{ch:3, ctrl:7, val:127, offset:0}"},
        {make(EventTypeProgramChange, 9, 1), "ProgramChange{ch:3, prog:9, offset:0}"},
        {make(EventTypeChannelPressure, 40, 1), "ChannelPressure{ch:3, pressure:40, offset:0}"},
        {bend, "PitchBend{ch:3, val:-8192, offset:7}"},
        {sysex, "SysEx{bytes:3, offset:1}"},
        {make(EventTypeClock, 1, 2, -4), "Clock{offset:-4}"},
        {make(EventTypeActiveSensing, 0, 0), "ActiveSensing{offset:0}"},
        {make(static_cast<EventType>(20), 1, 1), "EventType(20){offset:0}"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.e.String(), c.want);
}

TEST(Event, NoteAndVelocityOnlyForNoteEvents) {
    struct Case {
        EventType type;
        uint8_t note, velocity;
    } cases[] = {
        {EventTypeNoteOff, 60, 90},     {EventTypeNoteOn, 60, 90},
        {EventTypePolyPressure, 60, 0}, {EventTypeControlChange, 0, 0},
        {EventTypeProgramChange, 0, 0}, {EventTypePitchBend, 0, 0},
    };
    for (const Case& c : cases) {
        const Event e = make(c.type, 60, 90);
        EXPECT_EQ(e.Note(), c.note) << EventTypeName(c.type);
        EXPECT_EQ(e.Velocity(), c.velocity) << EventTypeName(c.type);
    }
}

TEST(Event, ShiftOffsetMovesACopy) {
    const Event e = NewNoteOn(1, 2, 3, 20);
    EXPECT_EQ(e.ShiftOffset(-16).Offset, 4);
    EXPECT_EQ(e.ShiftOffset(5).Offset, 25);
    EXPECT_EQ(e.Offset, 20);
}

}  // namespace
}  // namespace framework::midi
