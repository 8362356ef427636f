// One host process call: input and output buffers of one bus each way (input
// sample i holds i, outputs start at -1), parameter changes, note events in
// and out and a transport, all owned here and pointed to by `data`.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/host/vst3/changes.hpp"
#include "tools/host/vst3/events.hpp"
#include "vst3/audio.hpp"

namespace testhost {

class Block {
  public:
    explicit Block(int32_t samples, int32_t inChannels = 2, int32_t outChannels = 2);
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // The call's record, pointers refreshed; the transport only with `withTransport`.
    vst3::ProcessData* get();

    std::vector<std::vector<float>> in, out;
    std::vector<float*> inPtrs, outPtrs;
    vst3::AudioBusBuffers inBus{}, outBus{};
    vst3host::ParameterChanges changes;
    vst3host::EventList events, outEvents;
    vst3::ProcessContext transport{};
    bool withTransport = false;
    vst3::ProcessData data{};
};

}  // namespace testhost
