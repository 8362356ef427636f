// The plug view bridge: one per view, between the host-facing record and the
// effect's EditorView. It checks arguments, keeps the attachment state, runs
// the editor's timers on the host's run loop and maps outcomes to result
// codes; windows and drawing are the editor's business.
#include "plugin/wrapper_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bridge/view.hpp"
#include "common/format.hpp"
#include "plugin/component.hpp"
#include "plugin/effect.hpp"
#include "plugin/entries.hpp"
#include "plugin/guard.hpp"
#include "plugin/wrapper.hpp"
#include "ui/uitimer/uitimer.hpp"
#include "vst3/errors.hpp"

namespace plugin {

namespace {

// Live objects by non-zero handle. Lookups hand out shared references, so an
// object stays alive for a call that releases its handle from inside.
template <typename T>
class handleTable {
  public:
    // Handles come from a counter and are not handed out again after take(), so a stale handle
    // finds nothing instead of a newer object. Counting starts at 1, which keeps 0 free to mean no
    // object.
    uintptr_t add(std::shared_ptr<T> obj) {
        std::lock_guard lock(mu_);
        const uintptr_t h = next_++;
        items_.emplace(h, std::move(obj));
        return h;
    }
    // The shared pointer is copied under the lock but used after it is dropped, so code running on
    // the object may call back into the table without deadlocking.
    std::shared_ptr<T> get(uintptr_t h) {
        if (h == 0) return nullptr;
        std::lock_guard lock(mu_);
        auto it = items_.find(h);
        return it == items_.end() ? nullptr : it->second;
    }
    // The caller receives the table's reference, so if it is the last one the object is destroyed
    // outside the lock, where its destructor may use the table again.
    std::shared_ptr<T> take(uintptr_t h) {
        std::lock_guard lock(mu_);
        auto it = items_.find(h);
        if (it == items_.end()) return nullptr;
        std::shared_ptr<T> obj = std::move(it->second);
        items_.erase(it);
        return obj;
    }
    size_t size() {
        std::lock_guard lock(mu_);
        return items_.size();
    }

  private:
    std::mutex mu_;
    uintptr_t next_ = 1;
    std::unordered_map<uintptr_t, std::shared_ptr<T>> items_;
};

using tickFunc = std::function<void()>;

class editorViewBridge;

handleTable<editorViewBridge>& bridges() {
    static handleTable<editorViewBridge> t;
    return t;
}

handleTable<tickFunc>& ticks() {
    static handleTable<tickFunc> t;
    return t;
}

// An attachment runs from detached through attaching, attached and removing back to detached; a
// failed attach returns from attaching directly. The two middle steps exist because the editor's
// own code runs during them and may call back into the bridge.
enum : uint8_t {
    editorDetached = 0,
    editorAttaching = 1,
    editorAttached = 2,
    editorRemoving = 3,
};

constexpr int64_t int32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t int32Min = std::numeric_limits<int32_t>::min();

// Callers add in 64 bits and test the sum here before narrowing: left 2147483647 plus width 1
// gives 2147483648, which is refused instead of overflowing.
bool fitsInt32(int64_t v) {
    return v >= int32Min && v <= int32Max;
}

// One running timer, shared by the bridge's list and the stop function the editor holds. The list
// is searched by the address of this object.
struct editorTimer {
    TimerStop stop;
};

// Owned by the handle table and, for their duration, by calls in progress. The bridge owns the
// editor, so the resize and timer functions given to the editor refer back weakly; strong
// references would form a cycle that keeps both alive.
class editorViewBridge : public std::enable_shared_from_this<editorViewBridge> {
  public:
    std::unique_ptr<EditorView> view;
    componentWrapper* component = nullptr;
    // Null while the editor is being created and again once destroy() has begun; resize requests
    // and new timers are refused in both phases.
    bridge::PlugView* native = nullptr;
    vst3::ViewRect rect{};
    uint8_t attachment = editorDetached;
    std::vector<std::shared_ptr<editorTimer>> timers;

    void trace(std::string_view method) const {
        if (component != nullptr && component->component) component->component->trace(method);
    }

