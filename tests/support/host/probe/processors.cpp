/*
 * Implements the probe's effect classes, whose behaviour is steered and recorded through one
 * Control object. Before a call, a test sets fields there to make it fail or answer a given value;
 * the processors read them at call time and write back what they were asked to do. The plain
 * processor has the basic interfaces, the full one adds the optional ones, and a third offers an
 * odd program list. Product() bundles them for registration.
 */
#include "processors.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "common/format.hpp"
#include "framework/bus/bus.hpp"
#include "framework/effect/processor.hpp"
#include "framework/param/builder.hpp"
#include "framework/param/registry.hpp"
#include "framework/process/context.hpp"

namespace probe {

// Created at the first call and shared by all processors in the module, so settings and records
// are not separate per instance.
Control& TheControl() {
    static Control c;
    return c;
}

namespace {

Control& control = TheControl();

class plainProcessor : public framework::effect::Processor {
  public:
    plainProcessor() {
        params_.Add({framework::param::New(0, "Gain").Build(),
                     framework::param::New(1, "Mix").Range(0, 100).Default(50).Build()});
        // Counted here and undone in the destructor, so derived processors are covered too; the
        // fixture expects 0 after each test.
        control.liveProcessors++;
    }
    ~plainProcessor() override { control.liveProcessors--; }

    framework::param::Registry* GetParameters() override { return &params_; }
    framework::bus::Configuration* GetBuses() override { return &buses_; }
    common::Error Initialize(double rate, int32_t block) override {
        // The call and its arguments are recorded before the refusal, so a test can see that a
        // refused call did arrive.
        control.initializeCalls++;
        control.lastRate = rate;
        control.lastBlock = block;
        if (control.failInitialize) return common::Errorf("probe: initialize refused");
        return {};
    }
    common::Error SetActive(bool) override {
        // The argument is ignored, so a chosen failure hits deactivation as well as activation
        // until the test sets the field back to none.
        switch (control.setActiveFailure.load()) {
            case Failure::panic:
                throw common::Panic("probe: set active panicked");
            case Failure::standard:
                throw std::runtime_error("probe: set active threw");
            case Failure::other:
                // An int is not derived from std::exception, so only a handler for int or a
                // catch-all stops it.
                throw 42;
            case Failure::none:
                break;
        }
        return {};
    }
    // Read afresh on each call, so a test can change the latency while the instance lives and then
    // use the stored notifier.
    int32_t GetLatencySamples() override { return control.latency; }
    int32_t GetTailSamples() override { return 3; }
    // Writes nothing to the outputs.
    void ProcessAudio(framework::process::Context&) override {}

