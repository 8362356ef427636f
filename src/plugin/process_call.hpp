// The process call: one host block through the effect, run once per stretch
// between the sample offsets of its parameter changes, with note events in
// and out. Everything works on storage sized by processing setup.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "common/error.hpp"
#include "framework/midi/events.hpp"
#include "framework/process/context.hpp"
#include "vst3/audio.hpp"
#include "vst3/events.hpp"

namespace plugin {

class componentImpl;

inline constinit const common::Error errNilProcessData{"process: nil process data"};
inline constinit const common::Error errNoProcessConfig{"process: processing not set up"};
inline constinit const common::Error errSampleSize{
    "process: host requested an unsupported sample size"};

// Audio thread. Before setProcessing(true) it succeeds without reading `data`.
common::Error Process(componentImpl& c, const vst3::ProcessData* data);

// The pieces of one call (process_*.cpp).

// Every field reset first; a null `pc` leaves them so.
void updateTransport(framework::process::TransportInfo& t, const vst3::ProcessContext* pc);
// `t` becomes the transport a stretch starting `start` samples into the
// block sees. Everything is read from `block`, not from the fresh copy.
inline void stretchTransport(framework::process::TransportInfo& t,
                             const framework::process::TransportInfo& block, int64_t start,
                             double sampleRate) {
    t = block;
    // Bar position and cycle stay as the block's: they describe the block.
    if (start <= 0 || !block.IsPlaying) return;
    t.ProjectTimeSamples = block.ProjectTimeSamples + start;
    if (block.HasContinuousTime) t.ContinuousTimeSamples = block.ContinuousTimeSamples + start;
    const double samplesPerBeat = block.GetSamplesPerBeat(sampleRate);
    if (block.HasMusicalTime && samplesPerBeat > 0) {
        t.ProjectTimeMusic = block.ProjectTimeMusic + static_cast<double>(start) / samplesPerBeat;
    }
}

// The complete, active host buses into the context's bus views and its flat
// Input/Output lists; a bus that does not match is left out whole.
void mapAudioBuffers(framework::process::Context& ctx, const vst3::ProcessData& data);
// Sub-spans [start, end) of the full views' channels into `stretch` (one view
// per full view) and the flat list `flat`.
void sliceBusBuffers(std::vector<framework::process::BusBuffers>& stretch,
                     const std::vector<framework::process::BusBuffers>& full,
                     framework::process::Channels& flat, int64_t start, int64_t end);
// sliceBusBuffers' result written over the last stretch's spans, when the
// lists already have the shape it needs (one span per full channel, every
// channel reaching `end`): the case from a block's second stretch on. False
// when they do not, with the lists left for sliceBusBuffers to rebuild.
inline bool resliceBusBuffers(std::vector<framework::process::BusBuffers>& stretch,
                              const std::vector<framework::process::BusBuffers>& full,
                              framework::process::Channels& flat, int64_t start, int64_t end) {
    const auto s = static_cast<size_t>(start);
    const auto e = static_cast<size_t>(end);
    framework::process::BusBuffers* view = stretch.data();
    const framework::process::BusBuffers* bus = full.data();
    const framework::process::BusBuffers* const busEnd =
        bus + std::min(full.size(), stretch.size());
    std::span<float>* out = flat.data();
    std::span<float>* const outEnd = out + flat.size();
    for (; bus != busEnd; ++bus, ++view) {
        const std::span<float>* channels = bus->Channels.data();
        const size_t n = bus->Channels.size();
        std::span<float>* dst = view->Channels.data();
        if (view->Channels.size() != n || static_cast<size_t>(outEnd - out) < n) return false;
        view->BusInfo = bus->BusInfo;
        for (size_t k = 0; k < n; ++k) {
            if (channels[k].size() < e) return false;
            const std::span<float> part(channels[k].data() + s, e - s);
            dst[k] = part;
            out[k] = part;
        }
        out += n;
    }
    return out == outEnd;
}
// Without bus views: the sub-spans of the full channels longer than `start`.
void sliceChannels(const framework::process::Channels& full, framework::process::Channels& flat,
                   int64_t start, int64_t end);

// A host velocity (0..1) as a MIDI velocity: times 127, halves away from zero.
uint8_t velocityToMIDI(float v);
// The host's note-on and note-off events into `out`, in host order.
void collectInputEvents(componentImpl& c, vst3::IEventList* list,
                        std::vector<framework::midi::Event>& out);
// The events of [start, end) into the context's input queue, offsets
// relative to `start`.
void publishInputEvents(framework::process::Context& ctx,
                        const std::vector<framework::midi::Event>& events, int64_t start,
                        int64_t end);

}  // namespace plugin
