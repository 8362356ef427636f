// The process-context side of the lifecycle: the process state built at
// every processing setup, and the reset on deactivation. Everything the audio
// thread needs is allocated here, sized from the setup's maximum block.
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

std::unique_ptr<processState> componentImpl::buildProcessState(
    int32_t blockSize, framework::bus::Configuration* config) {
    auto state = std::make_unique<processState>();
    // Only an effect that reads the context's scratch buffers gets them.
    const bool scratch = dynamic_cast<ScratchBufferUser*>(processor.get()) != nullptr;
    state->ctx = framework::process::NewContext(blockSize, processor->GetParameters(), scratch);
    framework::process::Context& ctx = *state->ctx;
    if (config == nullptr) return state;

    ctx.Buses = framework::process::NewMultiBusContext(ctx, config);
    const auto& audio = config->AudioBuses();
    for (const framework::bus::Info& b : audio) ctx.Buses->AddBus(b);
    const int32_t inChannels = totalChannels(audio, framework::bus::DirectionInput);
    const int32_t outChannels = totalChannels(audio, framework::bus::DirectionOutput);
    ctx.Input.reserve(inChannels);
    ctx.Output.reserve(outChannels);
    state->chunkInput.reserve(inChannels);
    state->chunkOutput.reserve(outChannels);

    auto stretchViews = [](const std::vector<framework::process::BusBuffers>& full) {
        std::vector<framework::process::BusBuffers> views(full.size());
        for (size_t i = 0; i < full.size(); ++i) {
            views[i].BusInfo = full[i].BusInfo;
            views[i].Channels.reserve(full[i].Channels.capacity());
        }
        return views;
    };
    state->chunkInputBuses = stretchViews(ctx.Buses->InputBuses);
    state->chunkOutputBuses = stretchViews(ctx.Buses->OutputBuses);

    for (const framework::bus::Info& b : config->EventBuses()) {
        if (b.Direction == framework::bus::DirectionOutput) {
            state->noteOutputBus = b;
            break;
        }
    }
    if (state->noteOutputBus) {
        int32_t capacity = defaultOutputEventCapacity;
        if (auto* p = dynamic_cast<OutputEventCapacityProvider*>(processor.get())) {
            capacity = std::max(capacity, p->OutputEventCapacity(blockSize));
        }
        ctx.ReserveOutputEvents(static_cast<size_t>(capacity));
        state->outputEvents.reserve(static_cast<size_t>(capacity));
    }
    return state;
}

void componentImpl::resetPendingInput() {
    framework::process::Context* ctx = context();
    if (ctx == nullptr) return;
    ctx->ResetParameterChanges();
    ctx->ClearAllEvents();
}

}  // namespace plugin
