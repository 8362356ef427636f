// One plug-in instance driven through its C interface tables, in the order a
// host uses them: create, initialise, activate buses, set up processing,
// activate, process blocks, and tear down in reverse. Errors carry no prefix:
// the caller names itself.
#pragma once

#include <string>
#include <vector>

#include "common/error.hpp"
#include "tools/host/vst3/changes.hpp"
#include "tools/host/vst3/events.hpp"
#include "tools/host/vst3/handler.hpp"
#include "tools/host/vst3/module.hpp"
#include "vst3/audio.hpp"
#include "vst3/component.hpp"

namespace vst3host {

struct ParamEntry {
    vst3::ParamID id = 0;
    std::string title;
    std::string units;
    int32_t stepCount = 0;
    double defaultNormalized = 0;
    int32_t flags = 0;
};

class Instance {
  public:
    Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    ~Instance();

    common::Error Create(const Module& module, const ClassEntry& cls);
    // Processing setup for `rate` and blocks of at most `maxBlock` samples.
    common::Error Start(double rate, int32_t maxBlock, int32_t processMode);
    void Stop();

    const std::vector<ParamEntry>& params() const { return params_; }
    const ParamEntry* FindParam(const std::string& title) const;
    // The plug-in's own text parsing: text -> normalised value.
    common::Result<double> ParseValue(const ParamEntry& p, const std::string& text) const;
    std::string FormatValue(const ParamEntry& p, double normalized) const;
    // Sets a value on the controller side (as a host does before processing).
    void SetNormalized(vst3::ParamID id, double normalized);

    uint32_t Latency() const;
    // One block of stereo audio; `changes` may be empty.
    common::Error Process(float* const in[2], float* const out[2], int32_t n,
                          ParameterChanges& changes, int64_t projectSample);

  private:
    vst3::IComponent* component_ = nullptr;
    vst3::IAudioProcessor* processor_ = nullptr;
    vst3::IEditController* controller_ = nullptr;
    ComponentHandler handler_;
    EventList inEvents_, outEvents_;
    ParameterChanges outChanges_;
    std::vector<ParamEntry> params_;
    double rate_ = 48000;
    int32_t mode_ = vst3::kOffline;
    bool initialized_ = false, active_ = false, processing_ = false;
};

// setBusArrangements with the lists' own counts.
vst3::tresult SetBusArrangements(vst3::IAudioProcessor* audio,
                                 std::vector<vst3::SpeakerArrangement> inputs,
                                 std::vector<vst3::SpeakerArrangement> outputs);

// Host texts (String128) to and from UTF-8.
std::string Utf16ToUtf8(const char16_t* text, size_t max);
void Utf8ToUtf16(const std::string& text, char16_t out[128]);

}  // namespace vst3host
