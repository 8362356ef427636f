/*
 * Renders one input through the VST3 build and through the LV2 build in the same way, so that a
 * test can compare the two outputs bit for bit. Points with a negative offset are set before
 * processing starts; the others are sorted by offset and handed over with the block they fall
 * into. Both renderers walk the input in steps of the block size and write straight into the
 * result's channels. The comparison at the end either demands identical bits or lets zeros differ
 * in sign.
 */
#include "lv2/renders.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/format.hpp"
#include "tools/host/lv2/host.hpp"
#include "tools/host/vst3/instance.hpp"
#include "tools/host/vst3/module.hpp"

namespace lv2test {

std::string BuildDir() {
    const char* dir = std::getenv("MORVANE_BUILD_DIR");
    return dir != nullptr ? dir : ".";
}

Point Count(double plain, int64_t offset) {
    return {"Number of Coeffs", "number_of_coeffs", plain, offset};
}
Point Transition(double plain, int64_t offset) {
    return {"Transition", "transition", plain, offset};
}

namespace {

std::vector<Point> automation(const std::vector<Point>& points) {
    std::vector<Point> out;
    for (const Point& p : points) {
        if (p.Offset >= 0) out.push_back(p);
    }
    // The sort must be stable: points at one offset keep the order in which the test listed them,
    // such as a count and then a transition both at 15000.
    std::stable_sort(out.begin(), out.end(),
                     [](const Point& a, const Point& b) { return a.Offset < b.Offset; });
    return out;
}

}  // namespace

Rendered RenderVST3(const std::string& cls, const render::Audio& in,
                    const std::vector<Point>& points, int32_t block) {
    Rendered r;
    vst3host::Module module;
    if (common::Error e = module.Open(BuildDir() + "/Morvane.vst3")) {
        ADD_FAILURE() << e.message();
        return r;
    }
    const vst3host::ClassEntry* entry = nullptr;
    for (const vst3host::ClassEntry& c : module.classes()) {
        if (c.name == cls) entry = &c;
    }
    if (entry == nullptr) {
        ADD_FAILURE() << "no VST3 class " << cls;
        return r;
    }
    vst3host::Instance inst;
    if (common::Error e = inst.Create(module, *entry)) {
        ADD_FAILURE() << e.message();
        return r;
    }
    // Values through the plug-in's own text parsing, as the renderer does.
    auto normalized = [&](const Point& p, vst3::ParamID& id) {
        const vst3host::ParamEntry* param = inst.FindParam(p.Name);
        if (param == nullptr) {
            ADD_FAILURE() << "no parameter " << p.Name;
            return 0.0;
        }
        id = param->id;
        // %g writes six significant digits, so 12.5 goes in as "12.5"; a value that needs more
        // digits would be rounded here, while the LV2 side gets it as a float without passing
        // through text.
        auto v = inst.ParseValue(*param, common::Sprintf("%g", p.Plain));
        EXPECT_TRUE(v.err.ok()) << v.err.message();
        return v.value;
    };
    // Set before Start, so the first block already runs with these values.
    for (const Point& p : points) {
        if (p.Offset >= 0) continue;
        vst3::ParamID id = 0;
        const double v = normalized(p, id);
        inst.SetNormalized(id, v);
    }
    if (common::Error e = inst.Start(in.rate, block, vst3::kOffline)) {
        ADD_FAILURE() << e.message();
        return r;
    }
    r.Latency = inst.Latency();
    const std::vector<Point> changes = automation(points);
    const size_t frames = in.frames();
    r.Audio.rate = in.rate;
    r.Audio.left.assign(frames, 0.0f);
    r.Audio.right.assign(frames, 0.0f);
    // Input goes through these block-sized copies because the plug-in is handed non-const
    // pointers, while the caller's input must stay as it is for the next render.
    std::vector<float> inL(static_cast<size_t>(block)), inR(inL.size());
    vst3host::ParameterChanges pc;
    size_t next = 0;
    for (size_t pos = 0; pos < frames; pos += static_cast<size_t>(block)) {
        // The last block is cut to what is left: 1000 frames at block 512 give 512 and then 488.
        const auto n =
            static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(block), frames - pos));
        std::copy_n(in.left.begin() + static_cast<std::ptrdiff_t>(pos), n, inL.begin());
        std::copy_n(in.right.begin() + static_cast<std::ptrdiff_t>(pos), n, inR.begin());
        pc.Clear();
        // Takes the points before the end of this block and makes their offsets relative to its
        // start: at block 512 a point at 3001 falls into the block at 2560 and gets offset 441.
        // The index carries on across blocks, so each point is sent at most once, and one at or
        // past the end of the input is never sent.
        while (next < changes.size() && changes[next].Offset < static_cast<int64_t>(pos) + n) {
            vst3::ParamID id = 0;
            const double v = normalized(changes[next], id);
            pc.Add(id, static_cast<int32_t>(changes[next].Offset - static_cast<int64_t>(pos)), v);
            ++next;
        }
        float* ins[2] = {inL.data(), inR.data()};
        float* outs[2] = {r.Audio.left.data() + pos, r.Audio.right.data() + pos};
        // A failed block ends the render, and the frames from there on are not processed any
        // further; Stop still runs.
        if (common::Error e = inst.Process(ins, outs, n, pc, static_cast<int64_t>(pos))) {
            ADD_FAILURE() << e.message();
            break;
        }
    }
    inst.Stop();
    return r;
}

