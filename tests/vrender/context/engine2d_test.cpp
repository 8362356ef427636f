/*
 * Checks the engine beneath the public Context: cached shapes, the gamma table, scales taken from
 * the transform, draw modes, fill rule, clipping, gradients and image filters. Tests of tables and
 * paths use a bare Engine2D, while those that read pixels borrow the engine of a Canvas through
 * Engine().Impl(), so settings made on the engine also affect what the context draws. The current
 * path outlives a draw, so a new shape starts with ResetPath.
 */
#include "vrender/engine2d/engine2d.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "image_fixture.hpp"

namespace vrender::engine2d {
namespace {

using testing_support::Canvas;
using testing_support::Pixel;

// Shapes drawn again come from the shape cache: their paths are the paths the
// shapes compute afresh, bit for bit, for sizes seen before or not, at any
// place, past the cache's capacity and for radii it does not keep.
TEST(Engine2D, CachedShapesGiveTheVerticesOfFreshOnes) {
    // The fixed seed makes a failing step repeatable, and the failure message prints the step with
    // its shape.
    std::mt19937 rng(17);
    auto unit = [&] { return std::uniform_real_distribution<double>(0, 1)(rng); };
    const double odd[] = {
        0.0, -0.0, -3.0, 1e-9, 5e3, std::nan(""), std::numeric_limits<double>::infinity()};
    // One draw in four is an extreme value and one in four is 4, 8 or 12, so that sizes repeat and
    // can be found in the cache. The rest are spread between 0 and 40 and rarely repeat.
    auto radius = [&] {
        switch (rng() % 4) {
            case 0:
                return odd[rng() % std::size(odd)];
            case 1:
                return 4.0 * (1 + rng() % 3);  // sizes that come back
            default:
                return unit() * 40;
        }
    };
    // Coordinates are compared as raw bits because as doubles a NaN would differ from itself,
    // while -0.0 would pass as equal to 0.0.
    auto pathBits = [](const Engine2D& e) {
        std::vector<std::uint64_t> out;
        for (const basics::VertexD& v : e.Path().Vertices().Vertices()) {
            out.push_back(std::bit_cast<std::uint64_t>(v.X));
            out.push_back(std::bit_cast<std::uint64_t>(v.Y));
            out.push_back(v.Cmd);
        }
        return out;
    };
    Engine2D cached, fresh;
    for (int step = 0; step < 3000; ++step) {
        // Every seventh step uses y = -0.0, whose sign can be lost when a stored shape is moved
        // into place by adding an offset.
        const double x = (unit() - 0.5) * 600, y = step % 7 == 0 ? -0.0 : (unit() - 0.5) * 400;
        const double a = radius(), b = radius();
        const bool ellipse = rng() % 2 == 0;
        const Direction dir = rng() % 2 ? CW : CCW;
        cached.ResetPath();
        fresh.ResetPath();
        if (ellipse) {
            cached.AddEllipse(dir, x, y, a, b);
            fresh.AddEllipseUncached(dir, x, y, a, b);
        } else {
            const double r = radius();
            // The extreme radii also shape the box: a = -3 puts the second x 9 to the left of the
            // first, and NaN or infinity gives a box that is not finite.
            cached.AddRoundedRect(x, y, x + a * 3, y + b * 2, r);
            fresh.AddRoundedRectUncached(x, y, x + a * 3, y + b * 2, r);
        }
        ASSERT_EQ(pathBits(cached), pathBits(fresh))
            << "seed 17 step " << step << (ellipse ? " ellipse" : " rounded rect") << " at " << x
            << "," << y << " radii " << a << "," << b;
    }
}

TEST(Engine2D, GammaTableFollowsMasterAlphaGammaAndAntiAliasOff) {
    struct Case {
        double masterAlpha, gamma;
        bool aaOff;
        std::vector<std::pair<int, int>> entries;  // index, value
    };
    // Coverage i / 255 is raised to 1 / gamma and scaled by the master alpha. With anti-aliasing
    // off, any coverage above 0 first becomes full, so index 1 gives 255, or 127 at half alpha,
    // while index 0 stays 0.
    const Case cases[] = {
        {1, 1, false, {{0, 0}, {1, 1}, {128, 128}, {254, 254}, {255, 255}}},
        {0.5, 1, false, {{0, 0}, {128, 64}, {255, 127}}},
        {1, 2, false, {{0, 0}, {64, 127}, {255, 255}}},  // sqrt(64/255) · 255 = 127.5
        {1, 1, true, {{0, 0}, {1, 255}, {128, 255}, {255, 255}}},
        {0.5, 1, true, {{0, 0}, {1, 127}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.masterAlpha << " " << c.gamma << " " << c.aaOff);
        Engine2D e;
        e.SetMasterAlpha(c.masterAlpha);
        e.SetAntiAliasGamma(c.gamma);
        e.SetAntiAliasOff(c.aaOff);
        for (auto [i, v] : c.entries) EXPECT_EQ(e.RasterizerGamma()[i], v) << i;
    }
}

TEST(Engine2D, WorldToScreenScalarIsTheAverageAxisScale) {
    Engine2D e;
    EXPECT_EQ(e.WorldToScreenScalar(1), 1);
    EXPECT_DOUBLE_EQ(e.WorldToScreenScalar(3.5), 3.5);
    e.SetTransform(transform::TransAffine::Scaling(2));
    EXPECT_DOUBLE_EQ(e.WorldToScreenScalar(1), 2);
    e.SetTransform(transform::TransAffine::Scaling(3, 1));
    // The average is the root of the mean square, sqrt((3² + 1²) / 2) = 2.24, not the plain mean
    // of 2.
    EXPECT_DOUBLE_EQ(e.WorldToScreenScalar(1), std::sqrt(10.0 / 2));
}

TEST(Engine2D, DrawPathSetsApproximationScaleFromTheTransform) {
    std::vector<std::uint8_t> px(20 * 20 * 4);
    Engine2D e;
    e.Attach(px, 20, 20, 80);
    e.SetTransform(transform::TransAffine::Scaling(4));
    // No path has been added, yet the call still hands the scale of 4 to the engine and its
    // stroker.
    e.DrawPath(FillOnly);
    EXPECT_DOUBLE_EQ(e.ApproximationScale(), 4);
    EXPECT_DOUBLE_EQ(e.Stroker().ApproximationScale(), 4);
}

TEST(Engine2D, DrawModes) {
    const Pixel back{0, 0, 0, 255}, fill{255, 0, 0, 255}, line{0, 0, 255, 255};
    struct Case {
        int flag;
        Pixel inside, onEdge;
    };
    // Pixel (20, 10) lies just inside the edge y = 10, where the fill and the 4-wide line, from y
    // = 8 to 12, overlap. Line colour there under FillAndStroke means the stroke is painted after
    // the fill.
    const Case cases[] = {
        {FillOnly, fill, fill},
        {StrokeOnly, back, line},
        {FillAndStroke, fill, line},
        {FillWithLineColor, line, line},
        {7, back, back},  // unknown: nothing
        {-1, back, back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        Canvas cv(40, 40);
        cv.ctx().Clear(Color{0, 0, 0, 255});
        Engine2D& e = cv.ctx().Engine().Impl();
        e.FillColor({255, 0, 0, 255});
        e.LineColor({0, 0, 255, 255});
        e.LineWidth(4);
        e.ResetPath();
        e.MoveTo(10, 10);
        e.LineTo(30, 10);
        e.LineTo(30, 30);
        e.LineTo(10, 30);
        e.ClosePolygon();
        e.DrawPath(c.flag);
        EXPECT_EQ(cv.at(20, 20), c.inside);
        EXPECT_EQ(cv.at(20, 10), c.onEdge);
    }
}

TEST(Engine2D, EvenOddFillLeavesTheOverlapOpen) {
    for (bool evenOdd : {false, true}) {
        Canvas cv(40, 40);
        cv.ctx().Clear(Color{0, 0, 0, 255});
        Engine2D& e = cv.ctx().Engine().Impl();
        e.FillColor({255, 255, 255, 255});
        e.SetFillEvenOdd(evenOdd);
        e.ResetPath();
        e.AddEllipse(CCW, 20, 20, 15, 15);
        // Both circles run the same way, so the inner one has a winding count of 2: filled under
        // the non-zero rule, open under even-odd. Pixel (20, 10) is in the ring, where the count
        // is 1 and both rules fill.
        e.AddEllipse(CCW, 20, 20, 5, 5);
        e.DrawPath(FillOnly);
        EXPECT_EQ(cv.at(20, 20), (evenOdd ? Pixel{0, 0, 0, 255} : Pixel{255, 255, 255, 255}));
        EXPECT_EQ(cv.at(20, 10), (Pixel{255, 255, 255, 255}));
    }
}

TEST(Engine2D, ClipBoxCutsDrawingButNotClearing) {
    Canvas cv(40, 40);
    cv.ctx().Clear(Color{0, 0, 0, 255});
    // The bounds are pixel indices with both ends included, so 10 to 20 lets 11 columns and 11
    // rows through.
    cv.ctx().Engine().ClipBox(10, 10, 20, 20);
    cv.ctx().SetColor(Color{255, 255, 255, 255});
    cv.ctx().FillRectangle(0, 0, 40, 40);
    EXPECT_EQ(cv.at(9, 15), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(cv.at(10, 15), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(cv.at(20, 20), (Pixel{255, 255, 255, 255}));  // inclusive bound
    EXPECT_EQ(cv.at(21, 15), (Pixel{0, 0, 0, 255}));
    cv.ctx().Clear(Color{1, 2, 3, 255});
    EXPECT_EQ(cv.countNot(Pixel{1, 2, 3, 255}), 0);
}

TEST(Engine2D, MasterAlphaScalesTheColourAlpha) {
    Canvas cv(20, 20);
    cv.ctx().Clear(Color{0, 0, 0, 255});
    Engine2D& e = cv.ctx().Engine().Impl();
    e.SetMasterAlpha(0.5);  // m = 127
    e.FillColor({255, 255, 255, 255});
    cv.ctx().FillRectangle(0, 0, 10, 10);
    // Alpha 255 · 127 / 255 = 127 blended over black: the gamma table also
    // halves coverage, so an interior pixel of coverage 255 gets 127 · 127/255.
    const int alpha = color::RGBA8Multiply(127, 127);
    // The master alpha acts twice, on colour and on coverage, so the weight is 127 * 127 / 255 =
    // 63 and the pixel's red is 63, not 127.
    EXPECT_EQ(cv.at(5, 5).R, color::RGBA8Lerp(0, 255, alpha));
}

}  // namespace
}  // namespace vrender::engine2d

namespace vrender::engine2d {
namespace {

// Entry i has red i, so the red of a drawn pixel tells directly which table entry was picked.
GradientColors ramp() {
    GradientColors c{};
    for (int i = 0; i < 256; ++i) c[i] = {static_cast<std::uint8_t>(i), 0, 0, 255};
    return c;
}

TEST(Engine2D, LinearAndRadialGradientFillsPickTableEntriesByDistance) {
    // The pixel centre counts, not its corner: x = 50 gives 50.5 * 16 = 808, and 256 * 808 / 1600
    // = 129.3 is cut to 129. Distances past the end stay at entry 255. With the identity
    // transform, Linear depends on x alone.
    struct Case {
        GradientFlag flag;
        int x, y, entry;
    };
    // Distances in 1/16 pixel from pixel centres: entry = 256 · d / 1600.
    const Case cases[] = {
        {Linear, 50, 5, 129},                          // d = 808
        {Linear, 0, 5, 1},                             // d = 8
        {Linear, 100, 5, 255},                         // beyond d2
        {Linear, 150, 5, 255}, {Radial, 30, 40, 129},  // |(30.5, 40.5)| · 16 = 811.2
        {Radial, 0, 0, 1},                             // |(8, 8)| = 11.3 in 1/16 pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << " " << c.x << "," << c.y);
        Canvas cv(160, 60);
        cv.ctx().Clear(Color{0, 0, 0, 255});
        Engine2D& e = cv.ctx().Engine().Impl();
        e.SetFillGradient(ramp(), c.flag, transform::TransAffine(), 0, 100);
        cv.ctx().FillRectangle(0, 0, 160, 60);
        EXPECT_EQ(cv.at(c.x, c.y), (Pixel{c.entry, 0, 0, 255}));
    }
}

TEST(Engine2D, LineGradientColoursStrokes) {
    Canvas cv(60, 20);
    cv.ctx().Clear(Color{0, 0, 0, 255});
    Engine2D& e = cv.ctx().Engine().Impl();
    e.SetLineGradient(ramp(), Linear, transform::TransAffine(), 0, 100);
    e.LineWidth(6);
    e.ResetPath();
    e.MoveTo(5, 10);
    e.LineTo(55, 10);
    e.DrawPath(StrokeOnly);
    // The gradient is measured from the origin, not from the line's start at x = 5, so x = 50.5
    // gives entry 129 as it does for fills.
    EXPECT_EQ(cv.at(50, 10), (Pixel{129, 0, 0, 255}));
    // A solid colour turns the gradient off again.
    e.LineColor({0, 255, 0, 255});
    e.DrawPath(StrokeOnly);
    EXPECT_EQ(cv.at(50, 10), (Pixel{0, 255, 0, 255}));
}

TEST(Engine2D, BilinearFilterTableAtAttach) {
    std::vector<std::uint8_t> px(4 * 4 * 4);
    Engine2D e;
    e.Attach(px, 4, 4, 16);
    // This is a reference to the engine's own table, so the later SetImageFilter calls show
    // through it.
    const image::ImageFilterLUT& lut = e.ImageFilterTable();
    EXPECT_EQ(e.ImageFilter(), 1);
    EXPECT_EQ(lut.Radius(), 1);
    EXPECT_EQ(lut.Diameter(), 2u);
    ASSERT_EQ(lut.WeightArray().size(), 512u);
    for (int phase = 0; phase < 256; ++phase) {
        // The two weights of a phase lie 256 entries apart, one for each of the two samples. Their
        // constant sum keeps a flat area at the same brightness at every phase.
        EXPECT_EQ(lut.WeightArray()[phase] + lut.WeightArray()[256 + phase], 16384) << phase;
    }
    e.SetImageFilter(0);  // keeps the table
    EXPECT_EQ(lut.Diameter(), 2u);
    e.SetImageFilter(16);  // Lanczos, radius 4
    EXPECT_EQ(lut.Diameter(), 8u);
}

}  // namespace
}  // namespace vrender::engine2d
