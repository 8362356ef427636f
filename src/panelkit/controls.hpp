// The panel's controls: the descriptions a Layout is made of (Dial, Choice,
// Button), the widgets they build, and the value helpers every widget shares
// (snapping, wheel steps, display text and typed-text parsing).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/error.hpp"
#include "framework/param/parameter.hpp"
#include "panelkit/canvas.hpp"

namespace panelkit {

class Panel;
struct look;

// What a hit test finds on a widget.
enum part : int {
    partNone = 0,
    partBody = 1,
    partValue = 2,
    partMinus = 3,
    partPlus = 4,
    partChoice = 5,
};

inline constexpr double boxHeight = 24;
inline constexpr double boxRadius = 4;
inline constexpr double stepWidth = 24;
inline constexpr double dialRadius = 24;
inline constexpr double textSize = 12;
inline constexpr double scaleSize = 10;

// What every control description carries.
struct Common {
    uint32_t ID = 0;
    // Empty: the parameter's name.
    std::string Label;
    std::function<bool()> Enabled;
    // Maps the parameter's normalised value to the value shown.
    std::function<double(double)> Value;
    // Maps a normalised value to its display text.
    std::function<std::string(double)> Format;
    // Maps typed text to a plain value; false when it does not read.
    std::function<std::pair<double, bool>(std::string_view)> Parse;
    // Receives edits instead of the host.
    std::function<void(double)> Edit;
    // Edited directly instead of a host parameter.
    framework::param::ParameterPtr Local;
    // Plain step size; 0 means the parameter's own steps.
    double Step = 0;
};

// What every widget embeds: its description and the parameter's shape.
struct base {
    panelkit::Common common;
    framework::param::Parameter* param = nullptr;
    // Discrete positions minus one; 0 = continuous.
    int steps = 0;
    // A choice's number of values minus one.
    int stops = 0;
    // Wheel notches carried over to the next wheel event.
    double wheel = 0;

    bool enabled() const;
    // Performs the edit itself when the widget has Edit or Local.
    bool keep(double v) const;
    double snap(double v) const;
    // v moved by n wheel notches (1 % of the range, or one step).
    double moved(double v, double n) const;
    int index(double v) const;
    // The label, or the parameter's name.
    std::string label() const;
    std::string shown(double v) const;
    // The text a text entry starts with: the leading number of shown(v).
    std::string editable(double v) const;
    // Typed text as a normalised value; false when it does not read.
    std::pair<double, bool> parse(std::string_view text, double v) const;
};

// A built control. Widgets stay in layout order, which is also their
// hit-test, focus and paint order.
class widget {
  public:
    explicit widget(base b) : b_(std::move(b)) {}
    virtual ~widget() = default;
    widget(const widget&) = delete;
    widget& operator=(const widget&) = delete;

    base& data() { return b_; }
    const base& data() const { return b_; }

    virtual part hit(double x, double y) const = 0;
    virtual void press(Panel& p, part pt, double x, double y) = 0;
    // Answers whether the wheel or key turn was used.
    virtual bool turn(Panel& p, double notches) = 0;
    // Keyboard activation.
    virtual void enter(Panel& p) = 0;
    // The box a text entry is shown in, for widgets that take typed values.
    virtual std::optional<rect> field() const { return std::nullopt; }
    virtual void paint(canvas& c, const look& l) const = 0;
    // The display text of a value.
    virtual std::string text(double v) const { return b_.shown(v); }
    // Whether the widget shows itself pushed in (a held button).
    virtual bool pressedState() const { return false; }

  protected:
    base b_;
};

// A control description of a Layout.
class Control {
  public:
    virtual ~Control() = default;
    virtual const panelkit::Common& common() const = 0;
    // Buttons need no parameter; every other control does.
    virtual bool needsParameter() const { return true; }
    virtual common::Result<std::unique_ptr<widget>> build(base b) const = 0;
};

// A rotary knob for a continuous or stepped parameter.
struct Dial final : Control {
    panelkit::Common Common;
    double X = 0, Y = 0;  // centre
    double Radius = 0;    // 0: dialRadius
    double ValueY = 0;    // 0: Y + radius + 14
    // Given together: value to dial position and back.
    std::function<double(double)> Place, At;
    std::string Low, High;  // end captions

