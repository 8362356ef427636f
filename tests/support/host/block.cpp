/*
 * Builds the buffers of one process call and hands out its record. The constructor fills the
 * samples and the fixed fields; get() sets the remaining pointers, so a test can flip the
 * transport flag between calls.
 */
#include "host/block.hpp"

namespace testhost {

Block::Block(int32_t samples, int32_t inChannels, int32_t outChannels)
    : in(static_cast<size_t>(inChannels), std::vector<float>(static_cast<size_t>(samples))),
      out(static_cast<size_t>(outChannels), std::vector<float>(static_cast<size_t>(samples), -1)) {
    // The pointer lists are taken once, here. A test that resizes a channel vector must renew its
    // entry, because get() passes the lists on without looking at the channels.
    for (auto& ch : in) {
        for (size_t i = 0; i < ch.size(); ++i) ch[i] = static_cast<float>(i);
        inPtrs.push_back(ch.data());
    }
    for (auto& ch : out) outPtrs.push_back(ch.data());
    inBus.numChannels = inChannels;
    outBus.numChannels = outChannels;
    data.processMode = vst3::kRealtime;
    data.symbolicSampleSize = vst3::kSample32;
    data.numSamples = samples;
    data.numInputs = 1;
    data.numOutputs = 1;
    // Room for what the plug-in adds, so the host side does not allocate.
    outEvents.events.reserve(64);
}

vst3::ProcessData* Block::get() {
    inBus.channelBuffers32 = inPtrs.data();
    outBus.channelBuffers32 = outPtrs.data();
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = changes.iface();
    data.inputEvents = events.iface();
    data.outputEvents = outEvents.iface();
    data.processContext = withTransport ? &transport : nullptr;
    return &data;
}

}  // namespace testhost
