/*
 * Decodes, encodes and trims UTF-8 text. DecodeRune reports bad input through the valid flag
 * rather than failing, and TrimSpace relies on it, together with IsSpace, from both ends.
 */
#include "common/utf8.hpp"

namespace common {

// pos must be less than s.size(), since the first byte is read unchecked. The bytes E2 82 AC build
// r as 0x2, 0x82, then 0x20AC.
Rune DecodeRune(std::string_view s, size_t pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) return {b0, 1, true};
    // Size 1 lets a caller step past one bad byte and try again at the next.
    constexpr Rune invalid{kRuneError, 1, false};
    size_t n;
    char32_t r, min;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2, r = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, r = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, r = b0 & 0x07, min = 0x10000;
    } else {
        return invalid;
    }
    if (pos + n > s.size()) return invalid;
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[pos + k]);
        if ((b & 0xC0) != 0x80) return invalid;
        r = (r << 6) | (b & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, below the 0x80 where two-byte forms start.
    // Surrogates and values past 0x10FFFF fail too.
    if (r < min || r > 0x10FFFF || (r >= 0xD800 && r <= 0xDFFF)) return invalid;
    return {r, n, true};
}

void AppendRune(std::string& out, char32_t r) {
    if (r > 0x10FFFF || (r >= 0xD800 && r <= 0xDFFF)) r = kRuneError;
    if (r < 0x80) {
        out += static_cast<char>(r);
    } else if (r < 0x800) {
        out += static_cast<char>(0xC0 | (r >> 6));
        out += static_cast<char>(0x80 | (r & 0x3F));
    } else if (r < 0x10000) {
        out += static_cast<char>(0xE0 | (r >> 12));
        out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (r & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (r >> 18));
        out += static_cast<char>(0x80 | ((r >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (r & 0x3F));
    }
}

bool IsSpace(char32_t r) {
    switch (r) {
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
        case ' ':
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return r >= 0x2000 && r <= 0x200A;
    }
}

std::string_view TrimSpace(std::string_view s) {
    size_t start = 0;
    while (start < s.size()) {
        const Rune r = DecodeRune(s, start);
        if (!r.valid || !IsSpace(r.value)) break;
        start += r.size;
    }
    size_t end = s.size();
    while (end > start) {
        // Step back to the start of the last sequence.
        size_t k = end - 1;
        while (k > start && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80 && end - k < 4) --k;
        const Rune r = DecodeRune(s, k);
        // The sequence must finish exactly at end; otherwise a space followed by a stray 0x80
        // would be trimmed along with that byte.
        if (!r.valid || k + r.size != end || !IsSpace(r.value)) break;
        end = k;
    }
    return s.substr(start, end - start);
}

}  // namespace common
