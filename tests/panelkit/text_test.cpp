/*
 * Checks the helpers that measure and clean up text for a panel. Expected widths come from a face
 * built by the test itself and must match exactly, on repeated calls and from several threads at
 * once. The remaining tests feed short strings to the number pattern and the line trimming, then
 * check that a text line applies that trimming to whatever its function returns.
 */
#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

#include "panelkit/text.hpp"

namespace panelkit {
namespace {

TEST(TextWidth, IsTheFaceAdvanceAtTheLogicalSizeInUnits) {
    const struct {
        bool bold;
        std::string text;
        double size;
    } cases[] = {
        {true, "Morvane", 15},     {false, "Number of Coeffs", 12},
        {false, "Transition", 12}, {true, "0.01", 12},
        {false, "16", 12},         {false, "", 12},
    };
    for (const auto& c : cases) {
        // Measure counts in 64ths of a unit, so 640 stands for a width of 10.
        const double want = newFace(c.bold, c.size)->Measure(c.text) / 64.0;
        EXPECT_EQ(textWidth(c.bold, c.text, c.size), want) << c.text;
        // A repeated call may be answered from stored data and must not differ from the first.
        EXPECT_EQ(textWidth(c.bold, c.text, c.size), want) << "repeated " << c.text;
    }
    EXPECT_GT(textWidth(true, "Transition", 12), textWidth(false, "Transition", 12));
}

TEST(TextWidth, AnswersAlikeFromSeveralThreads) {
    const std::vector<std::string> texts = {"Morvane", "Number of Coeffs",  "Transition", "0.01",
                                            "32",      "Morvane (Retained)"};
    std::vector<double> want;
    // Worked out before any thread starts, so the expected values cannot be touched by the race.
    for (const auto& t : texts) want.push_back(newFace(false, 11.5)->Measure(t) / 64.0);
    // Sized up front and never resized, so each thread can append to its own element without a
    // lock.
    std::vector<std::vector<double>> got(6);
    std::vector<std::thread> threads;
    for (auto& out : got) {
        threads.emplace_back([&] {
            // Sizes 30 to 36 in two weights make 14 different faces, which all threads ask for in
            // the same order.
            for (int round = 0; round < 200; ++round) {
                // Fresh sizes race to build their faces; the shared one is reused.
                textWidth(round % 2 == 0, "x", 30 + round % 7);
                for (const auto& t : texts) out.push_back(textWidth(false, t, 11.5));
            }
        });
    }
    for (auto& t : threads) t.join();
    for (const auto& out : got) {
        // Each thread stores 200 rounds of 6 widths; entry 8 belongs to text 8 % 6 = 2,
        // "Transition".
        ASSERT_EQ(out.size(), 200 * texts.size());
        for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], want[i % texts.size()]);
    }
}

TEST(NumberText, MatchesTheLeadingNumberOnly) {
    const struct {
        std::string text;
        std::string match;  // empty: no number
    } cases[] = {
        {"1,5", "1,5"},    {"2k", "2"},          {"-.5e3x", "-.5e3"},
        {"+3. ms", "+3."}, {"12E-2Hz", "12E-2"}, {"1e", "1"},
        {",25", ",25"},    {"abc", ""},          {".", ""},
        {"e5", ""},        {" 1", ""},           {"--1", ""},
    };
    for (const auto& c : cases) {
        std::smatch m;
        // A search could match anywhere, so " 1" and "--1" finding nothing shows that the pattern
        // is tied to the start. In "1e" the exponent has no digits and is left out.
        const bool found = std::regex_search(c.text, m, numberText);
        EXPECT_EQ(found ? m.str(0) : "", c.match) << c.text;
    }
}

TEST(FirstLine, TrimsAndKeepsOnlyTheFirstLine) {
    // Blank lines at the front are skipped before the cut, so "two" is found on the third line.
    // The no-break space is a separate literal because its hex escape would otherwise take in the
    // digits 12.
    const struct {
        std::string text, want;
    } cases[] = {
        {"  0.25 \n", "0.25"},
        {"\n\n  two\nlines", "two"},
        {"a b \r\nc", "a b"},
        {"\xC2\xA0"
         "12\xE2\x80\x83",
         "12"},  // no-break and em spaces
        {"", ""},
        {" \t\n ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(firstLine(c.text), c.want) << c.text;
}

TEST(TextLine, ReadsTheFirstLineWithItsTone) {
    using Read = std::pair<std::string, Tone>;
    // With no function set, the line reads as empty and plain.
    EXPECT_EQ(textLine{}.read(), Read("", TonePlain));
    // Only the text is trimmed; the tone passes through unchanged.
    const textLine line{[] { return Read(" clipped \nrest", ToneError); }};
    EXPECT_EQ(line.read(), Read("clipped", ToneError));
}

}  // namespace
}  // namespace panelkit
