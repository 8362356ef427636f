/*
 * Carries out the host's lifecycle, bus and processing calls on one effect instance, mostly by
 * forwarding them to the processor it owns. Optional abilities of the processor are found by
 * dynamic_cast, and a missing one is skipped. The usual path is Initialize, which fixes the bus
 * configuration, then SetupProcessing, which builds and publishes the state the audio thread
 * reads, then SetActive and SetProcessing. The mutex serialises setup, activation and termination,
 * while the audio side reads atomics instead of taking it.
 */
#include "plugin/component.hpp"

#include <bit>

#include "common/format.hpp"
#include "framework/param/registry.hpp"
#include "plugin/errors.hpp"
#include "plugin/programs.hpp"

namespace plugin {

// The listed layouts have one bit set per channel: 0x33 has four, 0x637 has seven. Other counts
// fill the lowest bits, so 3 channels give (1 << 3) - 1 = 7.
uint64_t busArrangementFor(int32_t channels) {
    switch (channels) {
        case 1:
            return vst3::kSpeakerM;
        case 2:
            return vst3::kStereo;
        case 4:
            return 0x33;
        case 5:
            return 0x37;
        case 6:
            return 0x3F;
        case 7:
            return 0x637;
        case 8:
            return 0x63F;
        default:
            break;
    }
    if (channels <= 0) return 0;
    // Shifting a 64-bit value by 64 or more is undefined, so these counts get all bits set
    // instead.
    if (channels >= 64) return ~uint64_t{0};
    return (uint64_t{1} << channels) - 1;
}

// Both pointers refer into the processor owned here and are null when it lacks that interface.
// Replacing the processor later would leave them dangling.
componentImpl::componentImpl(std::unique_ptr<Processor> p) : processor(std::move(p)) {
    hostCallObserver = dynamic_cast<HostCallObserver*>(processor.get());
    automation = dynamic_cast<AutomationParameterProcessor*>(processor.get());
}

// Defined here, where programs.hpp is included, because the header only forward-declares
// factoryPrograms and a unique_ptr needs the complete type to delete it.
componentImpl::~componentImpl() = default;

// Dereferences the observer unchecked; trace() has already tested it for null.
void componentImpl::traceCall(std::string_view method, int64_t a, int64_t b, int64_t c,
                              double f) const {
    HostCall call;
    call.Method = method;
    call.Int[0] = a;
    call.Int[1] = b;
    call.Int[2] = c;
    call.Float = f;
    hostCallObserver->ObserveHostCall(call);
}

framework::bus::Configuration* componentImpl::buses() {
    return busConfig != nullptr ? busConfig : processor->GetBuses();
}

// The rate is kept as its bit pattern in an atomic integer. The initial zero bits read as 0.0, so
// that is the answer until a setup succeeds, even after Initialize.
double componentImpl::sampleRate() const {
    return std::bit_cast<double>(sampleRateBits.load());
}

// Starts the processor at a provisional 48000 and the current block size, 8192 on a fresh
// instance; SetupProcessing initialises it again with the host's values. No process state is built
// here, so context() stays null.
common::Error componentImpl::Initialize(void*) {
    trace("IComponent.initialize");
    if (common::Error err = processor->Initialize(48000, maxBlockSize)) return err;
    busConfig = processor->GetBuses();
    return {};
}

common::Error componentImpl::Terminate() {
    trace("IComponent.terminate");
    auto* t = dynamic_cast<TerminatingProcessor*>(processor.get());
    if (t == nullptr) return {};
    std::lock_guard lock(mu);
    if (terminated) return {};
    if (common::Error err = t->Terminate()) return err;
    // Set only after success, so a failed Terminate is tried again by the next call, while a
    // successful one is not repeated.
    terminated = true;
    return {};
}

common::Error componentImpl::SetIOMode(int32_t mode) {
    trace("IComponent.setIoMode", mode);
    return {};
}

int32_t componentImpl::GetBusCount(int32_t mediaType, int32_t direction) {
    trace("IComponent.getBusCount", mediaType, direction);
    framework::bus::Configuration* config = buses();
    return config != nullptr ? config->GetBusCount(mediaType, direction) : 0;
}

common::Result<framework::bus::Info> componentImpl::GetBusInfo(int32_t mediaType, int32_t direction,
                                                               int32_t index) {
    trace("IComponent.getBusInfo", mediaType, direction, index);
    framework::bus::Configuration* config = buses();
    std::optional<framework::bus::Info> info;
    if (config != nullptr) info = config->GetBusInfo(mediaType, direction, index);
    if (!info) return {{}, ErrNotImplemented};
    return {*info, {}};
}

common::Error componentImpl::ActivateBus(int32_t mediaType, int32_t direction, int32_t index,
                                         bool state) {
    trace("IComponent.activateBus", mediaType, direction, index, state ? 1.0 : 0.0);
    // Unlike the bus queries, this does not fall back to the processor's configuration: activation
    // needs an earlier successful Initialize or SetupProcessing.
    if (busConfig == nullptr) return framework::bus::ErrBusNotFound;
    return busConfig->SetBusActive(mediaType, direction, index, state);
}

common::Error componentImpl::SetActive(bool state) {
    trace("IComponent.setActive", state ? 1 : 0);
    std::lock_guard lock(mu);
    active = state;
    if (!state) {
        // The audio thread stops with deactivation even when the host never
        // said so; a setup after it must not be refused as one during
        // processing.
        if (processing.load()) stopProcessing();
        resetPendingInput();
    }
    return processor->SetActive(state);
}

// Changes nothing: it accepts only the layout the effect already has. One stereo input bus needs
// exactly one input entry equal to kStereo; a mono entry or a second entry gives
// ErrInvalidArgument. Without a configuration only empty lists match.
common::Error componentImpl::SetBusArrangements(std::span<const vst3::SpeakerArrangement> inputs,
                                                std::span<const vst3::SpeakerArrangement> outputs) {
    trace("IAudioProcessor.setBusArrangements", static_cast<int64_t>(inputs.size()),
          static_cast<int64_t>(outputs.size()));
    framework::bus::Configuration* config = buses();
    auto matches = [config](int32_t direction, std::span<const vst3::SpeakerArrangement> arr) {
        const int32_t count =
            config != nullptr ? config->GetBusCount(framework::bus::MediaTypeAudio, direction) : 0;
        if (static_cast<size_t>(count) != arr.size()) return false;
        for (int32_t i = 0; i < count; ++i) {
            auto info = config->GetBusInfo(framework::bus::MediaTypeAudio, direction, i);
            if (!info || arr[i] != busArrangementFor(info->ChannelCount)) return false;
        }
        return true;
    };
    if (!matches(framework::bus::DirectionInput, inputs) ||
        !matches(framework::bus::DirectionOutput, outputs)) {
        return ErrInvalidArgument;
    }
    return {};
}

common::Result<vst3::SpeakerArrangement> componentImpl::GetBusArrangement(int32_t direction,
                                                                          int32_t index) {
    trace("IAudioProcessor.getBusArrangement", direction, index);
    framework::bus::Configuration* config = buses();
    std::optional<framework::bus::Info> info;
    if (config != nullptr)
        info = config->GetBusInfo(framework::bus::MediaTypeAudio, direction, index);
    if (!info) {
        return {0, common::Errorf("%w: direction=%d, index=%d", framework::bus::ErrBusNotFound,
                                  direction, index)};
    }
    return {busArrangementFor(info->ChannelCount), {}};
}

common::Error componentImpl::CanProcessSampleSize(int32_t size) {
    trace("IAudioProcessor.canProcessSampleSize", size);
    return size == vst3::kSample32 ? common::Error{} : ErrNotImplemented;
}

uint32_t componentImpl::GetLatencySamples() {
    trace("IAudioProcessor.getLatencySamples");
    return static_cast<uint32_t>(processor->GetLatencySamples());
}

uint32_t componentImpl::GetTailSamples() {
    trace("IAudioProcessor.getTailSamples");
    return static_cast<uint32_t>(processor->GetTailSamples());
}

common::Error componentImpl::SetupProcessing(const vst3::ProcessSetup* setup) {
    std::lock_guard lock(mu);
    // Tested before the trace call, which reads the setup's fields.
    if (setup == nullptr) return common::Errorf("setup processing: nil process setup");
    trace("IAudioProcessor.setupProcessing", setup->maxSamplesPerBlock, setup->processMode,
          setup->symbolicSampleSize, setup->sampleRate);
    // The audio thread may be reading everything a setup replaces.
    if (active || processing.load()) {
        return common::Errorf("setup processing: %s", active ? "instance is active" : "processing");
    }
    if (setup->symbolicSampleSize != vst3::kSample32) {
        return common::Errorf("setup processing: unsupported sample size %d",
                              setup->symbolicSampleSize);
    }
    // Nothing is kept until everything succeeded: a refused setup leaves the
    // rate, the block size and the context as they were.
    const int32_t blockSize =
        setup->maxSamplesPerBlock > 0 ? setup->maxSamplesPerBlock : maxBlockSize;
    // A block size that is not positive keeps the current one: 0 after a setup of 512 gives 512,
    // and 8192 if none was ever accepted.
    if (common::Error err = processor->Initialize(setup->sampleRate, blockSize)) {
        return common::Errorf("setup processing: initialize processor: %w", err);
    }
    framework::bus::Configuration* config =
        busConfig != nullptr ? busConfig : processor->GetBuses();
    // Allocates, and so may throw; the members are assigned only after it has returned.
    std::unique_ptr<processState> state = buildProcessState(blockSize, config);
    busConfig = config;
    maxBlockSize = blockSize;
    sampleRateBits.store(std::bit_cast<uint64_t>(setup->sampleRate));
    // Comes last, so the block size and rate are already stored when the audio thread can first
    // see the new state.
    publishState(std::move(state));
    return {};
}

// The processor is asked first, and its refusal leaves the flag and the programs' mark untouched.
// On a start the programs are marked running before the flag rises; markStopped undoes the two in
// reverse.
common::Error componentImpl::SetProcessing(bool state) {
    trace("IAudioProcessor.setProcessing", state ? 1 : 0);
    if (auto* p = dynamic_cast<ProcessingStateProcessor*>(processor.get())) {
        if (common::Error err = p->SetProcessing(state)) return err;
    }
    if (state) {
        if (programs) programs->setRunning(true);
        processing.store(true);
    } else {
        markStopped();
    }
    return {};
}

void componentImpl::markStopped() {
    processing.store(false);
    if (programs) programs->setRunning(false);
}

void componentImpl::stopProcessing() {
    // The host has stopped calling process already: the effect's refusal
    // to stop cannot keep it running.
    if (auto* p = dynamic_cast<ProcessingStateProcessor*>(processor.get())) {
        (void)p->SetProcessing(false);
    }
    markStopped();
}

// The audio thread gets the new pointer before any state is freed. Assigning retiredState then
// destroys the state from two setups back: after setups A, B and C, publishing C frees A and keeps
// B.
void componentImpl::publishState(std::unique_ptr<processState> state) {
    processCtx.store(state.get());
    retiredState = std::move(currentState);
    currentState = std::move(state);
}

}  // namespace plugin
