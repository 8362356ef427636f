// Sample-accurate automation as a host sends it, through the built bundle:
// one point per sample for one parameter may not crowd out another
// parameter's point in the same block.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "host/loader.hpp"
#include "tools/host/vst3/changes.hpp"
#include "tools/host/vst3/instance.hpp"
#include "tools/host/vst3/module.hpp"

namespace {

constexpr int32_t kBlock = 128;
constexpr vst3::ParamID kCoeffs = 0, kTransition = 1;

struct Case {
    const char* name;
    std::string cls;
    bool spread;  // Transition points one per sample, else all at offset 0
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Four blocks of a sine through `cls`; the second carries `transitionPoints`
// points of Transition at 0.3, then, with `coeffs`, one point setting Number
// of Coeffs to 1 at the block's last sample (at 0 when not spread).
std::vector<float> Render(const vst3host::Module& module, const Case& c, int transitionPoints,
                          bool coeffs = true) {
    const vst3host::ClassEntry* entry = nullptr;
    for (const auto& e : module.classes()) {
        if (e.name == c.cls) entry = &e;
    }
    if (entry == nullptr) {
        ADD_FAILURE() << "no class " << c.cls;
        return {};
    }
    vst3host::Instance inst;
    if (common::Error err = inst.Create(module, *entry)) {
        ADD_FAILURE() << err.message();
        return {};
    }
    if (common::Error err = inst.Start(48000, kBlock, vst3::kRealtime)) {
        ADD_FAILURE() << err.message();
        return {};
    }
    std::vector<float> rendered;
    std::vector<float> left(kBlock), right(kBlock), outL(kBlock), outR(kBlock);
    for (int block = 0; block < 4; ++block) {
        for (int s = 0; s < kBlock; ++s) {
            left[s] = right[s] = 0.8f * std::sin(0.3f * static_cast<float>(block * kBlock + s));
        }
        vst3host::ParameterChanges changes;
        if (block == 1) {
            std::vector<std::pair<int32_t, double>> points;
            for (int k = 0; k < transitionPoints; ++k) {
                points.emplace_back(c.spread ? k * kBlock / transitionPoints : 0, 0.3);
            }
            changes.add(kTransition, std::move(points));
            if (coeffs) changes.add(kCoeffs, {{c.spread ? kBlock - 1 : 0, 0.0}});
        }
        float* const in[2] = {left.data(), right.data()};
        float* const out[2] = {outL.data(), outR.data()};
        if (common::Error err = inst.Process(in, out, kBlock, changes, block * kBlock)) {
            ADD_FAILURE() << err.message();
            return {};
        }
        rendered.insert(rendered.end(), outL.begin(), outL.end());
    }
    inst.Stop();
    return rendered;
}

class Automation : public testing::TestWithParam<Case> {};

// Repeating a value changes nothing, so a host that sends Transition once
// per sample must be heard exactly as one that sends it once: in both the
// count change lands.
TEST_P(Automation, AnotherParametersPointSurvivesOnePointPerSample) {
    vst3host::Module module;
    ASSERT_FALSE(module.Open(testhost::BundleModulePath())) << testhost::BundleModulePath();
    const std::vector<float> once = Render(module, GetParam(), 1);
    const std::vector<float> perSample = Render(module, GetParam(), kBlock);
    ASSERT_EQ(once.size(), 4u * kBlock);
    ASSERT_EQ(perSample.size(), once.size());
    size_t differing = 0;
    for (size_t i = 0; i < once.size(); ++i) differing += once[i] != perSample[i];
    EXPECT_EQ(differing, 0u) << "the Number of Coeffs point was lost";
    EXPECT_NE(Render(module, GetParam(), 1, false), once) << "the count change must be heard";
}

INSTANTIATE_TEST_SUITE_P(Hosts, Automation,
                         testing::Values(Case{"BlockSpread", "Morvane", true},
                                         Case{"BlockAtZero", "Morvane", false},
                                         Case{"RetainedSpread", "Morvane (Retained)", true},
                                         Case{"RetainedAtZero", "Morvane (Retained)", false}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
