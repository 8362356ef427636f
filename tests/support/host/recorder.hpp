// In-process test classes for the component runtime, registered once per
// test binary and reached through the instance's C tables like a host does:
// a recording processor that notes what every stretch of a process call
// saw, a variant with editor state of its own, and the two saturator
// classes. Recording uses fixed storage, so it never allocates on the audio
// thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/bus/bus.hpp"
#include "framework/effect/processor.hpp"
#include "framework/midi/events.hpp"
#include "framework/param/registry.hpp"
#include "framework/process/context.hpp"
#include "plugin/registry.hpp"

namespace testhost {

// Parameters of the recorder: 0 "Gain" (0..1), 1 "Mix" (0..100, default 50),
// 2 "Program" (the runtime's, over programs "A", "B", "C" of list 0).
inline constexpr uint32_t kGain = 0;
inline constexpr uint32_t kMix = 1;
inline constexpr uint32_t kProgram = 2;

enum TestClass : int {
    kRecorder = 0,     // records stretches; note buses in and out; programs; custom state
    kEditorState = 1,  // the recorder with editor state of its own ("ED" + one byte)
    kMorvane = 2,      // the saturator, block variant
    kMorvaneRetained = 3,
};

// Registers the test classes (once; later calls do nothing).
void RegisterTestClasses();
// The class ID of a registered test class.
const char* ClassID(TestClass cls);

class Recorder : public framework::effect::Processor,
                 public framework::effect::AutomationParameterProcessor,
                 public framework::effect::FactoryProgramProvider,
                 public framework::effect::StatefulProcessor,
                 public framework::effect::LatencyChangeProcessor {
  public:
    static constexpr size_t kMaxStretches = 64;
    static constexpr size_t kMaxEvents = 8;

    struct Stretch {
        int64_t samples = 0;
        size_t inputs = 0, outputs = 0;  // flat channel lists
        size_t inputLength = 0;          // of the first input channel
        float firstInput = -1;           // its first sample
        size_t busInputs = 0;            // channels of the first input bus view
        double gain = 0, mix = 0;        // normalised values while it ran
        framework::process::TransportInfo transport;
        size_t eventCount = 0;
        std::array<framework::midi::Event, kMaxEvents> events;
    };

    Recorder();

    // What to emit: `event` into the output queue during stretch `stretch`.
    void emitDuring(size_t stretch, const framework::midi::Event& event);
    void clear();

    std::array<Stretch, kMaxStretches> stretches;
    size_t stretchCount = 0;  // since clear(), over every process call
    std::array<std::pair<uint32_t, double>, kMaxStretches> automation;
    size_t automationCount = 0;
    std::atomic<int> programsApplied{0};
    std::atomic<int> lastProgram{-1};
    std::atomic<uint8_t> custom{0};  // the custom section's one byte, also the latency

    framework::param::Registry* GetParameters() override { return &params_; }
    framework::bus::Configuration* GetBuses() override { return &buses_; }
    common::Error Initialize(double, int32_t) override { return {}; }
    common::Error SetActive(bool) override { return {}; }
    // The custom byte: loading state can change the latency.
    int32_t GetLatencySamples() override { return custom.load(); }
    int32_t GetTailSamples() override { return 0; }
    // Records the stretch; every output sample becomes 1 + the stretch's index.
    void ProcessAudio(framework::process::Context& ctx) override;
    void AutomationParameterChanged(uint32_t id, double normalized) override;
    framework::effect::FactoryProgramList FactoryPrograms() override;
    void ApplyFactoryProgram(int32_t index) override;
    // One byte, accepted only when it is below 128.
    common::Error SaveCustomState(framework::state::Writer& w) override;
    common::Error LoadCustomState(framework::state::Reader& r) override;
    void SetLatencyChangeNotifier(std::function<void()>) override {}

  private:
    framework::param::Registry params_;
    framework::bus::Configuration buses_;
    std::array<std::pair<size_t, framework::midi::Event>, kMaxEvents> emit_;
    size_t emitCount_ = 0;
};

// The recorder behind an instance's IComponent face (in-process only).
Recorder* RecorderOf(void* component);
// The runtime's handle of an instance's IComponent face.
plugin::Handle HandleOf(void* component);

}  // namespace testhost
