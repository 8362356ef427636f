// Both classes through the LV2 build give the VST3 build's bits for the same
// input, values and automation, at a large and at an odd block size.
#include <gtest/gtest.h>

#include <cmath>

#include "lv2/renders.hpp"

namespace {

using lv2test::Count;
using lv2test::Point;
using lv2test::Transition;

struct Case {
    const char* Name;
    std::vector<Point> Points;
};

// Defaults; values set before processing; automation that moves the count
// (which, in the block variant, holds the transition at 0.01) and then the
// transition (which releases it), two changes at one offset, and a count
// between two integers that the effect rounds.
const std::vector<Case> kCases = {
    {"defaults", {}},
    {"set", {Count(8), Transition(0.3)}},
    {"automated",
     {Transition(0.2), Count(5, 3001), Transition(0.7, 9000), Count(24, 15000),
      Transition(0.05, 15000), Count(12.5, 20011), Count(3, 20012)}},
};

double peak(const render::Audio& a) {
    double p = 0;
    for (size_t i = 0; i < a.frames(); ++i) {
        p = std::max({p, std::fabs(double{a.left[i]}), std::fabs(double{a.right[i]})});
    }
    return p;
}

TEST(LV2Render, MatchesVST3BitForBit) {
    const render::Audio in = render::TestSignal(48000, 0.5);
    for (const lv2test::ClassNames& cls : {lv2test::kPublished, lv2test::kRetained}) {
        for (const Case& c : kCases) {
            for (int32_t block : {512, 97}) {
                SCOPED_TRACE(cls.VST3 + ", " + c.Name + ", block " + std::to_string(block));
                const auto vst3 = lv2test::RenderVST3(cls.VST3, in, c.Points, block);
                const auto lv2 = lv2test::RenderLV2(cls.URI, in, c.Points, block);
                EXPECT_GT(peak(vst3.Audio), 0.1);
                EXPECT_TRUE(lv2test::SameBits(vst3.Audio, lv2.Audio));
                EXPECT_EQ(lv2.Latency, vst3.Latency);
            }
        }
    }
}

// Hosts may run the plug-in in place, and in blocks longer than any it was
// told of.
TEST(LV2Render, InPlaceAndLongBlocksGiveTheSameBits) {
    const render::Audio in = render::TestSignal(48000, 0.5);
    for (const lv2test::ClassNames& cls : {lv2test::kPublished, lv2test::kRetained}) {
        SCOPED_TRACE(cls.VST3);
        const auto& points = kCases.back().Points;
        const auto vst3 = lv2test::RenderVST3(cls.VST3, in, points, 512);
        EXPECT_TRUE(lv2test::SameBits(vst3.Audio,
                                      lv2test::RenderLV2(cls.URI, in, points, 512, true).Audio));
        EXPECT_TRUE(
            lv2test::SameBits(vst3.Audio, lv2test::RenderLV2(cls.URI, in, points, 12000).Audio));
    }
}

TEST(LV2Render, ReportsLatencyPerClass) {
    const render::Audio in = render::TestSignal(48000, 0.01);
    EXPECT_EQ(lv2test::RenderLV2(lv2test::kPublished.URI, in, {}, 64).Latency, 16u);
    EXPECT_EQ(lv2test::RenderLV2(lv2test::kRetained.URI, in, {}, 64).Latency, 0u);
}

}  // namespace
