// The VST3 process call: the host's block read into the process context and
// run through the format-neutral block runner, with note events in and out.
// Everything works on storage sized by processing setup.
#pragma once

#include <cstdint>
#include <vector>

#include "common/error.hpp"
#include "framework/midi/events.hpp"
#include "framework/process/block.hpp"
#include "framework/process/context.hpp"
#include "vst3/audio.hpp"
#include "vst3/events.hpp"

namespace plugin {

class componentImpl;

inline constinit const common::Error errNilProcessData{"process: nil process data"};
inline constinit const common::Error errNoProcessConfig{"process: processing not set up"};
inline constinit const common::Error errSampleSize{
    "process: host requested an unsupported sample size"};

// Audio thread. Before setProcessing(true) it succeeds, silencing the outputs.
common::Error Process(componentImpl& c, const vst3::ProcessData* data);

// The pieces of one call (process_*.cpp).

// Every field reset first; a null `pc` leaves them so.
void updateTransport(framework::process::TransportInfo& t, const vst3::ProcessContext* pc);
// The complete, active host buses into the context's bus views and its flat
// Input/Output lists; a bus that does not match is left out whole.
void mapAudioBuffers(framework::process::Context& ctx, const vst3::ProcessData& data);
// After the block: zeroes the host's output buses mapAudioBuffers left out
// (the effect did not write them). Only then: in place, such a bus may share
// its memory with an input the effect read.
void silenceUnmappedOutputs(const framework::process::Context& ctx, const vst3::ProcessData& data);
// Zeroes `n` samples of every non-null 32-bit channel of `bus`.
void silenceBus(const vst3::AudioBusBuffers& bus, size_t n);
// A host velocity (0..1) as a MIDI velocity: times 127, halves away from zero.
uint8_t velocityToMIDI(float v);
// The host's note-on and note-off events into `out`, in host order, as far
// as its room goes.
void collectInputEvents(vst3::IEventList* list, framework::process::BlockEvents& out);

}  // namespace plugin
