#include "plugin/editor_parameters.hpp"

#include <algorithm>
#include <cmath>

#include "framework/param/parameter.hpp"
#include "framework/param/registry.hpp"
#include "plugin/component.hpp"
#include "plugin/programs.hpp"
#include "plugin/wrapper.hpp"
#include "vst3/errors.hpp"

namespace plugin {

namespace {

framework::param::Registry* registryOf(componentWrapper* w) {
    if (w == nullptr || !w->component || !w->component->processor) return nullptr;
    return w->component->processor->GetParameters();
}

// The controller's setParamNormalized for an ID known to be registered: the
// program parameter selects a program, any other stores the value and tells
// the processor.
common::Error setNormalized(componentImpl& c, framework::param::Parameter& p, double v) {
    if (c.programs && c.programs->parameter() == &p) return c.programs->selectFromController(v);
    p.SetNormalized(v);
    if (auto* cp = dynamic_cast<ControllerParameterProcessor*>(c.processor.get())) {
        cp->ControllerParameterChanged(p.ID, v);
    }
    return {};
}

}  // namespace

bool EditorParameters::registered(uint32_t id) const {
    framework::param::Registry* reg = registryOf(wrapper_);
    return reg != nullptr && reg->GetOK(id).second;
}

std::pair<double, bool> EditorParameters::Normalized(uint32_t id) const {
    framework::param::Registry* reg = registryOf(wrapper_);
    if (reg == nullptr) return {0, false};
    return reg->GetNormalized(id);
}

common::Error EditorParameters::BeginEdit(uint32_t id) const {
    if (!registered(id)) return vst3::ErrInvalidArgument;
    wrapper_->notifyParamBeginEdit(id);
    return {};
}

common::Error EditorParameters::PerformEdit(uint32_t id, double normalized) const {
    framework::param::Registry* reg = registryOf(wrapper_);
    framework::param::Parameter* p = reg != nullptr ? reg->Get(id) : nullptr;
    if (p == nullptr || !std::isfinite(normalized)) return vst3::ErrInvalidArgument;
    const double v = std::clamp(normalized, 0.0, 1.0);
    if (common::Error err = setNormalized(*wrapper_->component, *p, v)) return err;
    wrapper_->notifyParamPerformEdit(id, v);
    return {};
}

common::Error EditorParameters::EndEdit(uint32_t id) const {
    if (!registered(id)) return vst3::ErrInvalidArgument;
    wrapper_->notifyParamEndEdit(id);
    return {};
}

}  // namespace plugin
