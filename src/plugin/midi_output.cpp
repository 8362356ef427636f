/*
 * Hands the notes an effect queued during one stretch to the host, copying the queue into a list
 * held in the process state, filtering it, and shifting each offset from stretch time to block
 * time.
 */
#include "plugin/midi_output.hpp"

#include "bridge/host.hpp"
#include "plugin/component.hpp"

namespace plugin {

namespace {

// Only note-on and note-off with MIDI-range values inside the stretch go out.
bool sendable(const framework::midi::Event& e, int64_t stretchSamples) {
    if (e.Offset < 0 || e.Offset >= stretchSamples) return false;
    if (e.Type != framework::midi::EventTypeNoteOff && e.Type != framework::midi::EventTypeNoteOn) {
        return false;
    }
    return e.Note() < 128 && e.Velocity() < 128 && e.Channel <= 15;
}

}  // namespace

void sendOutputNotes(processState& s, vst3::IEventList* list, int64_t start) {
    if (list == nullptr || !s.noteOutputBus || !s.noteOutputBus->Active()) return;
    framework::process::Context& ctx = s.ctx;
    std::vector<framework::midi::Event>& events = s.outputEvents;
    events.clear();
    framework::midi::EventQueue& queue = ctx.Events().Output();
    queue.AppendAllEventsUnlocked(events);
    const int64_t samples = ctx.NumSamples();
    for (const framework::midi::Event& e : events) {
        if (!sendable(e, samples)) continue;
        // Offsets count from the stretch but the host counts from the block: offset 10 in a
        // stretch starting at 256 goes out at 266.
        bridge::addOutputNote(list, static_cast<int32_t>(start + e.Offset), e.Channel, e.Note(),
                              e.Velocity(), e.Type == framework::midi::EventTypeNoteOn ? 1 : 0);
    }
    events.clear();
    // Left filled, the queue would send these notes again after the next stretch.
    queue.ClearUnlocked();
}

}  // namespace plugin
