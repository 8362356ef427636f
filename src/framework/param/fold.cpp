#include "framework/param/fold.hpp"

#include <cstdint>

#include "common/utf8.hpp"

namespace framework::param {

namespace {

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

}  // namespace

std::string ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const common::Rune r = common::DecodeRune(text, i);
        if (!r.valid) {
            out += text[i];
        } else {
            common::AppendRune(out, lower(r.value));
        }
        i += r.size;
    }
    return out;
}

std::string_view TrimSpace(std::string_view text) {
    return common::TrimSpace(text);
}

bool EqualFold(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const common::Rune ra = common::DecodeRune(a, i);
        const common::Rune rb = common::DecodeRune(b, j);
        if (!ra.valid || !rb.valid) {
            if (ra.valid != rb.valid || a[i] != b[j]) return false;
        } else if (ra.value != rb.value && fold(ra.value) != fold(rb.value)) {
            return false;
        }
        i += ra.size;
        j += rb.size;
    }
    return i == a.size() && j == b.size();
}

}  // namespace framework::param
