/*
 * Converts between UTF-8 strings and fixed-size UTF-16 buffers, truncating and terminating on the
 * way out and stopping at the terminator or the buffer's end on the way in.
 */
#include "plugin/text.hpp"

#include <vector>

#include "common/utf8.hpp"

namespace plugin {

void putUTF16(vst3::TChar* buffer, size_t n, std::string_view text) {
    if (buffer == nullptr || n == 0) return;
    size_t kept = 0;
    size_t i = 0;
    while (i < text.size()) {
        const common::Rune rune = common::DecodeRune(text, i);
        const char32_t cp = rune.value;
        i += rune.size;
        // One unit stays reserved for the terminator: with n = 4, "ab" plus an emoji stops after
        // "ab", since 2 + 2 exceeds 3.
        const size_t units = cp >= 0x10000 ? 2 : 1;
        // A pair that does not fit whole is dropped whole.
        if (kept + units > n - 1) break;
        if (units == 2) {
            // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
            const char32_t v = cp - 0x10000;
            buffer[kept++] = static_cast<vst3::TChar>(0xD800 + (v >> 10));
            buffer[kept++] = static_cast<vst3::TChar>(0xDC00 + (v & 0x3FF));
        } else {
            buffer[kept++] = static_cast<vst3::TChar>(cp);
        }
    }
    buffer[kept] = 0;
}

std::string takeUTF16(const vst3::TChar* buffer, size_t n) {
    std::string out;
    if (buffer == nullptr) return out;
    size_t len = 0;
    while (len < n && buffer[len] != 0) ++len;
    for (size_t i = 0; i < len; ++i) {
        const char32_t u = buffer[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < len && buffer[i + 1] >= 0xDC00 &&
            buffer[i + 1] <= 0xDFFF) {
            common::AppendRune(out, 0x10000 + ((u - 0xD800) << 10) + (buffer[i + 1] - 0xDC00));
            // The low half is already used; read again, it would count as unpaired.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // A surrogate without its partner has no code point of its own.
            common::AppendRune(out, common::kRuneError);
        } else {
            common::AppendRune(out, u);
        }
    }
    return out;
}

}  // namespace plugin
