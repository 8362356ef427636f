// The saturator's editor as a host shows it: the bundle's instance, its plug
// view attached in a host window on an own Xvfb, timers fired by the test,
// and a user driving it through XTEST (xdotool) and the clipboard (xclip).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "bundle_editor.hpp"
#include "common/format.hpp"
#include "x11/x11.hpp"

namespace morvane {
namespace {

using testsupport::x11::Xdotool;
using Calls = std::vector<std::string>;
using test::Rgb;

// Where the host window sits on the screen: the editor's logical (x, y) is
// at (kHostX + x, kHostY + y), with room above it for long drags.
constexpr int kHostX = 100, kHostY = 200;

constexpr Rgb kBackground{29, 29, 31}, kTrack{60, 60, 65}, kAccent{242, 169, 59};
// Worked out per channel as 0.6 * accent + 0.4 * background: red is 0.6 * 242 + 0.4 * 29 = 156.8,
// rounded to 157.
constexpr Rgb kRing{157, 113, 48};  // 60 % accent over the background

class EditorX11 : public ::testing::Test {
  protected:
    // Runs before any fixture is constructed, so the server is chosen by the time conn_ connects.
    static void SetUpTestSuite() {
        testsupport::x11::UseServer();
        test::BundleEditor::LoadModule();
    }
    static void TearDownTestSuite() { test::BundleEditor::UnloadModule(); }

    void SetUp() override { ed_.Open(conn_, host_.id()); }
    // The server outlives the test. One that failed in the middle of a drag would leave the button
    // or Shift held down for the next, so both are released here whatever happened.
    void TearDown() override {
        ed_.Close();
        Xdotool({"mouseup", "1"});
        Xdotool({"keyup", "shift"});
    }

