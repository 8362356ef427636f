// Keyboard navigation, the popup list and keys forwarded by the host.
#include <gtest/gtest.h>

#include "panel_fixture.hpp"
#include "panelkit/place.hpp"
#include "panelkit/view.hpp"

namespace panelkit::testing {
namespace {

using Calls = std::vector<std::string>;
using namespace std::chrono_literals;

class KeysTest : public PanelFixture {};

TEST_F(KeysTest, TabCyclesFocusAndWraps) {
    auto off = dial(3, 60, 93);
    // The disabled dial sits between the other two, so stepping over it is tested in both
    // directions.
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
    // This key comes without Shift and still steps backward, from the choice over the disabled
    // dial to the first one.
    panel->Event(keyDown(native::KeyBackTab));
    EXPECT_EQ(panel->focused(), w[0].get());
}

// A page is a tenth of the steps but at least one: 40 steps give 4, 3 steps give 1. On a
// continuous parameter an arrow moves 0.01, a page 0.1 and an arrow with Shift 0.001.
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
        // With a single control on the panel, Tab is sure to land on it.
        panel->Event(keyDown(native::KeyTab));
        EXPECT_TRUE(panel->Event(keyDown(c.key, 0, c.mods)));
        EXPECT_DOUBLE_EQ(plain(c.id), c.want) << "id " << c.id << " key " << int(c.key);
    }
}

TEST_F(KeysTest, ChoicesMoveUpTheListWithUpAndLeft) {
    // The parameter's range goes on to 32, beyond the last value offered here, so End shows which
    // of the two limits counts.
    make({choice(1, {1, 2, 4, 8})});
    setPlain(1, 4);
    panel->Event(keyDown(native::KeyTab));
    panel->Event(keyDown(native::KeyLeft));
    // Left and Up go to the row above, which here means a smaller value; on a dial Up would raise
    // it.
    EXPECT_DOUBLE_EQ(plain(1), 2);
    panel->Event(keyDown(native::KeyDown));
    EXPECT_DOUBLE_EQ(plain(1), 4);
    panel->Event(keyDown(native::KeyEnd));
    EXPECT_DOUBLE_EQ(plain(1), 8) << "the last value, not the top of the range";
    // False tells the caller that the key was not used; with Control held the arrow is not the
    // choice's.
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
    // The box ends at y 105 and the list starts 2 units below. Four rows of 24 plus a margin of 4
    // at top and bottom make 104.
    EXPECT_EQ((std::array{window.listRect.x, window.listRect.y, window.listRect.h}),
              (std::array{124.0, 107.0, 104.0}));
    panel->Event(keyDown(native::KeyDown));
    panel->Event(keyDown(native::KeyDown));
    panel->Event(keyDown(native::KeyDown));
    EXPECT_EQ(panel->openedList()->hover, 3) << "not past the last row";
    panel->Event(keyDown(native::KeyEnter));
    EXPECT_FALSE(window.listOpen);
    EXPECT_DOUBLE_EQ(plain(2), 3);
    // Moving the hovered row sends nothing; the choice goes out as one gesture on Enter. Row 3 of
    // 0 to 3 is the normalized 1.
    EXPECT_EQ(params->calls, (Calls{"begin 2", "perform 2 1", "end 2"}));
}

TEST_F(KeysTest, ListRowsChooseOnAPressAndReleaseOfTheSameRow) {
    auto three = choice(1, {1, 2, 3});
    make({three});
    // At x 180 the press is on the arrow; left of 172 it would open the text entry instead.
    click(180, 90);
    ASSERT_TRUE(panel->openedList());
    EXPECT_EQ(panel->openedList()->height, 80);
    // List events use the list's own coordinates. Rows are 24 high below a margin of 4, so y 10 is
    // row 0, y 40 is row 1 and y 60 is row 2.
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
    // A negative x lies left of the list.
    panel->ListEvent(pointer(native::EventPointerDown, -5, 40));
    EXPECT_FALSE(panel->openedList()) << "a press outside dismisses it";
}

// The list of the saturator's choice (12 rows, 296 units) opened from its box
// at (124, 81, 72, 24), with the editor window at (100, 200) unless the screen
// says otherwise.
TEST(PlaceListTest, BelowElseAboveElseShortenedBesideTheOpener) {
    using native::Rect;
    const rect box{124, 81, 72, 24};
    struct Case {
        const char* name;
        double scale;
        Rect screen;  // in the window's pixels
        Rect want;
        // In logical units, while both rectangles are in pixels: 592 pixels at scale 2 are 296
        // units.
        double height;
    } cases[] = {
        {"room below", 1, {-100, -200, 1280, 1024}, {124, 107, 72, 296}, 296},
        {"screen unknown", 2, {}, {248, 214, 144, 592}, 296},
        {"room above only", 1, {-100, -600, 1280, 768}, {124, -217, 72, 296}, 296},
        // Scale 2 on a 768-pixel screen: 354 pixels below, 358 above.
        {"shortened above", 2, {-100, -200, 1024, 768}, {248, -194, 144, 352}, 176},
        {"shortened below", 2, {-100, 0, 1024, 768}, {248, 214, 144, 544}, 272},
        {"scale 1.5, shortened above", 1.5, {-100, -300, 1024, 600}, {186, -289, 108, 408}, 272},
        {"pushed left", 1, {0, 0, 150, 1024}, {78, 107, 72, 296}, 296},
        {"no room at all: one row", 1, {0, 80, 300, 26}, {124, 107, 72, 32}, 32},
    };
    // A shortened list keeps whole rows. In the case "shortened above" the 358 free pixels are 179
    // units; less the margins of 8 that leaves room for 7 rows of 24, so the height is 176 units
    // or 352 pixels. The list then ends 4 pixels above the opener: 158 - 352 = -194.
    for (const Case& c : cases) {
        const listPlace p = placeList(box, 72, 296, c.scale, c.screen);
        EXPECT_EQ((std::array{p.pixels.X, p.pixels.Y, p.pixels.Width, p.pixels.Height}),
                  (std::array{c.want.X, c.want.Y, c.want.Width, c.want.Height}))
            << c.name;
        EXPECT_EQ(p.height, c.height) << c.name;
        const int top = int(box.y * c.scale), bottom = int((box.y + box.h) * c.scale);
        // The one-row list used when nothing fits is exempt from this check.
        if (c.height > 32) {
            EXPECT_TRUE(p.pixels.Y >= bottom || p.pixels.Y + p.pixels.Height <= top)
                << c.name << ": covers the opener";
        }
    }
}

