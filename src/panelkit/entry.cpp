// The one-line text entry in which a value is typed.
#include <algorithm>
#include <cmath>

#include "common/utf8.hpp"
#include "panelkit/panel.hpp"
#include "panelkit/theme.hpp"

namespace panelkit {

using namespace ui::native;

namespace {

// Keeps at most one open edit in entry_, as decoded code points plus a caret and an anchor whose
// span is the selection. Opening decodes the control's editable text, keys and pasted text change
// it through insert, and apply encodes and parses it and hands a valid result to set. Caret and
// anchor count code points, not bytes, so a step never lands inside a UTF-8 sequence. Clicks,
// scrolling and painting all measure the same encoded text, which keeps the caret under the
// pointer and in view.
std::u32string decode(std::string_view s) {
    std::u32string out;
    for (std::size_t pos = 0; pos < s.size();) {
        const common::Rune r = common::DecodeRune(s, pos);
        out.push_back(r.value);
        pos += r.size;
    }
    return out;
}

std::string encode(std::u32string_view s) {
    std::string out;
    for (char32_t r : s) common::AppendRune(out, r);
    return out;
}

// Covers the C0 range, DEL and the C1 range. insert drops these, so a pasted tab or line break
// cannot enter the one-line text.
bool isControl(char32_t r) {
    return r < 0x20 || (r >= 0x7F && r < 0xA0);
}

double widthOf(std::u32string_view s) {
    return textWidth(true, encode(s), textSize);
}

// Where code point i of the entry's text starts: a text that fits is centred
// in the box; a wider one starts at the padding, moved left by its scroll.
double entryOffset(const entry& e, std::size_t i, rect box) {
    const std::u32string_view t = e.text;
    const double whole = widthOf(t);
    if (whole <= box.w - 2 * entryPad) {
        // With box.x 10, box.w 100 and a text 40 wide, code point 0 starts at 10 + 50 - 20 = 40.
        return box.x + box.w / 2 - whole / 2 + widthOf(t.substr(0, i));
    }
    return box.x + entryPad - e.scroll + widthOf(t.substr(0, i));
}

// The part of the box the entry's text, selection and caret may touch.
rect entryClip(rect box) {
    const double inset = entryPad / 2;
    return {box.x + inset, box.y + inset, box.w - 2 * inset, box.h - 2 * inset};
}

}  // namespace

// Does nothing for a control without a field. The caret goes to the end and the anchor stays at 0,
// so the whole text starts selected and the first typed character replaces it.
void Panel::open(widget& w) {
    if (!w.field()) return;
    const std::string text = w.data().editable(value(w));
    entry_ = entry{&w, decode(text), 0, 0, text};
    entry_->caret = entry_->text.size();
    follow();
    invalidate();
}

// Moves the entry out and clears entry_ first, so code reached from parse or set finds no open
// edit. Unchanged text returns early: a value of 0.12345 shown as 0.12 is not rounded just by
// opening and leaving the entry. Text that does not parse is dropped and the value stays.
void Panel::apply() {
    if (!entry_) return;
    const entry e = std::move(*entry_);
    entry_.reset();
    invalidate();
    const std::string text = encode(e.text);
    if (text == e.before) return;
    auto [v, ok] = e.w->data().parse(text, value(*e.w));
    if (ok) set(*e.w, v);
}

void Panel::insert(std::string_view s) {
    if (!entry_) return;
    entry& e = *entry_;
    std::u32string add = decode(s);
    std::erase_if(add, isControl);
    const std::size_t lo = std::min(e.anchor, e.caret), hi = std::max(e.anchor, e.caret);
    const std::size_t rest = e.text.size() - (hi - lo);
    // The selection counts as freed space: with a limit of 10, a text of 9 and 2 selected, rest is
    // 7 and 3 more fit. The test keeps the unsigned subtraction from wrapping.
    const std::size_t room = rest < entryLimit ? entryLimit - rest : 0;
    if (add.size() > room) add.resize(room);
    e.text.replace(lo, hi - lo, add);
    e.caret = e.anchor = std::min(lo + add.size(), e.text.size());
    follow();
}

// Without a selection, the caret steps over the neighbouring code point while the anchor stays,
// and the empty insert then removes the span between them. At the end of the text in that
// direction nothing moves, so nothing is deleted.
void Panel::erase(int d) {
    if (!entry_) return;
    entry& e = *entry_;
    if (e.anchor == e.caret) {
        if (d < 0 && e.caret > 0) --e.caret;
        if (d > 0 && e.caret < e.text.size()) ++e.caret;
    }
    insert("");
}

void Panel::follow() {
    if (!entry_) return;
    const std::optional<rect> box = entry_->w->field();
    if (!box) return;
    entry& e = *entry_;
    const std::u32string_view t = e.text;
    const double room = box->w - 2 * entryPad, whole = widthOf(t);
    if (whole <= room) {
        e.scroll = 0;
        return;
    }
    // The caret bar is one unit wide; scroll as little as keeps it inside.
    const double caret = widthOf(t.substr(0, e.caret));
    if (caret < e.scroll) e.scroll = caret;
    if (caret + 1 > e.scroll + room) e.scroll = caret + 1 - room;
    // With room 80, a text 120 wide and the caret at its end, the scroll becomes 120 + 1 - 80 =
    // 41, which is also the upper bound. The clamp pulls the scroll back after the text has
    // shrunk.
    e.scroll = std::clamp(e.scroll, 0.0, whole + 1 - room);
}

double Panel::offset(std::size_t i, rect box) const {
    return entryOffset(*entry_, i, box);
}

// Tries every caret position, including the one after the last code point, and keeps the earlier
// one on a tie. Any selection is cleared.
void Panel::place(double x, rect box) {
    if (!entry_) return;
    std::size_t best = 0;
    double bestDistance = std::abs(offset(0, box) - x);
    for (std::size_t i = 1; i <= entry_->text.size(); ++i) {
        const double d = std::abs(offset(i, box) - x);
        if (d < bestDistance) best = i, bestDistance = d;
    }
    entry_->caret = entry_->anchor = best;
    follow();
}

// Expects a lower-case letter; both callers fold capitals first. False means the letter is no
// shortcut here.
bool Panel::clipboardKey(char32_t letter) {
    if (!entry_) return false;
    entry& e = *entry_;
    switch (letter) {
        case 'a':
            e.anchor = 0;
            e.caret = e.text.size();
            break;
        case 'c':
        case 'x': {
            const std::size_t lo = std::min(e.anchor, e.caret), hi = std::max(e.anchor, e.caret);
            if (hi > lo) {
                window_->SetClipboardText(encode(std::u32string_view(e.text).substr(lo, hi - lo)));
                // The text is copied before it is removed, and entry_ is tested again in case the
                // window call ended the edit.
                if (letter == 'x' && entry_) insert("");
            }
            break;
        }
        case 'v':
            // The text does not come back from this call but as an EventClipboard, which Event
            // passes to insert.
            window_->RequestClipboardText();
            break;
        default:
            return false;
    }
    follow();
    invalidate();
    return true;
}

// Needs an open entry. It returns true for every key, so none reaches the control behind the
// entry.
bool Panel::typed(const ui::native::Event& e) {
    entry& en = *entry_;
    const bool shift = (e.Mods & ModShift) != 0;
    const bool control = (e.Mods & ModControl) != 0;
    const bool alt = (e.Mods & ModAlt) != 0;
    switch (e.Key) {
        case KeyLeft:
        case KeyRight:
            if (e.Key == KeyLeft && en.caret > 0) --en.caret;
            if (e.Key == KeyRight && en.caret < en.text.size()) ++en.caret;
            if (!shift) en.anchor = en.caret;
            break;
        case KeyHome:
        case KeyEnd:
            en.caret = e.Key == KeyHome ? 0 : en.text.size();
            if (!shift) en.anchor = en.caret;
            break;
        case KeyEnter:
            apply();
            // apply has cleared entry_, so en is no longer valid here.
            return true;
        case KeyEscape:
            entry_.reset();
            break;
        case KeyBackspace:
        case KeyDelete:
            erase(e.Key == KeyBackspace ? -1 : 1);
            break;
        default: {
            if (control && !alt && e.Key == KeyNone) {
                char32_t letter = 0;
                if (e.RawKey >= 'a' && e.RawKey <= 'z') letter = e.RawKey;
                if (e.RawKey >= 'A' && e.RawKey <= 'Z') letter = e.RawKey + 32;
                if (letter != 0 && clipboardKey(letter)) return true;
            }
            // Control together with Alt still types, since some keyboard layouts report AltGr as
            // that pair.
            if (e.Rune != 0 && (!control || alt) && (e.Mods & ModMeta) == 0) {
                insert(encode(std::u32string(1, e.Rune)));
            }
            break;
        }
    }
    follow();
    invalidate();
    return true;
}

void paintEntry(canvas& c, const entry& e, rect box) {
    c.box(colorBody, colorAccent, box, boxRadius);
    const double m = box.y + box.h / 2;
    const auto at = [&](std::size_t i) { return entryOffset(e, i, box); };
    const rect clip = entryClip(box);
    const auto fill = [&](RGBA ink, rect r) {
        // A scrolled selection can begin far left of the box, so each rectangle is cut to the clip
        // before it is filled.
        const rect shown = intersect(r, clip);
        if (shown.w > 0 && shown.h > 0) c.fill(ink, shown);
    };
    const std::size_t lo = std::min(e.anchor, e.caret), hi = std::max(e.anchor, e.caret);
    if (hi > lo) fill(mix(colorBody, colorAccent, 0.45), {at(lo), m - 8, at(hi) - at(lo), 16});
    c.text(clip, true, alignLeft, colorText, encode(e.text), at(0), m + 4.5, textSize);
    fill(colorText, {at(e.caret), m - 8, 1, 16});
}

}  // namespace panelkit
