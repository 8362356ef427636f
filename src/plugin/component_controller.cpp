// The instance as its own edit controller: every answer comes from the
// processor's parameter registry, so controller and audio side share one set
// of parameter records and nothing is copied between them.
#include <algorithm>
#include <cmath>

#include "framework/param/registry.hpp"
#include "plugin/component.hpp"
#include "plugin/errors.hpp"
#include "plugin/programs.hpp"

namespace plugin {

namespace {

// Null covers both a processor without a registry and an ID it does not hold, so callers need only
// one test.
framework::param::Parameter* lookup(Processor& p, uint32_t id) {
    framework::param::Registry* reg = p.GetParameters();
    return reg != nullptr ? reg->Get(id) : nullptr;
}

}  // namespace

int32_t componentImpl::GetParameterCount() {
    trace("IEditController.getParameterCount");
    framework::param::Registry* reg = processor->GetParameters();
    return reg != nullptr ? reg->Count() : 0;
}

// Takes a position in the registry, not a parameter ID; the ID is part of the answer.
common::Result<ParameterInfo> componentImpl::GetParameterInfo(int32_t index) {
    trace("IEditController.getParameterInfo", index);
    framework::param::Registry* reg = processor->GetParameters();
    framework::param::Parameter* p = reg != nullptr ? reg->GetByIndex(index) : nullptr;
    if (p == nullptr) return {{}, ErrInvalidArgument};
    // The values are matched to ParameterInfo by position, so reordering its fields means
    // reordering this list. The two texts after the name, and the numbers around them, could swap
    // without a compile error.
    return {ParameterInfo{p->ID, p->Name, p->ShortName, p->Unit, p->StepCount, p->DefaultValue,
                          p->UnitID, static_cast<int32_t>(p->Flags)},
            {}};
}

common::Result<std::string> componentImpl::GetParamStringByValue(uint32_t id, double normalized) {
    trace("IEditController.getParamStringByValue", id, 0, 0, normalized);
    framework::param::Parameter* p = lookup(*processor, id);
    if (p == nullptr) return {{}, ErrInvalidArgument};
    return {p->FormatValue(normalized), {}};
}

// The parser's own result is returned whole, so text it rejects reaches the caller as its error.
common::Result<double> componentImpl::GetParamValueByString(uint32_t id, std::string_view text) {
    trace("IEditController.getParamValueByString", id);
    framework::param::Parameter* p = lookup(*processor, id);
    if (p == nullptr) return {0, ErrInvalidArgument};
    return p->ParseValue(text);
}

double componentImpl::NormalizedParamToPlain(uint32_t id, double normalized) {
    trace("IEditController.normalizedParamToPlain", id, 0, 0, normalized);
    framework::param::Parameter* p = lookup(*processor, id);
    // With no such parameter the input comes back unchanged: 0.25 gives 0.25, with no sign that
    // the ID was unknown.
    return p != nullptr ? p->Denormalize(normalized) : normalized;
}

double componentImpl::PlainParamToNormalized(uint32_t id, double plain) {
    trace("IEditController.plainParamToNormalized", id, 0, 0, plain);
    framework::param::Parameter* p = lookup(*processor, id);
    return p != nullptr ? p->Normalize(plain) : plain;
}

double componentImpl::GetParamNormalized(uint32_t id) {
    framework::param::Registry* reg = processor->GetParameters();
    // Read before the trace so the observer sees the answer; the second half of the pair, which
    // tells whether the ID was found, is dropped.
    const double v = reg != nullptr ? reg->GetNormalized(id).first : 0;
    trace("IEditController.getParamNormalized", id, 0, 0, v);
    return v;
}

// Serves both the host and the editor's PerformEdit. It does not notify the host's handler;
// PerformEdit does that itself.
common::Error componentImpl::SetParamNormalized(uint32_t id, double normalized) {
    trace("IEditController.setParamNormalized", id, 0, 0, normalized);
    // The program parameter leaves here before the finite check and the clamp, so
    // selectFromController gets the raw value.
    if (programs && programs->list().ParameterID == id) {
        return programs->selectFromController(normalized);
    }
    framework::param::Parameter* p = lookup(*processor, id);
    if (p == nullptr) return ErrInvalidArgument;
    // Must come before the clamp: NaN compares false with both bounds and would pass through it,
    // and infinity would become 1. Such input returns success with nothing stored.
    if (!std::isfinite(normalized)) return {};
    const double v = std::clamp(normalized, 0.0, 1.0);
    // Stored before the processor is told, so a processor that reads the registry in its callback
    // finds the new value. An input of 1.2 is stored and reported as 1.0.
    p->SetNormalized(v);
    if (auto* cp = dynamic_cast<ControllerParameterProcessor*>(processor.get())) {
        cp->ControllerParameterChanged(id, v);
    }
    return {};
}

}  // namespace plugin
