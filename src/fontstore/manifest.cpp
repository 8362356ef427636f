/*
 * Turns manifest text into Entry rows and keeps one parsed copy of the embedded text for the whole
 * process. ParseManifest cuts the text into lines, trims each one, splits it into fields and hands
 * the second field to parseSize. The first bad line ends the parse with an error that wraps
 * ErrInvalidManifest, and the rows read so far are dropped. The helpers work on views into the
 * caller's text; only the strings stored in an Entry are copies.
 */
#include <charconv>
#include <mutex>

#include "common/format.hpp"
#include "fontstore/fontstore.hpp"

namespace fontstore {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> fields(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        std::size_t j = i;
        while (j < s.size() && !isSpace(s[j])) ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// A decimal signed 64-bit integer: an optional sign and at least one digit.
common::Result<std::int64_t> parseSize(std::string_view s) {
    std::string_view digits = s;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // An empty string or a lone sign fails here. With nothing but digits left, from_chars can fail
    // only on overflow.
    bool syntax = !digits.empty();
    for (char c : digits) syntax = syntax && c >= '0' && c <= '9';
    if (!syntax) return {0, common::Errorf("parsing %q: invalid syntax", s)};
    // Parse the magnitude as unsigned so that the most negative value fits.
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (ec != std::errc{} || end != digits.data() + digits.size() || magnitude > limit) {
        return {0, common::Errorf("parsing %q: value out of range", s)};
    }
    // For -9223372036854775808 the magnitude is 2^63; unsigned 0 - 2^63 wraps to 2^63 again, which
    // casts to the smallest int64. Negating after the cast would overflow.
    const auto value =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return {value, {}};
}

}  // namespace

common::Result<std::vector<Entry>> ParseManifest(std::string_view text) {
    std::vector<Entry> entries;
    int number = 0;
    // The number test lets empty text through once, as one blank line, which gives no entries. A
    // final newline adds no extra line.
    while (!text.empty() || number == 0) {
        const std::size_t feed = text.find('\n');
        const std::string_view raw = text.substr(0, feed);
        text = feed == std::string_view::npos ? std::string_view{} : text.substr(feed + 1);
        ++number;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> f = fields(line);
        // A path cannot contain white space: it would split into a fifth field and fail here.
        if (f.size() != 4 || f[0].size() != 64) {
            return {{},
                    common::Error::New(
                        common::Sprintf("fontstore: manifest line %d: want SHA-256, size, store "
                                        "path and staged path",
                                        number),
                        {ErrInvalidManifest})};
        }
        const auto size = parseSize(f[1]);
        if (!size.ok()) {
            return {{},
                    common::Error::New(
                        common::Sprintf("fontstore: manifest line %d: %v", number, size.err),
                        {ErrInvalidManifest, size.err})};
        }
        entries.push_back(
            Entry{std::string(f[0]), size.value, std::string(f[2]), std::string(f[3])});
    }
    return {std::move(entries), {}};
}

const std::vector<Entry>& Manifest() {
    static std::once_flag once;
    static common::Result<std::vector<Entry>> parsed;
    // MustOk stays outside the lambda: an exception leaving it would keep the flag unset, and the
    // next call would parse again.
    std::call_once(once, [] { parsed = ParseManifest(ManifestText()); });
    common::MustOk(parsed.err);
    return parsed.value;
}

}  // namespace fontstore
