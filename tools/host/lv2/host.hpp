// The LV2 host side over lilv, as LV2 hosts load a plug-in: the world
// discovers bundles on LV2_PATH, an instance is made from a plug-in's URI
// with the features this host chooses to offer, and every block runs once per
// stretch between its control changes, each change written to its port just
// before the stretch that starts at its offset.
#pragma once

#include <lilv/lilv.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.hpp"
#include "tools/host/lv2/urid.hpp"

namespace lv2host {

// All bundles on LV2_PATH (lilv's default path without it).
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Null when no bundle offers `uri`.
    const LilvPlugin* Find(std::string_view uri) const;
    // The URIs of every plug-in found.
    std::vector<std::string> PluginURIs() const;
    LilvWorld* get() const { return world_; }

  private:
    LilvWorld* world_;
};

enum class PortType : uint8_t { audio, control, other };

struct PortInfo {
    uint32_t Index = 0;
    std::string Symbol;
    std::string Name;
    PortType Type = PortType::other;
    bool Input = false;
    float Min = 0, Max = 0, Default = 0;
    bool Latency = false;  // designated lv2:latency, or marked lv2:reportsLatency
};

// A control change at a sample offset of the block.
struct Change {
    int64_t Offset = 0;
    uint32_t Port = 0;
    float Value = 0;
};

// How a host runs one block with control changes: the stretch up to each
// change's offset runs before the change is written, so every change at one
// offset lands just before the stretch that starts there; offsets past the
// block apply after its last stretch.
template <typename Write, typename RunStretch>
void SplitBlock(uint32_t frames, std::span<const Change> changes, Write&& write, RunStretch&& run) {
    uint32_t last = 0;
    for (const Change& c : changes) {
        const int64_t clamped = c.Offset < 0 ? 0 : c.Offset > frames ? frames : c.Offset;
        const auto at = static_cast<uint32_t>(clamped);
        if (last < at) {
            run(last, at);
            last = at;
        }
        write(c.Port, c.Value);
    }
    if (last < frames) run(last, frames);
}

// What a host keeps of an instance's state: its control input values by
// symbol and the properties the plug-in stored.
struct State {
    struct Property {
        std::string Key, Type;  // URIs
        std::vector<uint8_t> Value;
        uint32_t Flags = 0;
    };
    std::map<std::string, float> Ports;
    std::vector<Property> Properties;
};

struct Features {
    bool URIDMap = true;  // lv2apply offers none at all
};

class Instance {
  public:
    // Instantiates `uri` at `rate`, every control input at its default and
    // every port connected (control outputs to host cells).
    static common::Result<std::unique_ptr<Instance>> Create(const World& world,
                                                            std::string_view uri, double rate,
                                                            Features features = {});
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    const std::vector<PortInfo>& Ports() const { return ports_; }
    // The index of the port with this symbol.
    common::Result<uint32_t> PortIndex(std::string_view symbol) const;
    // A control port's host cell: the input value the next run reads, or
    // what the plug-in last wrote to an output.
    float Control(uint32_t port) const;
    void SetControl(uint32_t port, float value);

    void Activate();
    void Deactivate();
    // One stereo block through the plug-in; `changes` in offset order (the
    // order of equal offsets is kept). Allocates nothing.
    void Process(const float* const in[2], float* const out[2], uint32_t frames,
                 std::span<const Change> changes = {});
    // What the latency output port reports (0 without one).
    uint32_t Latency() const;

    // Through the plug-in's state interface, as lilv's state functions call it.
    common::Result<State> Save();
    common::Error Restore(const State& state);
    // The same through lilv's own state: save to Turtle and restore from it.
    common::Result<std::string> SaveTurtle();
    common::Error RestoreTurtle(const std::string& turtle);

    LilvInstance* get() const { return instance_; }

  private:
    Instance() = default;
    void runStretch(const float* const in[2], float* const out[2], uint32_t start, uint32_t end);

    const World* world_ = nullptr;
    const LilvPlugin* plugin_ = nullptr;
    LilvInstance* instance_ = nullptr;
    std::unique_ptr<URIDMap> urids_;
    std::vector<LV2_Feature> featureList_;
    std::vector<const LV2_Feature*> features_;
    std::vector<PortInfo> ports_;
    std::vector<float> cells_;  // one per port; the control ports' values
    std::vector<uint32_t> audioIn_, audioOut_;
    int64_t latencyPort_ = -1;
    bool active_ = false;
};

}  // namespace lv2host