    // Fires the host's timers until `done` holds (two seconds at most).
    bool tickUntil(const std::function<bool()>& done) {
        // Fires at least once, even if the condition already holds, and checks it after each
        // firing, so the last tick before the deadline still counts.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (;;) {
            ed_.frame.fire();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Counts every endEdit since the editor was opened, so later steps of a test pass the running
    // total, not the number they add.
    bool ended(int gestures) {
        const Calls c = ed_.handler.calls();
        return std::count_if(c.begin(), c.end(), [](const std::string& s) {
                   return s.rfind("endEdit", 0) == 0;
               }) >= gestures;
    }
    double normalized(uint32_t id) { return ed_.normalized(id); }
    // Takes the editor's logical coordinates, which may lie outside it: y -7 is screen row 193,
    // above the window.
    static bool moveTo(double x, double y) {
        return Xdotool(
            {"mousemove", std::to_string(kHostX + int(x)), std::to_string(kHostY + int(y))});
    }
    Rgb pixel(double x, double y) {
        testsupport::x11::Pixels px =
            testsupport::x11::ReadPixels(conn_, ed_.child, int(x), int(y), 1, 1);
        // A failed read gives a colour that equals no real one, so a wait goes on and a comparison
        // fails.
        if (px.width != 1) return {-1, -1, -1};
        uint8_t r, g, b;
        px.rgb(0, 0, r, g, b);
        return {r, g, b};
    }
    // Gestures in the handler's log, each "beginEdit ... endEdit".
    static void expectOneGesture(const Calls& calls, uint32_t id) {
        // Also guards front() and back() below, which need a log that is not empty. At least one
        // performEdit must stand between the two ends.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front(), "beginEdit " + std::to_string(id));
        EXPECT_EQ(calls.back(), "endEdit " + std::to_string(id));
        for (size_t i = 1; i + 1 < calls.size(); ++i) {
            EXPECT_EQ(calls[i].rfind("performEdit " + std::to_string(id) + " ", 0), 0u) << calls[i];
        }
    }

    // The host window is created on the connection, so conn_ has to be declared first; it is then
    // also destroyed last.
    testsupport::x11::Connection conn_;
    testsupport::x11::HostWindow host_{conn_, kHostX, kHostY, 300, 158};
    test::BundleEditor ed_;
};

TEST_F(EditorX11, DialDragsAreGesturesAndADoubleClickResets) {
    EXPECT_EQ(pixel(250 - 24, 93), kTrack);
    ASSERT_TRUE(moveTo(250, 93));
    ASSERT_TRUE(Xdotool({"mousedown", "1"}));
    // The pointer travels 100 units in two moves, which must stay one gesture. Half the range on
    // top of the default 0.01 gives 0.51.
    ASSERT_TRUE(moveTo(250, 43));
    ASSERT_TRUE(moveTo(250, -7));
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    ASSERT_TRUE(tickUntil([&] { return ended(1); }));
    expectOneGesture(ed_.handler.calls(), 1);
    EXPECT_NEAR(normalized(1), 0.51, 1e-12) << "100 units up: half the range";
    EXPECT_EQ(pixel(250 - 24, 93), kAccent) << "repainted past the left";

    const Calls first = ed_.handler.calls();
    ASSERT_TRUE(moveTo(250, 93));
    // With Shift the same 100 units add 0.05 and not 0.5, from 0.51 to 0.56.
    ASSERT_TRUE(Xdotool({"keydown", "shift", "mousedown", "1"}));
    ASSERT_TRUE(moveTo(250, -7));
    ASSERT_TRUE(Xdotool({"mouseup", "1", "keyup", "shift"}));
    ASSERT_TRUE(tickUntil([&] { return ended(2); }));
    EXPECT_NEAR(normalized(1), 0.56, 1e-12) << "Shift: ten times finer";
    const Calls second = ed_.handler.calls();
    // The log keeps growing, so the first drag's entries are cut off before the second is checked.
    expectOneGesture(Calls(second.begin() + std::ptrdiff_t(first.size()), second.end()), 1);

    ASSERT_TRUE(moveTo(252, 95));
    ASSERT_TRUE(Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
    // Each of the two presses ends a gesture of its own, which makes four with the two drags. Only
    // the last three entries belong to the reset.
    ASSERT_TRUE(tickUntil([&] { return ended(4); }));
    const Calls all = ed_.handler.calls();
    EXPECT_EQ(Calls(all.end() - 3, all.end()),
              (Calls{"beginEdit 1", "performEdit 1 0.01", "endEdit 1"}))
        << "the second press resets to the default";
    EXPECT_DOUBLE_EQ(normalized(1), 0.01);
}

TEST_F(EditorX11, TheChoiceTurnsByEntriesAndItsListChoosesARow) {
    ASSERT_TRUE(moveTo(150, 93));
    // X reports a wheel notch down as a click of button 5. Count 24 is 23 steps above 1, hence 23
    // / 31 in the log.
    ASSERT_TRUE(Xdotool({"click", "5"}));  // one notch down the list: 16 to 24
    ASSERT_TRUE(tickUntil([&] { return ended(1); }));
    EXPECT_EQ(ed_.handler.calls(),
              (Calls{"beginEdit 0", common::Sprintf("performEdit 0 %v", 23.0 / 31), "endEdit 0"}));

    // The popup is a child of the root window, so its opening and closing show in the number of
    // top-level windows.
    const size_t topLevels = conn_.children(conn_.root()).size();
    ASSERT_TRUE(moveTo(185, 93));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(tickUntil([&] { return conn_.children(conn_.root()).size() > topLevels; }))
        << "the list opens in a popup window";
    // The popup sits below the box at (124, 107); row 7 ("8") starts 4 + 24 * 7 down.
    ASSERT_TRUE(moveTo(124 + 20, 107 + 4 + 24 * 7 + 12));
    // The pointer is at y 107 + 4 + 168 + 12 = 291, the middle of row 7. Rows count from 0, so
    // this is count 8, or 7 / 31.
    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(tickUntil([&] { return ended(2); }));
    EXPECT_DOUBLE_EQ(normalized(0), 7.0 / 31);
    EXPECT_TRUE(tickUntil([&] { return conn_.children(conn_.root()).size() == topLevels; }))
        << "choosing closes the popup";
}

TEST_F(EditorX11, TypedValuesTabAndCopy) {
    ASSERT_TRUE(moveTo(250, 131));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(tickUntil([&] { return pixel(250 - 31.5, 131) == kAccent; }))
        << "the entry's accent border in the value box";
    // No key clears the box first: typing replaces the value the entry opened with.
    ASSERT_TRUE(Xdotool({"type", "0.2"}));
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    ASSERT_TRUE(tickUntil([&] { return ended(1); }));
    EXPECT_EQ(ed_.handler.calls(), (Calls{"beginEdit 1", "performEdit 1 0.2", "endEdit 1"}));

    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(tickUntil([&] { return pixel(250 - 31.5, 131) == kAccent; }));
    ASSERT_TRUE(Xdotool({"key", "ctrl+c"}));
    // One tick lets the editor handle the key and take the clipboard. No timer fires while xclip
    // runs, so the text has to be served without further ticks.
    ed_.frame.fire();
    const auto copied = testsupport::x11::Run({"xclip", "-selection", "clipboard", "-o"});
    EXPECT_EQ(copied.status, 0);
    EXPECT_EQ(copied.out, "0.2");
    // Leaves the entry without an edit; the check for three log entries at the end depends on it.
    ASSERT_TRUE(Xdotool({"key", "Escape"}));

    // The dial has the focus from the press; Tab wraps to the choice, then back.
    ASSERT_TRUE(Xdotool({"key", "Tab"}));
    // The ring is sampled two units left of the choice box, which starts at x 124, and for the
    // dial at x 278, outside its track. Each step also checks that the other widget has lost its
    // ring.
    EXPECT_TRUE(tickUntil([&] { return pixel(122, 93) == kRing; })) << pixel(122, 93);
    EXPECT_EQ(pixel(250 + 28.5, 93), kBackground);
    ASSERT_TRUE(Xdotool({"key", "Tab"}));
    EXPECT_TRUE(tickUntil([&] { return pixel(250 + 28.5, 93) == kRing; })) << pixel(278, 93);
    EXPECT_EQ(pixel(122, 93), kBackground);
    EXPECT_EQ(ed_.handler.calls().size(), 3u) << "nothing else was edited";
}

// Keys can arrive through the host's onKeyDown or through the window. Once the window has
// delivered one, the view refuses the host's, so that a key sent both ways does not act twice.
TEST_F(EditorX11, HostKeysTypeUntilTheWindowDeliversItsOwn) {
    const auto hostKey = [&](char16_t ch, int16_t code) {
        return ed_.view.v->lpVtbl->onKeyDown(ed_.view.v, ch, code, 0);
    };
    ASSERT_TRUE(moveTo(250, 131));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(tickUntil([&] { return pixel(250 - 31.5, 131) == kAccent; }));
    EXPECT_EQ(hostKey(0, 27), vst3::kResultTrue);  // keypad 3
    EXPECT_EQ(hostKey(0, 4), vst3::kResultTrue);   // return
    // The typed 3 lies above the range and is applied as its upper end, 1.
    EXPECT_EQ(ed_.handler.calls(), (Calls{"beginEdit 1", "performEdit 1 1", "endEdit 1"}));

    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    // The entry's border disappears only once the window's Escape has been handled, so the refusal
    // below is not tested too early.
    ASSERT_TRUE(tickUntil([&] { return pixel(250 - 31.5, 131) == kBackground; }));
    EXPECT_EQ(hostKey(0, 4), vst3::kResultFalse) << "the window delivers its own keys now";
    EXPECT_EQ(ed_.handler.calls().size(), 3u);
}

TEST_F(EditorX11, HostChangesRepaintWithinOneTick) {
    // Settles the first paint, so that the single tick further down has only the host's change to
    // show.
    ed_.frame.fire();
    ASSERT_EQ(pixel(250 + 24, 93), kTrack);
    ASSERT_EQ(ed_.ctl->lpVtbl->setParamNormalized(ed_.ctl, 1, 0.9), vst3::kResultOk);
    // Fired exactly once, without tickUntil, since waiting would hide a repaint that comes a tick
    // late. At 0.9 the arc passes the dial's right side, which the default leaves as track.
    ed_.frame.fire();
    EXPECT_EQ(pixel(250 + 24, 93), kAccent);
    // A change that came from the host must not go back to it as an edit.
    EXPECT_TRUE(ed_.handler.calls().empty());
}

}  // namespace
}  // namespace morvane
