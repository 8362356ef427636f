// Parameters in plain units over the effect's registry: the ranges, defaults,
// value texts and text parsing are the registry's own, so every format shows
// the same numbers. A continuous parameter is never flagged stepped (hosts
// truncate stepped values; the effect rounds them itself).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "clap/instance.hpp"
#include "framework/product/factory.hpp"

namespace clap {

bool Instance::ParamInfoAt(uint32_t index, ParamInfo& info) const {
    if (!onMainThread() || index >= listed_.size()) return false;
    const framework::param::Parameter& p = *listed_[index];
    info = ParamInfo{};
    info.id = p.ID;
    if ((p.Flags & framework::param::CanAutomate) != 0) info.flags |= kParamIsAutomatable;
    if ((p.Flags & framework::param::IsReadOnly) != 0) info.flags |= kParamIsReadonly;
    if ((p.Flags & framework::param::IsHidden) != 0) info.flags |= kParamIsHidden;
    if ((p.Flags & framework::param::IsBypass) != 0) info.flags |= kParamIsBypass;
    if (p.StepCount > 0) info.flags |= kParamIsStepped;
    framework::product::copyFixedText(info.name, sizeof info.name, p.Name);
    info.min_value = p.Denormalize(0);
    info.max_value = p.Denormalize(1);
    info.default_value = p.Denormalize(p.DefaultValue);
    return true;
}

bool Instance::ParamValue(Id id, double& plain) const {
    if (!onMainThread()) return false;
    const framework::param::Parameter* p = listed(id);
    if (p == nullptr) return false;
    plain = p->GetPlain();
    return true;
}

bool Instance::ValueToText(Id id, double plain, std::span<char> out) const {
    if (!onMainThread() || out.empty() || !std::isfinite(plain)) return false;
    const framework::param::Parameter* p = listed(id);
    if (p == nullptr) return false;
    // Through the normalised value, as the other formats' hosts see it.
    framework::product::copyFixedText(out.data(), out.size(), p->FormatValue(p->Normalize(plain)));
    return true;
}

bool Instance::TextToValue(Id id, const char* text, double& plain) const {
    if (!onMainThread() || text == nullptr) return false;
    const framework::param::Parameter* p = listed(id);
    if (p == nullptr) return false;
    common::Result<double> r = p->ParseValue(text);
    if (r.err) return false;
    plain = p->Denormalize(r.value);
    return true;
}

bool Instance::EditBegin(Id id) {
    if (!onMainThread() || listed(id) == nullptr) return false;
    return notifyHost({Edit::begin, id, 0});
}

bool Instance::EditValue(Id id, double normalized) {
    framework::param::Parameter* p = listed(id);
    if (!onMainThread() || p == nullptr || !std::isfinite(normalized)) return false;
    const double v = std::clamp(normalized, 0.0, 1.0);
    // As a host edit in the other formats: the value and the effect's notice
    // now, the audio thread reading the value through its atomic word.
    p->SetNormalized(v);
    if (controller_ != nullptr) controller_->ControllerParameterChanged(id, v);
    return notifyHost({Edit::value, id, p->Denormalize(v)});
}

bool Instance::EditEnd(Id id) {
    if (!onMainThread() || listed(id) == nullptr) return false;
    return notifyHost({Edit::end, id, 0});
}

bool Instance::notifyHost(const Edit& e) {
    if (!outbox_.push(e)) return false;
    if (ext_.params != nullptr && ext_.params->request_flush != nullptr) {
        ext_.params->request_flush(host_);
    } else if (host_ != nullptr && host_->request_process != nullptr) {
        host_->request_process(host_);
    }
    return true;
}

}  // namespace clap