TEST_F(KeysTest, AShortenedListScrollsToKeepItsRowsReachable) {
    make({choice(1, {1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 24, 32})});
    setPlain(1, 16);
    // Stands in for a window that could grant less than the 296 units asked for: 80 is three rows
    // of 24 plus the margins.
    window.placeList = rect{124, 107, 72, 80};  // room for three rows
    click(185, 93);
    ASSERT_TRUE(panel->openedList());
    // Refers to the open list itself, so it shows each change below but must not be read once the
    // list has closed.
    const list& l = *panel->openedList();
    EXPECT_EQ(l.shownRows(), 3);
    EXPECT_EQ(l.top, 8) << "the preselected 16 (row 9) in the middle";
    const auto wheel = [&](double notches) {
        // y 16 lies in the first row shown, so the hovered row equals top after each scroll.
        native::Event e = wheelAt(20, 16, notches);
        return panel->ListEvent(e);
    };
    EXPECT_TRUE(wheel(1));
    EXPECT_EQ(l.top, 7);
    EXPECT_EQ(l.hover, 7) << "the row under the pointer";
    for (int i = 0; i < 10; ++i) wheel(1);
    EXPECT_EQ(l.top, 0);
    for (int i = 0; i < 20; ++i) wheel(-1);
    // Twelve rows with three shown allow a top of at most 9.
    EXPECT_EQ(l.top, 9) << "the last three rows";
    panel->Event(keyDown(native::KeyHome));
    EXPECT_EQ(l.top, 0) << "keys scroll to the row they move to";
    panel->Event(keyDown(native::KeyUp));
    EXPECT_EQ(l.top, 0);
    panel->Event(keyDown(native::KeyEnd));
    EXPECT_EQ(l.top, 9);
    int painted = window.listPaints;
    wheel(-1);
    EXPECT_EQ(window.listPaints, painted) << "nothing to scroll, nothing to repaint";
    // The middle of the third row shown, 4 + 48 + 12 = 64. With top at 9 that is row 11, the value
    // 32.
    panel->ListEvent(pointer(native::EventPointerDown, 20, 4 + 24 * 2 + 12));
    panel->ListEvent(pointer(native::EventPointerUp, 20, 4 + 24 * 2 + 12));
    EXPECT_FALSE(panel->openedList());
    EXPECT_DOUBLE_EQ(plain(1), 32) << "the third row shown is the list's last";
}

TEST_F(KeysTest, APressOrReleaseAtTheOpenerIsNoChoiceEvenUnderTheList) {
    make({choice(1, {1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 24, 32})});
    // A screen with no room beside the box: the list lies over it, from y 60.
    window.placeList = rect{124, 60, 72, 296};
    // A press without a release: the list opens at once, and the release then reaches the list,
    // which lies under the pointer.
    panel->Event(pointer(native::EventPointerDown, 185, 93));
    ASSERT_TRUE(panel->openedList());
    EXPECT_EQ(window.listOpener.y, 81);
    // The opening press's release and a second click at the arrow, in list units.
    panel->ListEvent(pointer(native::EventPointerUp, 61, 33));
    EXPECT_TRUE(panel->openedList()) << "the release of the opening press";
    // Row 6, well below the opener. The press did not start in the list, so the release chooses
    // nothing.
    panel->ListEvent(pointer(native::EventPointerUp, 20, 4 + 24 * 6 + 12));
    EXPECT_TRUE(panel->openedList()) << "nor when dragged onto a row";
    panel->ListEvent(pointer(native::EventPointerMove, 61, 33));
    // List point (61, 33) is panel point (185, 93), inside the choice's box although a row lies
    // there as well. The opener takes precedence over the row.
    panel->ListEvent(pointer(native::EventPointerDown, 61, 33));
    EXPECT_FALSE(panel->openedList()) << "a press at the opener closes the list";
    // The release still arrives after the list has closed and must do no harm.
    panel->ListEvent(pointer(native::EventPointerUp, 61, 33));
    EXPECT_TRUE(params->calls.empty());
    EXPECT_DOUBLE_EQ(plain(1), 16);
}

TEST(HostKeys, BecomeNativeKeyEvents) {
    // The character wins over the key code when both are given. Modifier 1 becomes Shift, 2 Alt,
    // and both 4 and 8 Control. With Control a letter moves from the rune to the raw key in lower
    // case, and the control character 3 is read as c; with Alt the character is dropped, so it
    // cannot be typed as text.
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
