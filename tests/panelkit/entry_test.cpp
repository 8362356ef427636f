// The text entry: typing, selection, limits, the clipboard keys and applying.
#include <gtest/gtest.h>

#include <cstring>

#include "panel_fixture.hpp"

namespace panelkit::testing {
namespace {

using Calls = std::vector<std::string>;

class EntryTest : public PanelFixture {
  protected:
    // Opens the entry of dial 0 by a press in the middle of its value box. The calls are cleared
    // after the value is set, so the tests see what the entry sends. If the last assertion fails,
    // gtest skips the test body.
    void SetUp() override {
        make({dial(0), dial(1, 60, 93)});
        setPlain(0, 0.25);
        params->calls.clear();
        panel->Event(pointer(native::EventPointerDown, 250, 131));
        ASSERT_TRUE(panel->openEntry());
    }
};

TEST_F(EntryTest, OpensWithTheWholeTextSelectedAndEnterSendsOneGesture) {
    EXPECT_EQ(entryText(), "0.25");
    // The selection runs between anchor and caret, here over all four characters, so the first one
    // typed replaces the old text.
    EXPECT_EQ(panel->openEntry()->anchor, 0u);
    EXPECT_EQ(panel->openEntry()->caret, 4u);
    type("0.2");
    EXPECT_EQ(entryText(), "0.2");
    panel->Event(keyDown(native::KeyEnter));
    EXPECT_FALSE(panel->openEntry());
    EXPECT_EQ(params->calls, (Calls{"begin 0", "perform 0 0.2", "end 0"}));
}

// Three ways to close without a change: Enter on the untouched text, Enter on text that is no
// number, and Escape on a valid one. The entry closes each time and has to be opened again by a
// press.
TEST_F(EntryTest, UnchangedOrUnreadableTextSendsNothing) {
    panel->Event(keyDown(native::KeyEnter));
    panel->Event(pointer(native::EventPointerDown, 250, 131));
    type("abc");
    panel->Event(keyDown(native::KeyEnter));
    panel->Event(pointer(native::EventPointerDown, 250, 131));
    type("9");
    panel->Event(keyDown(native::KeyEscape));
    EXPECT_TRUE(params->calls.empty());
    EXPECT_DOUBLE_EQ(plain(0), 0.25);
}

TEST_F(EntryTest, EditingKeysMoveTheCaretAndKeepTheLimit) {
    const native::Event back = keyDown(native::KeyBackspace), del = keyDown(native::KeyDelete);
    // Home also drops the initial selection; otherwise Backspace would delete the whole text.
    panel->Event(keyDown(native::KeyHome));
    panel->Event(back);
    EXPECT_EQ(entryText(), "0.25") << "Backspace at the start";
    panel->Event(keyDown(native::KeyEnd));
    panel->Event(del);
    EXPECT_EQ(entryText(), "0.25") << "Delete at the end";
    // Two steps left with Shift select "25", which the typed 7 then replaces.
    panel->Event(keyDown(native::KeyLeft, 0, native::ModShift));
    panel->Event(keyDown(native::KeyLeft, 0, native::ModShift));
    panel->Event(keyDown(native::KeyNone, '7'));
    EXPECT_EQ(entryText(), "0.7");
    panel->Event(keyDown(native::KeyHome));
    panel->Event(del);
    EXPECT_EQ(entryText(), ".7");

    // The caret is at the start of ".7", so 22 of the 27 digits fit before the limit of 24 is
    // reached.
    type("123456789012345678901234567");
    EXPECT_EQ(panel->openEntry()->text.size(), entryLimit) << "a full entry takes no more";
    panel->Event(keyDown(native::KeyEnd));
    for (int i = 0; i < 3; ++i) panel->Event(keyDown(native::KeyLeft, 0, native::ModShift));
    // Typing over a selection frees its room first: three characters go, a, b and c take their
    // place, and d, e and f find the entry full.
    type("abcdef");
    EXPECT_EQ(panel->openEntry()->text.size(), entryLimit);
    EXPECT_EQ(entryText().substr(21), "abc") << "three typed over three selected";
    panel->insert("\x01x\ty");
    EXPECT_EQ(entryText().substr(21), "abc") << "control characters are dropped";
}

TEST_F(EntryTest, ClipboardKeysCopyCutAndPasteTheFirstLine) {
    const native::Modifiers ctrl = native::ModControl;
    panel->Event(keyDown(native::KeyNone, 0, ctrl, 'c'));
    // With Shift held the key arrives as a capital letter and must still count as copy.
    panel->Event(keyDown(native::KeyNone, 0, ctrl | native::ModShift, 'C'));
    EXPECT_EQ(window.copied, (Calls{"0.25", "0.25"}));
    panel->Event(keyDown(native::KeyNone, 0, ctrl, 'x'));
    EXPECT_EQ(entryText(), "");
    EXPECT_EQ(window.copied.size(), 3u);
    // Pasting takes two steps: the key merely asks the window for the clipboard, and the text
    // arrives later as an event of its own.
    panel->Event(keyDown(native::KeyNone, 0, ctrl | native::ModShift, 'V'));
    EXPECT_EQ(window.pasteRequests, 1);
    native::Event paste;
    paste.Kind = native::EventClipboard;
    paste.Ok = true;
    // Only the first line is inserted, with the blanks around it trimmed.
    paste.Text = "  0.75 \nsecond line";
    EXPECT_TRUE(panel->Event(paste));
    EXPECT_EQ(entryText(), "0.75");
    panel->Event(keyDown(native::KeyNone, 0, ctrl, 'a'));
    EXPECT_EQ(panel->openEntry()->anchor, 0u);
    EXPECT_EQ(panel->openEntry()->caret, 4u);
    // A key equivalent carries its letter in the rune, here a capital with Caps Lock on; neither
    // may hide the shortcut.
    native::Event meta = keyDown(native::KeyNone, 'C', native::ModMeta | native::ModCapsLock);
    meta.Kind = native::EventKeyEquivalent;
    EXPECT_TRUE(panel->Event(meta));
    EXPECT_EQ(window.copied.back(), "0.75");
    EXPECT_EQ(window.copied.size(), 4u);
}

TEST_F(EntryTest, PressesPlaceTheCaretOrApplyElsewhere) {
    panel->Event(pointer(native::EventPointerDown, 220, 131));  // left of the text
    EXPECT_EQ(panel->openEntry()->caret, 0u);
    EXPECT_EQ(panel->openEntry()->anchor, 0u);
    // Right of the text, so the caret goes behind the last character and the 5 typed next makes
    // 0.255.
    panel->Event(pointer(native::EventPointerDown, 280, 131));
    EXPECT_EQ(panel->openEntry()->caret, 4u);
    type("5");
    // A press away from the box applies the text as Enter does, as one gesture.
    panel->Event(pointer(native::EventPointerDown, 10, 10));
    EXPECT_FALSE(panel->openEntry());
    EXPECT_EQ(params->calls, (Calls{"begin 0", "perform 0 0.255", "end 0"}));
}

// A text wider than its box scrolls: what is painted stays inside the box and
// the caret stays shown, in the dial's value box and in the choice's field.
TEST(EntryScrollTest, LongTextStaysInItsBoxAndKeepsTheCaretShown) {
    struct Case {
        const char* name;
        bool dial;
        double x, y;  // the press that opens the entry
        rect box;
    } cases[] = {
        {"dial", true, 250, 131, {218, 121, 64, 20}},
        {"choice", false, 140, 93, {124, 81, 48, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TestBody is pure virtual in gtest's base class, so it needs a body before a fixture can
        // be built by hand. Each case gets its own panel this way; gtest does not call SetUp on
        // it.
        struct Fixture : PanelFixture {
            void TestBody() override {}
        } f;
        if (c.dial) {
            f.make({PanelFixture::dial(0)});
        } else {
            f.make({PanelFixture::choice(1, {1, 2, 4, 8, 16, 32})});
        }
        Panel& panel = *f.panel;
        panel.Event(PanelFixture::pointer(native::EventPointerDown, c.x, c.y));
        ASSERT_TRUE(panel.openEntry());
        const auto paint = [&] {
            std::vector<uint8_t> pix(300 * 158 * 4);
            panel.Paint({pix.data(), 300, 158, 300 * 4}, 1);
            return pix;
        };
        // Taken with the entry already open, so the two pictures differ by the typing alone.
        const std::vector<uint8_t> before = paint();
        f.type("8888888888888888888888888");  // one more than an entry holds
        const std::vector<uint8_t> after = paint();
        int outside = 0;
        for (int y = 0; y < 158; ++y) {
            for (int x = 0; x < 300; ++x) {
                // Tests the middle of the pixel; at scale 1 the box edges fall between pixels.
                if (c.box.inside(x + 0.5, y + 0.5)) continue;
                const std::size_t i = (std::size_t(y) * 300 + std::size_t(x)) * 4;
                outside += std::memcmp(&before[i], &after[i], 4) != 0;
            }
        }
        EXPECT_EQ(outside, 0) << "pixels changed outside the box";

        const double left = c.box.x + entryPad, right = c.box.x + c.box.w - entryPad;
        const auto caretShown = [&] {
            // The caret is one unit wide, so its right side at + 1 must fit inside the padding
            // too. The small tolerance covers floating-point rounding.
            const double at = panel.offset(panel.openEntry()->caret, c.box);
            return at >= left - 1e-9 && at + 1 <= right + 1e-9;
        };
        EXPECT_TRUE(caretShown()) << "at the end";
        // The end of the text sits exactly at the right limit; scrolling further would leave an
        // unused gap.
        EXPECT_NEAR(panel.offset(entryLimit, c.box) + 1, right, 1e-9) << "scrolled no further";
        panel.Event(PanelFixture::keyDown(native::KeyHome));
        EXPECT_NEAR(panel.offset(0, c.box), left, 1e-9) << "Home shows the start";
        // The caret starts at the left edge after Home, and the view has to follow once it reaches
        // the right one.
        for (int i = 0; i < 12; ++i) {
            panel.Event(PanelFixture::keyDown(native::KeyRight));
            EXPECT_TRUE(caretShown()) << i;
        }
        panel.Event(PanelFixture::keyDown(native::KeyEnd));
        EXPECT_TRUE(caretShown());
        // Leaves 4 of the 24 characters, short enough for either box.
        for (int i = 0; i < 20; ++i) panel.Event(PanelFixture::keyDown(native::KeyBackspace));
        EXPECT_EQ(panel.openEntry()->scroll, 0) << "a text that fits again is centred";
        // Centred means that the gap before the first character equals the gap after the fourth.
        EXPECT_NEAR(panel.offset(0, c.box) - c.box.x, c.box.x + c.box.w - panel.offset(4, c.box),
                    1e-9);
    }
}

}  // namespace
}  // namespace panelkit::testing
