// Runtime entries of IEditController.
#include <cstdint>

#include "plugin/component.hpp"
#include "plugin/entries.hpp"
#include "plugin/helpers.hpp"
#include "plugin/wrapper_view.hpp"
#include "vst3/controller.hpp"

namespace plugin {

vst3::tresult GoEditControllerSetComponentHandler(Handle h, void* handler) noexcept {
    return entryResult("GoEditControllerSetComponentHandler", h, [&](componentWrapper& w) {
        w.component->trace("IEditController.setComponentHandler", handler != nullptr ? 1 : 0);
        w.setComponentHandler(static_cast<vst3::IComponentHandler*>(handler));
        return vst3::kResultOk;
    });
}

// The parameter operations below are answered neutrally until the edit
// controller lands.
int32_t GoEditControllerGetParameterCount(Handle) noexcept { return 0; }
vst3::tresult GoEditControllerGetParameterInfo(Handle, int32_t, vst3::ParameterInfo*) noexcept {
    return vst3::kResultFalse;
}
vst3::tresult GoEditControllerGetParamStringByValue(Handle, uint32_t, double,
                                                    vst3::TChar*) noexcept {
    return vst3::kResultFalse;
}
vst3::tresult GoEditControllerGetParamValueByString(Handle, uint32_t, vst3::TChar*,
                                                    double*) noexcept {
    return vst3::kResultFalse;
}
double GoEditControllerNormalizedParamToPlain(Handle, uint32_t, double value) noexcept {
    return value;
}
double GoEditControllerPlainParamToNormalized(Handle, uint32_t, double plain) noexcept {
    return plain;
}
double GoEditControllerGetParamNormalized(Handle, uint32_t) noexcept { return 0; }
vst3::tresult GoEditControllerSetParamNormalized(Handle, uint32_t, double) noexcept {
    return vst3::kResultFalse;
}

}  // namespace plugin

namespace plugin {

// The plug view bridge makes the view (wrapper_view.cpp).
void* GoEditControllerCreateView(Handle h, void* controller, const char* name) noexcept {
    return createEditorView(h, controller, name);
}

}  // namespace plugin
