// The two fonts compiled into the library and the manifest that records
// where they came from.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.hpp"

namespace fontstore {

// The embedded TrueType files, valid for the life of the process.
std::span<const std::uint8_t> LiberationSansRegular();
std::span<const std::uint8_t> LiberationSansBold();

// One row of a font manifest.
struct Entry {
    std::string SHA256;  // 64 hexadecimal characters
    std::int64_t Size = 0;
    std::string Store;   // path under $TARNEL_FONT_DIR
    std::string Staged;  // path in the source tree
};

// Every manifest error wraps this one.
inline constinit const common::Error ErrInvalidManifest{"fontstore: invalid manifest"};

// Parses manifest text: one entry per line of four white-space separated
// fields; empty lines and lines starting with '#' are skipped.
common::Result<std::vector<Entry>> ParseManifest(std::string_view text);

// The embedded manifest, parsed on first use. A manifest that does not parse
// is a build fault: every call raises the same common::Panic.
const std::vector<Entry>& Manifest();

// The embedded manifest text.
std::string_view ManifestText();

}  // namespace fontstore
