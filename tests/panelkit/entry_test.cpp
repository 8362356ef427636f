// The text entry: typing, selection, limits, the clipboard keys and applying.
#include <gtest/gtest.h>

#include "panel_fixture.hpp"

namespace panelkit::testing {
namespace {

using Calls = std::vector<std::string>;

class EntryTest : public PanelFixture {
  protected:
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
    EXPECT_EQ(panel->openEntry()->anchor, 0u);
    EXPECT_EQ(panel->openEntry()->caret, 4u);
    type("0.2");
    EXPECT_EQ(entryText(), "0.2");
    panel->Event(keyDown(native::KeyEnter));
    EXPECT_FALSE(panel->openEntry());
    EXPECT_EQ(params->calls, (Calls{"begin 0", "perform 0 0.2", "end 0"}));
}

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
    panel->Event(keyDown(native::KeyHome));
    panel->Event(back);
    EXPECT_EQ(entryText(), "0.25") << "Backspace at the start";
    panel->Event(keyDown(native::KeyEnd));
    panel->Event(del);
    EXPECT_EQ(entryText(), "0.25") << "Delete at the end";
    panel->Event(keyDown(native::KeyLeft, 0, native::ModShift));
    panel->Event(keyDown(native::KeyLeft, 0, native::ModShift));
    panel->Event(keyDown(native::KeyNone, '7'));
    EXPECT_EQ(entryText(), "0.7");
    panel->Event(keyDown(native::KeyHome));
    panel->Event(del);
    EXPECT_EQ(entryText(), ".7");

    type("123456789012345678901234567");
    EXPECT_EQ(panel->openEntry()->text.size(), entryLimit) << "a full entry takes no more";
    panel->Event(keyDown(native::KeyEnd));
    for (int i = 0; i < 3; ++i) panel->Event(keyDown(native::KeyLeft, 0, native::ModShift));
    type("abcdef");
    EXPECT_EQ(panel->openEntry()->text.size(), entryLimit);
    EXPECT_EQ(entryText().substr(21), "abc") << "three typed over three selected";
    panel->insert("\x01x\ty");
    EXPECT_EQ(entryText().substr(21), "abc") << "control characters are dropped";
}

TEST_F(EntryTest, ClipboardKeysCopyCutAndPasteTheFirstLine) {
    const native::Modifiers ctrl = native::ModControl;
    panel->Event(keyDown(native::KeyNone, 0, ctrl, 'c'));
    panel->Event(keyDown(native::KeyNone, 0, ctrl | native::ModShift, 'C'));
    EXPECT_EQ(window.copied, (Calls{"0.25", "0.25"}));
    panel->Event(keyDown(native::KeyNone, 0, ctrl, 'x'));
    EXPECT_EQ(entryText(), "");
    EXPECT_EQ(window.copied.size(), 3u);
    panel->Event(keyDown(native::KeyNone, 0, ctrl | native::ModShift, 'V'));
    EXPECT_EQ(window.pasteRequests, 1);
    native::Event paste;
    paste.Kind = native::EventClipboard;
    paste.Ok = true;
    paste.Text = "  0.75 \nsecond line";
    EXPECT_TRUE(panel->Event(paste));
    EXPECT_EQ(entryText(), "0.75");
    panel->Event(keyDown(native::KeyNone, 0, ctrl, 'a'));
    EXPECT_EQ(panel->openEntry()->anchor, 0u);
    EXPECT_EQ(panel->openEntry()->caret, 4u);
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
    panel->Event(pointer(native::EventPointerDown, 280, 131));
    EXPECT_EQ(panel->openEntry()->caret, 4u);
    type("5");
    panel->Event(pointer(native::EventPointerDown, 10, 10));
    EXPECT_FALSE(panel->openEntry());
    EXPECT_EQ(params->calls, (Calls{"begin 0", "perform 0 0.255", "end 0"}));
}

}  // namespace
}  // namespace panelkit::testing
