/*
 * Translates the C function tables a host calls into methods of Instance. FillPlugin installs the
 * core entry points when an instance is constructed, and PluginExtension hands out the constant
 * tables for ports, parameters, latency and state, passing other names on to GuiExtension. Calls
 * that need an instance recover it from the plugin pointer inside a guard, mostly through with or
 * withVoid, and answer a fallback value if there is none. Most state and thread checks live in the
 * Instance methods; the wrappers add the null checks on host pointers that must be dereferenced
 * first.
 */
#include "clap/tables.hpp"

#include <cstring>
#include <span>

#include "clap/abi/ext.hpp"
#include "clap/gui.hpp"
#include "clap/gui_tables.hpp"
#include "clap/instance.hpp"
#include "common/guard.hpp"
#include "framework/product/factory.hpp"

namespace clap {

namespace {

// Runs `body` with the instance; a null one or a failure answers `fallback`.
template <typename R, typename F>
R with(const char* name, const Plugin* p, R fallback, F&& body) noexcept {
    // The return type follows the fallback alone, which is why callers spell out uint32_t{0} or
    // int32_t{kProcessError}. Being noexcept, the wrapper would end the process if an exception
    // got past the guard, rather than let it unwind into the host.
    return common::recoverPanic<R>(name, fallback, [&]() -> R {
        Instance* inst = Instance::of(p);
        return inst != nullptr ? body(*inst) : fallback;
    });
}

template <typename F>
void withVoid(const char* name, const Plugin* p, F&& body) noexcept {
    common::recoverPanicVoid(name, [&] {
        if (Instance* inst = Instance::of(p)) body(*inst);
    });
}

bool pluginInit(const Plugin* p) {
    return with("clap.init", p, false, [](Instance& i) { return i.Init(); });
}

void pluginDestroy(const Plugin* p) {
    common::recoverPanicVoid("clap.destroy", [&] {
        Instance* inst = Instance::of(p);
        // Before Init the thread check answers true, so an instance that was never initialized can
        // still be destroyed.
        if (inst == nullptr || !inst->onMainThread()) return;
        // A host that skipped them still gets an orderly end.
        inst->setGui(nullptr);
        // Deactivate also stops processing if it is still running, and returns at once when the
        // instance is not active.
        inst->Deactivate();
        // The Plugin struct is a member of the instance, so p dangles from here on.
        delete inst;
    });
}

bool pluginActivate(const Plugin* p, double rate, uint32_t minFrames, uint32_t maxFrames) {
    return with("clap.activate", p, false,
                [&](Instance& i) { return i.Activate(rate, minFrames, maxFrames); });
}

void pluginDeactivate(const Plugin* p) {
    withVoid("clap.deactivate", p, [](Instance& i) { i.Deactivate(); });
}

bool pluginStartProcessing(const Plugin* p) {
    return with("clap.start_processing", p, false, [](Instance& i) { return i.StartProcessing(); });
}

void pluginStopProcessing(const Plugin* p) {
    withVoid("clap.stop_processing", p, [](Instance& i) { i.StopProcessing(); });
}

void pluginReset(const Plugin* p) {
    withVoid("clap.reset", p, [](Instance& i) { i.Reset(); });
}

int32_t pluginProcess(const Plugin* p, const Process* process) {
    // A null process struct gives the same error as a missing instance; the checks on its contents
    // are in Instance::Process.
    return with("clap.process", p, int32_t{kProcessError}, [&](Instance& i) -> int32_t {
        return process != nullptr ? i.Process(*process) : int32_t{kProcessError};
    });
}

// The plugin pointer is ignored: the tables are the same for every instance, so the answer does
// not depend on its state.
const void* pluginGetExtension(const Plugin*, const char* id) {
    return common::recoverPanic<const void*>("clap.get_extension", nullptr,
                                             [&] { return PluginExtension(id); });
}

void pluginOnMainThread(const Plugin*) {}

// Audio ports: one stereo input and one stereo output, each the other's
// in-place partner.
uint32_t portsCount(const Plugin* p, bool) {
    // The direction flag is ignored because inputs and outputs both number one. A call from the
    // wrong thread sees no ports.
    return with("clap.audio_ports.count", p, uint32_t{0},
                [](Instance& i) { return i.onMainThread() ? uint32_t{1} : uint32_t{0}; });
}

bool portsGet(const Plugin* p, uint32_t index, bool isInput, AudioPortInfo* info) {
    return with("clap.audio_ports.get", p, false, [&](Instance& i) {
        // Index 0 is the only valid one, matching the count above.
        if (!i.onMainThread() || index != 0 || info == nullptr) return false;
        *info = AudioPortInfo{};
        info->id = 0;
        framework::product::copyFixedText(info->name, sizeof info->name,
                                          isInput ? "Input" : "Output");
        info->flags = kAudioPortIsMain;
        info->channel_count = 2;
        info->port_type = kPortStereo;
        // This names the id of the partner port in the other direction. Input and output both use
        // id 0, so each points at the other; changing one id means changing the pair too.
        info->in_place_pair = 0;
        return true;
    });
}

constexpr PluginAudioPorts kAudioPorts{portsCount, portsGet};

uint32_t paramsCount(const Plugin* p) {
    // ParamCount does not check the thread itself, unlike the other parameter queries, so it is
    // done here.
    return with("clap.params.count", p, uint32_t{0},
                [](Instance& i) { return i.onMainThread() ? i.ParamCount() : uint32_t{0}; });
}

bool paramsGetInfo(const Plugin* p, uint32_t index, ParamInfo* info) {
    return with("clap.params.get_info", p, false,
                [&](Instance& i) { return info != nullptr && i.ParamInfoAt(index, *info); });
}

bool paramsGetValue(const Plugin* p, Id id, double* value) {
    return with("clap.params.get_value", p, false,
                [&](Instance& i) { return value != nullptr && i.ParamValue(id, *value); });
}

bool paramsValueToText(const Plugin* p, Id id, double value, char* out, uint32_t capacity) {
    return with("clap.params.value_to_text", p, false, [&](Instance& i) {
        // The null test guards the span. A capacity of 0 gives an empty span, which ValueToText
        // refuses, so nothing is written.
        return out != nullptr && i.ValueToText(id, value, std::span<char>(out, capacity));
    });
}

bool paramsTextToValue(const Plugin* p, Id id, const char* text, double* value) {
    return with("clap.params.text_to_value", p, false,
                [&](Instance& i) { return value != nullptr && i.TextToValue(id, text, *value); });
}

void paramsFlush(const Plugin* p, const InputEvents* in, const OutputEvents* out) {
    // No thread check here, because the right thread depends on the state: Flush expects the audio
    // thread while active and the main thread otherwise.
    withVoid("clap.params.flush", p, [&](Instance& i) { i.Flush(in, out); });
}

// The order must match the fields of PluginParams, as the entries are set by position.
constexpr PluginParams kParams{paramsCount,       paramsGetInfo,     paramsGetValue,
                               paramsValueToText, paramsTextToValue, paramsFlush};

uint32_t latencyGet(const Plugin* p) {
    return with("clap.latency.get", p, uint32_t{0}, [](Instance& i) { return i.Latency(); });
}

constexpr PluginLatency kLatency{latencyGet};

bool stateSave(const Plugin* p, const OStream* stream) {
    return with("clap.state.save", p, false, [&](Instance& i) { return i.Save(stream); });
}

bool stateLoad(const Plugin* p, const IStream* stream) {
    return with("clap.state.load", p, false, [&](Instance& i) { return i.Load(stream); });
}

constexpr PluginState kState{stateSave, stateLoad};

}  // namespace

// Sets only the function pointers; the Instance constructor fills in desc and plugin_data right
// after this call.
void FillPlugin(Plugin& p) {
    p.init = pluginInit;
    p.destroy = pluginDestroy;
    p.activate = pluginActivate;
    p.deactivate = pluginDeactivate;
    p.start_processing = pluginStartProcessing;
    p.stop_processing = pluginStopProcessing;
    p.reset = pluginReset;
    p.process = pluginProcess;
    p.get_extension = pluginGetExtension;
    p.on_main_thread = pluginOnMainThread;
}

const void* PluginExtension(const char* id) {
    // Must precede the string_view, which cannot be built from null.
    if (id == nullptr) return nullptr;
    const std::string_view name(id);
    if (name == kExtAudioPorts) return &kAudioPorts;
    if (name == kExtParams) return &kParams;
    if (name == kExtLatency) return &kLatency;
    if (name == kExtState) return &kState;
    // Comes last, so its null for an unrecognized name is also the final answer to the host.
    return GuiExtension(name);
}

}  // namespace clap
