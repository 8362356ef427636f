// The panel: builds widgets from a declarative Layout, routes pointer, wheel
// and key events to them, turns their edits into parameter gestures towards
// the host and paints them through the canvas. All coordinates are logical
// units of the layout. Everything runs on the editor's UI thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/error.hpp"
#include "panelkit/canvas.hpp"
#include "panelkit/controls.hpp"
#include "panelkit/files.hpp"
#include "panelkit/source.hpp"
#include "ui/editorkit/controls.hpp"
#include "ui/native/event.hpp"

namespace panelkit {

using clock = std::chrono::steady_clock;

inline constexpr std::chrono::milliseconds doubleClick{400};
inline constexpr double doubleReach = 4;
inline constexpr std::chrono::milliseconds repeatDelay{400};
inline constexpr std::chrono::milliseconds repeatPeriod{50};
inline constexpr std::chrono::milliseconds reopenDelay{250};
inline constexpr double dragRange = 200;
inline constexpr double fineDrag = 10;
// Code points a text entry holds at most.
inline constexpr std::size_t entryLimit = 24;
// Units between an entry's box and a text that does not fit; the text is
// clipped half that far inside the box.
inline constexpr double entryPad = 4;
inline constexpr double listRow = 24;
inline constexpr double listMargin = 4;

// What the panel asks of its host window.
class Window {
  public:
    virtual ~Window() = default;
    virtual void Invalidate() = 0;
    virtual bool Capture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual void Focus() = 0;
    virtual void SetClipboardText(std::string_view text) = 0;
    virtual void RequestClipboardText() = 0;
    // Opens the popup list window for a list of w by h units that the control
    // at `opener` opened, beside the opener and never over it while a row fits
    // (placeList). Answers where the list is shown, in the panel's units (its
    // height may be shorter than h: whole rows), or nothing when it could not
    // open. The panel paints it (InvalidateList) once it knows where it is.
    virtual std::optional<rect> OpenList(rect opener, double w, double h) = 0;
    virtual void InvalidateList() = 0;
    virtual void CloseList() = 0;
};

// What a skin receives per widget, in widget order.
struct State {
    uint32_t ID = 0;
    double Value = 0;  // normalised, as displayed
    std::string Text;
    bool Focused = false;
    bool Disabled = false;
    bool Typing = false;
    bool Pressed = false;
};

// A painter that replaces the built-in look.
class Skin {
  public:
    virtual ~Skin() = default;
    virtual void Paint(const Image& image, double scale, const std::vector<State>& states) = 0;
    // True while animating.
    virtual bool Tick() = 0;
};

// A handler that sees events before the widgets.
class Input {
  public:
    virtual ~Input() = default;
    virtual bool Event(Window& window, const ui::native::Event& event) = 0;
    virtual void Cancel() = 0;
};

struct Layout {
    std::string Title;
    int Width = 0;
    int Height = 0;
    std::vector<std::shared_ptr<const Control>> Controls;
    std::shared_ptr<panelkit::Skin> Skin;
    std::shared_ptr<panelkit::Input> Input;
    std::function<void()> OnAttach;
    std::function<void()> OnDetach;
    // Gets presses that hit no widget; answers whether it used the press.
    std::function<bool(double x, double y)> BackgroundPress;
};

// The open text entry.
struct entry {
    widget* w = nullptr;
    std::u32string text;
    std::size_t caret = 0;
    // The selection runs between anchor and caret.
    std::size_t anchor = 0;
    std::string before;
    // Units the text is moved left when it is wider than the box: it then
    // starts at the box's padding and scrolls so that the caret stays shown.
    double scroll = 0;
};

// The open popup list.
struct list {
    choice* of = nullptr;
    double width = 0;
    double height = 0;
    int hover = 0;
    int down = -1;  // row under a pending press
    // Where it is shown, in the panel's units; shorter than `height` when
    // the screen has no room for all rows, which then scroll.
    rect at;
    int top = 0;  // the first row shown
    rect opener;  // the control that opened it, in list units

    // Rows shown at once.
    int shownRows() const;
};

// What is painted per widget; also kept to detect changes.
struct look {
    double value = 0;
    bool focused = false;
    bool disabled = false;
    std::optional<panelkit::entry> entry;  // the open entry when it is this widget's
    bool pressed = false;
    std::string text;
    Tone tone = TonePlain;

