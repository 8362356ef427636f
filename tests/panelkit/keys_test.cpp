// Keyboard navigation, the popup list and keys forwarded by the host.
#include <gtest/gtest.h>

#include "panel_fixture.hpp"
#include "panelkit/view.hpp"

namespace panelkit::testing {
namespace {

using Calls = std::vector<std::string>;
using namespace std::chrono_literals;

class KeysTest : public PanelFixture {};

TEST_F(KeysTest, TabCyclesFocusAndWraps) {
    auto off = dial(3, 60, 93);
    off->Common.Enabled = [] { return false; };
    make({dial(0), off, choice(2)});
    const auto& w = panel->widgets();
    panel->Event(keyDown(native::KeyTab, 0, native::ModShift));
    EXPECT_EQ(panel->focused(), w[2].get()) << "backward from nothing goes to the last";
    EXPECT_TRUE(panel->tabbed());
    panel->Event(keyDown(native::KeyTab));
    EXPECT_EQ(panel->focused(), w[0].get()) << "wraps to the first";
    panel->Event(keyDown(native::KeyTab));
    EXPECT_EQ(panel->focused(), w[2].get()) << "skips the disabled dial";
    panel->Event(keyDown(native::KeyBackTab));
    EXPECT_EQ(panel->focused(), w[0].get());
}

TEST_F(KeysTest, ArrowsAndPagesTurnTheFocusedControl) {
    const struct {
        uint32_t id;
        native::Key key;
        native::Modifiers mods;
        double from, want;
    } cases[] = {
        {4, native::KeyPageUp, 0, 0, 4},    // 40 steps: pages of 4
        {2, native::KeyPageUp, 0, 0, 1},    // 3 steps: pages of 1
        {0, native::KeyPageUp, 0, 0, 0.1},  // continuous: 10 notches
        {0, native::KeyRight, native::ModShift, 0.5, 0.501},
        {0, native::KeyDown, 0, 0.5, 0.49},
        {0, native::KeyEnd, 0, 0.5, 1},
        {4, native::KeyLeft, native::ModShift, 10, 9},  // Shift is not finer on steps
    };
    for (const auto& c : cases) {
        make({dial(c.id)});
        setPlain(c.id, c.from);
        panel->Event(keyDown(native::KeyTab));
        EXPECT_TRUE(panel->Event(keyDown(c.key, 0, c.mods)));
        EXPECT_DOUBLE_EQ(plain(c.id), c.want) << "id " << c.id << " key " << int(c.key);
    }
}

TEST_F(KeysTest, ChoicesMoveUpTheListWithUpAndLeft) {
    make({choice(1, {1, 2, 4, 8})});
    setPlain(1, 4);
    panel->Event(keyDown(native::KeyTab));
    panel->Event(keyDown(native::KeyLeft));
    EXPECT_DOUBLE_EQ(plain(1), 2);
    panel->Event(keyDown(native::KeyDown));
    EXPECT_DOUBLE_EQ(plain(1), 4);
    panel->Event(keyDown(native::KeyEnd));
    EXPECT_DOUBLE_EQ(plain(1), 8) << "the last value, not the top of the range";
    EXPECT_FALSE(panel->Event(keyDown(native::KeyUp, 0, native::ModControl)));
}

TEST_F(KeysTest, SpaceOpensATabbedChoiceListAndEnterChoosesTheHoveredRow) {
    make({choice(2)});
    setPlain(2, 1);
    EXPECT_FALSE(panel->Event(keyDown(native::KeySpace, ' '))) << "not focused";
    panel->Event(keyDown(native::KeyTab));
    EXPECT_TRUE(panel->Event(keyDown(native::KeySpace, ' ')));
    ASSERT_TRUE(panel->openedList());
    EXPECT_TRUE(window.listOpen);
    EXPECT_EQ(panel->openedList()->hover, 1);
    EXPECT_EQ((std::array{window.listRect.x, window.listRect.y, window.listRect.h}),
              (std::array{124.0, 107.0, 104.0}));
    panel->Event(keyDown(native::KeyDown));
    panel->Event(keyDown(native::KeyDown));
    panel->Event(keyDown(native::KeyDown));
    EXPECT_EQ(panel->openedList()->hover, 3) << "not past the last row";
    panel->Event(keyDown(native::KeyEnter));
    EXPECT_FALSE(window.listOpen);
    EXPECT_DOUBLE_EQ(plain(2), 3);
    EXPECT_EQ(params->calls, (Calls{"begin 2", "perform 2 1", "end 2"}));
}

TEST_F(KeysTest, ListRowsChooseOnAPressAndReleaseOfTheSameRow) {
    auto three = choice(1, {1, 2, 3});
    make({three});
    click(180, 90);
    ASSERT_TRUE(panel->openedList());
    EXPECT_EQ(panel->openedList()->height, 80);
    const auto list = [&](native::EventKind kind, double x, double y) {
        return panel->ListEvent(pointer(kind, x, y));
    };
    list(native::EventPointerDown, 20, 3);
    EXPECT_EQ(panel->openedList()->down, -1) << "the margin is no row";
    list(native::EventPointerDown, 20, 10);
    list(native::EventPointerUp, 20, 40);
    EXPECT_TRUE(panel->openedList()) << "released on another row";
    list(native::EventPointerMove, 20, 60);
    EXPECT_EQ(panel->openedList()->hover, 2);
    list(native::EventPointerDown, 20, 60);
    list(native::EventPointerUp, 20, 60);
    EXPECT_FALSE(panel->openedList());
    EXPECT_DOUBLE_EQ(plain(1), 3);
}

TEST_F(KeysTest, PressOnTheChoiceDismissesItsListWithoutReopening) {
    make({choice(2)});
    click(150, 90);
    ASSERT_TRUE(panel->openedList());
    time += 100ms;
    click(150, 90);
    EXPECT_FALSE(panel->openedList()) << "the closing press does not reopen it";
    time += 250ms;
    click(150, 90);
    EXPECT_TRUE(panel->openedList());
    panel->ListEvent(pointer(native::EventPointerDown, -5, 40));
    EXPECT_FALSE(panel->openedList()) << "a press outside dismisses it";
}

TEST(HostKeys, BecomeNativeKeyEvents) {
    const struct {
        char16_t ch;
        int16_t code, mods;
        native::Key key;
        char32_t rune;
        uint32_t raw;
        native::Modifiers want;
    } cases[] = {
        {0, 4, 0, native::KeyEnter, 0, noRawKey, 0},
        {0, 145, 0, native::KeyNone, 'a', noRawKey, 0},
        {'B', 146, 1, native::KeyNone, 'B', noRawKey, native::ModShift},
        {0, 26, 0, native::KeyNone, '2', noRawKey, 0},
        {0, 38, 0, native::KeyNone, '.', noRawKey, 0},
        {'x', 0, 0, native::KeyNone, 'x', noRawKey, 0},
        {0, 7, 8, native::KeySpace, ' ', noRawKey, native::ModControl},
        {'C', 0, 8 | 1, native::KeyNone, 0, 'c', native::ModControl | native::ModShift},
        {3, 0, 4, native::KeyNone, 0, 'c', native::ModControl},
        {'1', 0, 2, native::KeyNone, 0, noRawKey, native::ModAlt},
        {0, 22, 0, native::KeyDelete, 0, noRawKey, 0},
    };
    for (const auto& c : cases) {
        const native::Event e = hostEvent({c.ch, c.code, c.mods});
        EXPECT_EQ(e.Kind, native::EventKeyDown);
        EXPECT_EQ(e.Key, c.key) << c.code;
        EXPECT_EQ(e.Rune, c.rune) << c.code;
        EXPECT_EQ(e.RawKey, c.raw) << c.code;
        EXPECT_EQ(e.Mods, c.want) << c.code;
    }
}

}  // namespace
}  // namespace panelkit::testing
