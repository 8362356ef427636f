/*
 * Exercises the UTF-8 helpers at their limits: decoding one rune, appending one, and trimming
 * white space. Invalid input is replaced, stepped over or kept, but never ends in a failure.
 */
#include "common/utf8.hpp"

#include <gtest/gtest.h>

namespace {

// An invalid sequence reports size 1 however long it looks, so a caller can step on and lose
// nothing valid. In the last case only 0xE2 is consumed, and the 0x28 after it can still be
// decoded as "(".
TEST(Utf8, DecodeTakesValidSequencesWholeAndInvalidOnesOneByteAtATime) {
    struct Case {
        const char* in;
        char32_t rune;
        size_t size;
        bool valid;
    } cases[] = {
        {"A", 'A', 1, true},
        {"\xc3\xa9", 0xE9, 2, true},
        {"\xe2\x82\xac", 0x20AC, 3, true},
        {"\xf0\x9f\x8e\xb5", 0x1F3B5, 4, true},
        {"\xc3", common::kRuneError, 1, false},              // truncated
        {"\xc0\xaf", common::kRuneError, 1, false},          // overlong
        {"\xed\xa0\x80", common::kRuneError, 1, false},      // surrogate
        {"\xf4\x90\x80\x80", common::kRuneError, 1, false},  // above U+10FFFF
        {"\x80", common::kRuneError, 1, false},              // continuation
        {"\xe2\x28\xa1", common::kRuneError, 1, false},      // broken continuation
    };
    for (const auto& c : cases) {
        const common::Rune r = common::DecodeRune(c.in, 0);
        EXPECT_EQ(r.value, c.rune) << c.in;
        EXPECT_EQ(r.size, c.size) << c.in;
        EXPECT_EQ(r.valid, c.valid) << c.in;
    }
}

TEST(Utf8, AppendRoundTripsAndReplacesWhatCannotBeEncoded) {
    // These values sit where the encoded length changes: 0x7FF is the last with two bytes, 0x800
    // the first with three, 0x10000 the first with four.
    for (char32_t r : {0x41u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
        std::string s;
        common::AppendRune(s, r);
        const common::Rune back = common::DecodeRune(s, 0);
        EXPECT_TRUE(back.valid);
        EXPECT_EQ(back.value, r);
        EXPECT_EQ(back.size, s.size());
    }
    // Both ends of the surrogate range and the first value above the Unicode limit come out as the
    // three bytes of U+FFFD.
    for (char32_t r : {0xD800u, 0xDFFFu, 0x110000u}) {
        std::string s;
        common::AppendRune(s, r);
        EXPECT_EQ(s, "\xef\xbf\xbd");
    }
}

TEST(Utf8, TrimSpaceRemovesUnicodeWhiteSpaceButNotInvalidBytes) {
    struct Case {
        const char* in;
        const char* want;
    } cases[] = {
        {"  0.5 dB\t\n", "0.5 dB"},
        {"\xc2\xa0x\xe3\x80\x80", "x"},  // no-break and ideographic spaces
        {"\xe2\x80\x8a", ""},            // hair space alone
        {" \xff ", "\xff"},
        {"", ""},
        {"a b", "a b"},
    };
    for (const auto& c : cases) EXPECT_EQ(common::TrimSpace(c.in), c.want) << c.in;
}

}  // namespace
