// The panel: construction, attachment, pointer routing, ticks and painting.
#include "panelkit/panel.hpp"

#include <algorithm>
#include <cmath>

#include "common/format.hpp"
#include "panelkit/theme.hpp"

namespace panelkit {

using namespace ui::native;

// Owns the controls and turns window events into focus, drags, clicks and value changes. Event
// offers input to the layout's handler first and then routes it by kind; a changed value goes to
// the control's keep or, if that declines, to the drag. Calls out of the panel can detach it, so
// attachment_ is compared before and after many of them. Paint records the looks it draws, and
// Tick asks for a repaint when the current ones differ; the comparison covers an entry's text,
// caret and anchor.
bool operator==(const look& a, const look& b) {
    const bool sameEntry =
        a.entry.has_value() == b.entry.has_value() &&
        (!a.entry || (a.entry->text == b.entry->text && a.entry->caret == b.entry->caret &&
                      a.entry->anchor == b.entry->anchor));
    return a.value == b.value && a.focused == b.focused && a.disabled == b.disabled && sameEntry &&
           a.pressed == b.pressed && a.text == b.text && a.tone == b.tone;
}

Panel::Panel(Params params, Layout layout)
    : layout_(std::move(layout)), params_(std::move(params)), drag_(params_) {}

Panel::~Panel() = default;

// Stops at the first control that cannot be built and returns a null panel with the error. The
// order of the layout's controls becomes the order of widgets_, which hit testing, Tab and
// painting all follow.
common::Result<std::unique_ptr<Panel>> Panel::New(Params params, const Source& source,
                                                  Layout layout) {
    std::unique_ptr<Panel> p(new Panel(std::move(params), std::move(layout)));
    for (const std::shared_ptr<const Control>& control : p->layout_.Controls) {
        base b;
        b.common = control->common();
        if (control->needsParameter()) {
            b.param = b.common.Local ? b.common.Local.get() : source.Get(b.common.ID);
            if (b.param == nullptr) {
                return {nullptr, common::Errorf("panelkit: %q has no parameter %d",
                                                p->layout_.Title, b.common.ID)};
            }
            b.steps = b.param->StepCount;
            if (b.common.Step != 0) {
                const double n = (b.param->Max - b.param->Min) / b.common.Step;
                const double whole = std::round(n);
                // A range of 10 with step 2.5 gives 4 steps; step 3 gives 3.33 and is refused. The
                // tolerance absorbs floating-point error, and the negated comparison also refuses
                // NaN.
                if (!(n >= 1) || std::abs(n - whole) > 1e-6) {
                    return {nullptr,
                            common::Errorf("panelkit: the step %g does not divide the range of %q",
                                           b.common.Step, b.param->Name)};
                }
                b.steps = static_cast<int>(whole);
            }
        }
        auto built = control->build(std::move(b));
        if (built.err) return {nullptr, built.err};
        p->widgets_.push_back(std::move(built.value));
    }
    return {std::move(p), {}};
}

// Emptying painted_ makes the next Tick see a difference, so a panel with controls is repainted in
// its new window.
void Panel::Attach(Window* window) {
    ++attachment_;
    window_ = window;
    painted_.clear();
    if (layout_.OnAttach) layout_.OnAttach();
}

// The window pointer is cleared last, because release and closeList still need it to give up the
// capture and close the popup. An open entry is dropped without being applied.
void Panel::Detach() {
    if (layout_.OnDetach) layout_.OnDetach();
    if (layout_.Input) layout_.Input->Cancel();
    closeFileDialog();
    entry_.reset();
    release();
    if (list_) closeList();
    focus_ = nullptr;
    tabbed_ = false;
    click_ = {};
    ++attachment_;
    window_ = nullptr;
}

void Panel::invalidate() {
    if (window_ != nullptr) window_->Invalidate();
}

// A local parameter takes precedence over the shared ones, and the control's own Value function
// may then remap the result.
double Panel::value(const widget& w) const {
    const base& b = w.data();
    double v = 0;
    if (b.common.Local) {
        v = b.common.Local->GetNormalized();
    } else if (b.param != nullptr) {
        v = params_ ? params_->Normalized(b.common.ID).first : 0;
    }
    return b.common.Value ? b.common.Value(v) : v;
}

void Panel::set(widget& w, double v) {
    const base& b = w.data();
    if (b.param == nullptr) return;
    // Snapping comes before the comparison, so a request that lands on the present step starts no
    // drag.
    v = b.snap(v);
    if (v == value(w)) return;
    if (!b.keep(v)) {
        if (drag_.Begin(b.common.ID, lastX, lastY)) return;
        drag_.Set(v);
        drag_.End();
    }
    invalidate();
}

// True means the control is held and the panel is still on the same attachment. Callers must not
// go on with the press otherwise, as beginning the drag or taking the capture may run code that
// ends either.
bool Panel::hold(widget& w) {
    const base& b = w.data();
    const uint64_t att = attachment_;
    if (b.param != nullptr && !b.common.Local && !b.common.Edit) {
        if (drag_.Begin(b.common.ID, lastX, lastY) || !drag_.Active()) return false;
        if (attachment_ != att || window_ == nullptr) return false;
    }
    // Set before the capture is taken, so a loss reported during the call clears it through
    // release and the last test notices.
    held_ = &w;
    if (!window_->Capture()) {
        release();
        return false;
    }
    return attachment_ == att && held_ == &w;
}

void Panel::change(double v) {
    if (held_ != nullptr && !held_->data().keep(v)) drag_.Set(v);
    invalidate();
}

void Panel::release() {
    widget* w = held_;
    // Cleared first: if giving up the capture raises EventCaptureLost, the nested release finds
    // nothing held and does not give it up again.
    held_ = nullptr;
    if (drag_.Active()) drag_.End();
    if (w != nullptr && window_ != nullptr) window_->ReleaseCapture();
}

// The first enabled control hit in layout order wins; a disabled one lets the press through to a
// later control.
std::pair<widget*, part> Panel::at(double x, double y) const {
    for (const auto& w : widgets_) {
        const part pt = w->hit(x, y);
        if (pt != partNone && w->data().enabled()) return {w.get(), pt};
    }
    return {nullptr, partNone};
}

bool Panel::Event(const ui::native::Event& e) {
    if (window_ == nullptr) return false;
    // While a control is held, the layout's handler is offered only key releases and loss of
    // focus, so it cannot take over a running drag.
    if (layout_.Input && (held_ == nullptr || e.Kind == EventKeyUp || e.Kind == EventFocusOut)) {
        const uint64_t att = attachment_;
        if (layout_.Input->Event(*window_, e)) {
            if (e.Kind == EventPointerDown && attachment_ == att) {
                focus_ = nullptr;
                invalidate();
            }
            return true;
        }
        // The handler may have detached the panel, and window_ can then be null.
        if (attachment_ != att) return false;
    }
    switch (e.Kind) {
        case EventPointerDown:
            return e.Button == ButtonLeft && press(e);
        case EventPointerUp: {
            if (e.Button != ButtonLeft || held_ == nullptr) return false;
            widget* w = held_;
            // The hold and the capture end before push runs, so the button's action starts with
            // nothing held. Coming up outside the box releases the button without pushing it.
            release();
            if (auto* b = dynamic_cast<button*>(w)) {
                const bool inside = b->box.inside(e.X, e.Y);
                b->down = false;
                invalidate();
                if (inside) b->push();
            }
            return true;
        }
        case EventPointerMove:
            move(e);
            return held_ != nullptr;
        case EventWheel:
            return wheel(e);
        case EventKeyDown:
            return key(e);
        case EventFocusOut:
            release();
            if (list_) closeList();
            focus_ = nullptr;
            tabbed_ = false;
            // Losing the focus applies the open text, unlike Escape, which discards it.
            apply();
            invalidate();
            return false;
        case EventCaptureLost:
            release();
            return false;
        case EventClipboard:
            if (!entry_ || !e.Ok) return false;
            // Only the first line of the clipboard text is taken, since the entry holds one line.
            insert(firstLine(e.Text));
            invalidate();
            return true;
        case EventKeyEquivalent:
            return keyEquivalent(e);
        default:
            return false;
    }
}

bool Panel::press(const ui::native::Event& e) {
    if (held_ != nullptr) return true;
    if (list_) dismissList();
    auto [w, pt] = at(e.X, e.Y);
    const clock::time_point t = now();
    // Counts as double either by the platform's click count or by two presses close in time and
    // place on the same part of the same control.
    const bool doubled = e.Clicks >= 2 || (w != nullptr && click_.w == w && click_.pt == pt &&
                                           std::abs(e.X - click_.x) <= doubleReach &&
                                           std::abs(e.Y - click_.y) <= doubleReach &&
                                           t - click_.time <= doubleClick);
    if (doubled) {
        // Forgotten after a double press, so a third one is not paired with the second.
        click_ = {};
    } else if (w != nullptr) {
        click_ = {w, pt, e.X, e.Y, t};
    }

    if (entry_) {
        // Inside the open entry a press places the caret and a double press selects all. A number
        // field is the exception: a double press there discards the edit and goes on to the reset
        // below.
        if (entry_->w == w && pt == partValue &&
            !(doubled && dynamic_cast<numberField*>(w) != nullptr)) {
            if (doubled) {
                entry_->anchor = 0;
                entry_->caret = entry_->text.size();
            } else if (auto box = w->field()) {
                place(e.X, *box);
            }
            invalidate();
            return true;
        }
        if (entry_->w == w && pt == partValue) {
            entry_.reset();
        } else {
            const uint64_t att = attachment_;
            apply();
            if (attachment_ != att) return true;
        }
    }

    focus_ = w;
    tabbed_ = false;
    invalidate();
    if (w == nullptr) return layout_.BackgroundPress ? layout_.BackgroundPress(e.X, e.Y) : false;

    const uint64_t att = attachment_;
    window_->Focus();
    // Taking the focus may detach the panel, so the press ends here if the attachment changed.
    if (attachment_ != att) return true;
    const bool reset = doubled && ((dynamic_cast<numberField*>(w) && pt == partValue) ||
                                   (dynamic_cast<dial*>(w) && pt == partBody));
    if (reset) {
        set(*w, w->data().snap(w->data().param->DefaultValue));
    } else {
        w->press(*this, pt, e.X, e.Y);
    }
    return true;
}

void Panel::move(const ui::native::Event& e) {
    // A repeated event at the same position is ignored.
    if (held_ == nullptr || (e.X == lastX && e.Y == lastY)) return;
    const double fine = (e.Mods & ModShift) != 0 ? fineDrag : 1;
    const double previousY = lastY;
    lastX = e.X;
    lastY = e.Y;
    if (auto* d = dynamic_cast<dial*>(held_)) {
        const double along = (previousY - e.Y) / fine;
        if (along == 0) return;
        const base& b = d->data();
        const double old = b.snap(d->at(raw));
        // raw collects the movement without snapping, so slow moves that each fall short of a step
        // still add up to one.
        raw = std::clamp(raw + along / dragRange, 0.0, 1.0);
        const double now = b.snap(d->at(raw));
        // A drag breaks the pair, so the next press is not taken as the second of a double.
        click_ = {};
        if (now != old) change(now);
    } else if (auto* b = dynamic_cast<button*>(held_)) {
        const bool inside = b->box.inside(e.X, e.Y);
        if (inside != b->down) {
            b->down = inside;
            invalidate();
        }
    }
}

bool Panel::wheel(const ui::native::Event& e) {
    auto [w, pt] = at(e.X, e.Y);
    if (w == nullptr) return false;
    double notches = e.WheelY;
    const bool shift = (e.Mods & ModShift) != 0;
    // Some platforms report a wheel turned with Shift as horizontal movement.
    if (notches == 0 && shift) notches = -e.WheelX;
    // The event is still consumed, so the wheel does nothing else while a control is held or being
    // edited.
    if (held_ != nullptr || entry_ || list_ || notches == 0) return true;
    base& b = w->data();
    const int discrete = b.stops > 0 ? b.stops : b.steps;
    if (discrete > 0) {
        // Part notches are saved for stepped controls: three events of 0.4 reach 1.2, which turns
        // one step and keeps 0.2. Truncation works the same way in both directions.
        b.wheel += notches;
        notches = std::trunc(b.wheel);
        b.wheel -= notches;
    } else if (shift) {
        notches /= 10;
    }
    if (notches != 0) return w->turn(*this, notches);
    return true;
}

void Panel::nudgeHeld() {
    change(held_->data().moved(value(*held_), step));
}

void Panel::Tick() {
    if (window_ == nullptr) return;
    fileChosen();
    // The file callback may have detached the panel.
    if (window_ == nullptr) return;
    // Repeats the step while a number field is held; the cast gives null when nothing is.
    if (dynamic_cast<numberField*>(held_) != nullptr && now() >= repeat) {
        repeat = now() + repeatPeriod;
        nudgeHeld();
    }
    const bool animating = layout_.Skin && layout_.Skin->Tick();
    if (animating || looks() != painted_) invalidate();
}

look Panel::lookOf(const widget& w) const {
    look l;
    l.value = value(w);
    l.focused = focus_ == &w;
    l.disabled = !w.data().enabled();
    // A copy, so painted_ keeps the text as it was drawn and later typing shows up as a
    // difference.
    if (entry_ && entry_->w == &w) l.entry = entry_;
    l.pressed = w.pressedState();
    return l;
}

std::vector<look> Panel::looks() const {
    std::vector<look> out;
    out.reserve(widgets_.size());
    for (const auto& w : widgets_) out.push_back(lookOf(*w));
    return out;
}

std::vector<State> Panel::states() const {
    std::vector<State> out;
    out.reserve(widgets_.size());
    for (const auto& w : widgets_) {
        const look l = lookOf(*w);
        out.push_back({w->data().common.ID, l.value, w->text(l.value), l.focused, l.disabled,
                       l.entry.has_value(), l.pressed});
    }
    return out;
}

void Panel::Paint(const Image& image, double scale) {
    canvas_.target(image, scale);
    // Recorded before drawing, so the next Tick compares against exactly what this pass shows.
    painted_ = looks();
    if (layout_.Skin) {
        layout_.Skin->Paint(image, scale, states());
        // The skin draws the controls, but the open entry is still drawn by the panel, on top.
        if (entry_) {
            if (auto box = entry_->w->field()) paintEntry(canvas_, *entry_, *box);
        }
        return;
    }
    canvas_.clear(colorBackground);
    if (!layout_.Title.empty()) {
        canvas_.text(true, alignLeft, colorText, layout_.Title, 14, 24, 15);
        canvas_.fill(colorBorder, {14, 35, double(layout_.Width) - 28, 1});
    }
    // looks yields one element per control in the same order, so the index fits both.
    for (std::size_t i = 0; i < widgets_.size(); ++i) widgets_[i]->paint(canvas_, painted_[i]);
}

}  // namespace panelkit
