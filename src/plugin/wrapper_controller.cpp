// Runtime entries of IEditController.
#include <cstdint>

#include "plugin/component.hpp"
#include "plugin/entries.hpp"
#include "plugin/helpers.hpp"
#include "plugin/text.hpp"
#include "plugin/wrapper_view.hpp"
#include "vst3/controller.hpp"

namespace plugin {

vst3::tresult GoEditControllerSetComponentHandler(Handle h, void* handler) noexcept {
    return entryResult("GoEditControllerSetComponentHandler", h, [&](componentWrapper& w) {
        // The trace value tells the two uses of this call apart: 1 when a handler arrives, 0 when
        // the host clears it.
        w.component->trace("IEditController.setComponentHandler", handler != nullptr ? 1 : 0);
        // The cast from void* converts nothing and asks for no interface, so the pointer must
        // already be an IComponentHandler. Null is a normal argument that empties the slot, and
        // the call answers kResultOk in both cases.
        w.setComponentHandler(static_cast<vst3::IComponentHandler*>(handler));
        return vst3::kResultOk;
    });
}

int32_t GoEditControllerGetParameterCount(Handle h) noexcept {
    return entryValue<int32_t>(
        "GoEditControllerGetParameterCount", h, 0, 0,
        [&](componentWrapper& w) { return w.component->GetParameterCount(); });
}

vst3::tresult GoEditControllerGetParameterInfo(Handle h, int32_t index,
                                               vst3::ParameterInfo* info) noexcept {
    return entryResult("GoEditControllerGetParameterInfo", h, [&](componentWrapper& w) {
        auto r = w.component->GetParameterInfo(index);
        // A failed lookup or a null info returns before the first field is written, so the host
        // never sees a half-filled record.
        if (r.err || info == nullptr) return vst3::kResultFalse;
        info->id = r.value.ID;
        // Each of the three texts has room for 127 units and a terminator. The record is not
        // cleared first, so units behind a terminator keep whatever the host had there.
        putUTF16(info->title, 128, r.value.Title);
        putUTF16(info->shortTitle, 128, r.value.ShortTitle);
        putUTF16(info->units, 128, r.value.Units);
        info->stepCount = r.value.StepCount;
        info->defaultNormalizedValue = r.value.DefaultValue;
        info->unitId = r.value.UnitID;
        info->flags = r.value.Flags;
        return vst3::kResultOk;
    });
}

vst3::tresult GoEditControllerGetParamStringByValue(Handle h, uint32_t id, double value,
                                                    vst3::TChar* string) noexcept {
    return entryResult("GoEditControllerGetParamStringByValue", h, [&](componentWrapper& w) {
        auto r = w.component->GetParamStringByValue(id, value);
        if (r.err) return vst3::kResultFalse;
        // A null buffer skips the copy but still reports success once the value could be
        // formatted, unlike the reverse conversion below, which refuses a null result cell.
        if (string != nullptr) putUTF16(string, 128, r.value);
        return vst3::kResultOk;
    });
}

vst3::tresult GoEditControllerGetParamValueByString(Handle h, uint32_t id, vst3::TChar* string,
                                                    double* value) noexcept {
    return entryResult("GoEditControllerGetParamValueByString", h, [&](componentWrapper& w) {
        // Reading stops at the first 0 or after 128 units, so a text without a terminator is
        // bounded too. A null string reaches the parser as empty text, and the parser decides
        // whether that is an error.
        auto r = w.component->GetParamValueByString(id, takeUTF16(string, 128));
        // A host without a result cell gets nothing written.
        if (r.err || value == nullptr) return vst3::kResultFalse;
        *value = r.value;
        return vst3::kResultOk;
    });
}

double GoEditControllerNormalizedParamToPlain(Handle h, uint32_t id, double value) noexcept {
    // The parameter id is not checked in this entry; what an unknown id converts to is up to the
    // component.
    return entryValue<double>(
        "GoEditControllerNormalizedParamToPlain", h, value, 0.0,
        [&](componentWrapper& w) { return w.component->NormalizedParamToPlain(id, value); });
}

double GoEditControllerPlainParamToNormalized(Handle h, uint32_t id, double plain) noexcept {
    return entryValue<double>(
        "GoEditControllerPlainParamToNormalized", h, plain, 0.0,
        [&](componentWrapper& w) { return w.component->PlainParamToNormalized(id, plain); });
}

double GoEditControllerGetParamNormalized(Handle h, uint32_t id) noexcept {
    return entryValue<double>(
        "GoEditControllerGetParamNormalized", h, 0.0, 0.0,
        [&](componentWrapper& w) { return w.component->GetParamNormalized(id); });
}

vst3::tresult GoEditControllerSetParamNormalized(Handle h, uint32_t id, double value) noexcept {
    return entryResult("GoEditControllerSetParamNormalized", h, [&](componentWrapper& w) {
        // The value goes on as given, with no clamping to the range 0 to 1 here; the component's
        // outcome decides the result code.
        return resultOf(w.component->SetParamNormalized(id, value));
    });
}

// The plug view bridge makes the view (wrapper_view.cpp).
void* GoEditControllerCreateView(Handle h, void* controller, const char* name) noexcept {
    // This entry does without the entry helpers because createEditorView brings its own guard. The
    // handle is passed on unresolved and is looked up later, in GoPlugViewCreate.
    return createEditorView(h, controller, name);
}

}  // namespace plugin
