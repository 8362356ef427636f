// Runtime entries behind the plug view tables (bridge/view.hpp). Each runs
// inside the failure guard and finds its view bridge by a non-zero handle;
// an unknown handle answers kResultFalse (or nothing). All run on the host's
// UI thread.
#pragma once

#include <cstdint>

#include "plugin/registry.hpp"
#include "vst3/view.hpp"

namespace plugin {

using ViewHandle = uintptr_t;

// IEditController::createView: a new IPlugView with one reference for the
// name "editor" when the instance's processor offers an editor, else null.
// `controller` is the IEditController face that asked.
void* createEditorView(Handle h, void* controller, const char* name) noexcept;

// Makes the bridge and the editor of a new view of instance `component`;
// `view` is the host-facing record (bridge::PlugView) and `scalable` its flag
// set when the editor offers content scaling. 0 when there is no editor.
ViewHandle GoPlugViewCreate(Handle component, void* view, uint8_t* scalable) noexcept;
// The view's last reference went: remove the editor, stop its timers, forget it.
void GoPlugViewDestroy(ViewHandle v) noexcept;

vst3::tresult GoPlugViewIsPlatformTypeSupported(ViewHandle v, const char* type) noexcept;
vst3::tresult GoPlugViewAttached(ViewHandle v, uintptr_t parent, const char* type) noexcept;
vst3::tresult GoPlugViewRemoved(ViewHandle v) noexcept;
vst3::tresult GoPlugViewOnWheel(ViewHandle v, float distance) noexcept;
vst3::tresult GoPlugViewOnKeyDown(ViewHandle v, char16_t key, int16_t keyCode,
                                  int16_t modifiers) noexcept;
vst3::tresult GoPlugViewOnKeyUp(ViewHandle v, char16_t key, int16_t keyCode,
                                int16_t modifiers) noexcept;
vst3::tresult GoPlugViewGetSize(ViewHandle v, vst3::ViewRect* rect) noexcept;
vst3::tresult GoPlugViewOnSize(ViewHandle v, vst3::ViewRect* rect) noexcept;
vst3::tresult GoPlugViewOnFocus(ViewHandle v, int state) noexcept;
vst3::tresult GoPlugViewCanResize(ViewHandle v) noexcept;
vst3::tresult GoPlugViewCheckSizeConstraint(ViewHandle v, vst3::ViewRect* rect) noexcept;
vst3::tresult GoPlugViewSetContentScaleFactor(ViewHandle v, float factor) noexcept;

// A host timer fired: runs the tick callable behind `tick`, if still live.
void GoPlugViewTimerTick(uintptr_t tick) noexcept;

// For tests: how many view bridges and tick callables are live.
size_t livePlugViewBridges() noexcept;
size_t livePlugViewTicks() noexcept;

}  // namespace plugin
