// Where a panel finds the parameters its controls edit, and a host-less edit
// channel over a registry for offscreen painting, tools and benchmarks.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/param/registry.hpp"
#include "ui/editorkit/controls.hpp"

namespace panelkit {

class Source {
  public:
    virtual ~Source() = default;
    // Null when there is no such parameter.
    virtual framework::param::Parameter* Get(uint32_t id) const = 0;
};

// The effect's registry as a Source.
class RegistrySource final : public Source {
  public:
    explicit RegistrySource(const framework::param::Registry& registry) : registry_(registry) {}
    framework::param::Parameter* Get(uint32_t id) const override { return registry_.Get(id); }

  private:
    const framework::param::Registry& registry_;
};

// Edits that set the registry's values directly; gestures tell nobody. The
// registry must outlive the result.
std::shared_ptr<const ui::editorkit::Params> RegistryParams(
    const framework::param::Registry& registry);

}  // namespace panelkit
