/*
 * Compares the formatter's output with exact strings, from shortest decimal text for doubles
 * through quoting to the printf-like verbs. Each test fills a table and checks it in one loop at
 * the end.
 */
#include "common/format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Plain digits give way to an exponent at 1e6 and below 0.0001, so 123456 stays as it is and
// 0.00001 becomes 1e-05. Negative zero keeps its sign. 0.1f widened to double needs 17 digits,
// because fewer would read back as a different double.
TEST(Format, ShortestDoubles) {
    struct Case {
        double v;
        const char* want;
    } cases[] = {
        {0, "0"},
        {-0.0, "-0"},
        {1, "1"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {100, "100"},
        {123456, "123456"},
        {1e6, "1e+06"},
        {1234567, "1.234567e+06"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {0.3, "0.3"},
        {1.0 / 3, "0.3333333333333333"},
        {1e21, "1e+21"},
        {1e100, "1e+100"},
        {-2.5, "-2.5"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "+Inf"},
        {-std::numeric_limits<double>::infinity(), "-Inf"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::FormatShortest(c.v), c.want);
        EXPECT_EQ(common::Sprintf("%v", c.v), c.want);
        EXPECT_EQ(common::Sprintf("%g", c.v), c.want);
    }
}

// Valid UTF-8 passes through unchanged, while a byte that is not part of a valid sequence becomes
// a \x escape, as control bytes do. Tab and newline have short escapes.
TEST(Format, QuoteEscapes) {
    struct Case {
        const char* in;
        const char* want;
    } cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\there\n", "\"tab\\there\\n\""},
        {"\x01\x7f", "\"\\x01\\x7f\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"bad\xff", "\"bad\\xff\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(common::Quote(c.in), c.want) << c.in;
}

// A missing or mistyped argument shows up inside the text, as in %!d(string=x), instead of failing
// the call. Infinity ignores the precision and prints a plus sign unless the space flag replaces
// it.
TEST(Format, Verbs) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {common::Sprintf("register class %d: duplicate class ID for %q", 1, "a\"b"),
         "register class 1: duplicate class ID for \"a\\\"b\""},
        {common::Sprintf("%s=%v", std::string("n"), 42), "n=42"},
        {common::Sprintf("tresult 0x%08X", static_cast<uint32_t>(-1)), "tresult 0xFFFFFFFF"},
        {common::Sprintf("0x%08X", 0x1f), "0x0000001F"},
        {common::Sprintf("%.2f dB", -3.14159), "-3.14 dB"},
        {common::Sprintf("%5d|%-4d|%03d", 42, 7, 5), "   42|7   |005"},
        {common::Sprintf("100%%"), "100%"},
        {common::Sprintf("%v %v", true, -7L), "true -7"},
        {common::Sprintf("%d"), "%!d(MISSING)"},
        {common::Sprintf("%d", "x"), "%!d(string=x)"},
        {common::Sprintf("%.2f|%.0f|% f|%+e", std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::infinity()),
         "+Inf|-Inf| Inf|+Inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
