// Factory programs: the program list an effect offers, its program-change
// parameter (registered so that the state chunk carries it in every format)
// and the selection word shared by the controller and audio threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "common/error.hpp"
#include "framework/effect/processor.hpp"
#include "framework/process/context.hpp"

namespace framework::param {
class Parameter;
class Registry;
}  // namespace framework::param

namespace framework::programs {

// Set in the selection word while the component is processing.
inline constexpr uint32_t programsRunning = 0x80000000u;

class factoryPrograms {
  public:
    // Validates the provider's list and registers the "Program" parameter.
    static common::Result<std::unique_ptr<factoryPrograms>> New(
        effect::FactoryProgramProvider& provider, framework::param::Registry* reg);

    const effect::FactoryProgramList& list() const { return list_; }
    framework::param::Parameter* parameter() const { return parameter_; }

    // The program index for a normalised value; none for NaN or infinities.
    std::optional<int32_t> index(double normalized) const;
    common::Error selectFromController(double normalized);
    void applyIndex(int32_t index);
    // Audio thread, before the block's changes are applied: a selection the
    // controller left pending is applied now, unless the block selects the
    // same program itself (it is then applied once, by the block) or another
    // one (the selection then waits for a later block).
    void applyPending(std::span<const framework::process::ParameterChange> changes);
    void setRunning(bool running);
    // Keeps only the processing bit: drops a controller selection still pending.
    void discardPending();
    int32_t selectionWord() const { return selection_.load(); }

  private:
    effect::FactoryProgramList list_;
    framework::param::Parameter* parameter_ = nullptr;
    std::function<void(int32_t)> apply_;
    std::atomic<int32_t> selection_{0};
};

}  // namespace framework::programs
