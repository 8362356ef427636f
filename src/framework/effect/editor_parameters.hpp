// The editor's access to the instance's parameters: reading values, and the
// begin/perform/end edit gesture that also reaches the host.
#pragma once

#include <cstdint>
#include <utility>

#include "common/error.hpp"

namespace framework::effect {

// A copyable handle the editor keeps; the runtime hosting the editor supplies
// the Target and keeps it alive as long as the editor. A handle without a
// target answers as for an unregistered parameter.
class EditorParameters {
  public:
    // The instance side of the four operations, implemented by each format's
    // runtime (and by stand-ins in tests). Normalized answers (0, false) for
    // an unknown parameter.
    class Target {
      public:
        virtual ~Target() = default;
        virtual std::pair<double, bool> Normalized(uint32_t id) const = 0;
        virtual common::Error BeginEdit(uint32_t id) const = 0;
        virtual common::Error PerformEdit(uint32_t id, double normalized) const = 0;
        virtual common::Error EndEdit(uint32_t id) const = 0;
    };

    EditorParameters() = default;
    explicit EditorParameters(const Target* target) : target_(target) {}

    // The current normalised value; (0, false) for an unregistered ID.
    std::pair<double, bool> Normalized(uint32_t id) const;
    // Only tells the host that a gesture starts; "invalid argument" when unregistered.
    common::Error BeginEdit(uint32_t id) const;
    // Sets the value (clamped to 0..1) as a host call would, then tells the host;
    // "invalid argument" for an unregistered ID or a value that is not finite.
    common::Error PerformEdit(uint32_t id, double normalized) const;
    common::Error EndEdit(uint32_t id) const;

  private:
    const Target* target_ = nullptr;
};

}  // namespace framework::effect