    friend bool operator==(const look& a, const look& b);
};

// Draws an open text entry in `box`.
void paintEntry(canvas& c, const entry& e, rect box);

class Panel {
  public:
    using Params = std::shared_ptr<const ui::editorkit::Params>;

    // Builds every control of the layout; the first error ends construction.
    static common::Result<std::unique_ptr<Panel>> New(Params params, const Source& source,
                                                      Layout layout);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    void Attach(Window* window);
    void Detach();
    // Answers whether the event was used; only an attached panel uses events.
    bool Event(const ui::native::Event& e);
    // On every editor-kit timer tick while attached.
    void Tick();
    void Paint(const Image& image, double scale);

    // Events of the list's popup window, in list units.
    bool ListEvent(const ui::native::Event& e);
    void PaintList(const Image& image, double scale);

    const Layout& layout() const { return layout_; }
    ui::editorkit::ParamDrag& drag() { return drag_; }
    bool attached() const { return window_ != nullptr; }
    const std::vector<std::unique_ptr<widget>>& widgets() const { return widgets_; }
    widget* focused() const { return focus_; }
    bool tabbed() const { return tabbed_; }
    widget* held() const { return held_; }
    const std::optional<panelkit::entry>& openEntry() const { return entry_; }
    const std::optional<panelkit::list>& openedList() const { return list_; }
    // The states a skin would get now.
    std::vector<State> states() const;

    // The clock double clicks, repeats and the reopen delay are measured on.
    std::function<clock::time_point()> now = [] { return clock::now(); };

    // Operations for the widgets.
    double value(const widget& w) const;
    // One complete edit gesture to v (snapped), unless v is shown already.
    void set(widget& w, double v);
    // Starts a held pointer gesture on w; false when it could not start.
    bool hold(widget& w);
    // A new value during a held gesture.
    void change(double v);
    void release();
    std::pair<widget*, part> at(double x, double y) const;
    void invalidate();

    // Text entry.
    void open(widget& w);
    void apply();
    void insert(std::string_view s);
    void erase(int d);
    double offset(std::size_t i, rect box) const;
    void place(double x, rect box);
    // Scrolls the entry's text so that the caret is shown.
    void follow();
    bool clipboardKey(char32_t letter);

    // Popup list.
    void openList(choice& c);
    void closeList();
    void dismissList();
    void choose(int i);

    // Dial drags: the unsnapped position (0 to 1) and the last pointer position.
    double raw = 0;
    double lastX = 0, lastY = 0;
    // The held stepper's direction and its next auto-repeat.
    int step = 0;
    clock::time_point repeat{};

    // The file dialog a widget may run (no control here starts one).
    panelkit::files files;
    void fileChosen();
    void closeFileDialog();

  private:
    Panel(Params params, Layout layout);

    bool press(const ui::native::Event& e);
    void move(const ui::native::Event& e);
    bool wheel(const ui::native::Event& e);
    bool key(const ui::native::Event& e);
    bool keyEquivalent(const ui::native::Event& e);
    bool typed(const ui::native::Event& e);
    bool space(widget& w);
    void nextFocus(bool back);
    bool listKey(const ui::native::Event& e);
    int listRowAt(double x, double y) const;
    // Scrolls the open list by `rows` (clamped) or so that `row` is shown.
    void scrollList(int rows);
    void showRow(int row);
    void nudgeHeld();
    std::vector<look> looks() const;
    look lookOf(const widget& w) const;

    struct clickMemory {
        widget* w = nullptr;
        part pt = partNone;
        double x = 0, y = 0;
        clock::time_point time{};
    };
    struct closedList {
        choice* of = nullptr;
        clock::time_point time{};
    };

    Layout layout_;
    Params params_;
    std::vector<std::unique_ptr<widget>> widgets_;
    Window* window_ = nullptr;
    ui::editorkit::ParamDrag drag_;
    canvas canvas_;
    canvas popup_;
    uint64_t attachment_ = 0;
    widget* focus_ = nullptr;
    bool tabbed_ = false;
    widget* held_ = nullptr;
    clickMemory click_;
    std::optional<panelkit::entry> entry_;
    std::optional<panelkit::list> list_;
    closedList closed_;
    std::vector<look> painted_;
};

}  // namespace panelkit
