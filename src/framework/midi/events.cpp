#include "framework/midi/events.hpp"

#include "common/format.hpp"

namespace framework::midi {

std::string EventTypeName(EventType t) {
    static const char* const names[] = {
        "NoteOff",       "NoteOn",          "PolyPressure", "ControlChange",
        "ProgramChange", "ChannelPressure", "PitchBend",    "SysEx",
        "Clock",         "Start",           "Stop",         "Continue",
        "Reset",         "ActiveSensing",
    };
    const auto v = static_cast<uint8_t>(t);
    if (v < std::size(names)) return names[v];
    return common::Sprintf("EventType(%d)", v);
}

uint8_t Event::Note() const {
    switch (Type) {
        case EventTypeNoteOff:
        case EventTypeNoteOn:
        case EventTypePolyPressure:
            return Data1;
        default:
            return 0;
    }
}

uint8_t Event::Velocity() const {
    return Type == EventTypeNoteOff || Type == EventTypeNoteOn ? Data2 : 0;
}

Event Event::ShiftOffset(int32_t delta) const {
    Event e = *this;
    e.Offset += delta;
    return e;
}

std::string Event::String() const {
    std::string fields;
    switch (Type) {
        case EventTypeNoteOff:
        case EventTypeNoteOn:
            fields = common::Sprintf("ch:%d, note:%d, vel:%d, ", Channel, Data1, Data2);
            break;
        case EventTypePolyPressure:
            fields = common::Sprintf("ch:%d, note:%d, pressure:%d, ", Channel, Data1, Data2);
            break;
        case EventTypeControlChange:
            fields = common::Sprintf("ch:%d, ctrl:%d, val:%d, ", Channel, Data1, Data2);
            break;
        case EventTypeProgramChange:
            fields = common::Sprintf("ch:%d, prog:%d, ", Channel, Data1);
            break;
        case EventTypeChannelPressure:
            fields = common::Sprintf("ch:%d, pressure:%d, ", Channel, Data1);
            break;
        case EventTypePitchBend:
            fields = common::Sprintf("ch:%d, val:%d, ", Channel, Bend);
            break;
        case EventTypeSystemExclusive:
            fields = common::Sprintf("bytes:%d, ", SysEx.size());
            break;
        default:
            break;
    }
    return EventTypeName(Type) + "{" + fields + common::Sprintf("offset:%d}", Offset);
}

Event NewNoteOn(uint8_t channel, uint8_t note, uint8_t velocity, int32_t offset) {
    Event e;
    e.Type = EventTypeNoteOn;
    e.Channel = channel;
    e.Data1 = note;
    e.Data2 = velocity;
    e.Offset = offset;
    return e;
}

}  // namespace framework::midi
