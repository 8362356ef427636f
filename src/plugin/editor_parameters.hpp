// The editor's access to the instance's parameters: reading values, and the
// begin/perform/end edit gesture that also reaches the host's component handler.
#pragma once

#include <cstdint>
#include <utility>

#include "common/error.hpp"

namespace plugin {

class componentWrapper;

class EditorParameters {
  public:
    EditorParameters() = default;
    explicit EditorParameters(componentWrapper* wrapper) : wrapper_(wrapper) {}

    // The current normalised value; (0, false) for an unregistered ID.
    std::pair<double, bool> Normalized(uint32_t id) const;
    // Only tells the host that a gesture starts; "invalid argument" when unregistered.
    common::Error BeginEdit(uint32_t id) const;
    // Sets the value (clamped to 0..1) as a host call would, then tells the host;
    // "invalid argument" for an unregistered ID or a value that is not finite.
    common::Error PerformEdit(uint32_t id, double normalized) const;
    common::Error EndEdit(uint32_t id) const;

  private:
    bool registered(uint32_t id) const;

    componentWrapper* wrapper_ = nullptr;
};

}  // namespace plugin
