/*
 * Turns font bytes into measured and drawn text through FreeType. A Font holds just the byte span
 * and names; NewFace opens a separate FT_Face at one pixel size. Measure, Bounds and Draw share
 * layout(), which walks the runes and hands each glyph's pen position in 26.6 units to a visitor,
 * so all three agree on positions. Glyph metrics and rendered coverage are cached per Face without
 * a lock, so one Face must not be used by two threads at once; the library mutex covers only
 * opening and closing.
 */
#include "fontstore/font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <mutex>

#include "common/format.hpp"
#include "common/utf8.hpp"
#include "fontstore/blend.hpp"

namespace fontstore {

namespace {

// One library for the process. FreeType requires face creation and disposal on
// a shared library to be serialised; glyph work on distinct faces is not.
struct Library {
    std::mutex mu;
    FT_Library lib = nullptr;
    FT_Error err = 0;
};

// The static is initialised once even under concurrent first calls. Since the Library is never
// deleted, closeFace can still lock it from a static destructor.
Library& library() {
    static Library* l = [] {
        auto* made = new Library;  // lives until unload, like the faces it makes
        made->err = FT_Init_FreeType(&made->lib);
        return made;
    }();
    return *l;
}

std::string describe(FT_Error err) {
    // FreeType returns null here when built without its error strings.
    const char* text = FT_Error_String(err);
    if (text != nullptr) return text;
    return common::Sprintf("FreeType error 0x%02x", static_cast<int>(err));
}

// FreeType reads from data without copying it, so the bytes must outlive the face.
common::Result<FT_Face> openFace(std::span<const std::uint8_t> data) {
    Library& l = library();
    if (l.err != 0)
        return {nullptr, common::Errorf("fontstore: init FreeType: %s", describe(l.err))};
    FT_Face face = nullptr;
    std::lock_guard lock(l.mu);
    const FT_Error err =
        FT_New_Memory_Face(l.lib, data.data(), static_cast<FT_Long>(data.size()), 0, &face);
    if (err != 0) return {nullptr, common::Errorf("fontstore: parse font: %s", describe(err))};
    return {face, {}};
}

void closeFace(FT_Face face) {
    std::lock_guard lock(library().mu);
    FT_Done_Face(face);
}

// Shared by glyph() and bitmap(), so advances and outlines both come from unhinted loads, and
// embedded bitmaps do not replace the outlines bitmap() needs.
constexpr FT_Int32 loadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

}  // namespace

char32_t NextRune(std::string_view s, std::size_t& pos) {
    const common::Rune r = common::DecodeRune(s, pos);
    pos += r.size;
    return r.value;
}

// Opens a face only to check the data and read the names; every later face is opened from the same
// span.
common::Result<Font> Font::Parse(std::span<const std::uint8_t> data) {
    auto opened = openFace(data);
    if (!opened.ok()) return {{}, opened.err};
    FT_Face face = opened.value;
    common::Error err;
    if (!FT_IS_SCALABLE(face)) err = common::Errorf("fontstore: parse font: not a scalable font");
    Font font;
    font.data_ = data;
    font.family_ = face->family_name != nullptr ? face->family_name : "";
    font.style_ = face->style_name != nullptr ? face->style_name : "";
    // The name strings belong to the face, so they are read before it is closed.
    closeFace(face);
    if (err) return {{}, err};
    return {std::move(font), {}};
}

// Each Face gets its own FT_Face, hence its own size and glyph slot. A size of 12.5 is passed on
// as 800.
std::unique_ptr<Face> Font::NewFace(double size) const {
    auto opened = openFace(data_);
    common::MustOk(opened.err);
    FT_Face face = opened.value;
    // 26.6 character size at 72 dpi: the size is in pixels.
    const FT_Error err =
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72);
    if (err != 0) {
        // No Face owns the handle yet, so it is closed here before the throw.
        closeFace(face);
        throw common::Panic(common::Sprintf("fontstore: size %v: %s", size, describe(err)));
    }
    return std::unique_ptr<Face>(new Face(face, size));
}

Face::Face(FT_FaceRec_* face, double size)
    : face_(face), size_(size), kerned_(FT_HAS_KERNING(face)) {}

Face::~Face() {
    closeFace(face_);
}

// A failed load is cached too, with advance 0, and is not tried again. A rune the font lacks gets
// index 0, the missing-glyph shape.
const Face::Glyph& Face::glyph(char32_t rune) {
    Glyph& g = rune < 128 ? ascii_[rune] : others_[rune];
    if (g.loaded) return g;
    g.index = FT_Get_Char_Index(face_, rune);
    g.advance = 0;
    if (FT_Load_Glyph(face_, g.index, loadFlags) == 0) {
        g.advance = static_cast<std::int32_t>(face_->glyph->advance.x);
    }
    g.loaded = true;
    return g;
}

std::int32_t Face::kerning(std::uint32_t left, std::uint32_t right) const {
    if (!kerned_) return 0;
    FT_Vector delta{0, 0};
    // Unfitted values are scaled 26.6 units without grid rounding, in keeping with the unhinted
    // advances.
    if (FT_Get_Kerning(face_, left, right, FT_KERNING_UNFITTED, &delta) != 0) return 0;
    return static_cast<std::int32_t>(delta.x);
}