    EditorContext context();
    bool attach(std::string_view platform, uintptr_t parent);
    bool remove();
    common::Error requestResize(EditorSize size);
    common::Result<TimerStop> startTimer(std::chrono::nanoseconds interval, tickFunc tick);
    void stopTimers();
    void destroy();
};

EditorContext editorViewBridge::context() {
    EditorContext ctx;
    ctx.Parameters =
        EditorParameters(component != nullptr ? &component->editorParameters : nullptr);
    // The bridge must already be held by a shared_ptr when this runs. Otherwise the weak reference
    // is empty, and both functions below would answer ErrNotImplemented for good.
    const std::weak_ptr<editorViewBridge> self = weak_from_this();
    ctx.resize = [self](EditorSize size) -> common::Error {
        const std::shared_ptr<editorViewBridge> b = self.lock();
        if (!b) return vst3::ErrNotImplemented;
        return b->requestResize(size);
    };
    ctx.startTimer = [self](std::chrono::nanoseconds interval,
                            tickFunc tick) -> common::Result<TimerStop> {
        const std::shared_ptr<editorViewBridge> b = self.lock();
        if (!b) return {TimerStop{}, vst3::ErrNotImplemented};
        return b->startTimer(interval, std::move(tick));
    };
    componentWrapper* w = component;
    ctx.markDirty = [w]() { return w->markEditorDirty(); };
    return ctx;
}

bool editorViewBridge::attach(std::string_view platform, uintptr_t parent) {
    trace("IPlugView.attached");
    if (attachment != editorDetached || !view->SupportsPlatform(platform)) return false;
    // Set before the editor runs, so that Attach can already start timers and a nested attach is
    // refused.
    attachment = editorAttaching;
    if (common::Error err = view->Attach(platform, parent)) {
        if (attachment == editorAttaching) {
            // The editor may have started timers before its Attach failed; they would go on
            // ticking for a detached view. Remove() is not called on this path, so the editor has
            // to undo its own partial work.
            stopTimers();
            attachment = editorDetached;
        }
        return false;
    }
    attachment = editorAttached;
    return true;
}

bool editorViewBridge::remove() {
    trace("IPlugView.removed");
    if (attachment != editorAttached) return false;
    // Marked before any callback runs: a nested remove() returns false, and startTimer refuses new
    // timers while the old ones are being stopped.
    attachment = editorRemoving;
    // Timers stop ahead of Remove(), so that no tick is left to run on an editor that has already
    // taken its view down.
    stopTimers();
    view->Remove();
    attachment = editorDetached;
    return true;
}

// Asks the host for a new size and leaves the stored rect alone; that changes when the host calls
// GoPlugViewOnSize. The top left corner is kept, so left 100 and width 800 ask for a right edge of
// 900.
common::Error editorViewBridge::requestResize(EditorSize size) {
    if (native == nullptr) return vst3::ErrNotImplemented;
    const int64_t right = int64_t(rect.left) + size.Width;
    const int64_t bottom = int64_t(rect.top) + size.Height;
    if (size.Width <= 0 || size.Height <= 0 || !fitsInt32(right) || !fitsInt32(bottom)) {
        return vst3::ErrInvalidArgument;
    }
    const vst3::ViewRect r{rect.left, rect.top, int32_t(right), int32_t(bottom)};
    const vst3::tresult result = bridge::requestPlugViewResize(native, r);
    if (result != vst3::kResultOk) return common::Errorf("host resizeView returned %d", result);
    return {};
}

common::Result<TimerStop> editorViewBridge::startTimer(std::chrono::nanoseconds interval,
                                                       tickFunc tick) {
    if (!tick || interval.count() <= 0) return {TimerStop{}, vst3::ErrInvalidArgument};
    // Timers are accepted from the start of Attach until removal begins. An editor that asks for
    // one in its constructor gets ErrNotImplemented, because native is still null then.
    if (native == nullptr || (attachment != editorAttaching && attachment != editorAttached)) {
        return {TimerStop{}, vst3::ErrNotImplemented};
    }
    // The bridge, and so the editor, outlives a tick in which the host drops
    // the view's last reference.
    const std::weak_ptr<editorViewBridge> owner = weak_from_this();
    // The host side is given a plain number, which GoPlugViewTimerTick turns back into this
    // function. It is registered before the host timer starts, so even an immediate first tick
    // finds it, and a tick that comes after the entry is taken does nothing.
    const uintptr_t handle =
        ticks().add(std::make_shared<tickFunc>([owner, tick = std::move(tick)] {
            const std::shared_ptr<editorViewBridge> keep = owner.lock();
            if (keep) tick();
        }));
    // Whole milliseconds, rounded up.
    const int64_t ns = interval.count();
    // 1 ns becomes 1 ms and 16,666,667 ns become 17 ms, while 2,000,000 ns stay 2 ms. As the
    // interval is positive the result is at least 1, and dividing before adding avoids overflow
    // for very long intervals.
    const uint64_t ms = uint64_t(ns / 1'000'000 + (ns % 1'000'000 != 0 ? 1 : 0));

    auto timer = std::make_shared<editorTimer>();
    if (bridge::PlugViewTimer* host = bridge::startPlugViewTimer(native, handle, ms)) {
        // Stopping needs both steps: the first ends the host's timer, the second frees the stored
        // tick function, which would otherwise stay in the table.
        timer->stop = [host, handle] {
            bridge::stopPlugViewTimer(host);
            ticks().take(handle);
        };
    } else {
        // Without a host timer no number is needed, so the entry is taken back and the function
        // goes to the uitimer library with the exact interval, not the rounded one. If that fails
        // as well, neither the table nor the list keeps a trace of the attempt.
        const std::shared_ptr<tickFunc> f = ticks().take(handle);
        auto [stop, err] = ui::uitimer::Start(interval, *f);
        if (err) return {TimerStop{}, vst3::ErrNotImplemented};
        timer->stop = std::move(stop);
    }
    timers.push_back(timer);
    const std::weak_ptr<editorViewBridge> self = weak_from_this();
    // The stop function may be called repeatedly or late. It acts only while its timer is still
    // listed, so a second call, a call after stopTimers() or one after the bridge is gone returns
    // without effect.
    TimerStop stop = [self, timer] {
        const std::shared_ptr<editorViewBridge> b = self.lock();
        if (!b) return;
        auto it = std::find(b->timers.begin(), b->timers.end(), timer);
        if (it == b->timers.end()) return;
        // Taken off the list before stopping, so a nested call finds nothing and the timer is not
        // stopped twice.
        b->timers.erase(it);
        if (timer->stop) timer->stop();
    };
    return {std::move(stop), {}};
}

void editorViewBridge::stopTimers() {
    // The loop looks at the list afresh each round and unlinks a timer before stopping it. A stop
    // that ends other timers along the way therefore cannot spoil an iterator.
    while (!timers.empty()) {
        const std::shared_ptr<editorTimer> t = timers.back();
        timers.pop_back();
        if (t->stop) t->stop();
    }
}

void editorViewBridge::destroy() {
    // Cleared first, so an editor that asks for a resize from inside Remove() gets
    // ErrNotImplemented and the host view is not called. remove() itself does nothing if the view
    // is not attached.
    native = nullptr;
    remove();
}

// A guarded entry on a live bridge; an unknown handle answers kResultFalse.
template <typename F>
vst3::tresult viewResult(std::string_view name, ViewHandle v, F&& body) noexcept {
    return recoverPanicResult(name, [&]() -> vst3::tresult {
        const std::shared_ptr<editorViewBridge> b = bridges().get(v);
        if (!b) return vst3::kResultFalse;
        return body(*b);
    });
}

// The width and height of a host rectangle; false when outside signed 32-bit.
bool extents(const vst3::ViewRect& r, int64_t& width, int64_t& height) {
    // Subtracting in 64 bits keeps extreme rectangles exact: left -2147483648 and right 2147483647
    // give 4294967295, which is refused. Zero and negative extents pass here and are left to the
    // callers.
    width = int64_t(r.right) - r.left;
    height = int64_t(r.bottom) - r.top;
    return fitsInt32(width) && fitsInt32(height);
}

vst3::tresult onKey(std::string_view name, ViewHandle v, char16_t key, int16_t keyCode,
                    int16_t modifiers, bool down) noexcept {
    return viewResult(name, v, [&](editorViewBridge& b) {
        auto* input = dynamic_cast<EditorInput*>(b.view.get());
        // Keys reach the editor only between a finished attach and the start of removal. In other
        // states, or if the editor takes no input, kResultFalse tells the host that the key was
        // not used.
        if (b.attachment != editorAttached || input == nullptr) return vst3::kResultFalse;
        const EditorKey k{key, keyCode, modifiers};
        return input->OnKey(k, down) ? vst3::kResultTrue : vst3::kResultFalse;
    });
}

}  // namespace

void* createEditorView(Handle h, void* controller, const char* name) noexcept {
    return recoverPanic<void*>("GoEditControllerCreateView", nullptr, [&]() -> void* {
        // Just the exact, case-sensitive name "editor" yields a view; null or another name gives a
        // null view and no bridge call.
        if (name == nullptr || std::strcmp(name, "editor") != 0) return nullptr;
        return bridge::createPlugView(controller, h);
    });
}

ViewHandle GoPlugViewCreate(Handle component, void* view, uint8_t* scalable) noexcept {
    return recoverPanic<ViewHandle>("GoPlugViewCreate", 0, [&]() -> ViewHandle {
        componentWrapper* w = lookupComponent(component);
        if (w == nullptr) return 0;
        w->component->trace("IEditController.createView");
        auto* provider = dynamic_cast<EditorProvider*>(w->component->processor.get());
        if (provider == nullptr) return 0;

        auto b = std::make_shared<editorViewBridge>();
        b->component = w;
        // The editor is built while native is null and rect is all zeros, so its resize and timer
        // functions answer ErrNotImplemented until this entry has finished.
        b->view = provider->CreateEditor(b->context());
        if (!b->view) return 0;
        const EditorSize size = b->view->InitialSize();
        if (size.Width < 1 || size.Height < 1 || !fitsInt32(int64_t(b->rect.left) + size.Width) ||
            !fitsInt32(int64_t(b->rect.top) + size.Height)) {
            return 0;
        }
        b->rect = {0, 0, size.Width, size.Height};
        // The flag is written only for a scalable editor, so the caller must supply a valid cell
        // already set to 0.
        if (dynamic_cast<ScalableEditor*>(b->view.get()) != nullptr) *scalable = 1;
        b->native = static_cast<bridge::PlugView*>(view);
        // The bridge is registered as the last step. The earlier exits return 0 with nothing in
        // the table, and the half-built bridge and its editor are freed with the local pointer.
        return bridges().add(std::move(b));
    });
}

void GoPlugViewDestroy(ViewHandle v) noexcept {
    recoverPanicVoid("GoPlugViewDestroy", [&] {
        const std::shared_ptr<editorViewBridge> b = bridges().get(v);
        if (!b) return;
        // The entry stays in the table while destroy() runs, so host calls made from inside the
        // editor's Remove() still find the bridge. The local reference keeps it alive until the
        // entry has been taken out.
        b->destroy();
        bridges().take(v);
    });
}

vst3::tresult GoPlugViewIsPlatformTypeSupported(ViewHandle v, const char* type) noexcept {
    return viewResult("GoPlugViewIsPlatformTypeSupported", v, [&](editorViewBridge& b) {
        return b.view->SupportsPlatform(type) ? vst3::kResultTrue : vst3::kResultFalse;
    });
}

vst3::tresult GoPlugViewAttached(ViewHandle v, uintptr_t parent, const char* type) noexcept {
    return viewResult("GoPlugViewAttached", v, [&](editorViewBridge& b) {
        return b.attach(type, parent) ? vst3::kResultOk : vst3::kResultFalse;
    });
}

vst3::tresult GoPlugViewRemoved(ViewHandle v) noexcept {
    return viewResult("GoPlugViewRemoved", v, [&](editorViewBridge& b) {
        return b.remove() ? vst3::kResultOk : vst3::kResultFalse;
    });
}

vst3::tresult GoPlugViewOnWheel(ViewHandle v, float distance) noexcept {
    return viewResult("GoPlugViewOnWheel", v, [&](editorViewBridge& b) {
        auto* input = dynamic_cast<EditorInput*>(b.view.get());
        if (b.attachment != editorAttached || input == nullptr) return vst3::kResultFalse;
        return input->OnWheel(distance) ? vst3::kResultTrue : vst3::kResultFalse;
    });
}

vst3::tresult GoPlugViewOnKeyDown(ViewHandle v, char16_t key, int16_t keyCode,
                                  int16_t modifiers) noexcept {
    return onKey("GoPlugViewOnKeyDown", v, key, keyCode, modifiers, true);
}

vst3::tresult GoPlugViewOnKeyUp(ViewHandle v, char16_t key, int16_t keyCode,
                                int16_t modifiers) noexcept {
    return onKey("GoPlugViewOnKeyUp", v, key, keyCode, modifiers, false);
}

vst3::tresult GoPlugViewGetSize(ViewHandle v, vst3::ViewRect* rect) noexcept {
    return viewResult("GoPlugViewGetSize", v, [&](editorViewBridge& b) {
        if (rect == nullptr) return vst3::kInvalidArgument;
        *rect = b.rect;
        return vst3::kResultOk;
    });
}

vst3::tresult GoPlugViewOnSize(ViewHandle v, vst3::ViewRect* rect) noexcept {
    return viewResult("GoPlugViewOnSize", v, [&](editorViewBridge& b) {
        int64_t w = 0, h = 0;
        if (rect == nullptr || !extents(*rect, w, h) || w <= 0 || h <= 0) {
            return vst3::kInvalidArgument;
        }
        const vst3::ViewRect host = *rect;
        // The editor sees only the new size, not the position. If it reports an error the old rect
        // stays, so GoPlugViewGetSize goes on returning the last accepted one.
        if (b.view->Resize({int32_t(w), int32_t(h)})) return vst3::kResultFalse;
        b.rect = host;
        return vst3::kResultOk;
    });
}

vst3::tresult GoPlugViewOnFocus(ViewHandle v, int state) noexcept {
    return viewResult("GoPlugViewOnFocus", v, [&](editorViewBridge& b) {
        auto* input = dynamic_cast<EditorInput*>(b.view.get());
        if (b.attachment != editorAttached || input == nullptr) return vst3::kResultFalse;
        input->OnFocus(state != 0);
        return vst3::kResultOk;
    });
}

vst3::tresult GoPlugViewCanResize(ViewHandle v) noexcept {
    return viewResult("GoPlugViewCanResize", v, [&](editorViewBridge& b) {
        // The answer depends on the editor's type alone, so it is the same before, during and
        // after attachment.
        return dynamic_cast<ResizableEditor*>(b.view.get()) != nullptr ? vst3::kResultTrue
                                                                       : vst3::kResultFalse;
    });
}

vst3::tresult GoPlugViewCheckSizeConstraint(ViewHandle v, vst3::ViewRect* rect) noexcept {
    return viewResult("GoPlugViewCheckSizeConstraint", v, [&](editorViewBridge& b) {
        int64_t w = 0, h = 0;
        if (rect == nullptr || !extents(*rect, w, h)) return vst3::kInvalidArgument;
        auto* resizable = dynamic_cast<ResizableEditor*>(b.view.get());
        if (resizable == nullptr) return vst3::kResultFalse;
        // Only the size is negotiated and the corner stays put. For a rectangle from (10, 20) to
        // (810, 620) the editor is asked about 800 by 600; if it answers 640 by 480, the host gets
        // (10, 20) to (650, 500).
        const EditorSize s = resizable->ConstrainSize({int32_t(w), int32_t(h)});
        const int64_t right = int64_t(rect->left) + s.Width;
        const int64_t bottom = int64_t(rect->top) + s.Height;
        // Both edges are checked before either is written, so a refused answer leaves the host's
        // rectangle whole.
        if (s.Width < 1 || s.Height < 1 || !fitsInt32(right) || !fitsInt32(bottom)) {
            return vst3::kResultFalse;
        }
        rect->right = int32_t(right);
        rect->bottom = int32_t(bottom);
        return vst3::kResultOk;
    });
}

vst3::tresult GoPlugViewSetContentScaleFactor(ViewHandle v, float factor) noexcept {
    return viewResult("GoPlugViewSetContentScaleFactor", v, [&](editorViewBridge& b) {
        // The negated comparison also catches NaN, which compares false with everything and would
        // slip through a test for factor <= 0.
        if (!(factor > 0) || std::isinf(factor)) return vst3::kInvalidArgument;
        auto* scalable = dynamic_cast<ScalableEditor*>(b.view.get());
        if (scalable == nullptr) return vst3::kResultFalse;
        // SetScaleFactor returns an error, so a true value here means failure; that is why the
        // codes look swapped.
        return scalable->SetScaleFactor(factor) ? vst3::kResultFalse : vst3::kResultOk;
    });
}

void GoPlugViewTimerTick(uintptr_t tick) noexcept {
    recoverPanicVoid("GoPlugViewTimerTick", [&] {
        // The local reference keeps the function alive while it runs, even if the tick stops its
        // own timer and so removes the table entry.
        const std::shared_ptr<tickFunc> f = ticks().get(tick);
        if (f) (*f)();
    });
}

size_t livePlugViewBridges() noexcept {
    return bridges().size();
}
// Counts ticks registered for host timers only; a timer that fell back to uitimer has already left
// this table.
size_t livePlugViewTicks() noexcept {
    return ticks().size();
}

}  // namespace plugin
