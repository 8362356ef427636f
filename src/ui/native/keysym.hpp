// X key symbols: platform keys, runes and letter case.
#pragma once

#include <cstdint>

#include "ui/native/event.hpp"

namespace ui::native {

struct CasePair {
    uint32_t lower;
    uint32_t upper;
};

Key keysymKey(uint32_t sym);
char32_t keysymRune(uint32_t sym);
CasePair convertCase(uint32_t sym);

}  // namespace ui::native
