// A panel over a small registry, with a window and a host edit channel that
// record what the panel asks of them, and a clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/format.hpp"
#include "framework/param/builder.hpp"
#include "panelkit/panel.hpp"

namespace panelkit::testing {

namespace native = ui::native;

// Stands in for a real window and draws nothing. The counters only rise and are kept when make()
// builds another panel in the same test, so a test either compares them with each other or sets
// them back to zero itself.
struct RecordingWindow final : Window {
    int invalidated = 0;
    // Set to false to make Capture() refuse; the attempt is still counted in `captures`.
    bool captureAnswer = true;
    int captures = 0, releases = 0, focuses = 0, pasteRequests = 0;
    std::vector<std::string> copied;
    bool listOpen = false;
    rect listOpener, listRect;
    std::optional<rect> placeList;
    int listPaints = 0;

    void Invalidate() override { invalidated++; }
    bool Capture() override {
        captures++;
        return captureAnswer;
    }
    void ReleaseCapture() override { releases++; }
    void Focus() override { focuses++; }
    void SetClipboardText(std::string_view text) override { copied.emplace_back(text); }
    void RequestClipboardText() override { pasteRequests++; }
    // Below the opener, or where `placeList` says when it is set.
    std::optional<rect> OpenList(rect opener, double w, double h) override {
        // Records the opener before answering and always returns a rectangle. An opener of {10,
        // 20, 72, 24} with w 72 and h 90 gives {10, 46, 72, 90}: 20 + 24, plus a gap of 2. A set
        // `placeList` replaces position and size alike.
        listOpen = true;
        listOpener = opener;
        listRect = placeList ? *placeList : rect{opener.x, opener.y + opener.h + 2, w, h};
        return listRect;
    }
    void InvalidateList() override { listPaints++; }
    // Only the flag changes, so `listOpener` and `listRect` can still be read after the list has
    // closed.
    void CloseList() override { listOpen = false; }
};

// Edits set the registry's values and are recorded as the host's handler
// would see them: "begin 1", "perform 1 0.5", "end 1".
struct RecordingParams final : ui::editorkit::Params {
    // Keeps a reference, so the registry must outlive this object.
    explicit RecordingParams(framework::param::Registry& r) : registry(r) {}

    std::pair<double, bool> Normalized(uint32_t id) const override {
        return registry.GetNormalized(id);
    }
    common::Error BeginEdit(uint32_t id) const override {
        calls.push_back(common::Sprintf("begin %d", id));
        return {};
    }
    common::Error PerformEdit(uint32_t id, double v) const override {
        // The value reaches the registry before the call is logged, so the next Normalized()
        // already returns it. The id must be one the registry holds.
        registry.Get(id)->SetNormalized(v);
        calls.push_back(common::Sprintf("perform %d %v", id, v));
        return {};
    }
    common::Error EndEdit(uint32_t id) const override {
        calls.push_back(common::Sprintf("end %d", id));
        return {};
    }

    framework::param::Registry& registry;
    // Mutable because the edit methods are const in the interface yet have to append here.
    mutable std::vector<std::string> calls;
};

// Parameters: 0 "Gain" (0 to 1, default 0.5), 1 "Count" (1 to 32, default
// 16), 2 "Mode" (3 steps named Off, Low, Mid, High), 3 "Time" (0 to 1000 ms),
// 4 "Fine" (0 to 40, 40 steps).
struct PanelFixture : ::testing::Test {
    PanelFixture() {
        namespace param = framework::param;
        // Static, so both lambdas can use it without a capture and it still exists when they run
        // after the constructor has returned.
        static const std::vector<std::string> modes = {"Off", "Low", "Mid", "High"};
        // Truncates to an index, so 2.0 gives "Mid"; `plain` has to stay within the range 0 to 3
        // declared below.
        auto modeText = [](double plain) { return modes[std::size_t(plain)]; };
        // The match is exact and minds case: "Mid" gives 2, while "mid" gives an error.
        auto modeParse = [](std::string_view s) -> common::Result<double> {
            for (std::size_t i = 0; i < modes.size(); ++i) {
                if (modes[i] == s) return {double(i), {}};
            }
            return {0, common::Errorf("no mode %q", s)};
        };
        EXPECT_TRUE(registry
                        .Add({param::New(0, "Gain").Default(0.5).Build(),
                              param::New(1, "Count").Range(1, 32).Default(16).Build(),
                              param::New(2, "Mode")
                                  .Range(0, 3)
                                  .Steps(3)
                                  .Formatter(modeText, modeParse)
                                  .AddFlags(param::IsList)
                                  .Build(),
                              param::New(3, "Time").Range(0, 1000).Unit("ms").Build(),
                              param::New(4, "Fine").Range(0, 40).Steps(40).Build()})
                        .ok());
    }

