// The host's channel buffers as the effect sees them: whole active buses
// whose host layout matches, as spans into the host's memory. Nothing is
// copied and, within the capacities reserved at setup, nothing allocated.
#include <algorithm>

#include "bridge/host.hpp"
#include "plugin/process_call.hpp"

namespace plugin {

namespace {

using framework::process::BusBuffers;
using framework::process::Channels;

void appendAudioBuffers(Channels& list, std::vector<BusBuffers>& views,
                        const vst3::AudioBusBuffers* host, int32_t count, int64_t n) {
    const size_t pairs = std::min(static_cast<size_t>(count), views.size());
    for (size_t i = 0; i < pairs; ++i) {
        BusBuffers& view = views[i];
        const framework::bus::Info& info = *view.BusInfo;
        const vst3::AudioBusBuffers& bus = host[i];
        if (!info.Active() || info.ChannelCount != bus.numChannels) continue;
        float** channels = bridge::getChannelBuffers32(&bus);
        if (channels == nullptr || bus.numChannels <= 0) {
            // No channels; a bus configured without any is still whole.
            if (info.ChannelCount == 0) view.Channels.clear();
            continue;
        }
        // An effect sees a bus whole or not at all: a null channel leaves it out.
        const auto count = static_cast<size_t>(bus.numChannels);
        if (std::find(channels, channels + count, nullptr) != channels + count) continue;
        view.Channels.clear();
        for (size_t ch = 0; ch < count; ++ch) {
            const std::span<float> channel(channels[ch], static_cast<size_t>(n));
            list.push_back(channel);
            view.Channels.push_back(channel);
        }
    }
}

}  // namespace

void silenceBus(const vst3::AudioBusBuffers& bus, size_t n) {
    float** channels = bridge::getChannelBuffers32(&bus);
    if (channels == nullptr) return;
    for (int32_t ch = 0; ch < bus.numChannels; ++ch) {
        if (channels[ch] != nullptr) std::fill_n(channels[ch], n, 0.0f);
    }
}

void silenceUnmappedOutputs(const framework::process::Context& ctx, const vst3::ProcessData& data) {
    if (data.numOutputs <= 0 || data.outputs == nullptr) return;
    const auto n = static_cast<size_t>(ctx.NumSamples());
    const size_t views = ctx.Buses ? ctx.Buses->OutputBuses.size() : 0;
    for (size_t i = 0; i < static_cast<size_t>(data.numOutputs); ++i) {
        // A mapped bus has its channels in its view; a bus configured
        // without channels has none to zero.
        if (i < views && !ctx.Buses->OutputBuses[i].Channels.empty()) continue;
        silenceBus(data.outputs[i], n);
    }
}

void mapAudioBuffers(framework::process::Context& ctx, const vst3::ProcessData& data) {
    if (!ctx.Buses) return;
    const int64_t n = ctx.NumSamples();
    if (data.numInputs > 0 && data.inputs != nullptr) {
        appendAudioBuffers(ctx.Input, ctx.Buses->InputBuses, data.inputs, data.numInputs, n);
    }
    if (data.numOutputs > 0 && data.outputs != nullptr) {
        appendAudioBuffers(ctx.Output, ctx.Buses->OutputBuses, data.outputs, data.numOutputs, n);
    }
}

}  // namespace plugin
