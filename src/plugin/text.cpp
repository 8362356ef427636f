#include "plugin/text.hpp"

#include <vector>

namespace plugin {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `s[i]`, advancing `i`; invalid or overlong
// sequences and surrogates give U+FFFD and consume one byte.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + len > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += len;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void putUTF16(vst3::TChar* buffer, size_t n, std::string_view text) {
    if (buffer == nullptr || n == 0) return;
    size_t kept = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = decodeUtf8(text, i);
        const size_t units = cp >= 0x10000 ? 2 : 1;
        // A pair that does not fit whole is dropped whole.
        if (kept + units > n - 1) break;
        if (units == 2) {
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
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (buffer[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace plugin
