// The dial and the choice: building, hit tests, behaviour and painting.
#include "panelkit/controls.hpp"

#include <algorithm>
#include <cmath>

#include "common/format.hpp"
#include "panelkit/panel.hpp"
#include "panelkit/theme.hpp"

namespace panelkit {

namespace {

constexpr double kStart = 2.356194490192345;  // 3π/4, lower left
constexpr double kSweep = 4.71238898038469;   // 3π/2, clockwise over the top
constexpr double kEnd = 7.0685834705770345;   // 9π/4, lower right
constexpr double kHalfRoot2 = 0.7071067811865476;
constexpr double kArrowWidth = 24;

double identity(double v) {
    return v;
}

// Used for error messages, where a description without a parameter must still be identifiable by
// its label.
std::string nameOf(const base& b) {
    return b.param != nullptr ? b.param->Name : b.common.Label;
}

RGBA ink(const look& l, RGBA on) {
    return l.disabled ? colorQuiet : on;
}

// A caption's drawn extent, from its baseline - 7.5, 9.7 high.
struct caption {
    // Borrows the dial's low or high string, so a caption must not outlive the widget.
    std::string_view s;
    textAlign align = alignCenter;
    double x = 0, baseline = 0, width = 0;

    double left() const {
        if (align == alignCenter) return x - width / 2;
        return align == alignRight ? x - width : x;
    }
    rect bounds() const { return {left(), baseline - 7.5, width, 9.7}; }
};

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool overlaps(rect a, rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void row::paintLabel(canvas& c, const look& l) const {
    if (labelX > 0) {
        c.text(false, alignLeft, ink(l, colorLabel), b_.label(), labelX, box.y + box.h / 2 + 4.5,
               textSize);
    }
    // The ring is an accent shape 2.5 units larger than the box with a background shape 1 unit
    // larger on top, which leaves 1.5 units of accent. The box must be drawn last, over both.
    if (l.focused) {
        c.round(mix(colorAccent, colorBackground, 0.4),
                {box.x - 2.5, box.y - 2.5, box.w + 5, box.h + 5}, 6.5);
        c.round(colorBackground, {box.x - 1, box.y - 1, box.w + 2, box.h + 2}, 5);
    }
    c.box(colorBody, colorBorder, box, boxRadius);
}

common::Result<std::unique_ptr<widget>> Dial::build(base b) const {
    // Place and At are inverses of each other, so one without the other is refused; with neither,
    // the constructor uses identity for both and callers need no null check.
    if (static_cast<bool>(Place) != static_cast<bool>(At)) {
        return {nullptr,
                common::Errorf("panelkit: the dial of %q needs both Place and At", nameOf(b))};
    }
    const double r = Radius != 0 ? Radius : dialRadius;
    // A dial at Y = 100 with the default radius 24 puts its value at 138.
    const double valueY = ValueY != 0 ? ValueY : Y + r + 14;
    return {std::make_unique<dial>(std::move(b), *this, r, valueY), {}};
}

dial::dial(base b, const Dial& d, double r, double valueY)
    : widget(std::move(b)),
      x(d.X),
      y(d.Y),
      r(r),
      valueY(valueY),
      low(d.Low),
      high(d.High),
      place(d.Place ? d.Place : identity),
      at(d.At ? d.At : identity) {}

rect dial::valueBox() const {
    // The box grows with the knob but never gets narrower than 56: radius 24 gives 64, radius 16
    // gives 56.
    const double w = std::max(56.0, 16 + 2 * r);
    return {x - w / 2, valueY - 10, w, 20};
}

part dial::hit(double px, double py) const {
    // The knob is tested first with a margin of 4 units, so it wins wherever it overlaps the value
    // box.
    if (std::hypot(px - x, py - y) <= r + 4) return partBody;
    if (valueBox().inside(px, py)) return partValue;
    return partNone;
}

void dial::press(Panel& p, part pt, double px, double py) {
    if (pt == partValue) {
        p.open(*this);
        return;
    }
    p.lastX = px;
    p.lastY = py;
    if (!p.hold(*this)) return;
    // p.raw holds a dial position, not a value, hence the call to place. The value is clamped
    // first so place receives a number in 0..1.
    p.raw = place(std::clamp(p.value(*this), 0.0, 1.0));
    // Written again after hold, so the drag starts from this press even if taking the hold touched
    // the stored position.
    p.lastX = px;
    p.lastY = py;
}

bool dial::turn(Panel& p, double notches) {
    const double shown = p.value(*this);
    // moved runs before the comparison because it can carry part of a notch over to the next
    // event; an edit is sent only when the result differs from the current snapped value.
    const double m = b_.moved(shown, notches);
    if (m != b_.snap(shown)) p.set(*this, m);
    return true;
}

void dial::enter(Panel& p) {
    p.open(*this);
}

void dial::paint(canvas& c, const look& l) const {
    if (l.focused) {
        c.disc(mix(colorAccent, colorBackground, 0.4), x, y, r + 5.5);
        c.disc(colorBackground, x, y, r + 4);
    }
    const double v = b_.snap(l.value);
    const double pos = place(v);
    c.arc(colorTrack, x, y, r, kStart, kEnd, r / 5);
    // Position 0.5 gives 2.356 + 2.356 = 4.712, which is 3π/2 and points straight up because y
    // grows downwards.
    const double theta = kStart + kSweep * pos;
    // At zero no value arc is drawn, since even a zero-length sweep would still be stroked. The
    // test looks at the value, not at the position place returns.
    if (v > 0) c.arc(ink(l, colorAccent), x, y, r, kStart, theta, r / 5);
    // Drawn after the arcs and before the pointer, whose ends at 0.3 and 0.62 of the radius lie
    // inside this disc.
    c.disc(colorBody, x, y, 0.72 * r);
    const double cs = std::cos(theta), sn = std::sin(theta);
    const point pointer[2] = {{x + cs * 0.3 * r, y + sn * 0.3 * r},
                              {x + cs * 0.62 * r, y + sn * 0.62 * r}};
    c.line(pointer, ink(l, colorText), std::max(2.0, r / 10));
    c.text(false, alignCenter, ink(l, colorLabel), b_.label(), x, y - r - 12, textSize);

    if (!low.empty() || !high.empty()) {
        // The arc ends sit 45 degrees below the centre, so each caption is first centred under its
        // own end, 16.97 units to the side for radius 24.
        const double e = r * kHalfRoot2;
        caption lo{low, alignCenter, x - e, y + r + 14.5, textWidth(false, low, scaleSize)};
        caption hi{high, alignCenter, x + e, y + r + 14.5, textWidth(false, high, scaleSize)};
        const rect box = valueBox();
        // Captions need at least 3 units between them and must stay clear of the value box. With
        // the default ValueY the box spans y + r + 4 to y + r + 24 and they hit it, so they move
        // to the sides.
        const bool crowded = !low.empty() && !high.empty() && hi.left() < lo.left() + lo.width + 3;
        const bool covers = (!low.empty() && overlaps(lo.bounds(), box)) ||
                            (!high.empty() && overlaps(hi.bounds(), box));
        if (crowded || covers) {
            const double b2 = y + e + 2.65;
            const double rise = b2 - 7.5 - y;
            // Finds how far out the focus ring, of radius r + 5.5, reaches at the height of the
            // caption's top edge, and adds 1.5. For radius 24, rise is 12.12 and d is 28.4. The
            // right-aligned low caption and left-aligned high one then grow away from the dial.
            const double d = std::sqrt((r + 5.5) * (r + 5.5) - rise * rise) + 1.5;
            lo = {low, alignRight, x - d, b2, lo.width};
            hi = {high, alignLeft, x + d, b2, hi.width};
        }
        for (const caption& cap : {lo, hi}) {
            if (!cap.s.empty()) {
                c.text(false, cap.align, colorQuiet, cap.s, cap.x, cap.baseline, scaleSize);
            }
        }
    }

    if (l.entry) {
        paintEntry(c, *l.entry, valueBox());
        return;
    }
    c.text(true, alignCenter, ink(l, colorText), b_.shown(l.value), x, valueY + 4, textSize);
}

common::Result<std::unique_ptr<widget>> Choice::build(base b) const {
    const std::string name = nameOf(b);
    std::vector<std::string> names;
    std::vector<double> values;
    if (Values.empty()) {
        // Without Values the entries are evenly spaced steps, and given names override the
        // parameter's step count: four names make steps 3, at 0, 1/3, 2/3 and 1. A single name
        // makes steps 0 and is refused.
        if (!Choices.empty()) b.steps = static_cast<int>(Choices.size()) - 1;
        if (b.steps <= 0) {
            return {nullptr, common::Errorf("panelkit: parameter %q has no choices", name)};
        }
        names = Choices;
        if (names.empty()) {
            for (int i = 0; i <= b.steps; ++i) names.push_back(b.shown(double(i) / b.steps));
        }
    } else {
        if (!Choices.empty() && Choices.size() != Values.size()) {
            return {nullptr, common::Errorf("panelkit: %q has %d names for %d values", name,
                                            Choices.size(), Values.size())};
        }
        b.stops = static_cast<int>(Values.size()) - 1;
        for (std::size_t i = 0; i < Values.size(); ++i) {
            // Values are compared after normalising and snapping, so two plain values that fall on
            // the same step are refused like duplicates. entry() and next() depend on this rising
            // order.
            const double v = b.snap(b.param->Normalize(Values[i]));
            if (!values.empty() && !(v > values.back())) {
                return {nullptr, common::Errorf("panelkit: the values of %q do not rise", name)};
            }
            values.push_back(v);
            names.push_back(Choices.empty() ? b.shown(v) : Choices[i]);
        }
    }
    return {std::make_unique<choice>(std::move(b), rect{X, Y, W, boxHeight}, LabelX,
                                     std::move(names), std::move(values)),
            {}};
}

int choice::entry(double v) const {
    if (values.empty()) return b_.index(v);
    const double s = b_.snap(v);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Both sides are snapped, so the tolerance has to absorb rounding error only.
        if (std::abs(values[i] - s) <= 1e-6) return static_cast<int>(i);
    }
    return -1;
}

int choice::nearest(double v) const {
    if (const int e = entry(v); e >= 0) return e;
    if (values.empty()) return 0;
    int best = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        // The strict comparison keeps the earlier entry on a tie: with 0, 0.5 and 1, the value
        // 0.25 gives entry 0.
        if (std::abs(values[i] - v) < std::abs(values[std::size_t(best)] - v)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

int choice::next(int n, double v) const {
    const int count = static_cast<int>(values.empty() ? names.size() : values.size());
    int r;
    if (const int e = entry(v); e >= 0) {
        r = e + n;
    } else {
        const double s = b_.snap(v);
        // k becomes the first entry not below the value. With 0.2, 0.5 and 0.8, the value 0.6
        // gives k = 2, so one step forward lands on 0.8 and one back on 0.5.
        int k = 0;
        while (k < count && values[std::size_t(k)] < s) ++k;
        r = n > 0 ? k + n - 1 : (n < 0 ? k + n : nearest(v));
        // From between entries a step past either end means no move, whereas a start on an entry
        // is clamped to the first or last one below.
        if (r < 0 || r >= count) return -1;
    }
    return std::clamp(r, 0, count - 1);
}

std::optional<rect> choice::field() const {
    // Without Values there is nothing to type into, so the whole box opens the list; hit() draws
    // the same distinction.
    if (values.empty()) return std::nullopt;
    return rect{box.x, box.y, box.w - kArrowWidth, box.h};
}

part choice::hit(double px, double py) const {
    if (!box.inside(px, py)) return partNone;
    if (!values.empty() && px < box.x + box.w - kArrowWidth) return partValue;
    return partBody;
}

void choice::press(Panel& p, part pt, double, double) {
    if (pt == partValue) {
        p.open(*this);
    } else if (pt == partBody) {
        p.openList(*this);
    }
}

bool choice::turn(Panel& p, double notches) {
    const double v = p.value(*this);
    if (values.empty()) {
        p.set(*this, b_.moved(v, -notches));
        return true;
    }
    // Notches are negated so that positive ones move towards the start of the list. The fraction
    // is cut off: 1.7 notches become n = -1. With n = 0 an off-list value goes to its nearest
    // entry.
    const int i = next(static_cast<int>(std::trunc(-notches)), v);
    if (i >= 0) p.set(*this, values[std::size_t(i)]);
    return true;
}

void choice::enter(Panel& p) {
    if (values.empty()) {
        p.openList(*this);
    } else {
        p.open(*this);
    }
}

std::string choice::text(double v) const {
    const int e = entry(v);
    // A value that matches no entry, which typing can produce, is shown in the parameter's own
    // format.
    if (e >= 0 && e < static_cast<int>(names.size())) return names[std::size_t(e)];
    return b_.shown(v);
}

void choice::paint(canvas& c, const look& l) const {
    paintLabel(c, l);
    if (!values.empty()) {
        c.fill(colorBorder, {box.x + box.w - 25, box.y + 1, 1, box.h - 2});
    }
    // Text entry needs a field, so a choice without Values keeps showing its name here.
    if (l.entry && field()) {
        paintEntry(c, *l.entry, *field());
    } else {
        c.text(false, alignLeft, ink(l, colorText), text(l.value), box.x + 9, box.y + 16.5,
               textSize);
    }
    const double a = box.x + box.w - 14;
    const point chevron[3] = {{a - 4, box.y + 10}, {a, box.y + 14}, {a + 4, box.y + 10}};
    c.line(chevron, ink(l, colorLabel), 1.5);
}

}  // namespace panelkit
