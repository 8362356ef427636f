// The CLAP build sounds exactly as the VST3 build: both classes, the same
// input, settings and automation, at two block sizes, compared bit for bit
// (the VST3 bundle driven by the VST3 host library). Events a CLAP
// host may add that mean nothing here travel along and must change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "fixture.hpp"
#include "tools/host/vst3/changes.hpp"
#include "tools/host/vst3/instance.hpp"
#include "tools/host/vst3/module.hpp"
#include "tools/render/signal.hpp"

namespace {

// Renders one test signal through each build and compares the samples. The VST3 side takes
// normalised values and the CLAP side plain ones, but both read the same tables of settings and
// timed points. Each renderer applies the settings before starting, walks the signal block by
// block and turns a point's absolute position into an offset within the block. Failures inside a
// renderer are recorded without ending the test, and the output keeps its full length so that the
// comparison can still run.
struct Point {
    int64_t at;  // in the whole signal
    clap::Id id;
    double plain;
};

// Ranges of the two controls, for the normalised values a VST3 host sends.
double normalized(clap::Id id, double plain) {
    // The count's range of 1 to 32 maps to 0 to 1, so 8 becomes 7 / 31, about 0.226. The
    // transition already runs from 0 to 1.
    return id == claptest::kCount ? (plain - 1) / 31 : plain;
}

// These are applied before processing starts, and neither renderer reads their position.
const std::vector<Point> kSettings = {{0, claptest::kCount, 8}, {0, claptest::kTransition, 0.3}};
// Kept in time order, since both renderers add the points of a block in the order listed here.
const std::vector<Point> kAutomation = {
    {4800, claptest::kTransition, 0.05},  {12000, claptest::kCount, 20},
    {12000, claptest::kTransition, 0.7},  {12003, claptest::kTransition, 0.2},
    {12003, claptest::kTransition, 0.25},  // the later point at one time wins
    {20000, claptest::kCount, 7.5},        // the effect rounds ties to even
    {30001, claptest::kCount, 3},         {30002, claptest::kCount, 31.9},
    {40000, claptest::kTransition, 0.9},  {40001, claptest::kTransition, 0.0}};

struct Output {
    std::vector<float> left, right;
};

Output renderVst3(const std::string& className, const render::Audio& in, int32_t block) {
    vst3host::Module module;
    // Sized and zeroed up front, so an early return still gives the comparison an output of the
    // right length.
    Output out{std::vector<float>(in.frames()), std::vector<float>(in.frames())};
    if (common::Error err = module.Open(claptest::Vst3BundlePath())) {
        ADD_FAILURE() << err.message();
        return out;
    }
    const vst3host::ClassEntry* cls = nullptr;
    for (const auto& c : module.classes()) {
        // The pointer refers into the module's own list, so the module has to stay open while it
        // is used.
        if (c.name == className) cls = &c;
    }
    if (cls == nullptr) {
        ADD_FAILURE() << "no VST3 class " << className;
        return out;
    }
    vst3host::Instance inst;
    if (common::Error err = inst.Create(module, *cls)) ADD_FAILURE() << err.message();
    for (const Point& p : kSettings) inst.SetNormalized(p.id, normalized(p.id, p.plain));
    if (common::Error err = inst.Start(in.rate, block, 0)) ADD_FAILURE() << err.message();
    vst3host::ParameterChanges changes;
    for (size_t pos = 0; pos < in.frames(); pos += static_cast<size_t>(block)) {
        // The last block may be short: 48000 frames in blocks of 509 make 94 full blocks and one
        // of 154.
        const auto n = static_cast<int32_t>(std::min<size_t>(block, in.frames() - pos));
        changes.Clear();
        for (const Point& p : kAutomation) {
            if (p.at >= static_cast<int64_t>(pos) && p.at < static_cast<int64_t>(pos) + n) {
                // With blocks of 509 the point at 12003 falls in the block starting at 11707 and
                // gets offset 296.
                changes.Add(p.id, static_cast<int32_t>(p.at - static_cast<int64_t>(pos)),
                            normalized(p.id, p.plain));
            }
        }
        // The casts only satisfy the parameter type; the output goes to separate buffers, so the
        // shared input is not meant to change.
        float* const src[2] = {const_cast<float*>(in.left.data() + pos),
                               const_cast<float*>(in.right.data() + pos)};
        float* const dst[2] = {out.left.data() + pos, out.right.data() + pos};
        if (common::Error err = inst.Process(src, dst, n, changes, static_cast<int64_t>(pos))) {
            ADD_FAILURE() << err.message();
            break;
        }
    }
    inst.Stop();
    return out;
}

// Events without a meaning for this effect, at time `t`.
void addNoise(claphost::InputList& events, uint32_t t) {
    clap::EventParamValue unknown{};
    unknown.header = {sizeof unknown, t, clap::kCoreEventSpace, clap::kEventParamValue, 0};
    unknown.param_id = 2;  // the program entry is no CLAP parameter
    unknown.value = 0;
    events.AddRaw(&unknown, sizeof unknown);
    unknown.param_id = 77;
    events.AddRaw(&unknown, sizeof unknown);
    // NaN passes no range comparison, so clamping alone may not catch it. It has to be dropped, or
    // the count would be lost.
    clap::EventParamValue nan = unknown;
    nan.param_id = claptest::kCount;
    nan.value = std::numeric_limits<double>::quiet_NaN();
    events.AddRaw(&nan, sizeof nan);
    clap::EventParamValue shortEvent = unknown;
    // It names a real parameter with the value 0, so accepting it despite its short size would
    // change the sound.
    shortEvent.param_id = claptest::kTransition;
    shortEvent.header.size = 40;  // too small to be a value event
    events.AddRaw(&shortEvent, sizeof shortEvent);
    clap::EventParamValue mod = unknown;
    mod.header.type = clap::kEventParamMod;
    mod.param_id = claptest::kTransition;
    // The parameters are not declared as modulatable, so this offset must not move the transition.
    mod.value = 0.5;
    events.AddRaw(&mod, sizeof mod);
    clap::EventParamValue foreign = mod;
    // Apart from its space id this is a complete value event for the transition, so only a check
    // of the space can reject it.
    foreign.header.space_id = 9;
    foreign.header.type = clap::kEventParamValue;
    events.AddRaw(&foreign, sizeof foreign);
    // A CLAP event header laid out in little-endian bytes: the size of 40, then the time, then
    // space 0 and type 0. Two bytes are enough for the time, since half a block of 509 is at most
    // 254.
    const uint8_t note[40] = {40, 0, 0, 0, static_cast<uint8_t>(t), static_cast<uint8_t>(t >> 8)};
    events.AddRaw(note, sizeof note);  // a note-on in the core space
}

Output renderClap(const std::string& id, const render::Audio& in, uint32_t block, bool inPlace) {
    Output out{std::vector<float>(in.frames()), std::vector<float>(in.frames())};
    claptest::Session s(id);
    claphost::InputList events;
    for (const Point& p : kSettings) events.AddValue(0, p.id, p.plain);
    // Flushing while inactive plays the part of SetNormalized before Start on the VST3 side, so
    // both builds start from the same settings.
    s.plugin.Flush(events, nullptr);
    if (common::Error err = s.plugin.Start(in.rate, block)) ADD_FAILURE() << err.message();
    // In place, the output starts as a copy of the input and serves as both source and
    // destination, which leaves `in` intact for the other renderer.
    if (inPlace) {
        out.left = in.left;
        out.right = in.right;
    }
    for (size_t pos = 0; pos < in.frames(); pos += block) {
        const auto n = static_cast<uint32_t>(std::min<size_t>(block, in.frames() - pos));
        events.Clear();
        addNoise(events, n / 2);
        for (const Point& p : kAutomation) {
            if (p.at >= static_cast<int64_t>(pos) && p.at < static_cast<int64_t>(pos + n)) {
                events.AddValue(static_cast<uint32_t>(p.at - static_cast<int64_t>(pos)), p.id,
                                p.plain);
            }
        }
        float* const src[2] = {
            inPlace ? out.left.data() + pos : const_cast<float*>(&in.left[pos]),
            inPlace ? out.right.data() + pos : const_cast<float*>(&in.right[pos])};
        float* const dst[2] = {out.left.data() + pos, out.right.data() + pos};
        const int32_t status =
            s.plugin.Process(src, dst, n, events, nullptr, static_cast<int64_t>(pos));
        if (status != clap::kProcessContinue) {
            ADD_FAILURE() << "process answered " << status;
            // Whatever follows stays unprocessed, so the comparison is likely to point at this
            // position as well.
            break;
        }
    }
    EXPECT_EQ(s.host.record.violations, 0);
    EXPECT_TRUE(s.host.record.logs.empty());
    return out;
}

size_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        // Comparing bytes is stricter than ==: 0.0 and -0.0 count as different, while two NaNs
        // with the same bits count as equal.
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return i;
    }
    // Equal vectors give their length, which is why the test expects in.frames(). `b` must be at
    // least as long as `a`; both outputs are sized from the same input.
    return a.size();
}

