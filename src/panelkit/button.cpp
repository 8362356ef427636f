// The push button and the number field with its steppers.
#include <algorithm>

#include "panelkit/controls.hpp"
#include "panelkit/panel.hpp"
#include "panelkit/theme.hpp"

namespace panelkit {

common::Result<std::unique_ptr<widget>> Button::build(base b) const {
    return {std::make_unique<button>(std::move(b), rect{X, Y, W, boxHeight}, Press), {}};
}

part button::hit(double x, double y) const {
    return box.inside(x, y) ? partBody : partNone;
}

// Marks the button as down and nothing more; the callback runs from push(). When the hold is
// refused, down stays false and no repaint is asked for.
void button::press(Panel& p, part, double, double) {
    if (!p.hold(*this)) return;
    down = true;
    p.invalidate();
}

void button::enter(Panel&) {
    push();
}

void button::push() {
    if (pushed && b_.enabled()) pushed();
}

void button::paint(canvas& c, const look& l) const {
    paintLabel(c, l);
    RGBA ink = l.disabled ? colorQuiet : colorText;
    // Comes after the disabled choice, so the pressed ink wins when both states apply.
    if (l.pressed) {
        c.round(colorAccent, box, boxRadius);
        ink = colorOnAccent;
    }
    c.text(false, alignCenter, ink, b_.label(), box.x + box.w / 2, box.y + 16.5, textSize);
}

common::Result<std::unique_ptr<widget>> NumberField::build(base b) const {
    return {std::make_unique<numberField>(std::move(b), rect{X, Y, W, boxHeight}, LabelX, Stacked),
            {}};
}

// Must cover the same area that hit() reports as partValue, since the text entry is painted here.
// With a width of 100, side steppers leave 52 units starting 24 in; steppers stacked 20 wide leave
// the left 80.
std::optional<rect> numberField::field() const {
    if (stacked > 0) return rect{box.x, box.y, box.w - stacked, box.h};
    return rect{box.x + stepWidth, box.y, box.w - 2 * stepWidth, box.h};
}

part numberField::hit(double x, double y) const {
    if (!box.inside(x, y)) return partNone;
    if (stacked > 0) {
        if (x < box.x + box.w - stacked) return partValue;
        // Stacked steppers split the box at half its height, plus above minus: in a box 24 high, y
        // offsets below 12 raise the value and the rest lower it.
        return y < box.y + box.h / 2 ? partPlus : partMinus;
    }
    if (x < box.x + stepWidth) return partMinus;
    if (x >= box.x + box.w - stepWidth) return partPlus;
    return partValue;
}

void numberField::press(Panel& p, part pt, double, double) {
    if (pt == partValue) {
        p.open(*this);
        return;
    }
    if (pt != partMinus && pt != partPlus) return;
    // The direction is recorded before the hold is requested. If the hold is refused, no repeat
    // time is set and the value stays; otherwise the first step is applied at once and p.repeat
    // lies repeatDelay ahead.
    p.step = pt == partPlus ? 1 : -1;
    if (!p.hold(*this)) return;
    p.repeat = p.now() + repeatDelay;
    p.change(b_.moved(p.value(*this), p.step));
}

// Edits through p.set without taking a hold, unlike the steppers, and reports the turn as used
// even if the value cannot move further.
bool numberField::turn(Panel& p, double notches) {
    p.set(*this, b_.moved(p.value(*this), notches));
    return true;
}

void numberField::enter(Panel& p) {
    p.open(*this);
}

void numberField::paint(canvas& c, const look& l) const {
    paintLabel(c, l);
    const RGBA sign = l.disabled ? colorQuiet : colorLabel;
    if (stacked > 0) {
        const double sx = box.x + box.w - stacked;
        c.fill(colorBorder, {sx - 1, box.y + 1, 1, box.h - 2});
        c.fill(colorBorder, {sx, box.y + box.h / 2, stacked - 1, 1});
        // Both signs are centred in the stacked column, plus at a quarter and minus at three
        // quarters of the box height, matching the halves hit() tests.
        const double mx = sx + stacked / 2;
        const point minus[2] = {{mx - 3, box.y + box.h * 0.75}, {mx + 3, box.y + box.h * 0.75}};
        const point plusH[2] = {{mx - 3, box.y + box.h * 0.25}, {mx + 3, box.y + box.h * 0.25}};
        const point plusV[2] = {{mx, box.y + box.h * 0.25 - 3}, {mx, box.y + box.h * 0.25 + 3}};
        c.line(minus, sign, 1.5);
        c.line(plusH, sign, 1.5);
        c.line(plusV, sign, 1.5);
    } else {
        c.fill(colorBorder, {box.x + 24, box.y + 1, 1, box.h - 2});
        c.fill(colorBorder, {box.x + box.w - 25, box.y + 1, 1, box.h - 2});
        const point minus[2] = {{box.x + 8.5, box.y + 12}, {box.x + 16.5, box.y + 12}};
        const double px = box.x + box.w - 12.5, py = box.y + 12;
        const point plusH[2] = {{px - 4, py}, {px + 4, py}};
        const point plusV[2] = {{px, py - 4}, {px, py + 4}};
        c.line(minus, sign, 1.5);
        c.line(plusH, sign, 1.5);
        c.line(plusV, sign, 1.5);
    }
    // An open entry replaces the number, so the normal text is skipped. field() has a value in
    // both stepper layouts, which makes the dereference valid.
    if (l.entry) {
        paintEntry(c, *l.entry, *field());
        return;
    }
    c.text(true, alignCenter, l.disabled ? colorQuiet : colorText, b_.shown(l.value),
           box.x + box.w / 2, box.y + 16.5, textSize);
}

}  // namespace panelkit
