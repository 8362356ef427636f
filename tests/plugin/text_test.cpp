// The UTF-16 text rules for every String128 crossing the host boundary.
#include "plugin/text.hpp"

#include <gtest/gtest.h>

namespace {

// Converts UTF-8 text to bounded UTF-16 buffers and back, checking where text is cut and how
// malformed input is replaced. The helper allocates one unit more than the size it passes on and
// fills everything with '#', so a write past the end shows up in that spare unit.
std::u16string put(const std::string& text, size_t n = 128) {
    std::u16string buf(n + 1, u'#');
    plugin::putUTF16(buf.data(), n, text);
    return buf;
}

TEST(PutUTF16, CutsToTheBufferWithoutSplittingPairs) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair
    struct Case {
        const char* name;
        std::string text;
        size_t n;
        std::u16string want;
    };
    // With n of 128, 127 units fit before the terminator. 126 'y' plus a pair would need 128, so
    // the pair is dropped whole; 125 plus the pair fill exactly 127. The "\xFF" literal is split
    // because the following b would otherwise be read as another hex digit.
    const Case cases[] = {
        {"plain", "Gain", 128, u"Gain"},
        {"130 ASCII", std::string(130, 'x'), 128, std::u16string(127, u'x')},
        {"pair at units 126 and 127", std::string(126, 'y') + emoji, 128,
         std::u16string(126, u'y')},
        {"pair fits", std::string(125, 'y') + emoji, 128,
         std::u16string(125, u'y') + u"\U0001F600"},
        {"invalid byte",
         "a\xFF"
         "b",
         128,
         u"a\uFFFD"
         u"b"},
        {"truncated sequence", "a\xE2\x82", 128, u"a\uFFFD\uFFFD"},
        {"n of 1 keeps nothing", "abc", 1, u""},
    };
    for (const Case& c : cases) {
        const std::u16string buf = put(c.text, c.n);
        EXPECT_EQ(std::u16string(buf.c_str()), c.want) << c.name;
        // Units after the terminator are left alone.
        EXPECT_EQ(buf[c.n], u'#') << c.name;
    }
}

TEST(TakeUTF16, ReadsUpToTheFirstZeroOrTheWholeBuffer) {
    // With no zero in the array, the count of 4 is the only thing that ends the read.
    const char16_t unterminated[4] = {u'a', u'b', u'c', u'd'};
    EXPECT_EQ(plugin::takeUTF16(unterminated, 4), "abcd");
    const char16_t pair[] = {0xD83D, 0xDE00, 0};
    EXPECT_EQ(plugin::takeUTF16(pair, 128), "\xF0\x9F\x98\x80");
    // The surrogates stand in the wrong order, low before high, so they form no pair and each
    // becomes its own U+FFFD, EF BF BD in UTF-8.
    const char16_t lone[] = {u'x', 0xDC00, 0xD800, 0};
    EXPECT_EQ(plugin::takeUTF16(lone, 128), "x\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(plugin::takeUTF16(nullptr, 128), "");
    const char16_t empty[] = {0, u'z'};
    EXPECT_EQ(plugin::takeUTF16(empty, 2), "");
}

}  // namespace