Rendered RenderLV2(const std::string& uri, const render::Audio& in,
                   const std::vector<Point>& points, int32_t block, bool inPlace) {
    Rendered r;
    // Declared before the instance, so it is destroyed after it.
    lv2host::World world;
    auto inst = lv2host::Instance::Create(world, uri, in.rate);
    if (inst.err) {
        ADD_FAILURE() << inst.err.message();
        return r;
    }
    auto port = [&](const Point& p) {
        auto i = inst.value->PortIndex(p.Symbol);
        EXPECT_TRUE(i.err.ok()) << i.err.message();
        return i.value;
    };
    for (const Point& p : points) {
        // The plain value goes to the port as it is; unlike in the VST3 path, nothing is
        // normalised.
        if (p.Offset < 0) inst.value->SetControl(port(p), static_cast<float>(p.Plain));
    }
    inst.value->Activate();
    const std::vector<Point> changes = automation(points);
    const size_t frames = in.frames();
    r.Audio.rate = in.rate;
    // In place, the result starts as a copy of the input and source refers to that same audio, so
    // input and output pointers are equal in every block. The caller's input stays untouched, and
    // later blocks still find their input because a block is given only its own n frames.
    r.Audio.left = inPlace ? in.left : std::vector<float>(frames, 0.0f);
    r.Audio.right = inPlace ? in.right : std::vector<float>(frames, 0.0f);
    const render::Audio& source = inPlace ? r.Audio : in;
    std::vector<lv2host::Change> blockChanges;
    size_t next = 0;
    for (size_t pos = 0; pos < frames; pos += static_cast<size_t>(block)) {
        const auto n =
            static_cast<uint32_t>(std::min<size_t>(static_cast<size_t>(block), frames - pos));
        blockChanges.clear();
        // The same window as in the VST3 loop, so both builds get a change at the same sample: at
        // block 97 the point at 3001 falls into the block at 2910, with offset 91.
        while (next < changes.size() && changes[next].Offset < static_cast<int64_t>(pos + n)) {
            blockChanges.push_back({changes[next].Offset - static_cast<int64_t>(pos),
                                    port(changes[next]), static_cast<float>(changes[next].Plain)});
            ++next;
        }
        const float* ins[2] = {source.left.data() + pos, source.right.data() + pos};
        float* outs[2] = {r.Audio.left.data() + pos, r.Audio.right.data() + pos};
        inst.value->Process(ins, outs, n, blockChanges);
        // Read once the first block has run, whereas the VST3 path asks right after Start; with an
        // empty input it stays 0.
        if (pos == 0) r.Latency = inst.value->Latency();
    }
    return r;
}

namespace {

::testing::AssertionResult compare(const render::Audio& a, const render::Audio& b, bool zeroSign) {
    // Checked first, because the loop below indexes both sides by the frame count of a.
    if (a.frames() != b.frames()) {
        return ::testing::AssertionFailure() << a.frames() << " frames against " << b.frames();
    }
    auto same = [zeroSign](float x, float y) {
        // Passes +0 against -0, which memcmp tells apart; any other pair still has to match bit
        // for bit.
        if (zeroSign && x == 0 && y == 0) return true;
        // Comparing bytes is stricter than == on signed zeros, and it accepts two NaNs with the
        // same bits, which == would reject.
        return std::memcmp(&x, &y, sizeof(float)) == 0;
    };
    for (size_t i = 0; i < a.frames(); ++i) {
        // Stops at the first differing frame and prints both channels of both sides, even if only
        // one channel differs.
        if (!same(a.left[i], b.left[i]) || !same(a.right[i], b.right[i])) {
            return ::testing::AssertionFailure()
                   << "frame " << i << ": " << a.left[i] << ", " << a.right[i] << " against "
                   << b.left[i] << ", " << b.right[i];
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult SameBits(const render::Audio& a, const render::Audio& b) {
    return compare(a, b, false);
}

::testing::AssertionResult SameBitsButZeroSign(const render::Audio& a, const render::Audio& b) {
    return compare(a, b, true);
}

}  // namespace lv2test
