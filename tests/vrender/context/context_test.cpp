/*
 * Draws through the public Context into small in-memory images and checks exact pixels, path
 * contents and defaults. Pixel (x, y) covers the unit square from (x, y) to (x + 1, y + 1), which
 * decides whether an expectation is background, full colour or a mix. The pixel tests clear first,
 * then set a colour, draw and read back. Where the path or the settings matter, the tests reach
 * through Engine().Impl() to the engine that the context draws with.
 */
#include "vrender/context.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "image_fixture.hpp"
#include "vrender/color/rgba8.hpp"

namespace vrender {
namespace {

using testing_support::Canvas;
using testing_support::Pixel;

constexpr Color Back{29, 29, 31, 255};
constexpr Color Ink{242, 169, 59, 255};
constexpr Pixel BackPx{29, 29, 31, 255};
constexpr Pixel InkPx{242, 169, 59, 255};

// Expected colour where q is blended over an opaque p with weight a, from 0 to 255. It ignores
// q.A, so a caller with a translucent colour must pass that alpha as a.
Pixel lerp(Pixel p, Color q, int a) {
    return {color::RGBA8Lerp(p.R, q.R, a), color::RGBA8Lerp(p.G, q.G, a),
            color::RGBA8Lerp(p.B, q.B, a), 255};
}

TEST(Context, FillRectangleOnPixelBoundsHasNoAntiAliasedBorder) {
    Canvas c(40, 40);
    c.ctx().Clear(Back);
    c.ctx().SetColor(Ink);
    c.ctx().FillRectangle(10, 10, 20, 20);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The far bounds are exclusive: 10 + 20 = 30 is the first column left untouched.
            const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30;
            ASSERT_EQ(c.at(x, y), inside ? InkPx : BackPx) << x << "," << y;
        }
    }
}

TEST(Context, HalfPixelEdgesGetCoverage128) {
    Canvas c(40, 40);
    c.ctx().Clear(Back);
    c.ctx().SetColor(Ink);
    c.ctx().FillRectangle(10.5, 10, 20, 20);  // x from 10.5 to 30.5
    // An exact half of a pixel counts as coverage 128. Red becomes 29 + round(213 * 128 / 255) =
    // 29 + 107 = 136.
    const Pixel half = lerp(BackPx, Ink, 128);
    for (int y = 10; y < 30; ++y) {
        EXPECT_EQ(c.at(9, y), BackPx);
        EXPECT_EQ(c.at(10, y), half);
        EXPECT_EQ(c.at(11, y), InkPx);
        EXPECT_EQ(c.at(29, y), InkPx);
        EXPECT_EQ(c.at(30, y), half);
        EXPECT_EQ(c.at(31, y), BackPx);
    }
}

TEST(Context, FillCircleIsAntiAliasedAndLeavesItsPolygonInThePath) {
    Canvas c(100, 100);
    c.ctx().Clear(Back);
    c.ctx().SetColor(Ink);
    c.ctx().FillCircle(50, 50, 10);
    EXPECT_EQ(c.at(50, 50), InkPx);
    // The farthest corner of this pixel is 8.5 units from the centre, inside the polygon, whose
    // edges come no nearer than 10 * cos(9°) = 9.88.
    EXPECT_EQ(c.at(44, 44), InkPx);
    EXPECT_EQ(c.at(50, 38), BackPx);
    EXPECT_EQ(c.at(61, 50), BackPx);
    // The area is estimated by counting solid pixels as 1 and edge pixels as one half, hence the
    // wide tolerance in the comparison below.
    int partial = 0, full = 0;
    for (int y = 35; y < 65; ++y) {
        for (int x = 35; x < 65; ++x) {
            const Pixel p = c.at(x, y);
            if (p == InkPx) {
                ++full;
                EXPECT_LE(std::hypot(x + 0.5 - 50, y + 0.5 - 50), 10.0);
            } else if (!(p == BackPx)) {
                ++partial;
            }
        }
    }
    EXPECT_GT(partial, 40);
    // Area of the 20-gon inscribed in r = 10: 20/2 · 100 · sin(2π/20) ≈ 309.
    EXPECT_NEAR(full + partial / 2.0, 309, 25);
    const path::Path& p = c.ctx().Engine().Impl().Path();
    // The 20 polygon vertices take indices 0 to 19 and the end command is number 20. FillCircle
    // leaves them in place after drawing.
    ASSERT_EQ(p.TotalVertices(), 21u);
    EXPECT_EQ(p.Command(0), basics::PathCmdMoveTo);
    EXPECT_EQ(p.Command(20), 72u);
}

