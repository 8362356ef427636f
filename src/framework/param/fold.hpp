// Unicode-aware text helpers for matching typed option names.
#pragma once

#include <string>
#include <string_view>

namespace framework::param {

// Lower-cases every letter with a simple (one-to-one) lower-case mapping.
std::string ToLower(std::string_view text);
// Drops leading and trailing Unicode white space.
std::string_view TrimSpace(std::string_view text);
// Equal under simple case folding; invalid UTF-8 bytes compare as themselves.
bool EqualFold(std::string_view a, std::string_view b);

}  // namespace framework::param
