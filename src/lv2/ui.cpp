/*
 * Opens an effect's editor inside an X window of the host and carries values both ways. Create
 * builds a processor, then open() hands the editor its callbacks, attaches it to the parent and
 * looks up the resulting child window. Host values enter through PortEvent and editor edits leave
 * through PerformEdit; both store into the registry of proc_, from which Normalized answers the
 * editor. Timers the editor starts collect in timers_ and run only when the host calls Idle.
 */
#include "lv2/ui.hpp"

#include <xcb/xcb.h>

#include <cmath>

#include "common/format.hpp"
#include "framework/param/registry.hpp"

namespace lv2 {
namespace {

constexpr std::string_view kPlatform = "X11EmbedWindowID";

// The newest child of `parent`: the window the editor just opened in it.
uintptr_t newestChild(uintptr_t parent) {
    // The query uses a connection of its own. A failed connection, a failed query or a parent
    // without children gives 0.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    uintptr_t child = 0;
    if (xcb_connection_has_error(c) == 0) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(c, xcb_query_tree(c, static_cast<xcb_window_t>(parent)), nullptr);
        if (tree != nullptr) {
            const int n = xcb_query_tree_children_length(tree);
            // Children come in stacking order, bottom first.
            if (n > 0) child = xcb_query_tree_children(tree)[n - 1];
            free(tree);
        }
    }
    // xcb_connect returns an object even when it fails, so the disconnect is needed on both paths.
    xcb_disconnect(c);
    return child;
}

}  // namespace

UI::UI(const Class& cls, UIHost host, std::unique_ptr<framework::effect::Processor> proc)
    : cls_(cls), host_(std::move(host)), proc_(std::move(proc)) {}

common::Result<std::unique_ptr<UI>> UI::Create(const Class& cls, UIHost host) {
    if (host.Parent == 0)
        return {nullptr, common::Errorf("lv2 ui: the host gave no parent window")};
    std::unique_ptr<framework::effect::Processor> proc = cls.Plugin->CreateProcessor();
    if (!proc) return {nullptr, errNoEditor};
    // The constructor is private, so make_unique could not reach it. If open() fails, the UI is
    // destroyed on return and its destructor removes a view that was already created.
    std::unique_ptr<UI> ui(new UI(cls, std::move(host), std::move(proc)));
    if (common::Error err = ui->open()) return {nullptr, err};
    return {std::move(ui), {}};
}

common::Error UI::open() {
    auto* provider = dynamic_cast<framework::effect::EditorProvider*>(proc_.get());
    if (provider == nullptr) return errNoEditor;
    framework::effect::EditorContext ctx;
    ctx.Parameters = framework::effect::EditorParameters(this);
    // During CreateEditor view_ is still null, so a resize granted then reports success without
    // touching a view.
    ctx.resize = [this](framework::effect::EditorSize size) -> common::Error {
        if (!host_.Resize || !host_.Resize(size.Width, size.Height)) {
            return common::Errorf("lv2 ui: the host cannot resize");
        }
        // LV2 hosts answer nothing: the size is granted.
        return view_ != nullptr ? view_->Resize(size) : common::Error{};
    };
    ctx.startTimer =
        [this](std::chrono::nanoseconds interval,
               std::function<void()> tick) -> common::Result<framework::effect::TimerStop> {
        auto t = std::make_shared<timer>(
            timer{interval, std::chrono::steady_clock::now() + interval, std::move(tick)});
        timers_.push_back(t);
        // The stop function holds only a weak reference, so calling it after the timer is erased
        // or the UI destroyed does nothing. It just marks the timer; Idle erases it.
        std::weak_ptr<timer> weak = t;
        return {[weak] {
                    if (auto live = weak.lock()) live->stopped = true;
                },
                {}};
    };
    view_ = provider->CreateEditor(ctx);
    if (!view_ || !view_->SupportsPlatform(kPlatform)) return errNoEditor;
    // NaN also differs from 1, so the finite test is what keeps it out.
    if (host_.Scale != 1 && std::isfinite(host_.Scale) && host_.Scale > 0) {
        if (auto* s = dynamic_cast<framework::effect::ScalableEditor*>(view_.get())) {
            (void)s->SetScaleFactor(host_.Scale);  // an unsupported scale keeps 1
        }
    }
    if (common::Error err = view_->Attach(kPlatform, host_.Parent)) return err;
    widget_ = newestChild(host_.Parent);
    return {};
}

UI::~UI() {
    // Members are destroyed after this body, so proc_ and timers_ still exist while the view is
    // removed.
    if (view_) view_->Remove();
}

const Port* UI::portOf(uint32_t id) const {
    for (const Port& p : cls_.Ports) {
        if (p.Kind == PortKind::controlIn && p.ParamID == id) return &p;
    }
    return nullptr;
}

void UI::PortEvent(uint32_t port, float value) {
    if (port >= cls_.Ports.size() || cls_.Ports[port].Kind != PortKind::controlIn) return;
    if (!std::isfinite(value)) return;
    framework::param::Parameter* p = proc_->GetParameters()->Get(cls_.Ports[port].ParamID);
    if (p == nullptr) return;
    const double normalized = p->Normalize(value);
    // A repeated value stops here without a notification. Otherwise a repeat of the coefficient
    // count would make the block variant hold its transition again after the user had moved it.
    if (normalized == p->GetNormalized()) return;
    p->SetNormalized(normalized);
    // The plug-in applies the same rule to a moved port.
    if (auto* a = dynamic_cast<framework::effect::AutomationParameterProcessor*>(proc_.get())) {
        a->AutomationParameterChanged(p->ID, normalized);
    }
}

int UI::Idle() {
    const auto now = std::chrono::steady_clock::now();
    // A tick may start or stop timers: run over a copy.
    const std::vector<std::shared_ptr<timer>> due = timers_;
    for (const auto& t : due) {
        // An earlier tick of this pass may have stopped this timer, which the copy still holds.
        if (t->stopped || now < t->next) continue;
        // Counted from now, not from the old due time, so missed intervals are dropped: a 30 ms
        // timer with idle calls 100 ms apart ticks once per call.
        t->next = now + t->interval;
        t->tick();
    }
    std::erase_if(timers_, [](const auto& t) { return t->stopped; });
    return view_ != nullptr ? 0 : 1;
}

std::pair<double, bool> UI::Normalized(uint32_t id) const {
    return proc_->GetParameters()->GetNormalized(id);
}

common::Error UI::BeginEdit(uint32_t id) const {
    return portOf(id) != nullptr ? common::Error{} : common::Errorf("lv2 ui: no parameter %v", id);
}

common::Error UI::EndEdit(uint32_t id) const {
    return BeginEdit(id);
}

common::Error UI::PerformEdit(uint32_t id, double normalized) const {
    const Port* port = portOf(id);
    framework::param::Parameter* p = proc_->GetParameters()->Get(id);
    // NaN has to be refused before the clamp, which would pass it through.
    if (port == nullptr || p == nullptr || !std::isfinite(normalized)) {
        return common::Errorf("lv2 ui: invalid edit of parameter %v", id);
    }
    const double v = std::clamp(normalized, 0.0, 1.0);
    p->SetNormalized(v);
    if (auto* c = dynamic_cast<framework::effect::ControllerParameterProcessor*>(proc_.get())) {
        c->ControllerParameterChanged(id, v);
    }
    // The host is told last, once the registry and the processor have the edit, and by port index
    // rather than parameter ID.
    if (host_.Write) host_.Write(port->Index, static_cast<float>(p->Denormalize(v)));
    return {};
}

}  // namespace lv2
