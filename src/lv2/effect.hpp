// One LV2 instance of an effect class: the processor behind the ports.
//
// Control ports are sampled at the start of each run: a port whose value moved
// since the last run is applied as a parameter change at offset 0, by the
// same rule as the block runner applies a VST3 automation point (the value,
// then the effect told), so a host that splits its block at each change
// offset gets the VST3 stretches. A run is one stretch: its changes are all
// at its start, so it skips the runner's split (about 25 ns a run). After a state restore
// the next run adopts the port values as they are, without the change rules
// (the restored section already holds their outcome).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/error.hpp"
#include "framework/effect/processor.hpp"
#include "framework/process/context.hpp"
#include "lv2/classes.hpp"

namespace framework::param {
class Parameter;
class Snapshot;
}  // namespace framework::param

namespace lv2 {

inline constinit const common::Error errSampleRate{"lv2: invalid sample rate"};

class Effect {
  public:
    // Instantiation thread; allocates everything run needs.
    static common::Result<std::unique_ptr<Effect>> Create(const Class& cls, double sampleRate);
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // Audio thread (connect_port may also come before activation).
    void Connect(uint32_t port, void* data) noexcept;
    void Run(uint32_t frames) noexcept;

    // Instantiation thread.
    common::Error Activate();
    void Deactivate();

    // The effect's own state section; empty when it has none.
    common::Result<std::vector<uint8_t>> SaveSection() const;
    // Loads a section; on success the next run adopts the port values.
    common::Error RestoreSection(const std::vector<uint8_t>& bytes);
    bool HasSection() const { return stateful_ != nullptr; }

    framework::effect::Processor& processor() { return *proc_; }

  private:
    struct control {
        const float* port = nullptr;
        float last = 0;  // the port value last applied
        framework::param::Parameter* param = nullptr;
    };

    Effect(std::unique_ptr<framework::effect::Processor> proc, double sampleRate);
    void applyControls() noexcept;

    std::unique_ptr<framework::effect::Processor> proc_;
    framework::effect::StatefulProcessor* stateful_ = nullptr;
    double rate_;
    std::unique_ptr<framework::process::Context> ctx_;
    const framework::param::Snapshot* params_ = nullptr;  // the registry's lock-free lookup
    framework::effect::AutomationParameterProcessor* automation_ = nullptr;
    const float* in_[2] = {nullptr, nullptr};
    float* out_[2] = {nullptr, nullptr};
    std::vector<control> controls_;  // by port index - audioPorts
    float* latency_ = nullptr;
    std::atomic<bool> adopt_{false};
};

}  // namespace lv2