// Calls visit(index, penX, penY) for every glyph, pens in 26.6; returns the
// pen after the last advance.
template <typename Visit>
std::int32_t Face::layout(std::int32_t dotX, std::int32_t dotY, std::string_view s, Visit&& visit) {
    std::int32_t pen = dotX;
    std::uint32_t previous = 0;
    bool first = true;
    // NextRune moves pos, so the loop has no step of its own.
    for (std::size_t pos = 0; pos < s.size();) {
        const Glyph& g = glyph(NextRune(s, pos));
        // Added before the visit, so the kerning shifts the right-hand glyph of the pair.
        if (!first) pen += kerning(previous, g.index);
        visit(g.index, pen, dotY);
        pen += g.advance;
        previous = g.index;
        first = false;
    }
    return pen;
}

std::int32_t Face::Measure(std::string_view s) {
    return layout(0, 0, s, [](std::uint32_t, std::int32_t, std::int32_t) {});
}

// Renders a glyph once per subpixel phase. Phases are 0 to 63 and take six bits each below the
// index: index 5, phaseX 16, phaseY 0 gives 20496.
const Face::Bitmap& Face::bitmap(std::uint32_t index, int phaseX, int phaseY) {
    const std::uint64_t key =
        std::uint64_t{index} << 12 | std::uint64_t(phaseY) << 6 | std::uint64_t(phaseX);
    // The entry exists before rendering, so a glyph that fails keeps its default entry and later
    // calls return that.
    auto [it, added] = bitmaps_.try_emplace(key);
    Bitmap& b = it->second;
    if (!added) return b;
    if (FT_Load_Glyph(face_, index, loadFlags) != 0) return b;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return b;
    // FreeType's y axis points up; the image's points down.
    FT_Outline_Translate(&slot->outline, phaseX, -phaseY);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return b;
    const FT_Bitmap& bm = slot->bitmap;
    b.left = slot->bitmap_left;
    b.top = slot->bitmap_top;
    b.width = static_cast<int>(bm.width);
    b.rows = static_cast<int>(bm.rows);
    // Rows are padded to a multiple of four with zero coverage, which Draw() relies on: width 5
    // gives pitch 8.
    b.pitch = (b.width + 3) & ~3;
    b.cover.assign(static_cast<std::size_t>(b.pitch) * b.rows, 0);
    for (int y = 0; y < b.rows; ++y) {
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        std::copy(row, row + b.width, b.cover.begin() + static_cast<std::ptrdiff_t>(y) * b.pitch);
    }
    return b;
}

PixelBounds Face::Bounds(std::int32_t dotX, std::int32_t dotY, std::string_view s) {
    PixelBounds out;
    layout(dotX, dotY, s, [&](std::uint32_t index, std::int32_t penX, std::int32_t penY) {
        // Mask and shift also agree left of the origin: pen -10 is cell -1 with phase 54, as -64 +
        // 54 = -10.
        const Bitmap& b = bitmap(index, penX & 63, penY & 63);
        // Blank glyphs such as spaces add nothing to the box.
        if (b.width == 0 || b.rows == 0) return;
        const int x0 = (penX >> 6) + b.left;
        const int y0 = (penY >> 6) - b.top;
        const PixelBounds g{x0, y0, x0 + b.width, y0 + b.rows};
        if (out.Empty()) {
            out = g;
        } else {
            out.MinX = std::min(out.MinX, g.MinX);
            out.MinY = std::min(out.MinY, g.MinY);
            out.MaxX = std::max(out.MaxX, g.MaxX);
            out.MaxY = std::max(out.MaxY, g.MaxY);
        }
    });
    return out;
}

void Face::Draw(const Image& dst, std::int32_t dotX, std::int32_t dotY, Ink ink,
                std::string_view s) {
    if (dst.Pix == nullptr || ink.A == 0) return;
    layout(dotX, dotY, s, [&](std::uint32_t index, std::int32_t penX, std::int32_t penY) {
        const Bitmap& b = bitmap(index, penX & 63, penY & 63);
        const int x0 = (penX >> 6) + b.left;
        const int y0 = (penY >> 6) - b.top;
        // The clip range is in glyph columns and rows: a glyph at x0 = -3 starts at its column 3.
        const int cx0 = std::max(0, -x0);
        const int cx1 = std::min(b.width, dst.Width - x0);
        const int cy0 = std::max(0, -y0);
        const int cy1 = std::min(b.rows, dst.Height - y0);
        if (cx1 <= cx0) return;
        int n = cx1 - cx0;
        // Blending zero coverage leaves a pixel as it is, so a row may run on
        // into its padding wherever the image has room for it.
        const int whole = (n + 3) & ~3;
        // With pitch 8, a glyph clipped to columns 3 and 4 has n = 2 and grows to 4, since 3 + 4
        // <= 8.
        if (cx0 + whole <= b.pitch && x0 + cx0 + whole <= dst.Width) n = whole;
        for (int y = cy0; y < cy1; ++y) {
            const std::uint8_t* cover =
                b.cover.data() + static_cast<std::ptrdiff_t>(y) * b.pitch + cx0;
            std::uint8_t* p = dst.Pix + static_cast<std::ptrdiff_t>(y0 + y) * dst.Stride +
                              static_cast<std::ptrdiff_t>(x0 + cx0) * 4;
            if (ink.A == 255) {
                BlendOpaqueInkRow(p, cover, n, ink);
            } else {
                BlendRow(p, cover, n, ink);
            }
        }
    });
}

}  // namespace fontstore