TEST(Context, ShapePathsHoldTheirVertexCounts) {
    struct Case {
        const char* name;
        void (*draw)(Context&);
        unsigned vertices;  // the end command (72) included
    };
    // A rounded rectangle has four equal corners plus the end command: 4 vertices per corner for r
    // 4, 2 for r 0, and 6 for r 15, which the height of 20 cuts to 10. Circles get more vertices
    // with size, though not in proportion.
    const Case cases[] = {
        {"rectangle", [](Context& c) { c.FillRectangle(1, 2, 30, 20); }, 5},
        {"circle r 10", [](Context& c) { c.FillCircle(50, 50, 10); }, 21},
        {"circle r 1", [](Context& c) { c.FillCircle(50, 50, 1); }, 8},
        {"circle r 24", [](Context& c) { c.FillCircle(50, 50, 24); }, 32},
        {"circle r 48", [](Context& c) { c.FillCircle(50, 50, 48); }, 45},
        {"rounded 72 x 24 r 4", [](Context& c) { c.FillRoundedRectangle(1, 1, 72, 24, 4); }, 17},
        {"rounded r 0", [](Context& c) { c.FillRoundedRectangle(1, 1, 72, 24, 0); }, 9},
        {"rounded 100 x 20 r 15", [](Context& c) { c.FillRoundedRectangle(0, 0, 100, 20, 15); },
         25},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(100, 100);
        k.draw(c.ctx());
        const path::Path& p = c.ctx().Engine().Impl().Path();
        ASSERT_EQ(p.TotalVertices(), k.vertices);
        EXPECT_EQ(p.Command(0), basics::PathCmdMoveTo);
        for (unsigned i = 1; i + 1 < k.vertices; ++i)
            EXPECT_EQ(p.Command(i), basics::PathCmdLineTo);
        EXPECT_EQ(p.Command(k.vertices - 1), 72u);
    }
}

TEST(Context, RoundedRectangleRadiusIsCutToHalfTheShorterSide) {
    // Radius 50 on a 60 x 20 box: drawn as a capsule with radius 10.
    Canvas big(80, 40), capsule(80, 40);
    for (Canvas* c : {&big, &capsule}) {
        c->ctx().Clear(Back);
        c->ctx().SetColor(Ink);
    }
    big.ctx().FillRoundedRectangle(10, 10, 60, 20, 50);
    capsule.ctx().FillRoundedRectangle(10, 10, 60, 20, 10);
    EXPECT_EQ(big.bytes(), capsule.bytes());
    EXPECT_EQ(big.at(10, 10), BackPx);  // the corner is cut away
    EXPECT_EQ(big.at(40, 10), InkPx);   // the straight top edge
    // The farthest corner of this pixel, (11, 21), is 9.06 units from the cap's centre at (20,
    // 20), so the radius of 10 covers it fully.
    EXPECT_EQ(big.at(11, 20), InkPx);   // the round end reaches the left side
}

TEST(Context, RoundedRectangleOfRadiusZeroIsTheRectangle) {
    Canvas a(40, 40), b(40, 40);
    a.ctx().Clear(Back);
    b.ctx().Clear(Back);
    a.ctx().SetColor(Ink);
    b.ctx().SetColor(Ink);
    a.ctx().FillRoundedRectangle(5, 5, 20, 10, 0);
    b.ctx().FillRectangle(5, 5, 20, 10);
    // The two paths differ, with 9 entries against 5, but the extra corner vertices add no area,
    // so every byte has to match.
    EXPECT_EQ(a.bytes(), b.bytes());
}

TEST(Context, StrokeHasRoundCapsAndRoundJoins) {
    Canvas c(60, 60);
    c.ctx().Clear(Back);
    c.ctx().SetColor(Ink);
    c.ctx().SetLineWidth(8);
    c.ctx().BeginPath();
    c.ctx().MoveTo(10, 10);
    c.ctx().LineTo(40, 10);
    c.ctx().LineTo(40, 40);
    c.ctx().Stroke();
    // Round cap: covered 3 units before the start on the axis, not at the
    // square cap's corner.
    EXPECT_EQ(c.at(7, 9), InkPx);
    // The pixel's nearest corner, (7, 7), is 4.24 units from the start point, just beyond the half
    // width of 4. A square cap would have filled it.
    EXPECT_EQ(c.at(6, 6), BackPx);
    // Round join: the outer corner of a miter stays empty.
    EXPECT_EQ(c.at(43, 6), BackPx);
    // The farthest corner, (43, 8), is 3.6 units from the joint at (40, 10), so the round join
    // covers the whole pixel.
    EXPECT_EQ(c.at(42, 8), InkPx);
    EXPECT_EQ(c.at(25, 12), InkPx);
    EXPECT_EQ(c.at(25, 15), BackPx);
}

