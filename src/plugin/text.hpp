// Texts across the host boundary: fixed UTF-16 buffers of N units.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vst3/base.hpp"

namespace plugin {

// Writes `text` (UTF-8; invalid bytes become U+FFFD) as at most n - 1 units,
// never splitting a surrogate pair, then a terminating 0. Units after the
// terminator are left as they were.
void putUTF16(vst3::TChar* buffer, size_t n, std::string_view text);

// The units before the first 0 (or all n), decoded to UTF-8; unpaired
// surrogates become U+FFFD. A null buffer reads as the empty text.
std::string takeUTF16(const vst3::TChar* buffer, size_t n);

}  // namespace plugin
