// UTF-8 text rules shared by every layer: decoding one sequence, encoding
// one code point, Unicode white space.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

inline constexpr char32_t kRuneError = 0xFFFD;

struct Rune {
    char32_t value;  // kRuneError when !valid
    size_t size;     // bytes taken: 1 for an invalid sequence
    bool valid;
};

// Decodes the sequence at s[pos] (pos < s.size()). Invalid, truncated or
// overlong sequences, surrogates and values above U+10FFFF are invalid and
// take one byte, so a decoder loop always advances.
Rune DecodeRune(std::string_view s, size_t pos);

// Appends the UTF-8 form of `r`; surrogates and values beyond U+10FFFF
// become U+FFFD.
void AppendRune(std::string& out, char32_t r);

// Unicode White_Space.
bool IsSpace(char32_t r);

// `s` without white space at either end; invalid bytes are not space.
std::string_view TrimSpace(std::string_view s);

}  // namespace common
