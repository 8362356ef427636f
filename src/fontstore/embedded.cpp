// The font files and the manifest are assembled into read-only data at build
// time, so nothing is read from disk at run time.
#include <cstddef>

#include "fontstore/fontstore.hpp"

#ifndef MORVANE_FONT_DIR
#error "MORVANE_FONT_DIR must name the folder of the embedded fonts"
#endif

// clang-format off
#define MORVANE_EMBED(symbol, file)                                   \
    asm(".pushsection .rodata\n"                                      \
        ".balign 16\n"                                                \
        ".globl " #symbol "_begin\n"                                  \
        ".hidden " #symbol "_begin\n" #symbol "_begin:\n"             \
        ".incbin \"" MORVANE_FONT_DIR "/" file "\"\n"                 \
        ".globl " #symbol "_end\n"                                    \
        ".hidden " #symbol "_end\n" #symbol "_end:\n"                 \
        ".byte 0\n"                                                   \
        ".popsection\n");                                             \
    extern "C" const std::uint8_t symbol##_begin[];                   \
    extern "C" const std::uint8_t symbol##_end[];
// clang-format on

MORVANE_EMBED(morvane_font_regular, "LiberationSans-Regular.ttf")
MORVANE_EMBED(morvane_font_bold, "LiberationSans-Bold.ttf")
MORVANE_EMBED(morvane_font_manifest, "MANIFEST")

namespace fontstore {

// The end label stands before the padding zero byte, so the span covers exactly the bytes of the
// font file. It points into read-only data and owns nothing; it stays valid while the library is
// loaded, which lets a Font keep the span instead of a copy.
std::span<const std::uint8_t> LiberationSansRegular() {
    return {morvane_font_regular_begin, morvane_font_regular_end};
}

// Bounded by its own pair of labels in the same way, and independent of where the regular face
// lies in memory.
std::span<const std::uint8_t> LiberationSansBold() {
    return {morvane_font_bold_begin, morvane_font_bold_end};
}

// The length comes from the labels, not from a terminator, so a zero byte inside the manifest
// would not cut it short.
std::string_view ManifestText() {
    return {reinterpret_cast<const char*>(morvane_font_manifest_begin),
            static_cast<std::size_t>(morvane_font_manifest_end - morvane_font_manifest_begin)};
}

}  // namespace fontstore
