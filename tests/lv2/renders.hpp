// The same input, values and automation rendered through the VST3 build (as
// morvane-render loads it) and through the LV2 build (as an LV2 host loads
// it, splitting each block at its change offsets).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/render/signal.hpp"

namespace lv2test {

// The build folder (MORVANE_BUILD_DIR, else the current folder).
std::string BuildDir();

struct ClassNames {
    std::string VST3;  // the class name
    std::string URI;   // the LV2 plug-in
};
inline const ClassNames kPublished{"Morvane", "https://www.ostrel.com/plugins/morvane"};
inline const ClassNames kRetained{"Morvane (Retained)",
                                  "https://www.ostrel.com/plugins/morvane-retained"};

// A plain value for a parameter, before processing (Offset < 0) or at an
// output sample.
struct Point {
    std::string Name;    // the VST3 title
    std::string Symbol;  // the LV2 port
    double Plain = 0;
    int64_t Offset = -1;
};
Point Count(double plain, int64_t offset = -1);
Point Transition(double plain, int64_t offset = -1);

struct Rendered {
    render::Audio Audio;
    uint32_t Latency = 0;
};

// Failures are reported to the running test.
Rendered RenderVST3(const std::string& cls, const render::Audio& in,
                    const std::vector<Point>& points, int32_t block);
// `inPlace`: the host hands the plug-in one buffer for input and output.
Rendered RenderLV2(const std::string& uri, const render::Audio& in,
                   const std::vector<Point>& points, int32_t block, bool inPlace = false);

// True when both channels are equal bit for bit; the first difference otherwise.
::testing::AssertionResult SameBits(const render::Audio& a, const render::Audio& b);
// The same, except that a zero may differ in sign: a host that sums its
// tracks into a bus turns -0 into +0 (-0 + 0 is +0).
::testing::AssertionResult SameBitsButZeroSign(const render::Audio& a, const render::Audio& b);

}  // namespace lv2test