    const panelkit::Common& common() const override { return Common; }
    common::Result<std::unique_ptr<widget>> build(base b) const override;
};

// A box showing one of several values, opened as a popup list.
struct Choice final : Control {
    panelkit::Common Common;
    double X = 0, Y = 0, W = 0;
    double LabelX = 0;  // above 0: the label is drawn at this x, left of the box
    std::vector<std::string> Choices;
    std::vector<double> Values;  // plain values

    const panelkit::Common& common() const override { return Common; }
    common::Result<std::unique_ptr<widget>> build(base b) const override;
};

// A push button; its label is Common.Label.
struct Button final : Control {
    panelkit::Common Common;
    double X = 0, Y = 0, W = 0;
    std::function<void()> Press;

    const panelkit::Common& common() const override { return Common; }
    bool needsParameter() const override { return false; }
    common::Result<std::unique_ptr<widget>> build(base b) const override;
};

// A number field with minus and plus steppers.
struct NumberField final : Control {
    panelkit::Common Common;
    double X = 0, Y = 0, W = 0;
    double LabelX = 0;
    double Stacked = 0;  // width of stacked steppers; 0 = side steppers

    const panelkit::Common& common() const override { return Common; }
    common::Result<std::unique_ptr<widget>> build(base b) const override;
};

// Base of box-shaped widgets.
class row : public widget {
  public:
    row(base b, rect box, double labelX) : widget(std::move(b)), box(box), labelX(labelX) {}

    rect box;
    double labelX;

  protected:
    // The label left of the box, the focus ring and the box itself.
    void paintLabel(canvas& c, const look& l) const;
};

class dial final : public widget {
  public:
    dial(base b, const Dial& d, double r, double valueY);

    part hit(double x, double y) const override;
    void press(Panel& p, part pt, double x, double y) override;
    bool turn(Panel& p, double notches) override;
    void enter(Panel& p) override;
    std::optional<rect> field() const override { return valueBox(); }
    void paint(canvas& c, const look& l) const override;

    rect valueBox() const;
    double x, y, r, valueY;
    std::string low, high;
    std::function<double(double)> place, at;
};

class choice final : public row {
  public:
    choice(base b, rect box, double labelX, std::vector<std::string> names,
           std::vector<double> values)
        : row(std::move(b), box, labelX), names(std::move(names)), values(std::move(values)) {}

    part hit(double x, double y) const override;
    void press(Panel& p, part pt, double x, double y) override;
    bool turn(Panel& p, double notches) override;
    void enter(Panel& p) override;
    std::optional<rect> field() const override;
    void paint(canvas& c, const look& l) const override;
    std::string text(double v) const override;

    // The entry showing v; -1 when v matches none.
    int entry(double v) const;
    // entry(v), else the closest value (the first on a tie).
    int nearest(double v) const;
    // The entry n whole positions from v; -1 for no move.
    int next(int n, double v) const;

    std::vector<std::string> names;
    std::vector<double> values;  // normalised, rising
};

class numberField final : public row {
  public:
    numberField(base b, rect box, double labelX, double stacked)
        : row(std::move(b), box, labelX), stacked(stacked) {}

    part hit(double x, double y) const override;
    void press(Panel& p, part pt, double x, double y) override;
    bool turn(Panel& p, double notches) override;
    void enter(Panel& p) override;
    std::optional<rect> field() const override;
    void paint(canvas& c, const look& l) const override;

    double stacked;
};

class button final : public row {
  public:
    button(base b, rect box, std::function<void()> pushed)
        : row(std::move(b), box, 0), pushed(std::move(pushed)) {}

    part hit(double x, double y) const override;
    void press(Panel& p, part pt, double x, double y) override;
    bool turn(Panel&, double) override { return false; }
    void enter(Panel& p) override;
    void paint(canvas& c, const look& l) const override;
    std::string text(double) const override { return b_.label(); }
    bool pressedState() const override { return down; }

    // Calls Press when set and the button is enabled.
    void push();

    std::function<void()> pushed;
    bool down = false;
};

}  // namespace panelkit
