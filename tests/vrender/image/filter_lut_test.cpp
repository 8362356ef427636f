/*
 * Checks the weight tables built for image filters and the filter functions behind them. A filter
 * from FilterForValue() supplies a radius and a weight for a distance, and the table samples it at
 * 256 phases for each tap. The weights are integers, and those of one phase should add up to
 * 16384, which stands for 1, so that filtering keeps the brightness of a flat area.
 */
#include "vrender/image/filter_lut.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vrender::image {
namespace {

int phaseSum(const ImageFilterLUT& lut, unsigned phase) {
    int sum = 0;
    // The 256 phases of one tap lie together, so a step of 256 reaches the same phase of the next
    // tap.
    for (unsigned j = 0; j < lut.Diameter(); ++j) sum += lut.WeightArray()[j * 256 + phase];
    return sum;
}

TEST(ImageFilterLUT, BilinearTableOfTheEngine) {
    auto f = FilterForValue(ImageFilterBilinear);
    ImageFilterLUT lut = NewImageFilterLUTWithFilter(*f, true);
    EXPECT_EQ(lut.Radius(), 1);
    EXPECT_EQ(lut.Diameter(), 2u);
    EXPECT_EQ(lut.Start(), 0);
    ASSERT_EQ(lut.WeightArray().size(), 512u);
    // Phase 0 pairs the centre tap with the mirrored last weight (64), so
    // normalising takes the centre down to 16320.
    EXPECT_EQ(lut.WeightArray()[0], 64);
    EXPECT_EQ(lut.WeightArray()[256], 16320);
    // At phase 64 the distance is 64 / 256, so the weight is 0.75 * 16384 = 12288, which leaves
    // 4096 for the other tap.
    EXPECT_EQ(lut.WeightArray()[256 + 64], 12288);
    for (unsigned i = 0; i < 256; ++i) ASSERT_EQ(phaseSum(lut, i), 16384) << "phase " << i;
}

// Every selectable filter: its table's size, and phase sums at 16384 up to
// the unit or two that mirroring the normalised halves can move them.
TEST(ImageFilterLUT, EveryFilterNormalisesItsPhaseSums) {
    struct Case {
        int value;
        double radius;
    };
    // A fractional radius is rounded up: 3.2383 becomes 4, giving 8 taps that start at -3. The
    // values 99 and -3 lie outside the run from 1 to 16 and still yield a filter, of radius 1.
    const Case cases[] = {{1, 1},       {2, 1},  {3, 1},  {4, 1.5}, {5, 2},  {6, 2},
                          {7, 2},       {8, 3},  {9, 4},  {10, 1},  {11, 1}, {12, 2},
                          {13, 3.2383}, {14, 2}, {15, 4}, {16, 4},  {99, 1}, {-3, 1}};
    ImageFilterLUT lut;  // reused: the table only grows
    for (const Case& c : cases) {
        auto f = FilterForValue(c.value);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Radius(), c.radius) << c.value;
        lut.Calculate(*f, true);
        unsigned diameter = 2 * static_cast<unsigned>(std::ceil(c.radius));
        EXPECT_EQ(lut.Diameter(), diameter) << c.value;
        EXPECT_EQ(lut.Start(), 1 - static_cast<int>(diameter / 2)) << c.value;
        // At least, not exactly: after a radius of 4 has taken 8 * 256 entries, a radius of 1
        // needs 512 and finds the larger array still in place.
        EXPECT_GE(lut.WeightArray().size(), diameter * 256u) << c.value;
        for (unsigned i = 0; i < 256; ++i) {
            ASSERT_NEAR(phaseSum(lut, i), 16384, 2) << "filter " << c.value << " phase " << i;
        }
    }
    EXPECT_EQ(FilterForValue(ImageFilterNone), nullptr);
}

TEST(ImageFilters, WeightsAtKnownPoints) {
    const double pi = std::numbers::pi;
    struct Case {
        int value;
        double x, want;
    };
    // Distance 0 matters for the sinc and Bessel filters, whose formulas divide by the distance
    // and need their limits there, 1 and pi / 4.
    const Case cases[] = {
        {ImageFilterHanning, 0.5, 0.5},
        {ImageFilterHermite, 0.5, 0.5},
        {ImageFilterQuadric, 1.0, 0.125},
        {ImageFilterBicubic, 0, 2.0 / 3.0},
        {ImageFilterCatrom, 0, 1},
        {ImageFilterCatrom, 1, 0},
        {ImageFilterSpline16, 1, 0},
        {ImageFilterSpline36, 2, 0},
        {ImageFilterHamming, 1, 0.08},
        {ImageFilterKaiser, 0, 1},
        {ImageFilterGaussian, 0, std::sqrt(2 / pi)},
        {ImageFilterBessel, 0, pi / 4},
        {ImageFilterBessel, 1, std::cyl_bessel_j(1.0, pi) / 2},
        {ImageFilterMitchell, 0, 8.0 / 9.0},
        {ImageFilterMitchell, 2, 0},
        {ImageFilterSinc, 0, 1},
        {ImageFilterSinc, 0.5, 2 / pi},
        {ImageFilterLanczos, 2, 0},
        {ImageFilterBlackman, 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(FilterForValue(c.value)->CalcWeight(c.x), c.want, 1e-9)
            << "filter " << c.value << " at " << c.x;
    }
}

}  // namespace
}  // namespace vrender::image
