/*
 * Runs the block filter kernels against the one-sample-at-a-time section and demands identical
 * output and end state. Levels that this processor does not support are skipped, so what is
 * covered depends on the machine.
 */
#include "dsp/biquad/arch/kernels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dsp/pass/butterworth.hpp"

namespace dsp::biquad::arch {
namespace {

TEST(BlockKernels, TableHoldsAllThreeLevelsAndBestIsSupported) {
    ASSERT_EQ(Kernels().size(), 3u);
    EXPECT_STREQ(Kernels()[0].name, "portable");
    EXPECT_TRUE(Supported(Best().level));
    // AVX2 has to be the choice whenever it is supported, and must not be chosen otherwise.
    EXPECT_EQ(Supported(Level::avx2), Best().level == Level::avx2);
}

// Bit for bit against Section::ProcessSample on seeded random input.
TEST(BlockKernels, EqualProcessSampleBitForBit) {
    // Order 5 gives two second-order sections and a first-order one, so coefficients with zero B2
    // and A2 are covered too.
    const auto designed = pass::ButterworthLP(5, 0.1, 1);
    ASSERT_TRUE(designed.ok());
    for (const Kernel& kernel : Kernels()) {
        if (!Supported(kernel.level)) continue;
        for (const Coefficients& c : designed.value) {
            for (uint32_t seed = 1; seed <= 4; ++seed) {
                for (size_t length : {0, 1, 3, 4, 5, 17, 256}) {
                    std::mt19937 rng(seed);
                    std::uniform_real_distribution<double> dist(-2, 2);
                    std::vector<double> data(length);
                    for (double& v : data) v = dist(rng);
                    // The state starts away from zero, so a kernel that ignores it fails. The copy
                    // must be taken before reference runs, as ProcessSample changes it. With
                    // length 0 the state has to stay as it was.
                    Section reference{c, 0.25, -0.125};
                    Section section = reference;
                    std::vector<double> expected = data;
                    for (double& v : expected) v = reference.ProcessSample(v);
                    kernel.process(section, data.data(), data.size());
                    const bool same = std::equal(data.begin(), data.end(), expected.begin(),
                                                 [](double a, double b) {
                                                     // Comparing bytes tells 0.0 from -0.0, which ==
                                                     // would accept as equal.
                                                     return std::memcmp(&a, &b, sizeof a) == 0;
                                                 }) &&
                                      section.d0 == reference.d0 && section.d1 == reference.d1;
                    EXPECT_TRUE(same) << "reproduce: kernel " << kernel.name << " seed " << seed
                                      << " length " << length << " B0 " << c.B0;
                }
            }
        }
    }
}

}  // namespace
}  // namespace dsp::biquad::arch
