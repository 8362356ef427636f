// Note events from the host, converted once per block for the block runner.
#include <cmath>

#include "bridge/host.hpp"
#include "plugin/process_call.hpp"

namespace plugin {

namespace {

// Keeps only the low byte of channel and pitch, so a negative value wraps: pitch -1 becomes 255.
framework::midi::Event noteEvent(framework::midi::EventType type, int16_t channel, int16_t pitch,
                                 float velocity, int32_t offset) {
    framework::midi::Event e;
    e.Type = type;
    e.Channel = static_cast<uint8_t>(channel & 0xFF);
    e.Data1 = static_cast<uint8_t>(pitch & 0xFF);
    e.Data2 = velocityToMIDI(velocity);
    e.Offset = offset;
    return e;
}

}  // namespace

uint8_t velocityToMIDI(float v) {
    // 0.5 gives 63.5, which rounds to 64. Both bounds are tested before the cast, because
    // converting an out-of-range double to uint8_t is undefined.
    const double scaled = std::round(static_cast<double>(v) * 127);
    if (!(scaled > 0)) return 0;  // NaN included
    if (scaled > 127) return 127;
    return static_cast<uint8_t>(scaled);
}

void collectInputEvents(vst3::IEventList* list, framework::process::BlockEvents& out) {
    // Cleared before the null test, so a block without an event list does not replay the previous
    // block's notes.
    out.Clear();
    if (list == nullptr) return;
    const int32_t count = bridge::getEventCount(list);
    vst3::Event e{};  // the host's out cell, refilled by each getEvent
    for (int32_t i = 0; i < count; ++i) {
        // An event the host fails to deliver is skipped; otherwise the cell could still hold the
        // previous event and add that note twice.
        if (bridge::getEvent(list, i, &e) != vst3::kResultOk) continue;
        switch (bridge::getEventType(&e)) {
            case vst3::kNoteOnEvent: {
                const vst3::NoteOnEvent* on = bridge::getNoteOnEvent(&e);
                out.Add(noteEvent(framework::midi::EventTypeNoteOn, on->channel, on->pitch,
                                  on->velocity, e.sampleOffset));
                break;
            }
            case vst3::kNoteOffEvent: {
                const vst3::NoteOffEvent* off = bridge::getNoteOffEvent(&e);
                out.Add(noteEvent(framework::midi::EventTypeNoteOff, off->channel, off->pitch,
                                  off->velocity, e.sampleOffset));
                break;
            }
            default:
                break;  // other kinds are not offered to effects
        }
    }
}

}  // namespace plugin