double energy(const std::vector<float>& x) {
    double e = 0;
    // Squares are summed in double, so small samples are not lost against a large running total.
    for (float v : x) e += static_cast<double>(v) * v;
    return e;
}

class ClapMatchesVst3
    : public ::testing::TestWithParam<std::tuple<const char*, const char*, uint32_t, bool>> {};

TEST_P(ClapMatchesVst3, BitForBit) {
    const auto [id, name, block, inPlace] = GetParam();
    const render::Audio in = render::TestSignal(48000, 1.0);
    const Output vst3 = renderVst3(name, in, static_cast<int32_t>(block));
    const Output clap = renderClap(id, in, block, inPlace);
    // Two silent renders would match bit for bit, so the reference has to carry some sound first.
    ASSERT_GT(energy(vst3.left), 1.0) << "the reference is not silent";
    EXPECT_EQ(firstDifference(vst3.left, clap.left), in.frames()) << "left";
    EXPECT_EQ(firstDifference(vst3.right, clap.right), in.frames()) << "right";
}

// 32 divides 48000 evenly, while the prime 509 shifts the block edges against the automation and
// leaves a short last block. Each class also gets one run in place.
INSTANTIATE_TEST_SUITE_P(
    BothClasses, ClapMatchesVst3,
    ::testing::Values(std::tuple{claptest::kBlockId, "Morvane", 32u, false},
                      std::tuple{claptest::kBlockId, "Morvane", 509u, false},
                      std::tuple{claptest::kBlockId, "Morvane", 509u, true},
                      std::tuple{claptest::kRetainedId, "Morvane (Retained)", 32u, false},
                      std::tuple{claptest::kRetainedId, "Morvane (Retained)", 509u, false},
                      std::tuple{claptest::kRetainedId, "Morvane (Retained)", 32u, true}));

}  // namespace
