/*
 * Lets an instance's editors read parameters and make edits that reach both the effect and the
 * host. Values come from the processor's registry, found through the wrapper on every call. An
 * edit runs as begin, perform, end; each step checks the ID first, but the pairing is left to the
 * caller.
 */
#include "plugin/editor_parameters.hpp"

#include <algorithm>
#include <cmath>

#include "framework/param/registry.hpp"
#include "plugin/component.hpp"
#include "plugin/wrapper.hpp"
#include "vst3/errors.hpp"

namespace plugin {

namespace {

framework::param::Registry* registryOf(componentWrapper* w) {
    if (w == nullptr || !w->component || !w->component->processor) return nullptr;
    return w->component->processor->GetParameters();
}

}  // namespace

// True also proves that the wrapper and its component exist, which is why the edit methods use
// them unchecked.
bool wrapperParameters::registered(uint32_t id) const {
    framework::param::Registry* reg = registryOf(wrapper_);
    return reg != nullptr && reg->GetOK(id).second;
}

std::pair<double, bool> wrapperParameters::Normalized(uint32_t id) const {
    framework::param::Registry* reg = registryOf(wrapper_);
    if (reg == nullptr) return {0, false};
    return reg->GetNormalized(id);
}

common::Error wrapperParameters::BeginEdit(uint32_t id) const {
    if (!registered(id)) return vst3::ErrInvalidArgument;
    wrapper_->notifyParamBeginEdit(id);
    return {};
}

common::Error wrapperParameters::PerformEdit(uint32_t id, double normalized) const {
    // Refuses a non-finite value with an error, where SetParamNormalized would ignore it and
    // report success, and the host would then be told of it.
    if (!registered(id) || !std::isfinite(normalized)) return vst3::ErrInvalidArgument;
    const double v = std::clamp(normalized, 0.0, 1.0);
    // Exactly as a host call: registry, processor notice, program selection.
    if (common::Error err = wrapper_->component->SetParamNormalized(id, v)) return err;
    // Reached only once the value is accepted, so the host never hears of a refused edit. It gets
    // the clamped value: 1.5 is sent as 1.0.
    wrapper_->notifyParamPerformEdit(id, v);
    return {};
}

common::Error wrapperParameters::EndEdit(uint32_t id) const {
    if (!registered(id)) return vst3::ErrInvalidArgument;
    wrapper_->notifyParamEndEdit(id);
    return {};
}

}  // namespace plugin
