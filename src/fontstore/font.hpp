// TrueType faces over the embedded fonts: advances in 26.6 fixed point and
// strings drawn into 32-bit RGBA images (R, G, B, A bytes, not premultiplied).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/error.hpp"

struct FT_FaceRec_;

namespace fontstore {

// An RGBA image drawn into; the caller owns the pixels. Row y starts at
// Pix + y * Stride.
struct Image {
    std::uint8_t* Pix = nullptr;
    int Width = 0;
    int Height = 0;
    int Stride = 0;
};

// A straight (not premultiplied) colour.
struct Ink {
    std::uint8_t R = 0, G = 0, B = 0, A = 255;
};

// A pixel rectangle, Min inclusive, Max exclusive.
struct PixelBounds {
    int MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    bool Empty() const { return MinX >= MaxX || MinY >= MaxY; }
};

class Face;

// A parsed font. Its bytes must outlive the font and all its faces.
class Font {
  public:
    Font() = default;

    // Checks that the bytes hold a scalable font and reads its names.
    static common::Result<Font> Parse(std::span<const std::uint8_t> data);

    // A face at `size` pixels (72 dpi), hinting off. Each face is independent:
    // different faces may be used from different threads at the same time.
    std::unique_ptr<Face> NewFace(double size) const;

    const std::string& Family() const { return family_; }
    const std::string& Style() const { return style_; }

  private:
    std::span<const std::uint8_t> data_;
    std::string family_;
    std::string style_;
};

// One font at one pixel size. Not thread-safe: one user at a time.
class Face {
  public:
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    double Size() const { return size_; }

    // The advance of a UTF-8 string in 26.6 fixed point, pair kerning included.
    std::int32_t Measure(std::string_view s);

    // Draws a UTF-8 string with its baseline origin at the 26.6 dot, in one
    // colour: every pixel is blended with the ink at the glyph's coverage
    // (times the ink's alpha). Pixels outside the target are skipped.
    void Draw(const Image& dst, std::int32_t dotX, std::int32_t dotY, Ink ink, std::string_view s);

    // The pixels Draw would touch for the same string and dot.
    PixelBounds Bounds(std::int32_t dotX, std::int32_t dotY, std::string_view s);

  private:
    friend class Font;
    Face(FT_FaceRec_* face, double size);

    struct Glyph {
        std::uint32_t index = 0;
        std::int32_t advance = 0;  // 26.6
        bool loaded = false;
    };
    // A rendered glyph: coverage rows at a pixel offset from the dot's pixel.
    struct Bitmap {
        int left = 0;  // first column, relative to the dot's pixel
        int top = 0;   // rows above the baseline
        int width = 0;
        int rows = 0;
        // Rows of `pitch` bytes: the width rounded up to whole groups of four,
        // the padding of zero coverage, so rows blend four pixels at a time.
        int pitch = 0;
        std::vector<std::uint8_t> cover;
    };

    const Glyph& glyph(char32_t rune);
    std::int32_t kerning(std::uint32_t left, std::uint32_t right) const;
    const Bitmap& bitmap(std::uint32_t index, int phaseX, int phaseY);
    template <typename Visit>
    std::int32_t layout(std::int32_t dotX, std::int32_t dotY, std::string_view s, Visit&& visit);

    FT_FaceRec_* face_;
    double size_;
    bool kerned_;
    Glyph ascii_[128];
    std::unordered_map<char32_t, Glyph> others_;
    // Rendered glyphs keyed by glyph index and the dot's sub-pixel phase.
    std::unordered_map<std::uint64_t, Bitmap> bitmaps_;
};

// Decodes the next code point of UTF-8 text at `pos`, advancing it. Invalid
// or truncated sequences give U+FFFD and advance one byte.
char32_t NextRune(std::string_view s, std::size_t& pos);

}  // namespace fontstore