TEST(Context, DegenerateStrokesDrawNothing) {
    struct Case {
        const char* name;
        double width;
        std::vector<std::pair<double, double>> pts;
    };
    // Each case lacks something a stroke needs: two distinct points, or a width above zero.
    const Case cases[] = {
        {"single point", 2, {{10, 10}}},
        {"coincident points", 2, {{10, 10}, {10, 10}}},
        {"zero width", 0, {{5, 5}, {30, 30}}},
        {"empty path", 2, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(40, 40);
        c.ctx().Clear(Back);
        c.ctx().SetColor(Ink);
        c.ctx().SetLineWidth(k.width);
        c.ctx().BeginPath();
        bool first = true;
        for (auto [x, y] : k.pts) {
            if (first) {
                c.ctx().MoveTo(x, y);
            } else {
                c.ctx().LineTo(x, y);
            }
            first = false;
        }
        c.ctx().Stroke();
        EXPECT_EQ(c.countNot(BackPx), 0);
    }
}

TEST(Context, SetColorReachesStrokesAndSetStrokeColorOnlyStrokes) {
    constexpr Color Blue{0, 0, 255, 255};
    Canvas c(40, 40);
    c.ctx().Clear(Back);
    c.ctx().SetColor(Ink);
    // This must follow SetColor, which sets the stroke colour as well and would overwrite the
    // blue.
    c.ctx().SetStrokeColor(Blue);
    c.ctx().FillRectangle(0, 0, 10, 10);
    c.ctx().SetLineWidth(4);
    c.ctx().BeginPath();
    c.ctx().MoveTo(20, 20);
    c.ctx().LineTo(35, 20);
    c.ctx().Stroke();
    EXPECT_EQ(c.at(5, 5), InkPx);
    EXPECT_EQ(c.at(27, 20), (Pixel{0, 0, 255, 255}));
    c.ctx().SetColor(Ink);
    c.ctx().Stroke();  // the path is still there
    EXPECT_EQ(c.at(27, 20), InkPx);
}

TEST(Context, TranslucentFillBlendsOverOpaquePixels) {
    Canvas c(20, 20);
    c.ctx().Clear(Back);
    c.ctx().SetColor(Color{200, 100, 50, 128});
    c.ctx().FillRectangle(0, 0, 10, 10);
    // Coverage is full here, so the colour's own alpha is the whole weight: red becomes 29 +
    // round(171 * 128 / 255) = 115.
    EXPECT_EQ(c.at(5, 5), lerp(BackPx, Color{200, 100, 50, 128}, 128));
    EXPECT_EQ(c.at(15, 15), BackPx);
}

TEST(Context, HighPrecisionBlendChangesOnlyPartialPixels) {
    Canvas plain(60, 60), fixed(60, 60, ContextOptions{true});
    for (Canvas* c : {&plain, &fixed}) {
        c->ctx().Clear(Color{10, 20, 30, 100});  // translucent background
        c->ctx().SetColor(Ink);
        c->ctx().FillCircle(30, 30, 20);
    }
    int differ = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Where the plain blend gave exact ink, both modes must agree. Elsewhere differences
            // are only counted, and at least one is needed to show that the option has an effect.
            if (plain.at(x, y) == InkPx) {
                EXPECT_EQ(fixed.at(x, y), InkPx);
            } else if (!(plain.at(x, y) == fixed.at(x, y))) {
                ++differ;
            }
        }
    }
    EXPECT_GT(differ, 0);
}

TEST(Context, ClearFillsEveryPixelAndEmptiesThePath) {
    Canvas c(13, 7);
    c.ctx().SetColor(Ink);
    c.ctx().BeginPath();
    c.ctx().MoveTo(1, 1);
    c.ctx().LineTo(5, 5);
    // With this clip box in force, Clear must still reach the pixels outside it.
    c.ctx().Engine().ClipBox(2, 2, 4, 4);
    c.ctx().Clear(Back);
    EXPECT_EQ(c.countNot(BackPx), 0);
    EXPECT_EQ(c.ctx().Engine().Impl().Path().TotalVertices(), 0u);
}

