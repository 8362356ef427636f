#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fontstore/fontstore.hpp"

namespace fontstore {
namespace {

const std::string digest(64, 'a');

TEST(ParseManifest, ReadsEntriesAndSkipsCommentsAndBlankLines) {
    const std::string text = "# fonts\n\n  " + digest + "  42 a/b.ttf src/b.ttf \r\n" +
                             "\t# indented comment\n" + digest + " -7 c d\n" + digest + " +9 e f";
    const auto parsed = ParseManifest(text);
    ASSERT_TRUE(parsed.ok()) << parsed.err.message();
    ASSERT_EQ(parsed.value.size(), 3u);
    EXPECT_EQ(parsed.value[0].SHA256, digest);
    EXPECT_EQ(parsed.value[0].Size, 42);
    EXPECT_EQ(parsed.value[0].Store, "a/b.ttf");
    EXPECT_EQ(parsed.value[0].Staged, "src/b.ttf");
    EXPECT_EQ(parsed.value[1].Size, -7);
    EXPECT_EQ(parsed.value[2].Size, 9);
}

TEST(ParseManifest, EmptyTextHasNoEntries) {
    const auto parsed = ParseManifest("");
    EXPECT_TRUE(parsed.ok());
    EXPECT_TRUE(parsed.value.empty());
}

TEST(ParseManifest, RejectsBadLinesNamingTheirNumber) {
    const std::string shape = "want SHA-256, size, store path and staged path";
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {digest + " 1 a b c", "fontstore: manifest line 1: " + shape},
        {"# one\n\n" + std::string(63, 'a') + " 1 a b", "fontstore: manifest line 3: " + shape},
        {digest + " 1 a\n", "fontstore: manifest line 1: " + shape},
        {digest + " 1 a b\n" + digest + " 12x a b",
         "fontstore: manifest line 2: parsing \"12x\": invalid syntax"},
        {digest + " +-3 a b", "fontstore: manifest line 1: parsing \"+-3\": invalid syntax"},
        {digest + " - a b", "fontstore: manifest line 1: parsing \"-\": invalid syntax"},
        {digest + " 9223372036854775808 a b",
         "fontstore: manifest line 1: parsing \"9223372036854775808\": value out of range"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseManifest(c.text);
        EXPECT_EQ(parsed.err.message(), c.message) << c.text;
        EXPECT_TRUE(parsed.err.Is(ErrInvalidManifest)) << c.text;
    }
}

TEST(ParseManifest, AcceptsTheInt64Limits) {
    const auto parsed =
        ParseManifest(digest + " -9223372036854775808 a b\n" + digest + " 9223372036854775807 a b");
    ASSERT_TRUE(parsed.ok()) << parsed.err.message();
    EXPECT_EQ(parsed.value[0].Size, INT64_MIN);
    EXPECT_EQ(parsed.value[1].Size, INT64_MAX);
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Manifest, DescribesTheEmbeddedFontsByteForByte) {
    const char* root = std::getenv("MORVANE_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const std::vector<Entry>& entries = Manifest();
    ASSERT_EQ(entries.size(), 2u);
    const std::span<const std::uint8_t> embedded[] = {LiberationSansRegular(),
                                                      LiberationSansBold()};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::vector<std::uint8_t> file =
            readFile(std::string(root) + "/" + entries[i].Staged);
        EXPECT_EQ(entries[i].Size, static_cast<std::int64_t>(embedded[i].size()));
        EXPECT_EQ(file, std::vector<std::uint8_t>(embedded[i].begin(), embedded[i].end()))
            << entries[i].Staged;
    }
    EXPECT_EQ(&Manifest(), &entries);
}

}  // namespace
}  // namespace fontstore
