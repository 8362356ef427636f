// MIDI-style events as effects see them, with sample offsets within the
// current stretch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace framework::midi {

enum EventType : uint8_t {
    EventTypeNoteOff = 0,
    EventTypeNoteOn = 1,
    EventTypePolyPressure = 2,
    EventTypeControlChange = 3,
    EventTypeProgramChange = 4,
    EventTypeChannelPressure = 5,
    EventTypePitchBend = 6,
    EventTypeSystemExclusive = 7,
    EventTypeClock = 8,
    EventTypeStart = 9,
    EventTypeStop = 10,
    EventTypeContinue = 11,
    EventTypeReset = 12,
    EventTypeActiveSensing = 13,
};

// "NoteOn", "SysEx", ...; "EventType(20)" for values outside the list.
std::string EventTypeName(EventType t);

struct Event {
    std::vector<uint8_t> SysEx;  // the message of a system-exclusive event
    int32_t Offset = 0;          // sample position within the current stretch
    int16_t Bend = 0;
    EventType Type = EventTypeNoteOff;
    uint8_t Channel = 0;  // 0 to 15
    uint8_t Data1 = 0;    // note, controller or program number
    uint8_t Data2 = 0;    // velocity, controller value or pressure

    // Data1 of note-off, note-on and poly-pressure events, else 0.
    uint8_t Note() const;
    // Data2 of note-off and note-on events, else 0.
    uint8_t Velocity() const;
    Event ShiftOffset(int32_t delta) const;
    // One line, e.g. NoteOn{ch:0, note:60, vel:100, offset:12}.
    std::string String() const;
};

Event NewNoteOn(uint8_t channel, uint8_t note, uint8_t velocity, int32_t offset);

}  // namespace framework::midi
