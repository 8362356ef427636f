// The process call as a host-call observer sees it, through the probe module:
// the call itself before any work, then each applied automation point.
#include <gtest/gtest.h>

#include "host/block.hpp"
#include "host/instance.hpp"
#include "probe/fixture.hpp"

namespace {

// Checks the trace that process calls leave in the probe's control: one line for the call itself,
// then one for each automation point it applied.
class ProcessTrace : public testhost::ProbeTest {};

TEST_F(ProcessTrace, ReportsTheCallAndEveryAppliedPointInOffsetOrder) {
    testhost::Instance inst(CreateComponent());
    ASSERT_NO_FATAL_FAILURE(inst.Start(48000, 64));
    // Drops whatever the start-up calls left, so the comparison below can be exact.
    control_->clearObserved();
    testhost::Block b(32);
    b.changes.add(1, {{8, 0.25}, {40, 0.5}});
    // Offsets -2 and 40 lie outside the 32-sample block, yet are traced as given. At offset 8 the
    // tie goes to parameter 1, which was added first.
    b.changes.add(0, {{-2, 0.75}, {8, 1.0}});
    ASSERT_EQ(inst.process(b.get()), vst3::kResultOk);
    b.data.symbolicSampleSize = vst3::kSample64;
    // The refused 64-bit call is traced too, but applies no points.
    ASSERT_EQ(inst.process(b.get()), vst3::kResultFalse);
    EXPECT_EQ(control_->observed(), (std::vector<std::string>{
                                        "IAudioProcessor.process 32 1 1 0",
                                        "IAudioProcessor.process.parameter 0 -2 0 0.75",
                                        "IAudioProcessor.process.parameter 1 8 0 0.25",
                                        "IAudioProcessor.process.parameter 0 8 0 1",
                                        "IAudioProcessor.process.parameter 1 40 0 0.5",
                                        "IAudioProcessor.process 32 1 1 0",
                                    }));
    inst.Stop();
}

}  // namespace
