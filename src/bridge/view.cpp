/*
 * Gives the host a reference-counted editor view and turns its calls into runtime calls on the
 * view's handle. The view and its content-scale face share one count, and the last release tears
 * down the runtime side before the frame and owner are let go. In the other direction, the runtime
 * asks for resizes and timers, which go out through the frame set by the host. A timer has its own
 * count, separate from the view's, and must be stopped explicitly to give back its run loop.
 */
#include "bridge/view.hpp"

#include <cstdlib>
#include <new>

#include "bridge/host.hpp"
#include "bridge/query.hpp"
#include "plugin/wrapper_view.hpp"

namespace bridge {

namespace {

using vst3::tresult;

PlugView* viewOf(void* self) {
    return static_cast<PlugView*>(self);
}
// The scale face sits inside PlugView at a non-zero offset, so its pointer cannot be cast to the
// view; the back pointer leads there.
PlugView* viewOfScale(void* self) {
    return static_cast<ViewScale*>(self)->view;
}
PlugViewTimer* timerOf(void* self) {
    return static_cast<PlugViewTimer*>(self);
}

// fetch_add yields the old value, so one is added to report the new count, as the FUnknown
// convention expects.
uint32_t addRefView(PlugView* v) {
    return v->references.fetch_add(1) + 1;
}

// At the last reference: the bridge goes first (it stops timers and removes
// the editor), then the host objects are released.
uint32_t releaseView(PlugView* v) {
    // The count is taken from the atomic's own result, so when two threads release together only
    // the one that moved it from 1 to 0 destroys the view. A separate load could show 0 to both.
    const uint32_t n = v->references.fetch_sub(1) - 1;
    if (n == 0) {
        plugin::GoPlugViewDestroy(v->goView);
        if (v->frame != nullptr) funknown_release(v->frame);
        // The reference on the owner is held until after the destroy call above, so the controller
        // outlives the runtime's teardown of the editor.
        funknown_release(v->owner);
        v->~PlugView();
        std::free(v);
    }
    return n;
}

// Both faces answer through here, so either one leads to the other and FUnknown always gives the
// view's own address. The scale face is offered only when the runtime set scalable during
// creation.
tresult queryView(PlugView* v, const char* iid, void** obj) {
    if (const tresult r = checkQueryArguments(iid, obj); r != vst3::kResultOk) return r;
    void* face = nullptr;
    if (vst3::SameUid(iid, vst3::kFUnknownIid) || vst3::SameUid(iid, vst3::kIPlugViewIid)) {
        face = v;
    } else if (vst3::SameUid(iid, vst3::kIPlugViewContentScaleSupportIid) && v->scalable != 0) {
        face = &v->scale;
    }
    if (face == nullptr) return vst3::kNoInterface;
    *obj = face;
    addRefView(v);
    return vst3::kResultOk;
}

// IPlugView (UI thread).
tresult view_queryInterface(void* self, const char* iid, void** obj) {
    return queryView(viewOf(self), iid, obj);
}
uint32_t view_addRef(void* self) {
    return addRefView(viewOf(self));
}
uint32_t view_release(void* self) {
    return releaseView(viewOf(self));
}
tresult view_isPlatformTypeSupported(void* self, vst3::FIDString type) {
    if (type == nullptr) return vst3::kResultFalse;
    return plugin::GoPlugViewIsPlatformTypeSupported(viewOf(self)->goView, type);
}
tresult view_attached(void* self, void* parent, vst3::FIDString type) {
    if (parent == nullptr || type == nullptr) return editor_invalid_argument();
    return plugin::GoPlugViewAttached(viewOf(self)->goView, reinterpret_cast<uintptr_t>(parent),
                                      type);
}
tresult view_removed(void* self) {
    return plugin::GoPlugViewRemoved(viewOf(self)->goView);
}
tresult view_onWheel(void* self, float distance) {
    return plugin::GoPlugViewOnWheel(viewOf(self)->goView, distance);
}
tresult view_onKeyDown(void* self, vst3::TChar key, int16_t keyCode, int16_t modifiers) {
    return plugin::GoPlugViewOnKeyDown(viewOf(self)->goView, key, keyCode, modifiers);
}
tresult view_onKeyUp(void* self, vst3::TChar key, int16_t keyCode, int16_t modifiers) {
    return plugin::GoPlugViewOnKeyUp(viewOf(self)->goView, key, keyCode, modifiers);
}
tresult view_getSize(void* self, vst3::ViewRect* size) {
    if (size == nullptr) return editor_invalid_argument();
    return plugin::GoPlugViewGetSize(viewOf(self)->goView, size);
}
tresult view_onSize(void* self, vst3::ViewRect* newSize) {
    if (newSize == nullptr) return editor_invalid_argument();
    return plugin::GoPlugViewOnSize(viewOf(self)->goView, newSize);
}
tresult view_onFocus(void* self, vst3::TBool state) {
    // Folds every non-zero host value to 1, so the runtime entry sees just 0 or 1.
    return plugin::GoPlugViewOnFocus(viewOf(self)->goView, state != 0 ? 1 : 0);
}
// Swaps the held frame, with null meaning none. The same frame again changes no count. The new
// frame is referenced and stored before the old one is released, so a callback during that release
// already finds the new frame.
tresult view_setFrame(void* self, void* frame) {
    PlugView* v = viewOf(self);
    auto* next = static_cast<vst3::IPlugFrame*>(frame);
    if (next == v->frame) return vst3::kResultOk;
    if (next != nullptr) funknown_addRef(next);
    vst3::IPlugFrame* previous = v->frame;
    v->frame = next;
    if (previous != nullptr) funknown_release(previous);
    return vst3::kResultOk;
}
tresult view_canResize(void* self) {
    return plugin::GoPlugViewCanResize(viewOf(self)->goView);
}
tresult view_checkSizeConstraint(void* self, vst3::ViewRect* rect) {
    if (rect == nullptr) return editor_invalid_argument();
    return plugin::GoPlugViewCheckSizeConstraint(viewOf(self)->goView, rect);
}

// IPlugViewContentScaleSupport: the same object as the view.
tresult view_scale_queryInterface(void* self, const char* iid, void** obj) {
    return queryView(viewOfScale(self), iid, obj);
}
uint32_t view_scale_addRef(void* self) {
    return addRefView(viewOfScale(self));
}
uint32_t view_scale_release(void* self) {
    return releaseView(viewOfScale(self));
}
tresult view_scale_setContentScaleFactor(void* self, float factor) {
    return plugin::GoPlugViewSetContentScaleFactor(viewOfScale(self)->goView, factor);
}

uint32_t addRefTimer(PlugViewTimer* t) {
    return t->references.fetch_add(1) + 1;
}

// Frees only the record, not the run loop; whoever ends the registration has to release the loop
// separately.
uint32_t releaseTimer(PlugViewTimer* t) {
    const uint32_t n = t->references.fetch_sub(1) - 1;
    if (n == 0) {
        t->~PlugViewTimer();
        std::free(t);
    }
    return n;
}

// ITimerHandler (the host's run loop, UI thread).
tresult timer_queryInterface(void* self, const char* iid, void** obj) {
    if (const tresult r = checkQueryArguments(iid, obj); r != vst3::kResultOk) return r;
    if (vst3::SameUid(iid, vst3::kFUnknownIid) || vst3::SameUid(iid, vst3::kITimerHandlerIid)) {
        *obj = self;
        addRefTimer(timerOf(self));
        return vst3::kResultOk;
    }
    return vst3::kNoInterface;
}
uint32_t timer_addRef(void* self) {
    return addRefTimer(timerOf(self));
}
uint32_t timer_release(void* self) {
    return releaseTimer(timerOf(self));
}
// Holds a reference across the tick so that a stop from inside it cannot free
// the object under the call.
void timer_tick(void* self) {
    PlugViewTimer* t = timerOf(self);
    // The host may still deliver a tick after a stop or a refused registration; a zero id turns it
    // into a no-op.
    if (t->id == 0) return;
    // With a count of 1, this makes 2; a stop inside the tick brings it back to 1, and the release
    // below frees the record once the call has returned.
    addRefTimer(t);
    plugin::GoPlugViewTimerTick(t->id);
    releaseTimer(t);
}

// The host's run loop behind a frame, with one reference; null when the frame
// offers none.
vst3::IRunLoop* runLoopOf(vst3::IPlugFrame* frame) {
    if (frame == nullptr || frame->lpVtbl == nullptr || frame->lpVtbl->queryInterface == nullptr) {
        return nullptr;
    }
    void* loop = nullptr;
    // A host answering kResultOk with a null loop also yields null here, so callers need a single
    // test.
    if (frame->lpVtbl->queryInterface(frame, vst3::kIRunLoopIid.data(), &loop) != vst3::kResultOk) {
        return nullptr;
    }
    return static_cast<vst3::IRunLoop*>(loop);
}

}  // namespace

// The extern declaration in the header gives this table external linkage; a constexpr variable
// would otherwise be local to this translation unit. Slots are matched by position.
constexpr vst3::IPlugViewVtbl view_vtable = {
    view_queryInterface,
    view_addRef,
    view_release,
    view_isPlatformTypeSupported,
    view_attached,
    view_removed,
    view_onWheel,
    view_onKeyDown,
    view_onKeyUp,
    view_getSize,
    view_onSize,
    view_onFocus,
    view_setFrame,
    view_canResize,
    view_checkSizeConstraint,
};

constexpr vst3::IPlugViewContentScaleSupportVtbl view_scale_vtable = {
    view_scale_queryInterface,
    view_scale_addRef,
    view_scale_release,
    view_scale_setContentScaleFactor,
};

constexpr vst3::ITimerHandlerVtbl timer_vtable = {
    timer_queryInterface,
    timer_addRef,
    timer_release,
    timer_tick,
};

PlugView* createPlugView(void* owner, uintptr_t component) {
    void* mem = std::calloc(1, sizeof(PlugView));
    if (mem == nullptr) return nullptr;
    auto* v = new (mem) PlugView{};
    // The runtime gets the view's address before its tables, owner and count are set, so the view
    // must not reach the host during this call. The entry also fills in scalable.
    const uintptr_t handle = plugin::GoPlugViewCreate(component, v, &v->scalable);
    // Freed directly rather than through releaseView, which would destroy a handle that does not
    // exist and release an owner not yet referenced.
    if (handle == 0) {
        v->~PlugView();
        std::free(v);
        return nullptr;
    }
    v->goView = handle;
    v->scale.view = v;
    v->owner = owner;
    v->iface = &view_vtable;
    v->scale.iface = &view_scale_vtable;
    v->references.store(1);
    funknown_addRef(owner);
    return v;
}

tresult requestPlugViewResize(PlugView* view, const vst3::ViewRect& rect) {
    vst3::IPlugFrame* frame = view->frame;
    if (frame == nullptr) return vst3::kResultFalse;
    if (frame->lpVtbl == nullptr || frame->lpVtbl->resizeView == nullptr) {
        return vst3::kResultFalse;
    }
    // During resizeView the host may replace the frame or drop its last reference to the view.
    // These two references keep both alive until the call returns, and the local frame pointer
    // ensures that the same frame is released.
    funknown_addRef(frame);
    addRefView(view);
    // The host receives a mutable rectangle, so it gets a copy and the caller's stays unchanged.
    vst3::ViewRect r = rect;
    const tresult result = frame->lpVtbl->resizeView(frame, view, &r);
    funknown_release(frame);
    releaseView(view);
    return result;
}

// The loop reference from runLoopOf passes to the timer on success; each failure path after that
// has to release it.
PlugViewTimer* startPlugViewTimer(PlugView* view, uintptr_t tick, uint64_t milliseconds) {
    vst3::IRunLoop* loop = runLoopOf(view->frame);
    if (loop == nullptr) return nullptr;
    void* mem = std::calloc(1, sizeof(PlugViewTimer));
    if (mem == nullptr) {
        funknown_release(loop);
        return nullptr;
    }
    auto* t = new (mem) PlugViewTimer{};
    t->iface = &timer_vtable;
    t->loop = loop;
    t->references.store(1);
    // Set before registering, because a host could tick as soon as it has the handler, and a zero
    // id would lose that tick.
    t->id = tick;
    const tresult r = loop->lpVtbl != nullptr && loop->lpVtbl->registerTimer != nullptr
                          ? loop->lpVtbl->registerTimer(loop, t, milliseconds)
                          : vst3::kNotImplemented;
    if (r == vst3::kResultOk) return t;
    // A host that refused the timer may still hold a reference to it. Clearing id and loop leaves
    // such a survivor inert, with no pointer to the loop released below.
    t->id = 0;
    t->loop = nullptr;
    releaseTimer(t);
    funknown_release(loop);
    return nullptr;
}

// Consumes the reference that startPlugViewTimer returned, so call it once per started timer and
// do not use the pointer afterwards.
void stopPlugViewTimer(PlugViewTimer* timer) {
    // Cleared first, so a tick arriving while the host unregisters does nothing.
    timer->id = 0;
    vst3::IRunLoop* loop = timer->loop;
    timer->loop = nullptr;
    if (loop != nullptr) {
        if (loop->lpVtbl != nullptr && loop->lpVtbl->unregisterTimer != nullptr) {
            loop->lpVtbl->unregisterTimer(loop, timer);
        }
        // Released only after unregistering, since this may be the last reference to the loop.
        funknown_release(loop);
    }
    // The record survives this if the host or a running tick still holds a reference.
    releaseTimer(timer);
}

}  // namespace bridge
