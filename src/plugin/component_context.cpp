// The process-context side of the lifecycle: the contexts built at creation
// and at every processing setup, and the reset on deactivation. Everything the
// audio thread needs is allocated here.
#include <algorithm>

#include "plugin/component.hpp"

namespace plugin {

namespace {

// Output events kept per block when the effect has a note output bus.
constexpr int32_t defaultOutputEventCapacity = 128;

int32_t totalChannels(const std::vector<framework::bus::Info>& buses, int32_t direction) {
    int32_t n = 0;
    for (const framework::bus::Info& b : buses) {
        if (b.Direction == direction) n += std::max(b.ChannelCount, 0);
    }
    return n;
}

}  // namespace

std::unique_ptr<framework::process::Context> componentImpl::newContext(int32_t blockSize) {
    return framework::process::NewContext(blockSize, processor->GetParameters());
}

std::unique_ptr<framework::process::Context> componentImpl::buildSetupContext() {
    auto ctx = newContext(maxBlockSize);
    if (busConfig == nullptr) return ctx;

    ctx->Buses = framework::process::NewMultiBusContext(*ctx, busConfig);
    const auto& audio = busConfig->AudioBuses();
    for (const framework::bus::Info& b : audio) ctx->Buses->AddBus(b);
    const int32_t inChannels = totalChannels(audio, framework::bus::DirectionInput);
    const int32_t outChannels = totalChannels(audio, framework::bus::DirectionOutput);
    ctx->Input.clear();
    ctx->Input.reserve(inChannels);
    ctx->Output.clear();
    ctx->Output.reserve(outChannels);
    chunkInput.clear();
    chunkInput.reserve(inChannels);
    chunkOutput.clear();
    chunkOutput.reserve(outChannels);

    auto stretchViews = [](const std::vector<framework::process::BusBuffers>& full) {
        std::vector<framework::process::BusBuffers> views(full.size());
        for (size_t i = 0; i < full.size(); ++i) {
            views[i].BusInfo = full[i].BusInfo;
            views[i].Channels.reserve(full[i].Channels.capacity());
        }
        return views;
    };
    chunkInputBuses = stretchViews(ctx->Buses->InputBuses);
    chunkOutputBuses = stretchViews(ctx->Buses->OutputBuses);

    noteOutputBus.reset();
    for (const framework::bus::Info& b : busConfig->EventBuses()) {
        if (b.Direction == framework::bus::DirectionOutput) {
            noteOutputBus = b;
            break;
        }
    }
    if (noteOutputBus) {
        int32_t capacity = defaultOutputEventCapacity;
        if (auto* p = dynamic_cast<OutputEventCapacityProvider*>(processor.get())) {
            capacity = std::max(capacity, p->OutputEventCapacity(maxBlockSize));
        }
        ctx->ReserveOutputEvents(static_cast<size_t>(capacity));
        outputEvents.clear();
        outputEvents.reserve(static_cast<size_t>(capacity));
    }
    return ctx;
}

void componentImpl::resetPendingInput() {
    framework::process::Context* ctx = context();
    if (ctx == nullptr) return;
    ctx->ResetParameterChanges();
    ctx->ClearAllEvents();
}

}  // namespace plugin