TEST(Context, SizeAndDefaults) {
    std::vector<std::uint8_t> px(30 * 20 * 4);
    Image img = NewImage(px, 30, 20, 30 * 4);
    std::unique_ptr<Context> ctx = NewContextForImage(&img);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->Width(), 30);
    EXPECT_EQ(ctx->Height(), 20);
    EXPECT_EQ(ctx->LineWidth(), 1);
    engine2d::Engine2D& e = ctx->Engine().Impl();
    EXPECT_EQ(e.GetFillColor(), (color::RGBA8{0, 0, 0, 255}));
    EXPECT_EQ(e.GetLineColor(), (color::RGBA8{0, 0, 0, 255}));
    EXPECT_EQ(e.GetLineCap(), engine2d::CapRound);
    EXPECT_EQ(e.GetLineJoin(), engine2d::JoinRound);
    // The stroker keeps half the line width, so the default width of 1 shows as 0.5.
    EXPECT_EQ(e.Stroker().HalfWidth(), 0.5);
    EXPECT_EQ(ctx->Engine().AttachedWidth(), 30);
    EXPECT_EQ(ctx->Engine().AttachedStride(), 120);
    EXPECT_EQ(NewContextForImage(nullptr), nullptr);
}

TEST(Context, ReattachingAnEmptyImageDropsTheRenderers) {
    std::vector<std::uint8_t> px(10 * 10 * 4, 7);
    Engine2D e;
    e.Attach(px, 10, 10, 40);
    EXPECT_TRUE(e.Impl().HasRenderers());
    // A width of 0 leaves nothing to draw on. Renderers kept from the 10 x 10 image would let the
    // ClearAll below overwrite the sevens in px.
    e.Attach(px, 0, 10, 0);
    EXPECT_FALSE(e.Impl().HasRenderers());
    e.ClearAll(Back);
    EXPECT_EQ(px, std::vector<std::uint8_t>(10 * 10 * 4, 7));
}

TEST(Context, EmptyImagesDrawNothingAndDoNotFail) {
    // The 16 bytes of 7 act as a tripwire: any write by the three drawing calls would change one.
    // For width 0 the stride is 0 as well.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}}) {
        std::vector<std::uint8_t> px(16, 7);
        Image img = NewImage(px, w, h, w * 4);
        std::unique_ptr<Context> ctx = NewContextForImage(&img);
        ASSERT_NE(ctx, nullptr);
        ctx->Clear(Back);
        ctx->FillCircle(2, 2, 5);
        ctx->FillRectangle(0, 0, 3, 3);
        EXPECT_EQ(px, std::vector<std::uint8_t>(16, 7));
        EXPECT_FALSE(ctx->Engine().Impl().HasRenderers());
    }
}

TEST(Context, BottomUpImagesDrawInTheirOwnRowOrder) {
    // Row 0 of a negative-stride image is the last row of the array.
    const int w = 8, h = 6;
    std::vector<std::uint8_t> px(w * h * 4, 0);
    // The image refers to px and does not copy it, as reading the result from px shows, so px has
    // to outlive the context.
    Image img = NewImage(px, w, h, -w * 4);
    std::unique_ptr<Context> ctx = NewContextForImage(&img);
    ctx->Clear(Back);
    ctx->SetColor(Ink);
    ctx->FillRectangle(0, 0, w, 1);  // row 0
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* p = &px[static_cast<size_t>(row) * w * 4];
        // Image row 0 ends up in array row 5. Red alone tells the colours apart, 242 against 29.
        EXPECT_EQ(p[0], row == h - 1 ? Ink.R : Back.R) << "array row " << row;
    }
}

TEST(Context, ShapesOutsideTheImageAreClipped) {
    Canvas c(20, 20);
    c.ctx().Clear(Back);
    c.ctx().SetColor(Ink);
    // This circle spans x from -70 to -30. The rectangle after it overlaps the image in y but
    // starts at x = 25, past the right edge at 20.
    c.ctx().FillCircle(-50, 10, 20);
    c.ctx().FillRectangle(25, -5, 10, 40);
    EXPECT_EQ(c.countNot(BackPx), 0);
    c.ctx().FillCircle(0, 0, 5);  // partly inside
    EXPECT_EQ(c.at(1, 1), InkPx);
    EXPECT_EQ(c.at(19, 19), BackPx);
}

}  // namespace
}  // namespace vrender
