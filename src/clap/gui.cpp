/*
 * Runs the effect's editor view on the host's main loop and translates between the two. Create
 * builds the view and gives it a context of callbacks, through which the editor asks for timers,
 * resizes and parameter edits. In the other direction the host's timer and descriptor events enter
 * through OnTimer and OnFd and are passed on to the editor. SetParent embeds the view once, and
 * from then on size changes are applied to the view directly instead of just being noted. size_,
 * timers_ and fd_ record what the host has been told, so they must change together with the calls
 * to it.
 */
#include "clap/gui.hpp"

#include <algorithm>
#include <cmath>

#include "clap/instance.hpp"
#include "framework/effect/editor_events.hpp"
#include "framework/effect/processor.hpp"
#include "framework/param/registry.hpp"
#include "vst3/errors.hpp"

namespace clap {

namespace {

// The platform name the editor views answer to for an X11 parent window.
constexpr const char* kX11Platform = "X11EmbedWindowID";

}  // namespace

std::unique_ptr<Gui> Gui::Create(Instance& inst) {
    const HostExtensions& ext = inst.hostExtensions();
    // Both functions are checked here because startTimer and the stop paths call them without
    // testing again.
    if (ext.timers == nullptr || ext.timers->register_timer == nullptr ||
        ext.timers->unregister_timer == nullptr) {
        return nullptr;
    }
    auto* provider = dynamic_cast<framework::effect::EditorProvider*>(inst.processor());
    if (provider == nullptr) return nullptr;
    // The constructor is private, so make_unique can't reach it. The object has to exist before
    // CreateEditor, as the context's callbacks capture it; on each later failure its destructor
    // takes back any timers the editor has started.
    std::unique_ptr<Gui> g(new Gui(inst));
    g->view_ = provider->CreateEditor(g->context());
    if (!g->view_ || !g->view_->SupportsPlatform(kX11Platform)) return nullptr;
    g->size_ = g->view_->InitialSize();
    if (g->size_.Width < 1 || g->size_.Height < 1) return nullptr;
    return g;
}

Gui::~Gui() {
    unwatchConnection();  // before the view closes it
    if (view_) view_->Remove();
    // Comes last to collect the timers that removing the view has left running; a tick after this
    // object is gone would reach freed memory.
    stopTimers();
}

// The callbacks capture this, so the context must not be used after the Gui is destroyed.
framework::effect::EditorContext Gui::context() {
    framework::effect::EditorContext ctx;
    ctx.Parameters = framework::effect::EditorParameters(this);
    ctx.resize = [this](framework::effect::EditorSize size) { return requestResize(size); };
    ctx.startTimer = [this](std::chrono::nanoseconds interval, std::function<void()> tick) {
        return startTimer(interval, std::move(tick));
    };
    ctx.markDirty = [this]() -> common::Error {
        const HostExtensions& ext = inst_.hostExtensions();
        if (ext.state == nullptr || ext.state->mark_dirty == nullptr) {
            return vst3::ErrNotImplemented;
        }
        ext.state->mark_dirty(inst_.host());
        return {};
    };
    return ctx;
}

common::Result<framework::effect::TimerStop> Gui::startTimer(std::chrono::nanoseconds interval,
                                                             std::function<void()> tick) {
    if (!tick || interval.count() <= 0) return {{}, vst3::ErrInvalidArgument};
    const HostTimerSupport* timers = inst_.hostExtensions().timers;
    // Rounds up to whole milliseconds and keeps the result between 1 ms and one minute: 16,666,667
    // ns becomes 17, and 1 ns becomes 1 and not 0.
    const int64_t ms = std::clamp<int64_t>((interval.count() + 999'999) / 1'000'000, 1, 60'000);
    Id id = kInvalidId;
    if (!timers->register_timer(inst_.host(), static_cast<uint32_t>(ms), &id) || id == kInvalidId) {
        return {{}, vst3::ErrNotImplemented};
    }
    timers_.push_back({id, std::make_shared<std::function<void()>>(std::move(tick))});
    // Finds the timer by id and not by position, as others may have come or gone since. A second
    // call, or one after stopTimers, finds nothing and leaves the host alone.
    framework::effect::TimerStop stop = [this, id] {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [id](const timer& t) { return t.id == id; });
        if (it == timers_.end()) return;
        timers_.erase(it);
        inst_.hostExtensions().timers->unregister_timer(inst_.host(), id);
    };
    return {std::move(stop), {}};
}

void Gui::stopTimers() {
    while (!timers_.empty()) {
        // Copied first, since pop_back destroys the element that holds it.
        const Id id = timers_.back().id;
        timers_.pop_back();
        inst_.hostExtensions().timers->unregister_timer(inst_.host(), id);
    }
}

void Gui::OnTimer(Id id) {
    for (const timer& t : timers_) {
        if (t.id != id) continue;
        // Kept alive for the call: the tick may stop its own timer.
        const std::shared_ptr<std::function<void()>> tick = t.tick;
        (*tick)();
        forgetClosedConnection();
        // The tick may have added or removed timers, which invalidates the loop's position, so the
        // search must not go on. An id that is not in the list is ignored.
        return;
    }
}

void Gui::OnFd(int fd, uint32_t) {
    // Drops events for a descriptor no longer watched. The second test matters when fd_ is -1, as
    // an fd of -1 would otherwise match.
    if (fd != fd_ || fd_ < 0) return;
    if (auto* source = dynamic_cast<framework::effect::EditorEventSource*>(view_.get())) {
        source->HandleEvents();
    }
    forgetClosedConnection();
}

void Gui::forgetClosedConnection() {
    // The editor closes its connection when the host's window goes away: the
    // host must not watch a descriptor that may be reused.
    auto* source = dynamic_cast<framework::effect::EditorEventSource*>(view_.get());
    // A changed descriptor counts as closed too: the old number is unregistered, and the new one
    // is not registered here.
    if (fd_ >= 0 && (source == nullptr || source->EventDescriptor() != fd_)) unwatchConnection();
}

void Gui::watchConnection() {
    const HostPosixFdSupport* fds = inst_.hostExtensions().fds;
    auto* source = dynamic_cast<framework::effect::EditorEventSource*>(view_.get());
    if (fds == nullptr || fds->register_fd == nullptr || source == nullptr) return;
    const int fd = source->EventDescriptor();
    // Without the host's fd watching the editor's timer still drains it.
    if (fd >= 0 && fds->register_fd(inst_.host(), fd, kFdRead)) fd_ = fd;
}

void Gui::unwatchConnection() {
    // Makes repeated calls harmless: forgetClosedConnection may already have done the work before
    // the destructor runs.
    if (fd_ < 0) return;
    const HostPosixFdSupport* fds = inst_.hostExtensions().fds;
    if (fds != nullptr && fds->unregister_fd != nullptr) fds->unregister_fd(inst_.host(), fd_);
    fd_ = -1;
}

common::Error Gui::requestResize(framework::effect::EditorSize size) {
    if (size.Width < 1 || size.Height < 1) return vst3::ErrInvalidArgument;
    if (!attached_) {
        size_ = size;  // the host reads it with get_size before embedding
        return {};
    }
    const HostGui* host = inst_.hostExtensions().gui;
    // A host without the function and one that refuses give the same error, and size_ keeps its
    // old value.
    if (host == nullptr || host->request_resize == nullptr ||
        !host->request_resize(inst_.host(), static_cast<uint32_t>(size.Width),
                              static_cast<uint32_t>(size.Height))) {
        return vst3::ErrNotImplemented;
    }
    // Accepted: the host will not call set_size, so the view takes the size now.
    if (common::Error err = view_->Resize(size)) return err;
    size_ = size;
    return {};
}

bool Gui::SetScale(double scale) {
    auto* scalable = dynamic_cast<framework::effect::ScalableEditor*>(view_.get());
    if (scalable == nullptr || !std::isfinite(scale) || scale <= 0) return false;
    // An Error converts to true on failure, so this returns false when the view rejects the scale.
    if (scalable->SetScaleFactor(static_cast<float>(scale))) return false;
    // Before embedding, the view's own size is read again so that Size reports the scaled one.
    // Once attached, size_ stays as it is until a resize.
    if (!attached_) size_ = view_->InitialSize();
    return true;
}

void Gui::Size(uint32_t& width, uint32_t& height) const {
    width = static_cast<uint32_t>(size_.Width);
    height = static_cast<uint32_t>(size_.Height);
}

bool Gui::CanResize() const {
    return dynamic_cast<framework::effect::ResizableEditor*>(view_.get()) != nullptr;
}

bool Gui::AdjustSize(uint32_t& width, uint32_t& height) const {
    auto* resizable = dynamic_cast<framework::effect::ResizableEditor*>(view_.get());
    if (resizable == nullptr) return false;
    // Caps before the cast, as a width of 3,000,000,000 would turn negative in int32_t; it becomes
    // 2,147,483,647 instead. The result is a proposal, so size_ is left alone.
    const auto s =
        resizable->ConstrainSize({static_cast<int32_t>(std::min<uint32_t>(width, INT32_MAX)),
                                  static_cast<int32_t>(std::min<uint32_t>(height, INT32_MAX))});
    width = static_cast<uint32_t>(s.Width);
    height = static_cast<uint32_t>(s.Height);
    return true;
}

bool Gui::SetSize(uint32_t width, uint32_t height) {
    // Unlike AdjustSize this refuses sizes out of range instead of capping them, because the host
    // expects exactly the size it has set.
    if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX) return false;
    const framework::effect::EditorSize s{static_cast<int32_t>(width),
                                          static_cast<int32_t>(height)};
    if (view_->Resize(s)) return false;
    size_ = s;
    return true;
}

