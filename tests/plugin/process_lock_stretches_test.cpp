// The stretch lists a split block hands the effect are rewritten in place
// from the second stretch on; they must still follow the host's buses when
// those change from block to block, and point into each block's own buffers.
#include <gtest/gtest.h>

#include <vector>

#include "host/block.hpp"
#include "host/recorder.hpp"
#include "host/recorder_fixture.hpp"
#include "vst3/component.hpp"

namespace {

using testhost::Block;
using testhost::Instance;

struct ShapeCase {
    const char* name;
    int32_t samples;
    void (*mutate)(Block&, Instance&);
    size_t inputs, outputs;
};

const ShapeCase kShapes[] = {
    {"stereo", 40, [](Block&, Instance&) {}, 2, 2},
    {"host input of one channel", 40, [](Block& b, Instance&) { b.inBus.numChannels = 1; }, 0, 2},
    {"stereo again", 40, [](Block&, Instance&) {}, 2, 2},
    {"a null output pointer", 40, [](Block& b, Instance&) { b.outPtrs[1] = nullptr; }, 2, 0},
    {"a shorter block", 20, [](Block&, Instance&) {}, 2, 2},
    {"inactive input bus", 40,
     [](Block&, Instance& i) { i.c->lpVtbl->activateBus(i.c, vst3::kAudio, vst3::kInput, 0, 0); },
     0, 2},
    {"stereo at last", 40, [](Block&, Instance&) {}, 2, 2},
};

class StretchLists : public testhost::RecorderTest {};

TEST_F(StretchLists, FollowTheHostsBusesFromBlockToBlock) {
    ASSERT_NO_FATAL_FAILURE(inst->Start(48000, 64));
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        rec->clear();
        Block b(c.samples);  // new buffers every block
        b.changes.add(testhost::kGain, {{8, 0.25}, {16, 0.5}});
        c.mutate(b, *inst);
        ASSERT_EQ(inst->process(b.get()), vst3::kResultOk);
        inst->c->lpVtbl->activateBus(inst->c, vst3::kAudio, vst3::kInput, 0, 1);

        const int64_t starts[] = {0, 8, 16, c.samples};
        ASSERT_EQ(rec->stretchCount, 3u);
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const testhost::Recorder::Stretch& s = rec->stretches[k];
            const int64_t length = starts[k + 1] - starts[k];
            EXPECT_EQ(s.samples, length);
            EXPECT_EQ(s.inputs, c.inputs);
            EXPECT_EQ(s.busInputs, c.inputs);
            EXPECT_EQ(s.outputs, c.outputs);
            EXPECT_EQ(s.inputLength, c.inputs > 0 ? static_cast<size_t>(length) : 0u);
            EXPECT_EQ(s.firstInput, c.inputs > 0 ? static_cast<float>(starts[k]) : -1.0f);
            for (size_t ch = 0; ch < b.out.size(); ++ch) {
                // A bus left out is silenced where the host gave a channel.
                const float want = c.outputs > 0              ? static_cast<float>(k + 1)
                                   : b.outPtrs[ch] != nullptr ? 0.0f
                                                              : -1.0f;
                for (int64_t i = starts[k]; i < starts[k + 1]; ++i) {
                    ASSERT_EQ(b.out[ch][static_cast<size_t>(i)], want)
                        << "channel " << ch << " at " << i;
                }
            }
        }
    }
}

}  // namespace
