// The embedded font pair, parsed once for the whole process.
#pragma once

#include <array>

#include "fontstore/font.hpp"

namespace fontstore {

// Index 0 is Liberation Sans Regular, 1 Liberation Sans Bold.
using FontPair = std::array<Font, 2>;

// Parses both embedded fonts on first use (once, even with concurrent first
// calls). A font that does not parse is a build fault: every call then raises
// the same common::Panic.
const FontPair& Fallback();

}  // namespace fontstore
