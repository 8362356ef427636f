// Output notes: the effect's output queue after each stretch, sent to the
// host's event list when the effect has an active note output bus.
#pragma once

#include <cstdint>

#include "vst3/events.hpp"

namespace plugin {

struct processState;

// Sends the stretch's note-on and note-off events at `start` + their offset
// and empties the output queue. Events outside the stretch, outside MIDI
// ranges or of other kinds are dropped.
void sendOutputNotes(processState& s, vst3::IEventList* list, int64_t start);

}  // namespace plugin
