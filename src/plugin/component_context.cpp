// The process-context side of the lifecycle: the process state built at
// every processing setup, and the reset on deactivation. Everything the audio
// thread needs is allocated here, sized from the setup's maximum block.
#include <algorithm>

#include "plugin/component.hpp"

namespace plugin {

namespace {

// Output events kept per block when the effect has a note output bus.
constexpr int32_t defaultOutputEventCapacity = 128;
constexpr int32_t minInputEventCapacity = 128;
constexpr int32_t maxInputEventCapacity = 1024;

int32_t totalChannels(const std::vector<framework::bus::Info>& buses, int32_t direction) {
    int32_t n = 0;
    for (const framework::bus::Info& b : buses) {
        if (b.Direction == direction) n += std::max(b.ChannelCount, 0);
    }
    return n;
}

// Note events kept per block: none without an event input bus (a host has
// nowhere to send them), else one per sample within bounds. A host that
// sends more loses the rest (counted), rather than stalling the audio thread.
size_t inputEventCapacity(const framework::bus::Configuration& config, int32_t blockSize) {
    for (const framework::bus::Info& b : config.EventBuses()) {
        if (b.Direction == framework::bus::DirectionInput) {
            return static_cast<size_t>(
                std::clamp(blockSize, minInputEventCapacity, maxInputEventCapacity));
        }
    }
    return 0;
}

}  // namespace

std::unique_ptr<processState> componentImpl::buildProcessState(
    int32_t blockSize, framework::bus::Configuration* config) {
    // Only an effect that reads the context's scratch buffers gets them.
    const bool scratch = dynamic_cast<ScratchBufferUser*>(processor.get()) != nullptr;
    auto state = std::make_unique<processState>(blockSize, processor->GetParameters(), scratch);
    framework::process::Context& ctx = state->ctx;
    if (config == nullptr) {
        state->blocks.Prepare(*processor, ctx, 0);
        return state;
    }

    ctx.Buses = framework::process::NewMultiBusContext(ctx, config);
    const auto& audio = config->AudioBuses();
    for (const framework::bus::Info& b : audio) ctx.Buses->AddBus(b);
    ctx.Input.reserve(totalChannels(audio, framework::bus::DirectionInput));
    ctx.Output.reserve(totalChannels(audio, framework::bus::DirectionOutput));
    state->blocks.Prepare(*processor, ctx, inputEventCapacity(*config, blockSize));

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
