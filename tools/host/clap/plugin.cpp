/*
 * Drives one CLAP plug-in through its life cycle and keeps the flags that make release work from
 * any stage. Create reads the parameter list, Start brings the plug-in to processing, and Process
 * then runs blocks. Destroy undoes only the steps that took place, since StopProcessing and
 * Deactivate check processing_ and active_ first. Parameter and state calls look up an extension
 * and turn its absence or refusal into an error.
 */
#include "tools/host/clap/plugin.hpp"

#include "common/format.hpp"
#include "tools/host/clap/streams.hpp"

namespace claphost {

Plugin::~Plugin() {
    Destroy();
}

// Release must run in the order stop, deactivate, destroy, as CLAP requires. Calling it twice is
// harmless because plugin_ is null after the first.
void Plugin::Destroy() {
    if (plugin_ == nullptr) return;
    StopProcessing();
    Deactivate();
    plugin_->destroy(plugin_);
    plugin_ = nullptr;
    params_.clear();
}

common::Error Plugin::Create(const Module& module, const std::string& id, Host& host) {
    // Releases any earlier instance first, so one object can be reused for several plug-ins.
    Destroy();
    if (module.factory() == nullptr) return common::Errorf("claphost: module not open");
    host_ = &host;
    host.SetPluginInitialised(false);
    plugin_ = module.factory()->create_plugin(module.factory(), host.get(), id.c_str());
    if (plugin_ == nullptr) return common::Errorf("claphost: cannot create %q", id);
    // Raised before init, not after, because CLAP lets a plug-in query host extensions from within
    // init but not from create_plugin.
    host.SetPluginInitialised(true);
    if (!plugin_->init(plugin_)) {
        // CLAP wants destroy even after a failed init. Clearing plugin_ keeps the destructor from
        // destroying it again.
        plugin_->destroy(plugin_);
        plugin_ = nullptr;
        return common::Errorf("claphost: init of %q failed", id);
    }
    paramsExt_ = extension<clap::PluginParams>(clap::kExtParams);
    // A plug-in without parameters still counts as created; params_ just stays empty.
    if (paramsExt_ == nullptr) return {};
    const uint32_t n = paramsExt_->count(plugin_);
    for (uint32_t i = 0; i < n; ++i) {
        clap::ParamInfo info{};
        // Entries the plug-in refuses are skipped, so a position in params_ can differ from the
        // plug-in's own index; address parameters by id.
        if (!paramsExt_->get_info(plugin_, i, &info)) continue;
        params_.push_back(
            {info.id, info.name, info.flags, info.min_value, info.max_value, info.default_value});
    }
    return {};
}

common::Error Plugin::Activate(double rate, uint32_t minFrames, uint32_t maxFrames) {
    if (plugin_ == nullptr) return common::Errorf("claphost: no plug-in");
    // active_ is set only on success, so a failed activation leaves Deactivate with nothing to
    // undo.
    if (!plugin_->activate(plugin_, rate, minFrames, maxFrames)) {
        return common::Errorf("claphost: activate failed");
    }
    active_ = true;
    return {};
}

common::Error Plugin::StartProcessing() {
    // CLAP assigns start_processing to the audio thread; the scope covers the rest of the method.
    Host::AudioScope audio;
    if (plugin_ == nullptr || !plugin_->start_processing(plugin_)) {
        return common::Errorf("claphost: start_processing failed");
    }
    processing_ = true;
    return {};
}

void Plugin::StopProcessing() {
    if (!processing_) return;
    Host::AudioScope audio;
    plugin_->stop_processing(plugin_);
    processing_ = false;
}

void Plugin::Deactivate() {
    if (!active_) return;
    plugin_->deactivate(plugin_);
    active_ = false;
}

// If processing fails to start, the plug-in stays active until Deactivate or Destroy is called.
common::Error Plugin::Start(double rate, uint32_t maxFrames) {
    if (common::Error err = Activate(rate, 1, maxFrames)) return err;
    return StartProcessing();
}

// Needs a created plug-in, as plugin_ is not checked here, and two channels of at least `frames`
// samples on each side. The plug-in's own status is returned unchanged.
int32_t Plugin::Process(float* const in[2], float* const out[2], uint32_t frames,
                        const InputList& events, OutputList* outEvents, int64_t steadyTime) {
    // The pointers are copied because the parameters are arrays of const pointers, while the
    // buffer takes a mutable array.
    float* inChannels[2] = {in[0], in[1]};
    float* outChannels[2] = {out[0], out[1]};
    const clap::AudioBuffer input{inChannels, nullptr, 2, 0, 0};
    clap::AudioBuffer output{outChannels, nullptr, 2, 0, 0};
    // Stands in when the caller passes no output list, so the plug-in is handed a list either way.
    // It must outlive the process call.
    OutputList discard;
    clap::Process p{};
    p.steady_time = steadyTime;
    p.frames_count = frames;
    p.audio_inputs = &input;
    p.audio_outputs = &output;
    p.audio_inputs_count = 1;
    p.audio_outputs_count = 1;
    p.in_events = events.get();
    p.out_events = outEvents != nullptr ? outEvents->get() : discard.get();
    Host::AudioScope audio;
    return plugin_->process(plugin_, &p);
}

void Plugin::Flush(const InputList& events, OutputList* outEvents) {
    if (paramsExt_ == nullptr) return;
    OutputList discard;
    const clap::OutputEvents* out = outEvents != nullptr ? outEvents->get() : discard.get();
    // CLAP puts flush on the audio thread while the plug-in is active and on the main thread
    // otherwise, hence the audio role in one branch only.
    if (active_) {
        Host::AudioScope audio;
        paramsExt_->flush(plugin_, events.get(), out);
    } else {
        paramsExt_->flush(plugin_, events.get(), out);
    }
}

void Plugin::Reset() {
    Host::AudioScope audio;
    plugin_->reset(plugin_);
}

// Linear search; of duplicate names the first wins. The pointer goes into params_ and is valid
// only until the next Create or Destroy.
const ParamEntry* Plugin::FindParam(const std::string& name) const {
    for (const ParamEntry& p : params_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

common::Result<double> Plugin::Value(clap::Id id) const {
    double v = 0;
    if (paramsExt_ == nullptr || !paramsExt_->get_value(plugin_, id, &v)) {
        return {0, common::Errorf("claphost: no value for parameter %d", id)};
    }
    return {v, {}};
}

common::Result<std::string> Plugin::Text(clap::Id id, double plain) const {
    // Zero-filled, so the result is an empty string if the plug-in reports success without
    // writing.
    char buf[256] = {};
    if (paramsExt_ == nullptr || !paramsExt_->value_to_text(plugin_, id, plain, buf, sizeof buf)) {
        return {{}, common::Errorf("claphost: no text for parameter %d", id)};
    }
    return {buf, {}};
}

common::Result<double> Plugin::ParseText(clap::Id id, const std::string& text) const {
    double v = 0;
    if (paramsExt_ == nullptr || !paramsExt_->text_to_value(plugin_, id, text.c_str(), &v)) {
        return {0, common::Errorf("claphost: parameter %d does not take %q", id, text)};
    }
    return {v, {}};
}

uint32_t Plugin::Latency() const {
    const auto* ext = extension<clap::PluginLatency>(clap::kExtLatency);
    return ext != nullptr ? ext->get(plugin_) : 0;
}

// The bytes are copied out of the local stream on success; after a failed save, whatever was
// already written is dropped. Without a plug-in, extension() gives null and the first error
// applies.
common::Result<std::vector<uint8_t>> Plugin::Save(uint64_t maxPerCall) const {
    const auto* ext = extension<clap::PluginState>(clap::kExtState);
    if (ext == nullptr) return {{}, common::Errorf("claphost: no state extension")};
    OutStream s(maxPerCall);
    if (!ext->save(plugin_, s.get())) return {{}, common::Errorf("claphost: state save failed")};
    return {s.bytes(), {}};
}

common::Error Plugin::Load(const std::vector<uint8_t>& bytes, uint64_t maxPerCall) const {
    const auto* ext = extension<clap::PluginState>(clap::kExtState);
    if (ext == nullptr) return common::Errorf("claphost: no state extension");
    InStream s(bytes, maxPerCall);
    if (!ext->load(plugin_, s.get())) return common::Errorf("claphost: state load failed");
    return {};
}

}  // namespace claphost
