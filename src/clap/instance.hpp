// One CLAP plug-in instance over the effect's processor: lifecycle, the
// process call with sample-accurate parameter events, parameters in plain
// units, the state chunk and the editor. The C tables (tables.cpp) call in
// here; every function states the thread the host must call it on.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "clap/abi/core.hpp"
#include "clap/abi/ext.hpp"
#include "clap/outbox.hpp"
#include "framework/effect/processor.hpp"
#include "framework/param/registry.hpp"
#include "framework/process/block.hpp"
#include "framework/process/context.hpp"
#include "framework/programs/programs.hpp"

namespace clap {

class Gui;

// The host's extensions, looked up once in init.
struct HostExtensions {
    const HostParams* params = nullptr;
    const HostState* state = nullptr;
    const HostLatency* latency = nullptr;
    const HostGui* gui = nullptr;
    const HostTimerSupport* timers = nullptr;
    const HostPosixFdSupport* fds = nullptr;
    const HostThreadCheck* threads = nullptr;
    const HostLog* log = nullptr;
};

class Instance {
  public:
    // Calls nothing of the host: host access starts in Init.
    Instance(const Host* host, const PluginDescriptor* desc,
             std::unique_ptr<framework::effect::Processor> processor);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    const Plugin* plugin() const { return &plugin_; }
    static Instance* of(const Plugin* p) {
        return p != nullptr ? static_cast<Instance*>(p->plugin_data) : nullptr;
    }

    // Main thread.
    bool Init();
    bool Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void Deactivate();
    uint32_t Latency() const;
    // Audio thread.
    bool StartProcessing();
    void StopProcessing();
    void Reset();
    int32_t Process(const clap::Process& p);
    // Audio thread while active, main thread otherwise.
    void Flush(const InputEvents* in, const OutputEvents* out);

    // Parameters (params.cpp), main thread. Only the effect's own parameters
    // are listed; the program entry lives in the state chunk alone.
    uint32_t ParamCount() const { return static_cast<uint32_t>(listed_.size()); }
    bool ParamInfoAt(uint32_t index, ParamInfo& info) const;
    bool ParamValue(Id id, double& plain) const;
    bool ValueToText(Id id, double plain, std::span<char> out) const;
    bool TextToValue(Id id, const char* text, double& plain) const;
    // The editor's gesture (main thread): value applied now, the host told
    // through the outbox at the next process or flush.
    bool EditBegin(Id id);
    bool EditValue(Id id, double normalized);
    bool EditEnd(Id id);

    // State (state.cpp), main thread.
    bool Save(const OStream* stream);
    bool Load(const IStream* stream);

    // The editor (gui.cpp), main thread.
    Gui* gui() const { return gui_.get(); }
    void setGui(std::unique_ptr<Gui> gui);

    // Main-thread functions check the caller where the host can tell; a
    // wrong thread fails the call (and asserts in debug builds).
    bool onMainThread() const;
    bool onAudioThread() const;
    // Main thread only; never from the audio thread.
    void log(int32_t severity, const std::string& message) const;

    const Host* host() const { return host_; }
    const HostExtensions& hostExtensions() const { return ext_; }
    framework::effect::Processor* processor() const { return processor_.get(); }
    framework::param::Parameter* listed(Id id) const;
    bool active() const { return active_; }
    bool processing() const { return processing_; }

  private:
    void applyHostValue(const EventParamValue& e, bool audioThread);
    void collectEvents(const InputEvents* in, framework::process::Context& ctx);
    void mapChannels(const clap::Process& p);
    void sendEdits(const OutputEvents* out, uint32_t time);
    bool notifyHost(const Edit& e);

    Plugin plugin_{};
    const Host* host_;
    HostExtensions ext_;
    std::unique_ptr<framework::effect::Processor> processor_;
    framework::param::Registry* params_ = nullptr;
    framework::effect::AutomationParameterProcessor* automation_ = nullptr;
    framework::effect::ControllerParameterProcessor* controller_ = nullptr;
    std::unique_ptr<framework::programs::factoryPrograms> programs_;
    std::vector<framework::param::Parameter*> listed_;
    std::unique_ptr<framework::process::Context> ctx_;
    std::vector<float> silence_, discard_;
    framework::process::BlockRunner runner_;
    double sampleRate_ = 48000;
    uint32_t maxFrames_ = 0;
    bool initialized_ = false;
    bool active_ = false;
    bool processing_ = false;
    Outbox outbox_;
    std::unique_ptr<Gui> gui_;
};

}  // namespace clap
