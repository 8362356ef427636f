// The host-facing plug view records: the IPlugView object with its
// content-scale face, and the timer handler registered with the host's run
// loop. Both are plain records in the standard's layout with an atomic
// reference count; they carry only handles, and every editor call goes to a
// runtime entry (plugin/wrapper_view.hpp).
#pragma once

#include <atomic>
#include <cstdint>

#include "vst3/view.hpp"

namespace bridge {

struct PlugView;

// The IPlugViewContentScaleSupport face; counts and queries act on `view`.
struct ViewScale {
    const vst3::IPlugViewContentScaleSupportVtbl* iface;
    PlugView* view;
};

struct PlugView {
    const vst3::IPlugViewVtbl* iface;
    ViewScale scale;
    std::atomic<uint32_t> references;  // shared by both faces
    uintptr_t goView;                  // the runtime's bridge handle
    void* owner;                       // the IEditController that created the view
    vst3::IPlugFrame* frame;           // set by setFrame; one reference held
    vst3::TBool scalable;              // the editor offers content scaling
};
static_assert(sizeof(PlugView) == 64);

struct PlugViewTimer {
    const vst3::ITimerHandlerVtbl* iface;
    vst3::IRunLoop* loop;  // one reference held while registered
    std::atomic<uint32_t> references;
    uintptr_t id;  // the tick's handle; 0 once stopped
};
static_assert(sizeof(PlugViewTimer) == 32);

extern const vst3::IPlugViewVtbl view_vtable;
extern const vst3::IPlugViewContentScaleSupportVtbl view_scale_vtable;
extern const vst3::ITimerHandlerVtbl timer_vtable;

// A new view of the instance `component` for `owner` (its IEditController
// face) with one reference, or null when the instance offers no editor.
PlugView* createPlugView(void* owner, uintptr_t component);

// Asks the host's frame to resize the view: kResultFalse without a frame,
// else the host's answer. The view may be destroyed here when the host
// dropped its last reference meanwhile.
vst3::tresult requestPlugViewResize(PlugView* view, const vst3::ViewRect& rect);

// Registers a host timer that ticks the callable behind `tick`; null when the
// host has no run loop or refuses the timer.
PlugViewTimer* startPlugViewTimer(PlugView* view, uintptr_t tick, uint64_t milliseconds);

// Unregisters the timer; later ticks of it do nothing.
void stopPlugViewTimer(PlugViewTimer* timer);

// For tests: the view's reference count.
inline uint32_t plugViewRefCount(const PlugView* v) {
    return v->references.load();
}

}  // namespace bridge
