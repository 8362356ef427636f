// The editor's parameter operations on one instance: reading values, and the
// begin/perform/end edit gesture that also reaches the host's component handler.
#pragma once

#include <cstdint>
#include <utility>

#include "common/error.hpp"
#include "framework/effect/editor_parameters.hpp"

namespace plugin {

class componentWrapper;

// The target behind the EditorParameters handle of the instance's editors;
// lives in the wrapper, so as long as any view of the instance.
class wrapperParameters final : public framework::effect::EditorParameters::Target {
  public:
    explicit wrapperParameters(componentWrapper* wrapper) : wrapper_(wrapper) {}

    std::pair<double, bool> Normalized(uint32_t id) const override;
    common::Error BeginEdit(uint32_t id) const override;
    common::Error PerformEdit(uint32_t id, double normalized) const override;
    common::Error EndEdit(uint32_t id) const override;

  private:
    bool registered(uint32_t id) const;

    componentWrapper* wrapper_ = nullptr;
};

}  // namespace plugin
