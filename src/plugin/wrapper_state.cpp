// Runtime entries of the state calls; answered kResultFalse until state
// transfer lands.
#include "plugin/entries.hpp"

namespace plugin {

vst3::tresult GoComponentSetState(Handle, void*) noexcept { return vst3::kResultFalse; }
vst3::tresult GoComponentGetState(Handle, void*) noexcept { return vst3::kResultFalse; }
vst3::tresult GoEditControllerSetComponentState(Handle, void*) noexcept {
    return vst3::kResultFalse;
}
vst3::tresult GoEditControllerSetState(Handle, void*) noexcept { return vst3::kResultFalse; }
vst3::tresult GoEditControllerGetState(Handle, void*) noexcept { return vst3::kResultFalse; }

}  // namespace plugin
