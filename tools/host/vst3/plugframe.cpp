/*
 * Builds two C-style interface faces, a frame and a run loop, over a single object and logs what a
 * plug-in does through them. Each face is a table pointer followed by the owner's address, so a
 * static slot gets back to the object from the raw `self` it is handed. The two faces share one
 * query slot, the call log and the timer list, but count their references apart. Timers never tick
 * by themselves: registering stores a handler, and fire() calls the stored ones.
 */
#include "tools/host/vst3/plugframe.hpp"

#include <algorithm>

#include "common/format.hpp"

namespace vst3host {

namespace {

// Declared ahead because the constructor needs the tables, while their definitions name the slots
// and come last.
const vst3::IPlugFrameVtbl* frameTable();
const vst3::IRunLoopVtbl* loopTable();

}  // namespace

PlugFrame::PlugFrame(bool withRunLoop)
    : frame_{frameTable(), this}, loop_{loopTable(), this}, withRunLoop_(withRunLoop) {}

// Drops the reference registerTimer took for each handler that was not unregistered.
PlugFrame::~PlugFrame() {
    for (vst3::ITimerHandler* t : timers_) t->lpVtbl->release(t);
}

void PlugFrame::fire() {
    // Iterates over a copy, since a tick may register or unregister handlers and so change
    // timers_. One added during this round first ticks on the next fire().
    const std::vector<vst3::ITimerHandler*> now = timers_;
    for (vst3::ITimerHandler* t : now) {
        // Skip handlers unregistered by an earlier tick of this round.
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
        // A handler may unregister itself inside onTimer, which drops the list's reference; this
        // extra one keeps it alive until the call returns.
        t->lpVtbl->addRef(t);
        t->lpVtbl->onTimer(t);
        t->lpVtbl->release(t);
    }
}

// Serves both faces: FUnknown always yields the frame, even when asked through the run loop. The
// count raised belongs to the face returned, not to the one asked.
vst3::tresult PlugFrame::query(void* self, const char* iid, void** obj) {
    PlugFrame* f = of(self);
    if (vst3::SameUid(iid, vst3::kFUnknownIid) || vst3::SameUid(iid, vst3::kIPlugFrameIid)) {
        *obj = &f->frame_;
        f->frameRefs_++;
        return vst3::kResultOk;
    }
    if (f->withRunLoop_ && vst3::SameUid(iid, vst3::kIRunLoopIid)) {
        *obj = &f->loop_;
        f->loopRefs_++;
        return vst3::kResultOk;
    }
    *obj = nullptr;
    return vst3::kNoInterface;
}

uint32_t PlugFrame::addRefFrame(void* self) {
    return uint32_t(++of(self)->frameRefs_);
}
// Only counts; reaching zero frees nothing, as the object belongs to whoever created it.
uint32_t PlugFrame::releaseFrame(void* self) {
    return uint32_t(--of(self)->frameRefs_);
}
uint32_t PlugFrame::addRefLoop(void* self) {
    return uint32_t(++of(self)->loopRefs_);
}
uint32_t PlugFrame::releaseLoop(void* self) {
    return uint32_t(--of(self)->loopRefs_);
}

vst3::tresult PlugFrame::resizeView(void* self, void* view, vst3::ViewRect* rect) {
    PlugFrame* f = of(self);
    // Logged before the answer is chosen, so refused resizes show up in calls() too.
    f->calls_.push_back(common::Sprintf("resizeView %d %d %d %d", rect->left, rect->top,
                                        rect->right, rect->bottom));
    // onSize runs nested inside the plug-in's own resizeView call; a refused resize leaves the
    // view untouched.
    if (f->resizeResult == vst3::kResultOk && f->resizeCallsOnSize) {
        auto* v = static_cast<vst3::IPlugView*>(view);
        v->lpVtbl->onSize(v, rect);
    }
    return f->resizeResult;
}

vst3::tresult PlugFrame::registerEventHandler(void*, void*, int) {
    return vst3::kNotImplemented;
}
vst3::tresult PlugFrame::unregisterEventHandler(void*, void*) {
    return vst3::kNotImplemented;
}

vst3::tresult PlugFrame::registerTimer(void* self, void* handler, uint64_t ms) {
    PlugFrame* f = of(self);
    f->calls_.push_back(common::Sprintf("registerTimer %d", ms));
    // A refusal takes no reference and stores nothing, but the attempt is already logged.
    if (f->registerResult != vst3::kResultOk) return f->registerResult;
    auto* t = static_cast<vst3::ITimerHandler*>(handler);
    t->lpVtbl->addRef(t);
    // Duplicates are kept: a handler registered twice holds two references, ticks twice per round
    // and needs two unregister calls. The interval lives on only in the log.
    f->timers_.push_back(t);
    return vst3::kResultOk;
}

vst3::tresult PlugFrame::unregisterTimer(void* self, void* handler) {
    PlugFrame* f = of(self);
    f->calls_.push_back("unregisterTimer");
    auto it = std::find(f->timers_.begin(), f->timers_.end(), handler);
    if (it == f->timers_.end()) return vst3::kResultFalse;
    vst3::ITimerHandler* t = *it;
    // Erased before the release, so the list never holds a pointer whose reference has been given
    // up.
    f->timers_.erase(it);
    t->lpVtbl->release(t);
    return vst3::kResultOk;
}

namespace {

const vst3::IPlugFrameVtbl* frameTable() {
    static const vst3::IPlugFrameVtbl t = {PlugFrame::query, PlugFrame::addRefFrame,
                                           PlugFrame::releaseFrame, PlugFrame::resizeView};
    return &t;
}

const vst3::IRunLoopVtbl* loopTable() {
    static const vst3::IRunLoopVtbl t = {
        PlugFrame::query,
        PlugFrame::addRefLoop,
        PlugFrame::releaseLoop,
        PlugFrame::registerEventHandler,
        PlugFrame::unregisterEventHandler,
        PlugFrame::registerTimer,
        PlugFrame::unregisterTimer,
    };
    return &t;
}

}  // namespace

}  // namespace vst3host