    // Builds and attaches a panel of the controls.
    Panel& make(std::vector<std::shared_ptr<const Control>> controls) {
        // May be called several times in one test. Only the panel is replaced: parameter values,
        // logged calls, window counters and the clock carry over. The controls must form a valid
        // layout, since the new panel is used straight away; tests of bad layouts call Panel::New
        // themselves.
        Layout layout;
        layout.Title = "Test";
        layout.Width = 300;
        layout.Height = 158;
        layout.Controls = std::move(controls);
        auto [p, err] = Panel::New(params, RegistrySource(registry), std::move(layout));
        EXPECT_TRUE(err.ok()) << err.message();
        panel = std::move(p);
        // Reads `time` at each call, so adding to that field moves the panel's clock without
        // sleeping.
        panel->now = [this] { return time; };
        panel->Attach(&window);
        return *panel;
    }

    // The default position is also the point at which tests press, drag and turn the wheel.
    static std::shared_ptr<Dial> dial(uint32_t id, double x = 250, double y = 93) {
        auto d = std::make_shared<Dial>();
        d->Common.ID = id;
        d->X = x;
        d->Y = y;
        return d;
    }
    // Without `values` the control has to find its choices in the parameter, which works for
    // "Mode" but is a layout error for "Gain".
    static std::shared_ptr<Choice> choice(uint32_t id, std::vector<double> values = {}) {
        auto c = std::make_shared<Choice>();
        c->Common.ID = id;
        c->X = 124;
        c->Y = 81;
        c->W = 72;
        c->LabelX = 14;
        c->Values = std::move(values);
        return c;
    }

    // Clicks stays 1 on every event, so a double click can only be recognised from the timing and
    // place of the presses.
    static native::Event pointer(native::EventKind kind, double x, double y,
                                 native::Modifiers mods = 0) {
        native::Event e;
        e.Kind = kind;
        e.X = x;
        e.Y = y;
        e.Button = native::ButtonLeft;
        e.Clicks = 1;
        e.Mods = mods;
        return e;
    }
    // `notches` may be a fraction, as from a smooth wheel, and its sign gives the direction.
    static native::Event wheelAt(double x, double y, double notches, native::Modifiers mods = 0) {
        native::Event e = pointer(native::EventWheel, x, y, mods);
        e.WheelY = notches;
        return e;
    }
    static native::Event keyDown(native::Key key, char32_t rune = 0, native::Modifiers mods = 0,
                                 uint32_t raw = 0) {
        native::Event e;
        e.Kind = native::EventKeyDown;
        e.Key = key;
        e.Rune = rune;
        e.Mods = mods;
        e.RawKey = raw;
        return e;
    }
    // Types text as the X11 window delivers it: one key-down per character.
    void type(std::string_view text) {
        // Each byte becomes a character of its own, so the text should be plain ASCII.
        for (char c : text) panel->Event(keyDown(c == ' ' ? native::KeySpace : native::KeyNone, c));
    }
    void click(double x, double y) {
        // The clock stands still between press and release; a test that needs a gap moves `time`
        // itself.
        panel->Event(pointer(native::EventPointerDown, x, y));
        panel->Event(pointer(native::EventPointerUp, x, y));
    }
    double plain(uint32_t id) const { return registry.Get(id)->GetPlain(); }
    // Goes straight to the registry and leaves nothing in `calls`, so to the panel it looks like a
    // change made by the host.
    void setPlain(uint32_t id, double v) { registry.Get(id)->SetPlain(v); }
    // Needs an open entry, and narrows each character to a char, so it suits ASCII only.
    std::string entryText() const {
        std::string s;
        for (char32_t r : panel->openEntry()->text) s += char(r);
        return s;
    }

    // The order of these fields matters: `params` is built from `registry`, and `panel` comes last
    // so that it is destroyed first, while the window, parameters and clock it uses still exist.
    framework::param::Registry registry;
    std::shared_ptr<RecordingParams> params = std::make_shared<RecordingParams>(registry);
    RecordingWindow window;
    // One hour past the epoch, so a time point left at its default value lies well in the past.
    clock::time_point time = clock::time_point{} + std::chrono::hours(1);
    std::unique_ptr<Panel> panel;
};

}  // namespace panelkit::testing
