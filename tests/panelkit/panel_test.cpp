// The panel: building a layout, pointer gestures into host edits, the wheel,
// double clicks, ticks and focus loss.
#include <gtest/gtest.h>

#include "panel_fixture.hpp"
#include "panelkit/view.hpp"

namespace panelkit::testing {
namespace {

using Calls = std::vector<std::string>;
using namespace std::chrono_literals;

// Gives the suite its name; each test starts with a new fixture and thus with default parameter
// values.
class PanelTest : public PanelFixture {};

TEST_F(PanelTest, LayoutErrorsNameTheControl) {
    // Each control below has a single flaw, so each message can have only one cause. The range of
    // "Gain" is 1, and 1 / 0.3 is no whole number.
    auto stepped = choice(0);
    stepped->Common.Step = 0.3;
    auto halfDial = dial(0);
    halfDial->Place = [](double v) { return v; };
    auto misnamed = choice(1, {1, 2});
    misnamed->Choices = {"one"};
    const struct {
        std::shared_ptr<const Control> control;
        const char* text;
    } cases[] = {
        {dial(9), "panelkit: \"Test\" has no parameter 9"},
        {stepped, "panelkit: the step 0.3 does not divide the range of \"Gain\""},
        {halfDial, "panelkit: the dial of \"Gain\" needs both Place and At"},
        {misnamed, "panelkit: \"Count\" has 1 names for 2 values"},
        {choice(1, {1, 4, 4}), "panelkit: the values of \"Count\" do not rise"},
        {choice(0), "panelkit: parameter \"Gain\" has no choices"},
    };
    for (const auto& c : cases) {
        Layout layout;
        layout.Title = "Test";
        layout.Controls = {c.control};
        // Calls Panel::New directly because make() expects success. A failure has to give both a
        // null panel and a message naming the panel or the parameter.
        auto [p, err] = Panel::New(params, RegistrySource(registry), layout);
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(err.message(), c.text);
    }
}

TEST_F(PanelTest, ALayoutErrorGivesNoEditorAndOneLogLine) {
    Layout layout;
    layout.Title = "Test";
    layout.Width = 300;
    layout.Height = 158;
    // The first dial is valid, so one bad control is enough to reject the whole layout.
    layout.Controls = {dial(0), dial(7)};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(NewEditor({}, RegistrySource(registry), layout), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "panelkit: \"Test\" has no parameter 7\n");
    EXPECT_EQ(NewView({}, nullptr), nullptr);
    // The same layout with only the valid dial succeeds, which ties the failure above to parameter
    // 7.
    layout.Controls = {dial(0)};
    EXPECT_NE(NewEditor({}, RegistrySource(registry), layout), nullptr);
}

TEST_F(PanelTest, DialDragSweepsTheRangeOverTwoHundredUnitsAndShiftIsTenTimesFiner) {
    const struct {
        native::Modifiers mods;
        // 200 units cover the full range, so 100 up from 0 gives 0.5 and 250 up stops at 1. With
        // Shift, 100 up counts as 10, giving 0.05.
        double up, want;
    } cases[] = {{0, 100, 0.5}, {0, 250, 1}, {native::ModShift, 100, 0.05}};
    for (const auto& c : cases) {
        make({dial(0)});
        // Values and calls survive make(), so both are reset for each case.
        setPlain(0, 0);
        params->calls.clear();
        panel->Event(pointer(native::EventPointerDown, 250, 93));
        EXPECT_EQ(panel->held(), panel->widgets()[0].get());
        // For 100 up this sends 11 moves, from y 93 to -7. The first one does not move the
        // pointer, and the later ones leave the dial, yet the held dial still has to follow them.
        for (double y = 93; y >= 93 - c.up; y -= 10) {
            panel->Event(pointer(native::EventPointerMove, 250, y, c.mods));
        }
        panel->Event(pointer(native::EventPointerUp, 250, 93 - c.up));
        EXPECT_DOUBLE_EQ(plain(0), c.want) << c.up << " up, mods " << c.mods;
        // At least a begin, one perform and an end; the number of performs is left open.
        ASSERT_GE(params->calls.size(), 3u);
        EXPECT_EQ(params->calls.front(), "begin 0");
        EXPECT_EQ(params->calls.back(), "end 0") << "one gesture";
        EXPECT_EQ(std::count(params->calls.begin(), params->calls.end(), "begin 0"), 1);
        // The counters run on over all cases, so equality means that no capture was left behind.
        EXPECT_EQ(window.captures, window.releases);
    }
}

TEST_F(PanelTest, DoubleClickOnTheDialResetsToTheDefaultInOneGesture) {
    // The time limit for a double click lies between these two gaps.
    for (auto [gap, resets] : {std::pair{300ms, true}, {500ms, false}}) {
        make({dial(0)});
        setPlain(0, 0.9);
        click(250, 93);
        time += gap;
        // The first click logged a gesture of its own, which is dropped here so that only the
        // second press is compared.
        params->calls.clear();
        // Lands 3 units off in both directions, so a double click has to allow for a small shift
        // of the pointer.
        panel->Event(pointer(native::EventPointerDown, 253, 96));
        if (resets) {
            EXPECT_EQ(params->calls, (Calls{"begin 0", "perform 0 0.5", "end 0"}));
            // The reset is complete on the press, so no drag may remain for the release to end.
            EXPECT_EQ(panel->held(), nullptr);
        } else {
            EXPECT_EQ(params->calls, Calls{"begin 0"}) << "a second, separate drag";
            EXPECT_DOUBLE_EQ(plain(0), 0.9);
        }
        panel->Event(pointer(native::EventPointerUp, 253, 96));
    }
}

TEST_F(PanelTest, WheelMovesOnePercentOrOneStep) {
    auto fine = dial(4, 60, 93);
    make({dial(0), fine});
    // Not logged, so the calls compared below come from the wheel alone.
    setPlain(0, 0.5);
    EXPECT_TRUE(panel->Event(wheelAt(250, 93, 1)));
    EXPECT_DOUBLE_EQ(plain(0), 0.51);
    EXPECT_EQ(params->calls, (Calls{"begin 0", "perform 0 0.51", "end 0"}));
    EXPECT_TRUE(panel->Event(wheelAt(250, 93, -1, native::ModShift)));
    // One notch is 0.01 of the range and a tenth of that with Shift: 0.51 - 0.001 = 0.509.
    EXPECT_DOUBLE_EQ(plain(0), 0.509) << "Shift divides a continuous wheel by 10";

    EXPECT_TRUE(panel->Event(wheelAt(60, 93, 1)));
    // "Fine" has 40 steps over 0 to 40, so a notch moves it by 1 rather than by 1% of the range,
    // 0.4.
    EXPECT_DOUBLE_EQ(plain(4), 1);
    // The event counts as handled although the value stays at 1; the next half completes a notch
    // and gives 2.
    EXPECT_TRUE(panel->Event(wheelAt(60, 93, 0.5)));
    EXPECT_DOUBLE_EQ(plain(4), 1) << "half a notch is carried over";
    EXPECT_TRUE(panel->Event(wheelAt(60, 93, 0.5)));
    EXPECT_DOUBLE_EQ(plain(4), 2);
    EXPECT_FALSE(panel->Event(wheelAt(10, 10, 1))) << "no widget there";
}

TEST_F(PanelTest, WheelIsSwallowedWhileTypingOrHolding) {
    make({dial(0)});
    setPlain(0, 0.5);
    panel->Event(pointer(native::EventPointerDown, 250, 131));  // the value box
    ASSERT_TRUE(panel->openEntry());
    params->calls.clear();
    // True with no edit: the wheel is consumed, so it can neither change the value under the open
    // entry nor pass on to others.
    EXPECT_TRUE(panel->Event(wheelAt(250, 93, 3)));
    // Escape closes the entry without applying it, which frees the dial for the press that
    // follows.
    panel->Event(keyDown(native::KeyEscape));
    panel->Event(pointer(native::EventPointerDown, 250, 93));
    EXPECT_TRUE(panel->Event(wheelAt(250, 93, 3)));
    panel->Event(pointer(native::EventPointerUp, 250, 93));
    EXPECT_DOUBLE_EQ(plain(0), 0.5);
    // Only the press and release show up; a perform here would mean that the wheel had reached the
    // dial.
    EXPECT_EQ(params->calls, (Calls{"begin 0", "end 0"}));
}

TEST_F(PanelTest, ChoiceBetweenValuesTurnsToTheNeighbours) {
    // Unevenly spaced, so turning has to go by position in the list, not by a fixed amount.
    const std::vector<double> counts = {1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 24, 32};
    auto c = choice(1, counts);
    c->Common.Step = 1;
    make({c});
    // A positive notch goes to the lower neighbour. 10 is not in the list, so it turns to 12 or 8,
    // the values around it. The ends hold at 1 and 32, and two notches from 16 pass 12 to reach 8.
    for (auto [start, notches, want] : {std::tuple{10.0, -1.0, 12.0},
                                        {10.0, 1.0, 8.0},
                                        {8.0, -1.0, 12.0},
                                        {8.0, 1.0, 7.0},
                                        {1.0, 1.0, 1.0},
                                        {32.0, -2.0, 32.0},
                                        {16.0, 2.0, 8.0}}) {
        setPlain(1, start);
        panel->Event(wheelAt(140, 90, notches));
        EXPECT_DOUBLE_EQ(plain(1), want) << start << " turned " << notches;
    }
}

TEST_F(PanelTest, RefusedCaptureEndsTheGestureAtOnce) {
    make({dial(0)});
    window.captureAnswer = false;
    // The press still counts as handled, and the begin it sent is matched by an end, so the host
    // is not left with an open edit.
    EXPECT_TRUE(panel->Event(pointer(native::EventPointerDown, 250, 93)));
    EXPECT_EQ(panel->held(), nullptr);
    EXPECT_EQ(params->calls, (Calls{"begin 0", "end 0"}));
    EXPECT_FALSE(panel->Event(pointer(native::EventPointerMove, 250, 40)));
}

TEST_F(PanelTest, FocusLossEndsTheGestureAndAppliesTheEntry) {
    make({dial(0), choice(2)});
    panel->Event(pointer(native::EventPointerDown, 250, 93));
    native::Event out;
    out.Kind = native::EventFocusOut;
    // Returns false although it ends the drag: the return value does not tell whether the panel
    // reacted.
    EXPECT_FALSE(panel->Event(out));
    EXPECT_EQ(panel->held(), nullptr);
    EXPECT_EQ(params->calls, (Calls{"begin 0", "end 0"}));

    panel->Event(pointer(native::EventPointerDown, 250, 131));
    // Without Enter, the typed 1 has to replace the default 0.5 when focus goes.
    panel->Event(keyDown(native::KeyNone, '1'));
    panel->Event(out);
    EXPECT_FALSE(panel->openEntry());
    EXPECT_EQ(panel->focused(), nullptr);
    EXPECT_DOUBLE_EQ(plain(0), 1) << "the typed value was applied";
}

TEST_F(PanelTest, TickRepaintsOnHostChangesOnly) {
    make({dial(0), choice(2)});
    panel->Tick();
    EXPECT_GT(window.invalidated, 0) << "nothing painted yet";
    // Four bytes per pixel, hence the stride of 300 * 4 = 1200 bytes passed to Paint.
    std::vector<uint8_t> pix(300 * 158 * 4);
    panel->Paint({pix.data(), 300, 158, 1200}, 1);
    // Cleared after painting, so the next checks count only what Tick itself asks for.
    window.invalidated = 0;
    panel->Tick();
    EXPECT_EQ(window.invalidated, 0) << "idle";
    setPlain(2, 2);
    panel->Tick();
    EXPECT_EQ(window.invalidated, 1) << "a host change reaches the screen within one tick";
}

TEST_F(PanelTest, DetachEndsEverythingAndIgnoresLaterEvents) {
    make({dial(0), choice(2)});
    panel->Event(pointer(native::EventPointerDown, 250, 93));
    // Called in mid-drag: the edit must be ended and the capture released while the panel can
    // still reach the host and window.
    panel->Detach();
    EXPECT_EQ(params->calls, (Calls{"begin 0", "end 0"}));
    EXPECT_EQ(window.releases, 1);
    EXPECT_FALSE(panel->attached());
    EXPECT_FALSE(panel->Event(pointer(native::EventPointerDown, 250, 93)));
}

}  // namespace
}  // namespace panelkit::testing
