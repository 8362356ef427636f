/*
 * Carries an instance through its lifecycle: construction wires the processor to the C struct,
 * Init looks up the host's extensions, Activate prepares buffers for a given rate and block size,
 * and StartProcessing opens the way for Process. The flags initialized_, active_ and processing_
 * record how far it has come, and each step refuses to run unless the previous one succeeded.
 * Deactivate undoes the last two steps, after which Activate may be called again with other
 * numbers. The thread checks and logging used by the other methods rest on the extensions found in
 * Init.
 */
#include "clap/instance.hpp"

#include <cassert>
#include <cmath>
#include <cstdio>

#include "clap/gui.hpp"
#include "clap/tables.hpp"
#include "common/format.hpp"
#include "framework/effect/processor.hpp"

namespace clap {

namespace {

template <typename T>
const T* hostExtension(const Host* host, const char* id) {
    // Null means the host lacks the extension, so callers test the table, and the function inside
    // it, before use.
    if (host == nullptr || host->get_extension == nullptr) return nullptr;
    return static_cast<const T*>(host->get_extension(host, id));
}

}  // namespace

// The processor must not be null, as it is dereferenced at once. plugin_data points back to this
// object, which is how Instance::of finds it and why an instance must stay at one address.
Instance::Instance(const Host* host, const PluginDescriptor* desc,
                   std::unique_ptr<framework::effect::Processor> processor)
    : host_(host), processor_(std::move(processor)) {
    FillPlugin(plugin_);
    plugin_.desc = desc;
    plugin_.plugin_data = this;
    params_ = processor_->GetParameters();
    automation_ = dynamic_cast<framework::effect::AutomationParameterProcessor*>(processor_.get());
    controller_ = dynamic_cast<framework::effect::ControllerParameterProcessor*>(processor_.get());
    // The program list registers its parameter so that the chunk carries the
    // same entries as in the other formats; hosts here never see it.
    if (auto* provider =
            dynamic_cast<framework::effect::FactoryProgramProvider*>(processor_.get())) {
        auto programs = framework::programs::factoryPrograms::New(*provider, params_);
        common::MustOk(programs.err);
        programs_ = std::move(programs.value);
    }
    if (params_ != nullptr) {
        for (framework::param::Parameter* p : params_->All()) {
            if ((p->Flags & framework::param::IsProgramChange) == 0) listed_.push_back(p);
        }
    }
}

// Defined here because the header only forward-declares Gui, and unique_ptr needs the complete
// type to delete it.
Instance::~Instance() = default;

void Instance::setGui(std::unique_ptr<Gui> gui) {
    gui_ = std::move(gui);
}

bool Instance::Init() {
    if (initialized_) return false;
    ext_.params = hostExtension<HostParams>(host_, kExtParams);
    ext_.state = hostExtension<HostState>(host_, kExtState);
    ext_.latency = hostExtension<HostLatency>(host_, kExtLatency);
    ext_.gui = hostExtension<HostGui>(host_, kExtGui);
    ext_.timers = hostExtension<HostTimerSupport>(host_, kExtTimerSupport);
    ext_.fds = hostExtension<HostPosixFdSupport>(host_, kExtPosixFdSupport);
    ext_.threads = hostExtension<HostThreadCheck>(host_, kExtThreadCheck);
    ext_.log = hostExtension<HostLog>(host_, kExtLog);
    // The check has to follow the lookups: until ext_.threads is set, onMainThread answers true
    // for any caller.
    if (!onMainThread()) return false;
    // Provisional numbers; Activate initializes again with the host's own rate and block size.
    if (common::Error err = processor_->Initialize(48000, 8192)) {
        log(kLogWarning, common::Sprintf("initialize: %v", err));
        return false;
    }
    initialized_ = true;
    return true;
}

bool Instance::Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
    if (!onMainThread() || !initialized_ || active_) return false;
    // Written as a negated comparison so that NaN fails too, while isfinite catches infinity. A
    // range such as minimum 64 with maximum 32 is refused, and the INT32_MAX limit keeps the cast
    // below in range.
    if (!(sampleRate > 0) || !std::isfinite(sampleRate) || maxFrames == 0 ||
        maxFrames > static_cast<uint32_t>(INT32_MAX) || minFrames > maxFrames) {
        return false;
    }
    const auto frames = static_cast<int32_t>(maxFrames);
    if (common::Error err = processor_->Initialize(sampleRate, frames)) {
        log(kLogWarning, common::Sprintf("activate: %v", err));
        return false;
    }
    auto ctx = framework::process::NewContext(frames, params_);
    ctx->SampleRate = sampleRate;
    // Process maps at most two channels each way, so this capacity spares the audio thread an
    // allocation.
    ctx->Input.reserve(2);
    ctx->Output.reserve(2);
    runner_.Prepare(*processor_, *ctx, 0);  // no note events here
    // Process rejects blocks longer than maxFrames, so these buffers are long enough to stand in
    // for a missing input or a null output channel.
    silence_.assign(maxFrames, 0.0f);
    discard_.assign(maxFrames, 0.0f);
    if (common::Error err = processor_->SetActive(true)) {
        log(kLogWarning, common::Sprintf("activate: %v", err));
        return false;
    }
    // Reached only after SetActive succeeded; on the error paths above, active_ stays false and
    // processing cannot start.
    ctx_ = std::move(ctx);
    sampleRate_ = sampleRate;
    maxFrames_ = maxFrames;
    active_ = true;
    return true;
}