bool Gui::SetParent(unsigned long window) {
    // attached_ is not cleared again, so a Gui takes one parent in its life. A failed Attach
    // leaves it false and the host may try once more.
    if (attached_ || window == 0) return false;
    // The view opens at the size the host was told (a scale set before
    // embedding included), so no resize request follows.
    (void)view_->Resize(size_);
    if (view_->Attach(kX11Platform, static_cast<uintptr_t>(window))) return false;
    attached_ = true;
    watchConnection();
    return true;
}

// Nothing is mapped or hidden here; both calls report whether the view has been embedded.
bool Gui::Show() {
    return attached_;
}

bool Gui::Hide() {
    return attached_;
}

// The second member tells whether the id is known; without it a caller could not tell an unknown
// parameter from one at 0.
std::pair<double, bool> Gui::Normalized(uint32_t id) const {
    const framework::param::Parameter* p = inst_.listed(id);
    if (p == nullptr) return {0, false};
    return {p->GetNormalized(), true};
}

// The three edit calls turn the instance's yes or no into an Error, where an empty one means
// success. They can be const although they start edits, since inst_ is a reference to another
// object.
common::Error Gui::BeginEdit(uint32_t id) const {
    return inst_.EditBegin(id) ? common::Error{} : vst3::ErrInvalidArgument;
}

common::Error Gui::PerformEdit(uint32_t id, double normalized) const {
    return inst_.EditValue(id, normalized) ? common::Error{} : vst3::ErrInvalidArgument;
}

common::Error Gui::EndEdit(uint32_t id) const {
    return inst_.EditEnd(id) ? common::Error{} : vst3::ErrInvalidArgument;
}

}  // namespace clap
