// The processor contract: what an effect implements so that a plug-in
// format's runtime can drive it, and the optional extensions it looks for.
//
// An extension is a capability: the runtime tests the processor for it with
// dynamic_cast at the point named on each one and uses it only when present,
// so an effect simply derives from Processor and from the extensions it offers.
// A processor is driven from the host's UI thread except ProcessAudio (audio
// thread) and the two parameter notices, which run on the caller's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.hpp"

namespace framework::param {
class Registry;
}
namespace framework::bus {
class Configuration;
}
namespace framework::process {
class Context;
}
namespace framework::state {
class Reader;
class Writer;
}  // namespace framework::state

namespace framework::effect {

class EditorView;
struct EditorContext;

// Required of every effect.
class Processor {
  public:
    virtual ~Processor() = default;

    // The effect owns both; they live as long as the processor.
    virtual framework::param::Registry* GetParameters() = 0;
    virtual framework::bus::Configuration* GetBuses() = 0;

    // Called at initialize (48000 Hz) and again at every processing setup.
    virtual common::Error Initialize(double sampleRate, int32_t maxBlockSize) = 0;
    virtual common::Error SetActive(bool active) = 0;
    virtual int32_t GetLatencySamples() = 0;
    virtual int32_t GetTailSamples() = 0;
    // Audio thread: must not allocate or lock.
    virtual void ProcessAudio(framework::process::Context& ctx) = 0;
};

// One traced host call: the method's name ("IComponent.setActive") and up to
// three integer arguments and one floating-point value.
struct HostCall {
    std::string_view Method;
    int64_t Int[3] = {0, 0, 0};
    double Float = 0;
};

// Sees every traced host call before it does its work (tested at creation).
class HostCallObserver {
  public:
    virtual ~HostCallObserver() = default;
    virtual void ObserveHostCall(const HostCall& call) = 0;
};

// Tested on terminate.
class TerminatingProcessor {
  public:
    virtual ~TerminatingProcessor() = default;
    virtual common::Error Terminate() = 0;
};

// Tested on set processing; runs before the runtime changes its own state.
class ProcessingStateProcessor {
  public:
    virtual ~ProcessingStateProcessor() = default;
    virtual common::Error SetProcessing(bool processing) = 0;
};

// Tested on processing setup when the effect has a note output bus.
class OutputEventCapacityProvider {
  public:
    virtual ~OutputEventCapacityProvider() = default;
    virtual int32_t OutputEventCapacity(int32_t maxBlockSize) = 0;
};

// Tested at instance creation: the notifier tells the host that the latency
// changed (restartComponent with kLatencyChanged), on the calling thread.
class LatencyChangeProcessor {
  public:
    virtual ~LatencyChangeProcessor() = default;
    virtual void SetLatencyChangeNotifier(std::function<void()> notify) = 0;
};

// The effect's own section of the state chunk (tested on state save and load).
class StatefulProcessor {
  public:
    virtual ~StatefulProcessor() = default;
    virtual common::Error SaveCustomState(framework::state::Writer& w) = 0;
    virtual common::Error LoadCustomState(framework::state::Reader& r) = 0;
};

// Tested on processing setup: an effect that reads the context's
// WorkBuffer and TempBuffer. Without it they are empty, so an effect that
// never uses them holds no block-sized scratch.
class ScratchBufferUser {
  public:
    virtual ~ScratchBufferUser() = default;
};

// A factory program list, turned by the runtime into a program-change
// parameter "Program" and the IUnitInfo answers.
struct FactoryProgramList {
    int32_t ID = 0;
    std::string Name;
    uint32_t ParameterID = 0;
    std::vector<std::string> Names;
    int32_t DefaultIndex = 0;
};

// Tested at instance creation.
class FactoryProgramProvider {
  public:
    virtual ~FactoryProgramProvider() = default;
    virtual FactoryProgramList FactoryPrograms() = 0;
    // Loads program `index`; runs on the controller thread while not
    // processing and on the audio thread while processing, never on both.
    virtual void ApplyFactoryProgram(int32_t index) = 0;
};

// Told of every successful setParamNormalized (value clamped to 0..1).
class ControllerParameterProcessor {
  public:
    virtual ~ControllerParameterProcessor() = default;
    virtual void ControllerParameterChanged(uint32_t id, double normalized) = 0;
};

// Told of every applied automation point, on the audio thread.
class AutomationParameterProcessor {
  public:
    virtual ~AutomationParameterProcessor() = default;
    virtual void AutomationParameterChanged(uint32_t id, double normalized) = 0;
};

// Maps MIDI controllers to parameters; makes the instance answer IMidiMapping.
class MIDIControllerMapper {
  public:
    virtual ~MIDIControllerMapper() = default;
    // The parameter assigned to (bus, channel 0..15, controller 0..129), if any.
    virtual std::optional<uint32_t> MIDIControllerAssignment(int32_t busIndex, int16_t channel,
                                                             int16_t controller) = 0;
};

// Editor state of its own, kept apart from the component's chunk.
class EditorStateProvider {
  public:
    virtual ~EditorStateProvider() = default;
    virtual common::Error LoadEditorState(framework::state::Reader& r) = 0;
    virtual common::Error SaveEditorState(framework::state::Writer& w) = 0;
};

// Offers an editor view (tested on view creation).
class EditorProvider {
  public:
    virtual ~EditorProvider() = default;
    // Null when no editor can be made (the host then gets no view).
    virtual std::unique_ptr<EditorView> CreateEditor(const EditorContext& ctx) = 0;
};

}  // namespace framework::effect
