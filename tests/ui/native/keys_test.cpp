/*
 * Checks the keyboard tables without an X server. A small keymap built by hand turns a key code
 * and a modifier state into a keysym, and free functions turn a keysym into a key, a rune or its
 * lower and upper case. The roles of the modifier bits belong to the keymap: one test sets them
 * directly, another lets `setModifiers` derive them from the symbols in the modifier rows.
 */
#include <gtest/gtest.h>

#include "ui/native/keysym.hpp"
#include "ui/native/x11_keymap_p.hpp"

namespace ui::native {
namespace {

// Bits of the X11 modifier state. Mod2 and Mod5 have no fixed meaning; a keymap gives them a role
// such as Num Lock.
constexpr uint32_t Shift = 1, Lock = 2, Mod2 = 0x10, Mod5 = 0x80;

// Key codes 10..14 of a small keymap, two groups per code.
x11Keymap testKeymap() {
    x11Keymap m;
    m.minKeycode = 10;
    // Each code has four symbols: plain and shifted of group 1, then the same of group 2. Code 13
    // starts at index (13 - 10) * 4 = 12, so its EuroSign at index 14 is group 2, plain.
    m.perCode = 4;
    m.syms = {
        0x61,   0x41,   0,      0,  // 10: a A
        0xFF9C, 0xFFB1, 0,      0,  // 11: KP_End KP_1
        0x31,   0x21,   0,      0,  // 12: 1 !
        0x65,   0,      0x20AC, 0,  // 13: e, group 2 EuroSign
        0xE9,   0,      0,      0,  // 14: eacute alone
    };
    return m;
}

TEST(KeymapTest, LookupFollowsShiftLockNumLockAndGroups) {
    struct Case {
        const char* what;
        bool caps, shiftLock;
        uint16_t numLock, modeSwitch;
        uint8_t code;
        uint32_t state, want;
    } cases[] = {
        {"plain a", false, false, 0, 0, 10, 0, 0x61},
        {"shift a", false, false, 0, 0, 10, Shift, 0x41},
        {"caps a", true, false, 0, 0, 10, Lock, 0x41},
        {"caps shift a gives upper of A", true, false, 0, 0, 10, Lock | Shift, 0x41},
        {"shift lock a", false, true, 0, 0, 10, Lock, 0x41},
        {"shift lock shift a", false, true, 0, 0, 10, Lock | Shift, 0x41},
        {"lock without role a", false, false, 0, 0, 10, Lock, 0x61},
        {"caps 1 stays 1", true, false, 0, 0, 12, Lock, 0x31},
        {"shift lock 1 gives !", false, true, 0, 0, 12, Lock, 0x21},
        {"num lock KP_1", false, false, Mod2, 0, 11, Mod2, 0xFFB1},
        {"num lock shift KP_End", false, false, Mod2, 0, 11, Mod2 | Shift, 0xFF9C},
        {"num lock shift lock KP_End", false, true, Mod2, 0, 11, Mod2 | Lock, 0xFF9C},
        {"no num lock KP_End", false, false, Mod2, 0, 11, 0, 0xFF9C},
        {"lone eacute shifted to Eacute", false, false, 0, 0, 14, Shift, 0xC9},
        {"mode switch group 2", false, false, 0, Mod5, 13, Mod5, 0x20AC},
        {"mode switch without group 2 symbols", false, false, 0, Mod5, 10, Mod5, 0x61},
        {"below the table", false, false, 0, 0, 9, 0, 0},
        {"beyond the table", false, false, 0, 0, 200, 0, 0},
    };
    // Caps Lock and Shift Lock part ways on keys without case: code 12 stays 1 under the first and
    // gives ! under the second. Num Lock selects KP_1, and Shift or Shift Lock turns that back
    // into KP_End.
    for (const auto& c : cases) {
        x11Keymap m = testKeymap();
        m.lockIsCaps = c.caps;
        m.lockIsShift = c.shiftLock;
        m.numLock = c.numLock;
        m.modeSwitch = c.modeSwitch;
        // Missing symbols have fallbacks: code 14 has no shifted one, so 0xE9 is raised to 0xC9,
        // and code 10 has no group 2, so Mode_switch still gives a. Codes outside the table give
        // 0.
        EXPECT_EQ(m.lookup(c.code, c.state), c.want) << c.what;
    }
}

TEST(KeymapTest, ModifierRowsGiveLockAndNumLockRoles) {
    x11Keymap m;
    m.minKeycode = 8;
    m.perCode = 2;
    //        8: Caps_Lock  9: Num_Lock  10: Mode_switch  11: Shift_Lock
    m.syms = {0xFFE5, 0, 0xFF7F, 0, 0xFF7E, 0, 0xFFE6, 0};
    // Rows Shift, Lock, Control, Mod1..Mod5, two codes each.
    m.setModifiers({0, 0, 8, 11, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 10, 0}, 2);
    // With two codes per row, 0 is an empty slot. Codes 8 and 11 are in row 1, Lock, so both lock
    // roles are set. Code 9 is at index 8, row 4, giving 1 << 4 = 0x10, and code 10 at index 14,
    // row 7, giving 1 << 7 = 0x80.
    EXPECT_TRUE(m.lockIsCaps);
    EXPECT_TRUE(m.lockIsShift);
    EXPECT_EQ(m.numLock, 0x10);     // Mod2
    EXPECT_EQ(m.modeSwitch, 0x80);  // Mod5
    // A second call replaces the roles found before. Num_Lock now sits in the Lock row and
    // Caps_Lock in the Mod2 row, and a symbol in the wrong row gives no role.
    m.setModifiers({0, 0, 9, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0}, 2);
    EXPECT_FALSE(m.lockIsCaps);
    EXPECT_EQ(m.numLock, 0);
}

TEST(KeysymTest, KeysRunesAndCaseFollowTheTables) {
    struct Case {
        uint32_t sym;
        Key key;
        char32_t rune;
    } cases[] = {
        {0x20, KeySpace, U' '},      {0x61, KeyNone, U'a'},    {0xE9, KeyNone, 0xE9},
        {0x7F, KeyNone, 0},          {0xA0, KeyNone, 0xA0},    {0x20AC, KeyNone, 0x20AC},
        {0x1000101, KeyNone, 0x101}, {0x10000FF, KeyNone, 0},  {0xFE20, KeyBackTab, 0},
        {0xFF08, KeyBackspace, 0},   {0xFF09, KeyTab, 0},      {0xFF0D, KeyEnter, 0},
        {0xFF8D, KeyEnter, 0},       {0xFF1B, KeyEscape, 0},   {0xFF95, KeyHome, 0},
        {0xFF9C, KeyEnd, 0},         {0xFF9B, KeyPageDown, 0}, {0xFF9F, KeyDelete, 0},
        {0xFFFF, KeyDelete, 0},      {0xFF63, KeyInsert, 0},   {0xFFBE, KeyF1, 0},
        {0xFFC9, KeyF12, 0},         {0xFFCA, KeyNone, 0},     {0xFFB0, KeyNone, U'0'},
        {0xFFB9, KeyNone, U'9'},     {0xFF80, KeyNone, U' '},  {0xFFAB, KeyNone, U'+'},
        {0xFFAE, KeyNone, U'.'},     {0xFFAF, KeyNone, U'/'},  {0xFFAA, KeyNone, U'*'},
    };
    // Space is the one case with both a key and a rune. Keypad digits and signs give a rune but no
    // key. Unicode keysyms carry the character above 0x1000000: 0x1000101 gives 0x101, while
    // 0x10000FF gives none.
    for (const auto& c : cases) {
        EXPECT_EQ(keysymKey(c.sym), c.key) << std::hex << c.sym;
        EXPECT_EQ(keysymRune(c.sym), c.rune) << std::hex << c.sym;
    }
    struct CaseCase {
        uint32_t sym, lower, upper;
    } cases2[] = {
        {0x41, 0x61, 0x41},
        {0x7A, 0x7A, 0x5A},
        {0xC0, 0xE0, 0xC0},
        {0xD7, 0xD7, 0xD7},
        {0xF7, 0xF7, 0xF7},
        {0xFE, 0xFE, 0xDE},
        {0x1000041, 0x1000061, 0x1000041},
        {0x100007A, 0x100007A, 0x100005A},
        {0x10000C0, 0x10000C0, 0x10000C0},
        {0x31, 0x31, 0x31},
    };
    // Case in Latin-1 is a step of 0x20, but 0xD7 and 0xF7 are signs that lie exactly that far
    // apart and must stay unchanged. In the Unicode form 0x1000041 pairs with 0x1000061, while
    // 0x10000C0 stays as it is, unlike plain 0xC0.
    for (const auto& c : cases2) {
        const CasePair p = convertCase(c.sym);
        EXPECT_EQ(p.lower, c.lower) << std::hex << c.sym;
        EXPECT_EQ(p.upper, c.upper) << std::hex << c.sym;
    }
}

}  // namespace
}  // namespace ui::native
