/*
 * Checks the font faces against FreeType used directly, and against themselves. Reference yields
 * advances, kerning and coverage, which the tests turn into expected widths and blended pixels and
 * compare with what a face measures or draws into a Picture. Other tests compare bounds with drawn
 * pixels, clipped drawing with unclipped, cached with fresh, and threaded with single. Positions
 * are in 26.6 fixed point, 64 units to the pixel, with y running down the image. The reference
 * finds its fonts through an environment variable or, without it, from the current directory.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "fontstore/fallback.hpp"
#include "fontstore/font.hpp"
#include "fontstore/fontstore.hpp"

namespace fontstore {
namespace {

// FreeType used directly on the font files of the source tree, as the
// reference for what the faces compute.
class Reference {
  public:
    Reference(bool bold, double size) {
        const char* root = std::getenv("MORVANE_SOURCE_DIR");
        const std::string path = std::string(root != nullptr ? root : ".") +
                                 "/src/fontstore/fonts/LiberationSans-" +
                                 (bold ? "Bold" : "Regular") + ".ttf";
        FT_Init_FreeType(&lib_);
        // The size is rounded to 1/64 point, and at 72 dpi a point is one pixel: 10.5 becomes 672.
        // The && keeps the size call from using a face that did not open.
        ok_ = FT_New_Face(lib_, path.c_str(), 0, &face_) == 0 &&
              FT_Set_Char_Size(face_, 0, std::lround(size * 64), 72, 72) == 0;
    }
    // Closing the library also frees the face opened from it, so face_ needs no release of its
    // own.
    ~Reference() { FT_Done_FreeType(lib_); }
    bool ok() const { return ok_; }

    FT_UInt index(char32_t c) { return FT_Get_Char_Index(face_, c); }

    long advance(FT_UInt glyph) {
        FT_Load_Glyph(face_, glyph, FT_LOAD_NO_HINTING);
        return face_->glyph->advance.x;
    }

    long kerning(FT_UInt left, FT_UInt right) {
        FT_Vector d{};
        // The unfitted mode scales kerning to the size without rounding it to whole pixels, so it
        // adds up with the unhinted advances.
        FT_Get_Kerning(face_, left, right, FT_KERNING_UNFITTED, &d);
        return d.x;
    }

    // The glyph rendered with its origin at the 26.6 dot.
    struct Glyph {
        int x0, y0, width, rows;
        std::vector<unsigned char> cover;
    };
    Glyph render(char32_t c, long dotX, long dotY) {
        FT_Load_Glyph(face_, index(c), FT_LOAD_NO_HINTING);
        // The dot is split: its fraction shifts the outline, which must happen before rendering,
        // and its whole pixels are added to the bitmap's position afterwards. A dotX of 461 gives
        // 13 and 7. The vertical shift is negated because outline coordinates run upwards while
        // the image runs down; bitmap_top is subtracted for the same reason.
        FT_Outline_Translate(&face_->glyph->outline, dotX & 63, -(dotY & 63));
        FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& b = face_->glyph->bitmap;
        Glyph g{static_cast<int>((dotX >> 6) + face_->glyph->bitmap_left),
                static_cast<int>((dotY >> 6) - face_->glyph->bitmap_top),
                static_cast<int>(b.width),
                static_cast<int>(b.rows),
                {}};
        for (unsigned y = 0; y < b.rows; ++y) {
            // The pitch is the distance between rows in the buffer and may exceed the width, so
            // rows are copied one by one into a packed array.
            g.cover.insert(g.cover.end(), b.buffer + y * b.pitch, b.buffer + y * b.pitch + b.width);
        }
        return g;
    }

  private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

const Font& font(bool bold) {
    return Fallback()[bold ? 1 : 0];
}

// An image of one colour with room for a string.
struct Picture {
    int width, height;
    std::vector<std::uint8_t> pix;
    Picture(int w, int h, Ink fill) : width(w), height(h), pix(std::size_t(w) * h * 4) {
        for (std::size_t i = 0; i < pix.size(); i += 4) {
            pix[i] = fill.R, pix[i + 1] = fill.G, pix[i + 2] = fill.B, pix[i + 3] = fill.A;
        }
    }
    Image target() { return {pix.data(), width, height, width * 4}; }
    const std::uint8_t* at(int x, int y) const { return &pix[(std::size_t(y) * width + x) * 4]; }
};

TEST(Fallback, HoldsRegularThenBold) {
    EXPECT_EQ(font(false).Family(), "Liberation Sans");
    EXPECT_EQ(font(false).Style(), "Regular");
    EXPECT_EQ(font(true).Family(), "Liberation Sans");
    EXPECT_EQ(font(true).Style(), "Bold");
    // Comparing addresses rather than contents shows that both calls return one shared list.
    EXPECT_EQ(&Fallback(), &Fallback());
}

TEST(Font, ParseRejectsBytesThatAreNoFont) {
    static const std::uint8_t junk[] = {0, 1, 0, 0, 9, 9, 9, 9};
    const auto parsed = Font::Parse(junk);
    EXPECT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.err.message().rfind("fontstore: parse font: ", 0), 0u) << parsed.err.message();
}

TEST(Face, AdvancesMatchFreeTypeWithPairKerning) {
    struct Case {
        bool bold;
        double size;
        std::u32string runes;
        std::string utf8;
    } cases[] = {
        {true, 15, U"Morvane", "Morvane"},
        {false, 12, U"Number of Coeffs", "Number of Coeffs"},
        {false, 12, U"Transition", "Transition"},
        {true, 12, U"0.01", "0.01"},
        {false, 12, U"AVATAR To", "AVATAR To"},
        {false, 24, U"AVATAR To", "AVATAR To"},
        {true, 10.5, U"µs Ωhm – 16", "\xC2\xB5s \xCE\xA9hm \xE2\x80\x93 16"},
        {false, 12, U"", ""},
    };
    for (const Case& c : cases) {
        Reference ref(c.bold, c.size);
        ASSERT_TRUE(ref.ok());
        long want = 0;
        FT_UInt previous = 0;
        for (std::size_t i = 0; i < c.runes.size(); ++i) {
            const FT_UInt g = ref.index(c.runes[i]);
            // Kerning belongs between two glyphs, so the first adds none and the empty string
            // stays at 0.
            if (i > 0) want += ref.kerning(previous, g);
            want += ref.advance(g);
            previous = g;
        }
        auto face = font(c.bold).NewFace(c.size);
        EXPECT_EQ(face->Measure(c.utf8), want) << c.utf8 << " size " << c.size;
        // Asking again must give the same width, even if the face answers from something it kept.
        EXPECT_EQ(face->Measure(c.utf8), want) << "second query of " << c.utf8;
    }
    // A known pair: "AV" kerns tighter than its two advances.
    auto face = font(false).NewFace(12);
    EXPECT_LT(face->Measure("AV"), face->Measure("A") + face->Measure("V"));
    // 1479 * 12 * 64 / 2048 is 554.6, which rounds to 555.
    EXPECT_EQ(face->Measure("N"), 555);  // 1479 / 2048 em at 12 px, in 1/64 px
}

TEST(NextRune, DecodesUtf8AndReplacesBadBytesOneAtATime) {
    // NextRune moves pos itself, so it must advance by at least one byte even on bad input or the
    // loop below would not end. The last text is split into two literals because the letter b
    // would otherwise be read as part of the hex escape.
    struct Case {
        std::string text;
        std::u32string runes;
    } cases[] = {
        {"aZ", U"aZ"},
        {"\xC2\xB5\xE2\x80\x93\xF0\x9F\x8E\xB5", U"\u00B5\u2013\U0001F3B5"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xE2\x80", U"\uFFFD\uFFFD"},                      // truncated
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"a\x80"
         "b",
         U"a\uFFFD"
         "b"},
    };
    for (const Case& c : cases) {
        std::u32string got;
        for (std::size_t pos = 0; pos < c.text.size();) got += NextRune(c.text, pos);
        EXPECT_EQ(got, c.runes) << c.text;
    }
}

TEST(Face, DrawBlendsTheInkByCoverageAtTheDot) {
    struct Case {
        char32_t rune;
        long dotX, dotY;  // 26.6
        Ink ink;
        Ink ground;
    } cases[] = {
        {'A', 10 * 64, 30 * 64, {243, 241, 236, 255}, {29, 29, 31, 255}},
        {'g', 10 * 64 + 32, 30 * 64, {242, 169, 59, 255}, {50, 50, 54, 255}},
        {'W', 7 * 64 + 13, 25 * 64 + 40, {0, 0, 0, 255}, {255, 255, 255, 255}},
        {'@', 12 * 64, 30 * 64, {200, 100, 50, 128}, {10, 20, 30, 255}},
        {'Q', 12 * 64 + 5, 30 * 64, {200, 100, 50, 255}, {0, 0, 0, 0}},
        {'e', 12 * 64, 30 * 64, {90, 180, 30, 200}, {100, 100, 200, 100}},
    };
    for (const Case& c : cases) {
        Reference ref(false, 20);
        const Reference::Glyph g = ref.render(c.rune, c.dotX, c.dotY);
        // Guards against a blank reference, which would agree with a face that draws nothing.
        ASSERT_GT(g.width, 0);
        Picture pic(48, 40, c.ground);
        auto face = font(false).NewFace(20);
        face->Draw(pic.target(), c.dotX, c.dotY, c.ink, std::string(1, char(c.rune)));
        for (int y = 0; y < pic.height; ++y) {
            for (int x = 0; x < pic.width; ++x) {
                const bool inside =
                    x >= g.x0 && x < g.x0 + g.width && y >= g.y0 && y < g.y0 + g.rows;
                const unsigned cover = inside ? g.cover[(y - g.y0) * g.width + (x - g.x0)] : 0;
                // Effective opacity, then straight-alpha "over".
                const double a = cover * c.ink.A / (255.0 * 255.0);
                const double da = c.ground.A / 255.0;
                const double out = a + da * (1 - a);
                const Ink src = c.ink, dst = c.ground;
                // Colours are weighted by opacity and divided by the total, as straight alpha
                // requires. For '@' at full coverage, ink alpha 128 gives a = 0.502, so red
                // becomes 200 * 0.502 + 10 * 0.498 = 105.4. On the fully transparent ground out
                // equals a, and the ink colour comes out undiluted. Where nothing is drawn there,
                // out is 0 and returning d avoids dividing by zero.
                const auto channel = [&](double s, double d) {
                    return out == 0 ? d : (s * a + d * da * (1 - a)) / out;
                };
                const double want[4] = {channel(src.R, dst.R), channel(src.G, dst.G),
                                        channel(src.B, dst.B), cover == 0 ? dst.A : out * 255};
                const std::uint8_t* p = pic.at(x, y);
                for (int k = 0; k < 4; ++k) {
                    // Exact for an opaque ink; a translucent one rounds its
                    // effective opacity first.
                    ASSERT_NEAR(p[k], want[k], c.ink.A == 255 ? 0.5 : 1.5)
                        << "rune " << char(c.rune) << " at " << x << "," << y << " channel " << k
                        << " cover " << cover;
                }
            }
        }
    }
}

TEST(Face, BoundsHoldEveryDrawnPixelTightly) {
    const struct {
        bool bold;
        double size;
        std::string text;
        long dotX, dotY;
    } cases[] = {
        {true, 15, "Morvane", 14 * 64, 24 * 64},
        {false, 12, "Number of Coeffs", 3 * 64 + 17, 30 * 64},
        {true, 24, "0.01 jQ", 2 * 64 + 40, 40 * 64},
    };
    for (const auto& c : cases) {
        // White on black lets coverage show in the red channel. The picture must be large enough
        // for the whole text, as clipped pixels would shrink the area seen.
        Picture pic(200, 60, {0, 0, 0, 255});
        auto face = font(c.bold).NewFace(c.size);
        face->Draw(pic.target(), c.dotX, c.dotY, {255, 255, 255, 255}, c.text);
        const PixelBounds b = face->Bounds(c.dotX, c.dotY, c.text);
        ASSERT_FALSE(b.Empty());
        // Starting with the minima at the far edges and the maxima at 0 lets the first drawn pixel
        // set all four. The upper limits are exclusive: a lone pixel at (5, 7) gives 5 to 6 and 7
        // to 8.
        PixelBounds seen{pic.width, pic.height, 0, 0};
        for (int y = 0; y < pic.height; ++y) {
            for (int x = 0; x < pic.width; ++x) {
                if (pic.at(x, y)[0] == 0) continue;
                seen.MinX = std::min(seen.MinX, x), seen.MaxX = std::max(seen.MaxX, x + 1);
                seen.MinY = std::min(seen.MinY, y), seen.MaxY = std::max(seen.MaxY, y + 1);
            }
        }
        EXPECT_EQ(seen.MinX, b.MinX) << c.text;
        EXPECT_EQ(seen.MinY, b.MinY) << c.text;
        EXPECT_EQ(seen.MaxX, b.MaxX) << c.text;
        EXPECT_EQ(seen.MaxY, b.MaxY) << c.text;
    }
}

TEST(Face, ClippedDrawingMatchesTheUnclippedPixels) {
    const std::string text = "Transition";
    auto face = font(false).NewFace(14);
    Picture big(120, 60, {20, 20, 20, 255});
    face->Draw(big.target(), 40 * 64, 30 * 64, {240, 230, 220, 255}, text);
    // The same string shifted so that it runs off every edge of a small image.
    for (const auto& [dx, dy] : {std::pair{-45, -22}, std::pair{-80, -40}, std::pair{-20, -5}}) {
        Picture small(30, 16, {20, 20, 20, 255});
        face->Draw(small.target(), (40 + dx) * 64, (30 + dy) * 64, {240, 230, 220, 255}, text);
        for (int y = 0; y < small.height; ++y) {
            for (int x = 0; x < small.width; ++x) {
                // The shift is in whole pixels, so the glyphs keep their fractional position and
                // thus their coverage. With dx = -45 the dot is at x = -5, and column 0 of the
                // small image matches column 45 of the big one.
                const int bx = x - dx, by = y - dy;
                const bool inBig = bx >= 0 && bx < big.width && by >= 0 && by < big.height;
                const std::uint8_t want = inBig ? big.at(bx, by)[0] : 20;
                ASSERT_EQ(small.at(x, y)[0], want) << x << "," << y << " shift " << dx << "," << dy;
            }
        }
    }
}

TEST(Face, CachedGlyphsDrawLikeAFreshFace) {
    const std::string text = "Number of Coeffs 0.01";
    auto warm = font(true).NewFace(13);
    Picture scratch(300, 40, {0, 0, 0, 255});
    for (int phase = 0; phase < 64; phase += 7) {
        warm->Draw(scratch.target(), 5 * 64 + phase, 20 * 64, {255, 255, 255, 255}, text);
    }
    // Phases 0, 7 and 63 were drawn during the warm-up and 33 was not, so the comparison covers
    // positions the face has met before and a new one.
    for (int phase : {0, 7, 33, 63}) {
        Picture a(300, 40, {30, 30, 30, 255}), b(300, 40, {30, 30, 30, 255});
        warm->Draw(a.target(), 5 * 64 + phase, 20 * 64, {240, 170, 60, 255}, text);
        font(true).NewFace(13)->Draw(b.target(), 5 * 64 + phase, 20 * 64, {240, 170, 60, 255},
                                     text);
        EXPECT_EQ(a.pix, b.pix) << "phase " << phase;
    }
}

TEST(Face, SeparateFacesWorkOnSeveralThreadsAtOnce) {
    const std::string text = "Morvane (Retained)";
    Picture want(220, 40, {0, 0, 0, 255});
    font(true).NewFace(15)->Draw(want.target(), 3 * 64 + 9, 24 * 64, {255, 255, 255, 255}, text);
    // Each thread writes to its own Picture and makes its own faces; the font is shared. The
    // vector must not grow while the threads run, because they hold references to its elements.
    std::vector<Picture> got(4, Picture(220, 40, {0, 0, 0, 255}));
    std::vector<std::thread> threads;
    for (Picture& pic : got) {
        threads.emplace_back([&pic, &text] {
            for (int round = 0; round < 20; ++round) {
                auto face = font(true).NewFace(15);
                // The ground goes back to opaque black each round, as blending over the previous
                // round's text would strengthen the glyph edges.
                std::fill(pic.pix.begin(), pic.pix.end(), 0);
                for (std::size_t i = 3; i < pic.pix.size(); i += 4) pic.pix[i] = 255;
                face->Draw(pic.target(), 3 * 64 + 9, 24 * 64, {255, 255, 255, 255}, text);
            }
        });
    }
    for (auto& t : threads) t.join();
    for (const Picture& pic : got) EXPECT_EQ(pic.pix, want.pix);
}

}  // namespace
}  // namespace fontstore
