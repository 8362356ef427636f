/*
 * Checks parameters whose values are a list of named options, along with the Unicode case folding
 * and trimming helpers for text. The options set the range and step count, and they supply a
 * formatter from value to name and a parser from name or alias back to a normalised value. Invalid
 * lists still yield a parameter, so its fallback behaviour is checked as well.
 */
#include "framework/param/builders.hpp"

#include <gtest/gtest.h>

#include "framework/param/errors.hpp"
#include "framework/param/fold.hpp"

namespace framework::param {
namespace {

// Plain values 0, 1 and 2 normalise to 0, 0.5 and 1, the figures the parsing cases expect.
ParameterPtr threeModes() {
    return Choice(7, "Mode", {{0, "Low", {}}, {1, "Mid", {"M", "centre"}}, {2, "Ünter", {}}})
        .Build();
}

TEST(Choice, BuildsAStepListOverTheOptions) {
    const auto r = Choice(7, "Mode", {{0, "Low", {}}, {1, "Mid", {}}, {2, "High", {}}}).TryBuild();
    ASSERT_TRUE(r.ok()) << r.err.message();
    EXPECT_EQ(r.value->Min, 0);
    EXPECT_EQ(r.value->Max, 2);
    // Steps count the intervals between options, so three options make two steps.
    EXPECT_EQ(r.value->StepCount, 2);
    EXPECT_EQ(r.value->Flags, CanAutomate | IsList);
    EXPECT_EQ(r.value->DefaultValue, 0);
}

TEST(Choice, FormatsExactValueFirstThenTruncatedIndex) {
    const auto p = threeModes();
    struct Case {
        double plain;
        const char* want;
    } cases[] = {{1, "Mid"},    {1.7, "Mid"},   {0.2, "Low"},    {2, "Ünter"},
                 {-0.5, "Low"}, {3, "Unknown"}, {-1, "Unknown"}, {1e300, "Unknown"}};
    for (const Case& c : cases) EXPECT_EQ(p->FormatPlain(c.plain), c.want) << c.plain;
    EXPECT_EQ(p->FormatValue(0.5), "Mid");
}

// Surrounding space is forgiven for aliases but not for names: " M " matches, " mid" does not.
TEST(Choice, ParsesNamesAndAliasesIgnoringCase) {
    const auto p = threeModes();
    struct Case {
        const char* text;
        bool ok;
        double normalized;
    } cases[] = {
        {"mid", true, 0.5}, {"MID", true, 0.5},    {"Mid", true, 0.5}, {"m", true, 0.5},
        {" M ", true, 0.5}, {"CENTRE", true, 0.5}, {"ünter", true, 1}, {"ÜNTER", true, 1},
        {" mid", false, 0}, {"x", false, 0},       {"", false, 0},
    };
    for (const Case& c : cases) {
        const auto r = p->ParseValue(c.text);
        EXPECT_EQ(r.ok(), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(r.value, c.normalized) << c.text;
        }
    }
    const auto bad = p->ParseValue(" nothing ");
    EXPECT_TRUE(bad.err.Is(ErrUnknownOption));
    // The message quotes the text untrimmed, hence the two spaces after the colon.
    EXPECT_EQ(bad.err.message(), "unknown option:  nothing ");
}

TEST(Choice, SingleOptionFailsValidationButFormatsItsName) {
    const auto r = Choice(3, "Only", {{5, "Five", {}}}).TryBuild();
    EXPECT_EQ(r.err.message(), "\"Only\": min 5, max 5: parameter max must be greater than min");
    ASSERT_TRUE(r.value);
    EXPECT_EQ(r.value->StepCount, 0);
    // Minimum and maximum are both 5, so every normalised position means plain 5.
    for (double n : {0.0, 0.5, 1.0}) EXPECT_EQ(r.value->FormatValue(n), "Five") << n;
}

TEST(Choice, EmptyOptionsRecordTheError) {
    const auto r = Choice(3, "Empty", {}).TryBuild();
    EXPECT_TRUE(r.err.Is(ErrNoOptions));
    EXPECT_EQ(r.err.message(), "\"Empty\": choice parameter requires at least one option");
    // With no options the range keeps its 0..1 default, and neither the list flag nor a parser is
    // set.
    EXPECT_EQ(r.value->Max, 1);
    EXPECT_EQ(r.value->Flags & IsList, 0u);
    EXPECT_EQ(r.value->FormatValue(0.5), "");
    EXPECT_FALSE(r.value->HasParser());
}

TEST(Fold, UnicodeCaseAndSpace) {
    // The last letter is a final sigma, which must fold together with the ordinary one.
    EXPECT_TRUE(EqualFold("ΣΊΣΥΦΟΣ", "σίσυφος"));
    EXPECT_TRUE(EqualFold("Привет", "пРИВЕТ"));
    EXPECT_TRUE(EqualFold("\u212A", "k"));  // Kelvin sign
    EXPECT_FALSE(EqualFold("\u0130", "i"));
    EXPECT_FALSE(EqualFold("ab", "abc"));
    EXPECT_TRUE(EqualFold("\xff", "\xff"));
    EXPECT_EQ(ToLower("ÀÉ Straße ΑΒ"), "àé straße αβ");
    EXPECT_EQ(TrimSpace("\u00a0\t x y \u3000\n"), "x y");
    // These two bytes are a cut-off ideographic space; an incomplete sequence is not space and
    // stays.
    EXPECT_EQ(TrimSpace(" \xe3\x80"), "\xe3\x80");
}

}  // namespace
}  // namespace framework::param