  protected:
    framework::param::Registry params_;
    framework::bus::Configuration buses_ = framework::bus::NewBuilder()
                                               .WithAudioInput("Input", 2)
                                               .WithAudioOutput("Output", 2)
                                               .MustBuild();
};

class fullProcessor : public plainProcessor,
                      public framework::effect::HostCallObserver,
                      public framework::effect::TerminatingProcessor,
                      public framework::effect::ProcessingStateProcessor,
                      public framework::effect::OutputEventCapacityProvider,
                      public framework::effect::LatencyChangeProcessor,
                      public framework::effect::FactoryProgramProvider,
                      public framework::effect::MIDIControllerMapper,
                      public framework::effect::ControllerParameterProcessor {
  public:
    // The base constructor has already added parameters 0 and 1, so this class has four. Title 2
    // is 130 units long, two over the limit. Title 3 is 126 letters plus a character that takes
    // two UTF-16 units: 126 + 2 = 128, which leaves no room for a terminator, and a cut after 127
    // units would split the pair.
    fullProcessor() {
        // Titles at the limits of the host's 128-unit texts.
        params_.Add({framework::param::New(2, std::string(130, 'T')).Build(),
                     framework::param::New(3, std::string(126, 'S') + "\xF0\x9F\x98\x80").Build()});
        // Replaces the stereo layout from the base constructor. GetBuses returns the address of
        // this same member, so the new layout must be in place before anyone asks for it.
        buses_ = framework::bus::NewBuilder()
                     .WithAudioInput("Input", 2)
                     .WithAudioOutput("Output", 2)
                     .WithAuxAudioOutput("Aux3", 3)
                     .WithAuxAudioOutput("Aux8", 8)
                     .WithEventInput("MIDI In", 1)
                     .WithEventOutput("Notes", 1)
                     .MustBuild();
    }

    void ObserveHostCall(const framework::effect::HostCall& c) override {
        // The list is shared by all instances and read by the test through observed(), which takes
        // the same lock.
        std::lock_guard lock(control.mu);
        control.calls.push_back(
            common::Sprintf("%s %d %d %d %v", c.Method, c.Int[0], c.Int[1], c.Int[2], c.Float));
    }
    common::Error Terminate() override {
        // Counted before the refusal, as in Initialize, so failed calls show up too.
        control.terminateCalls++;
        if (control.failTerminate) return common::Errorf("probe: terminate refused");
        return {};
    }
    common::Error SetProcessing(bool) override {
        control.setProcessingCalls++;
        if (control.failSetProcessing) return common::Errorf("probe: set processing refused");
        return {};
    }
    int32_t OutputEventCapacity(int32_t) override { return control.outputEventCapacity; }
    void SetLatencyChangeNotifier(std::function<void()> notify) override {
        // The lock covers the swap of the function object; a newer full instance replaces the
        // notifier of an older one.
        std::lock_guard lock(control.mu);
        control.notifyLatency = std::move(notify);
    }
    framework::effect::FactoryProgramList FactoryPrograms() override {
        // Three names, so the valid program indices are 0 to 2.
        return {7, "Probe Programs", 100, {"A", "B", "C"}, 0};
    }
    // Stores the index without a range check. Control::reset() puts -1 here, which tells "nothing
    // applied" from program 0.
    void ApplyFactoryProgram(int32_t index) override { control.appliedProgram = index; }
    void ControllerParameterChanged(uint32_t id, double normalized) override {
        control.controllerNotices++;
        control.lastControllerId = id;
        control.lastControllerValue = normalized;
    }
    std::optional<uint32_t> MIDIControllerAssignment(int32_t, int16_t,
                                                     int16_t controller) override {
        // Controller 7 maps to parameter 1, "Mix", whatever the first two arguments are; other
        // controllers have no assignment.
        if (controller == 7) return 1;
        return std::nullopt;
    }
};

// Shares the plain parameters and buses but offers a program list whose second name is empty.
// Applying a program records nothing, so appliedProgram keeps its earlier value.
class badProgramsProcessor : public plainProcessor,
                             public framework::effect::FactoryProgramProvider {
  public:
    framework::effect::FactoryProgramList FactoryPrograms() override {
        return {0, "Broken", 100, {"A", ""}, 0};
    }
    void ApplyFactoryProgram(int32_t) override {}
};

// Ties an id and a name to a processor type. The object holds no other state, and each
// CreateProcessor call makes a fresh P.
template <typename P>
class probeClass : public framework::info::Plugin {
  public:
    probeClass(std::string id, std::string name) : id_(std::move(id)), name_(std::move(name)) {}
    framework::info::Info GetInfo() const override {
        return {id_, name_, "0.1.0", "Probe Works", "Fx|Test"};
    }
    std::unique_ptr<framework::effect::Processor> CreateProcessor() const override {
        return std::make_unique<P>();
    }

  private:
    std::string id_, name_;
};

}  // namespace

// Builds the processor directly, without a registered class; it still counts in liveProcessors
// while it lives.
std::unique_ptr<framework::effect::Processor> NewFullProcessor() {
    return std::make_unique<fullProcessor>();
}
std::unique_ptr<framework::effect::Processor> NewPlainProcessor() {
    return std::make_unique<plainProcessor>();
}

plugin::Product Product() {
    // Keep the order full, plain, bad programs: the fixture's ProbeClass values 0, 1 and 2 select
    // classes by position.
    return plugin::Product{
        "Probe",
        {"Probe Works", "https://probe.example", "probe@probe.example"},
        {
            std::make_shared<probeClass<fullProcessor>>("test.probe.full", "Probe"),
            std::make_shared<probeClass<plainProcessor>>("test.probe.plain", "Probe Plain"),
            std::make_shared<probeClass<badProgramsProcessor>>("test.probe.bad-programs",
                                                               "Probe Bad Programs"),
        },
    };
}

}  // namespace probe
