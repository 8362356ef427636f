// One plug-in instance driven through its C tables in a host's order:
// create_plugin and init, activate, start processing, process blocks with
// input events, and the reverse on release. Audio calls run in the host's
// audio role (Host::AudioScope).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clap/abi/core.hpp"
#include "clap/abi/ext.hpp"
#include "common/error.hpp"
#include "tools/host/clap/events.hpp"
#include "tools/host/clap/host.hpp"
#include "tools/host/clap/module.hpp"

namespace claphost {

struct ParamEntry {
    clap::Id id = 0;
    std::string name;
    uint32_t flags = 0;
    double min = 0, max = 0, defaultValue = 0;
};

class Plugin {
  public:
    Plugin() = default;
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    ~Plugin();

    // create_plugin and init; reads the parameter list.
    common::Error Create(const Module& module, const std::string& id, Host& host);
    common::Error Activate(double rate, uint32_t minFrames, uint32_t maxFrames);
    common::Error StartProcessing();
    void StopProcessing();
    void Deactivate();
    // Activate and start processing.
    common::Error Start(double rate, uint32_t maxFrames);
    // Stops, deactivates and destroys (also done on destruction).
    void Destroy();

    // One block of stereo audio; `in` and `out` may be the same channels.
    int32_t Process(float* const in[2], float* const out[2], uint32_t frames,
                    const InputList& events, OutputList* outEvents = nullptr,
                    int64_t steadyTime = -1);
    void Flush(const InputList& events, OutputList* outEvents);
    void Reset();

    const std::vector<ParamEntry>& params() const { return params_; }
    const ParamEntry* FindParam(const std::string& name) const;
    common::Result<double> Value(clap::Id id) const;
    common::Result<std::string> Text(clap::Id id, double plain) const;
    common::Result<double> ParseText(clap::Id id, const std::string& text) const;
    uint32_t Latency() const;

    // The state through the state extension; `maxPerCall` caps each stream call.
    common::Result<std::vector<uint8_t>> Save(uint64_t maxPerCall = UINT64_MAX) const;
    common::Error Load(const std::vector<uint8_t>& bytes, uint64_t maxPerCall = UINT64_MAX) const;

    const clap::Plugin* get() const { return plugin_; }
    template <typename T>
    const T* extension(const char* id) const {
        return plugin_ != nullptr ? static_cast<const T*>(plugin_->get_extension(plugin_, id))
                                  : nullptr;
    }
    bool active() const { return active_; }

  private:
    const clap::Plugin* plugin_ = nullptr;
    Host* host_ = nullptr;
    const clap::PluginParams* paramsExt_ = nullptr;
    std::vector<ParamEntry> params_;
    bool active_ = false, processing_ = false;
};

}  // namespace claphost
