// One effect instance as the host sees it: component, audio processor and
// edit controller at once, wrapping the effect's processor.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.hpp"
#include "framework/bus/bus.hpp"
#include "framework/midi/events.hpp"
#include "framework/process/block.hpp"
#include "framework/process/context.hpp"
#include "plugin/effect.hpp"
#include "vst3/audio.hpp"

namespace framework::programs {
class factoryPrograms;
}  // namespace framework::programs

namespace plugin {

class componentWrapper;
using framework::programs::factoryPrograms;

// A bus's speaker arrangement, which follows from its channel count alone.
uint64_t busArrangementFor(int32_t channels);

inline constexpr int32_t defaultMaxBlockSize = 8192;

// Everything the process call works on, built whole by a processing setup
// and published to the audio thread in one store.
struct processState {
    processState(int32_t blockSize, framework::param::Registry* registry, bool scratchBuffers)
        : ctx(blockSize, registry, scratchBuffers) {}

    framework::process::Context ctx;  // in place: one load fewer per call
    // Splits each block into stretches; holds the stretch lists and the
    // block's note events.
    framework::process::BlockRunner blocks;
    std::vector<framework::midi::Event> outputEvents;
    std::optional<framework::bus::Info> noteOutputBus;
};

// The runtime's description of one parameter for the host.
struct ParameterInfo {
    uint32_t ID = 0;
    std::string Title;
    std::string ShortTitle;
    std::string Units;
    int32_t StepCount = 0;
    double DefaultValue = 0;  // normalised
    int32_t UnitID = 0;
    int32_t Flags = 0;
};

class componentImpl {
  public:
    // newComponent: no context until a processing setup succeeds.
    explicit componentImpl(std::unique_ptr<Processor> p);
    ~componentImpl();
    componentImpl(const componentImpl&) = delete;
    componentImpl& operator=(const componentImpl&) = delete;

    // Reports one host call to the observer, if the processor is one.
    void trace(std::string_view method, int64_t a = 0, int64_t b = 0, int64_t c = 0,
               double f = 0) const {
        if (hostCallObserver != nullptr) traceCall(method, a, b, c, f);
    }

    common::Error Initialize(void* hostContext);
    common::Error Terminate();
    common::Error SetIOMode(int32_t mode);
    int32_t GetBusCount(int32_t mediaType, int32_t direction);
    common::Result<framework::bus::Info> GetBusInfo(int32_t mediaType, int32_t direction,
                                                    int32_t index);
    common::Error ActivateBus(int32_t mediaType, int32_t direction, int32_t index, bool state);
    common::Error SetActive(bool state);
    common::Error SetBusArrangements(std::span<const vst3::SpeakerArrangement> inputs,
                                     std::span<const vst3::SpeakerArrangement> outputs);
    common::Result<vst3::SpeakerArrangement> GetBusArrangement(int32_t direction, int32_t index);
    common::Error CanProcessSampleSize(int32_t size);
    uint32_t GetLatencySamples();
    uint32_t GetTailSamples();
    // Only while inactive and not processing; `setup` may be null (that
    // fails). A refused setup changes nothing.
    common::Error SetupProcessing(const vst3::ProcessSetup* setup);
    common::Error SetProcessing(bool state);

    // The edit controller (component_controller.cpp), answered from the
    // processor's registry; unregistered IDs give "invalid argument".
    int32_t GetParameterCount();
    common::Result<ParameterInfo> GetParameterInfo(int32_t index);
    common::Result<std::string> GetParamStringByValue(uint32_t id, double normalized);
    common::Result<double> GetParamValueByString(uint32_t id, std::string_view text);
    // Unregistered IDs pass the value through.
    double NormalizedParamToPlain(uint32_t id, double normalized);
    double PlainParamToNormalized(uint32_t id, double plain);
    // 0 for an unregistered ID.
    double GetParamNormalized(uint32_t id);
    // The program parameter selects a program; non-finite values are ignored;
    // others are clamped, stored and told to the processor.
    common::Error SetParamNormalized(uint32_t id, double normalized);

    double sampleRate() const;
    bool isProcessing() const { return processing.load(); }
    int32_t currentMaxBlockSize() const { return maxBlockSize; }
    // What the process call uses (audio thread: one atomic load); null
    // before the first successful setup.
    processState* audioState() const { return processCtx.load(); }
    framework::process::Context* context() const {
        processState* s = audioState();
        return s != nullptr ? &s->ctx : nullptr;
    }

    std::unique_ptr<Processor> processor;
    HostCallObserver* hostCallObserver = nullptr;
    // The processor's automation face, looked up once rather than per block.
    AutomationParameterProcessor* automation = nullptr;
    std::unique_ptr<factoryPrograms> programs;
    componentWrapper* wrapper = nullptr;

  private:
    void traceCall(std::string_view method, int64_t a, int64_t b, int64_t c, double f) const;
    framework::bus::Configuration* buses();
    // Publishes `state`; the one it replaces is kept until the next
    // replacement, so a process call that overlaps a setup (which the host
    // may not make) still reads live memory.
    void publishState(std::unique_ptr<processState> state);
    // The process-context side (component_context.cpp).
    std::unique_ptr<processState> buildProcessState(int32_t blockSize,
                                                    framework::bus::Configuration* config);
    void resetPendingInput();
    // Processing ends: the flag, then the programs' running mark.
    void markStopped();
    // As SetProcessing(false), for a deactivation that comes without it.
    void stopProcessing();

    std::atomic<processState*> processCtx{nullptr};
    std::unique_ptr<processState> currentState, retiredState;
    framework::bus::Configuration* busConfig = nullptr;
    std::atomic<uint64_t> sampleRateBits{0};
    std::atomic<bool> processing{false};
    int32_t maxBlockSize = defaultMaxBlockSize;
    bool active = false;
    bool terminated = false;
    std::mutex mu;
};

}  // namespace plugin