void Instance::Deactivate() {
    if (!onMainThread() || !active_) return;
    // Hosts normally stop first; a host that does not still gets a clean end.
    if (processing_) StopProcessing();
    (void)processor_->SetActive(false);
    // The context and buffers stay allocated until the next Activate replaces them; Process is
    // held off by processing_.
    active_ = false;
}

uint32_t Instance::Latency() const {
    // Fixed per class, so any state may ask.
    const int32_t n = processor_->GetLatencySamples();
    // A negative count is reported as 0, since the cast would turn -1 into 4294967295.
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

bool Instance::StartProcessing() {
    if (!active_ || processing_ || !onAudioThread()) return false;
    if (auto* p = dynamic_cast<framework::effect::ProcessingStateProcessor*>(processor_.get())) {
        // A true result is an error: the processor refused, and neither the programs nor
        // processing_ have been touched yet.
        if (p->SetProcessing(true)) return false;
    }
    if (programs_) programs_->setRunning(true);
    processing_ = true;
    return true;
}

void Instance::StopProcessing() {
    // The audio thread is not checked, because Deactivate also calls this from the main thread. A
    // repeated stop returns here.
    if (!processing_) return;
    if (auto* p = dynamic_cast<framework::effect::ProcessingStateProcessor*>(processor_.get())) {
        (void)p->SetProcessing(false);
    }
    processing_ = false;
    if (programs_) programs_->setRunning(false);
}

void Instance::Reset() {
    if (!active_ || !onAudioThread()) return;
    // Filters and the block pipeline start again; the values stay.
    (void)processor_->Initialize(sampleRate_, static_cast<int32_t>(maxFrames_));
}

bool Instance::onMainThread() const {
    // A host without the thread check is taken at its word, as is any call made before Init.
    if (ext_.threads == nullptr || ext_.threads->is_main_thread == nullptr) return true;
    const bool main = ext_.threads->is_main_thread(host_);
    assert(main && "a main-thread function was called from another thread");
    return main;
}

bool Instance::onAudioThread() const {
    if (ext_.threads == nullptr || ext_.threads->is_audio_thread == nullptr) return true;
    const bool audio = ext_.threads->is_audio_thread(host_);
    assert(audio && "an audio-thread function was called from another thread");
    return audio;
}

void Instance::log(int32_t severity, const std::string& message) const {
    // Messages logged before Init, or under a host with no log extension, go to stderr.
    if (ext_.log != nullptr && ext_.log->log != nullptr) {
        ext_.log->log(host_, severity, message.c_str());
        return;
    }
    std::fprintf(stderr, "tarnel: %s\n", message.c_str());
}

// Searches only the listed parameters, so the program entry's id yields null just like an unknown
// one.
framework::param::Parameter* Instance::listed(Id id) const {
    for (framework::param::Parameter* p : listed_) {
        if (p->ID == id) return p;
    }
    return nullptr;
}

}  // namespace clap
