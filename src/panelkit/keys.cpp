// Keyboard navigation and activation of the focused control.
#include <algorithm>

#include "panelkit/panel.hpp"

namespace panelkit {

using namespace ui::native;

// Routes a key by the panel's state: nothing is handled while a control is held, an open list
// comes first, an open entry takes all keys but Tab, and the rest act on the focused control. Tab
// applies the entry before the focus moves. Meta shortcuts for the entry arrive separately through
// keyEquivalent.
bool Panel::key(const ui::native::Event& e) {
    if (held_ != nullptr) return false;
    if (list_) return listKey(e);
    const bool tab = e.Key == KeyTab || e.Key == KeyBackTab;
    if (entry_ && !tab) return typed(e);
    if ((e.Mods & (ModControl | ModAlt | ModMeta)) != 0) return false;
    if (tab) {
        const uint64_t att = attachment_;
        apply();
        // Applying may run code that detaches the panel; the focus moves only if the attachment is
        // unchanged.
        if (attachment_ == att) {
            nextFocus(e.Key == KeyBackTab || (e.Mods & ModShift) != 0);
        }
        return true;
    }
    widget* w = focus_;
    if (w == nullptr || !w->data().enabled()) return false;

    const base& b = w->data();
    auto* c = dynamic_cast<choice*>(w);
    const int n = b.stops > 0 ? b.stops : b.steps;
    const double fine = (e.Mods & ModShift) != 0 && n == 0 ? fineDrag : 1;
    // A tenth of the steps: 50 steps give 5, while 4 steps would give 0 and are raised to 1.
    const int page = n > 0 ? std::max(1, n / 10) : 10;
    switch (e.Key) {
        case KeyUp:
        case KeyDown:
        case KeyLeft:
        case KeyRight: {
            // Left and Right swap direction for a choice; Up is positive for both.
            const bool positive =
                e.Key == KeyUp || (c != nullptr ? e.Key == KeyLeft : e.Key == KeyRight);
            return w->turn(*this, (positive ? 1 : -1) / fine);
        }
        case KeyHome:
        case KeyEnd: {
            if (dynamic_cast<button*>(w) != nullptr) return false;
            const bool home = e.Key == KeyHome;
            if (c != nullptr && !c->values.empty()) {
                set(*w, home ? c->values.front() : c->values.back());
            } else {
                set(*w, home ? 0 : 1);
            }
            return true;
        }
        case KeyPageUp:
            return w->turn(*this, page);
        case KeyPageDown:
            return w->turn(*this, -page);
        case KeyEnter:
            w->enter(*this);
            return true;
        case KeySpace:
            return space(*w);
        default:
            return e.Rune == ' ' && tabbed_ && !w->field();
    }
}

bool Panel::keyEquivalent(const ui::native::Event& e) {
    if (!entry_ || held_ != nullptr || list_) return false;
    // Meta must be the only modifier besides Caps Lock.
    if ((e.Mods & ~ModCapsLock) != ModMeta) return false;
    char32_t letter = e.Rune;
    if (letter >= 'A' && letter <= 'Z') letter += 32;
    return clipboardKey(letter);
}

bool Panel::space(widget& w) {
    if (!tabbed_) return false;
    if (auto* c = dynamic_cast<choice*>(&w)) {
        openList(*c);
        return true;
    }
    if (w.field()) return false;
    w.enter(*this);
    return true;
}

void Panel::nextFocus(bool back) {
    const int n = static_cast<int>(widgets_.size());
    // Without a focused control, these starts lead to the last control going back and the first
    // going forward.
    int i = back ? 0 : -1;
    for (int k = 0; k < n; ++k) {
        if (widgets_[std::size_t(k)].get() == focus_) i = k;
    }
    for (int k = 0; k < n; ++k) {
        // Adding n keeps the remainder from being negative: with 3 controls, going back from 0
        // gives -1 + 3 = 2.
        i = ((back ? i - 1 : i + 1) % n + n) % n;
        widget* w = widgets_[std::size_t(i)].get();
        if (w->data().enabled()) {
            focus_ = w;
            tabbed_ = true;
            invalidate();
            return;
        }
    }
}

}  // namespace panelkit
