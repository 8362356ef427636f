#include "framework/param/fold.hpp"

#include <cstdint>

namespace framework::param {

namespace {

constexpr uint32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence; an invalid byte yields kInvalid and length 1.
uint32_t decode(std::string_view s, size_t i, size_t& len) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    len = 1;
    if (b0 < 0x80) return b0;
    size_t n;
    uint32_t r, min;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2, r = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, r = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, r = b0 & 0x07, min = 0x10000;
    } else {
        return kInvalid;
    }
    if (i + n > s.size()) return kInvalid;
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return kInvalid;
        r = (r << 6) | (b & 0x3F);
    }
    if (r < min || r > 0x10FFFF || (r >= 0xD800 && r <= 0xDFFF)) return kInvalid;
    len = n;
    return r;
}

void encode(std::string& out, uint32_t r) {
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

// Simple lower-case mapping for the alphabetic blocks option names use:
// Latin (with Latin-1 and Extended-A), Greek, Cyrillic and full-width Latin.
uint32_t lower(uint32_t r) {
    if (r >= 'A' && r <= 'Z') return r + 32;
    if (r < 0xC0) return r;
    if (r == 0x130) return 'i';
    if (r == 0x131) return r;
    if (r == 0x212A) return 'k';   // Kelvin sign
    if (r == 0x212B) return 0xE5;  // Angstrom sign
    if ((r >= 0xC0 && r <= 0xDE && r != 0xD7)) return r + 32;
    if (r >= 0x100 && r <= 0x137) return r | 1;
    if (r >= 0x139 && r <= 0x148) return (r & 1) ? r + 1 : r;
    if (r >= 0x14A && r <= 0x177) return r | 1;
    if (r == 0x178) return 0xFF;
    if (r >= 0x179 && r <= 0x17E) return (r & 1) ? r + 1 : r;
    if (r == 0x386) return 0x3AC;
    if (r >= 0x388 && r <= 0x38A) return r + 37;
    if (r == 0x38C) return 0x3CC;
    if (r == 0x38E || r == 0x38F) return r + 63;
    if ((r >= 0x391 && r <= 0x3A1) || (r >= 0x3A3 && r <= 0x3AB)) return r + 32;
    if (r >= 0x400 && r <= 0x40F) return r + 80;
    if (r >= 0x410 && r <= 0x42F) return r + 32;
    if (r >= 0x460 && r <= 0x481) return r | 1;
    if (r >= 0x48A && r <= 0x4BF) return r | 1;
    if (r >= 0x4D0 && r <= 0x52F) return r | 1;
    if (r >= 0xFF21 && r <= 0xFF3A) return r + 32;
    return r;
}

// Letters whose lower-case forms differ but fold together.
uint32_t fold(uint32_t r) {
    if (r == 0x130) return r;  // dotted capital I folds to nothing else
    r = lower(r);
    if (r == 0x3C2) return 0x3C3;  // final sigma
    if (r == 0x17F) return 's';    // long s
    return r;
}

bool isSpace(uint32_t r) {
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

}  // namespace

std::string ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t len;
        const uint32_t r = decode(text, i, len);
        if (r == kInvalid) {
            out += text[i];
        } else {
            encode(out, lower(r));
        }
        i += len;
    }
    return out;
}

std::string_view TrimSpace(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t len;
        const uint32_t r = decode(text, start, len);
        if (r == kInvalid || !isSpace(r)) break;
        start += len;
    }
    size_t end = text.size();
    while (end > start) {
        // Step back to the start of the last sequence.
        size_t k = end - 1;
        while (k > start && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80 && end - k < 4)
            --k;
        size_t len;
        const uint32_t r = decode(text, k, len);
        if (r == kInvalid || k + len != end || !isSpace(r)) break;
        end = k;
    }
    return text.substr(start, end - start);
}

bool EqualFold(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        size_t la, lb;
        const uint32_t ra = decode(a, i, la);
        const uint32_t rb = decode(b, j, lb);
        if (ra == kInvalid || rb == kInvalid) {
            if (ra != rb || a[i] != b[j]) return false;
        } else if (ra != rb && fold(ra) != fold(rb)) {
            return false;
        }
        i += la;
        j += lb;
    }
    return i == a.size() && j == b.size();
}

}  // namespace framework::param
