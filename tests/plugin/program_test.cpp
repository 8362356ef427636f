// Factory programs through the controller, the process call and IUnitInfo:
// a controller selection made while processing is applied on the audio
// thread at the next process call, exactly once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/block.hpp"
#include "host/instance.hpp"
#include "host/recorder.hpp"
#include "host/recorder_fixture.hpp"

namespace {

using testhost::Block;
using testhost::Instance;
using testhost::kProgram;

// Program index i of the recorder's three is the normalised value i / 2.
constexpr double program(int i) {
    // 0, 0.5 and 1 are exact doubles, so the tests can compare parameter values with EXPECT_EQ.
    return i / 2.0;
}

class Programs : public testhost::RecorderTest {
  protected:
    // One block of 32 samples carrying `points` of the program parameter.
    void process(std::vector<std::pair<int32_t, double>> points = {}) {
        Block b(32);
        // With no points the program gets no queue at all, so only a pending selection can act in
        // that block.
        if (!points.empty()) b.changes.add(kProgram, std::move(points));
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(inst->process(b.get()), vst3::kResultOk);
    }
};

TEST_F(Programs, ControllerSelectionAppliesAtOnceWhenNotProcessing) {
    ASSERT_EQ(inst->setParam(kProgram, program(0)), vst3::kResultOk);
    EXPECT_EQ(rec->programsApplied, 0) << "program 0 is already current";
    ASSERT_EQ(inst->setParam(kProgram, program(1)), vst3::kResultOk);
    // Repeating a selection is no change, so the count stays at 1.
    ASSERT_EQ(inst->setParam(kProgram, program(1)), vst3::kResultOk);
    EXPECT_EQ(rec->programsApplied, 1);
    EXPECT_EQ(rec->lastProgram, 1);
    EXPECT_EQ(inst->param(kProgram), program(1));
    // Values that are not finite are refused and load nothing, as the unchanged count shows below.
    EXPECT_EQ(inst->setParam(kProgram, std::numeric_limits<double>::quiet_NaN()),
              vst3::kResultFalse);
    EXPECT_EQ(inst->setParam(kProgram, INFINITY), vst3::kResultFalse);
    EXPECT_EQ(rec->programsApplied, 1);
}

// One row: the program points of the first block, and what the recorder must show after it and
// after an empty second block. The counts run on from the first block to the second.
struct DeferredCase {
    const char* name;
    std::vector<std::pair<int32_t, double>> firstBlock;
    int appliedAfterFirst, lastAfterFirst;
    int appliedAfterSecond, lastAfterSecond;
};

// Each row starts with program 0 current and program 2 pending. When the block carries a valid
// change of its own, that one wins: selecting 1 gives count 1, last 1, and the pending 2 follows
// in the second block with count 2, last 2. Selecting 2 uses up the pending one as well, and a NaN
// point counts as no change.
const DeferredCase kDeferred[] = {
    {"no program in the block", {}, 1, 2, 1, 2},
    {"the block selects the same program", {{8, program(2)}}, 1, 2, 1, 2},
    {"the block selects another program", {{8, program(1)}}, 1, 1, 2, 2},
    {"the block's change is not a number",
     {{8, std::numeric_limits<double>::quiet_NaN()}},
     1,
     2,
     1,
     2},
};

TEST_F(Programs, SelectionWhileProcessingWaitsForTheAudioThreadAndAppliesOnce) {
    ASSERT_NO_FATAL_FAILURE(inst->Start());
    for (const DeferredCase& c : kDeferred) {
        SCOPED_TRACE(c.name);
        // Each row ends on program 2. Going back to 0 takes a block to apply, and the recorder is
        // cleared only after that, so the next row counts from zero.
        ASSERT_EQ(inst->setParam(kProgram, program(0)), vst3::kResultOk);
        process();
        rec->clear();
        ASSERT_EQ(inst->setParam(kProgram, program(2)), vst3::kResultOk);
        EXPECT_EQ(rec->programsApplied, 0) << "applied on the controller thread";
        process(c.firstBlock);
        EXPECT_EQ(rec->programsApplied, c.appliedAfterFirst);
        EXPECT_EQ(rec->lastProgram, c.lastAfterFirst);
        process();
        EXPECT_EQ(rec->programsApplied, c.appliedAfterSecond);
        EXPECT_EQ(rec->lastProgram, c.lastAfterSecond);
        EXPECT_EQ(inst->param(kProgram), program(c.lastAfterSecond));
    }
}

TEST_F(Programs, AutomatedProgramChangesLoadTheProgramAndAreNoAutomation) {
    ASSERT_NO_FATAL_FAILURE(inst->Start());
    // The second point repeats program 2, so it loads nothing more. Neither point may reach the
    // recorder as automation.
    process({{8, program(2)}, {20, program(2)}});
    EXPECT_EQ(rec->programsApplied, 1);
    EXPECT_EQ(rec->lastProgram, 2);
    EXPECT_EQ(rec->automationCount, 0u);
    EXPECT_EQ(inst->param(kProgram), program(2));
}

TEST_F(Programs, StoppedProcessingAppliesTheNextSelectionDirectly) {
    ASSERT_NO_FATAL_FAILURE(inst->Start());
    // Stays pending, as no block follows before the stop.
    ASSERT_EQ(inst->setParam(kProgram, program(2)), vst3::kResultOk);
    inst->Stop();
    ASSERT_EQ(inst->setParam(kProgram, program(1)), vst3::kResultOk);
    // Only program 1 was applied: the direct selection also replaced the pending 2.
    EXPECT_EQ(rec->programsApplied, 1);
    EXPECT_EQ(rec->lastProgram, 1);
    ASSERT_EQ(inst->setProcessing(true), vst3::kResultOk);
    process();
    EXPECT_EQ(rec->programsApplied, 1) << "the stale selection came back";
}

TEST_F(Programs, SuccessfulStateLoadDropsAPendingSelectionAndAFailedOneKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(inst->Start());
    const std::vector<uint8_t> state = inst->State();
    ASSERT_FALSE(state.empty());

    ASSERT_EQ(inst->setParam(kProgram, program(2)), vst3::kResultOk);
    vst3host::MemoryStream good(state);
    ASSERT_EQ(inst->setState(good), vst3::kResultOk);
    // The load replaced the pending program 2, so this block has nothing left to apply.
    process();
    EXPECT_EQ(rec->programsApplied, 0);

    ASSERT_EQ(inst->setParam(kProgram, program(2)), vst3::kResultOk);
    // Cut to 20 bytes the chunk is refused, and a refused load must leave the selection for the
    // next block.
    vst3host::MemoryStream bad(std::vector<uint8_t>(state.begin(), state.begin() + 20));
    ASSERT_EQ(inst->setState(bad), vst3::kResultFalse);
    process();
    EXPECT_EQ(rec->programsApplied, 1);
    EXPECT_EQ(rec->lastProgram, 2);
}

TEST(SaturatorUnits, OneRootUnitOwnsTheFactoryProgramList) {
    for (auto cls : {testhost::kMorvane, testhost::kMorvaneRetained}) {
        auto inst = Instance::Create(cls);
        vst3::IUnitInfo* u = inst->units;
        ASSERT_NE(u, nullptr);
        const vst3::IUnitInfoVtbl* t = u->lpVtbl;
        EXPECT_EQ(t->getProgramListCount(u), 1);
        vst3::ProgramListInfo list{};
        ASSERT_EQ(t->getProgramListInfo(u, 0, &list), vst3::kResultOk);
        EXPECT_EQ(list.id, 0);
        EXPECT_EQ(std::u16string(list.name), u"Factory Programs");
        EXPECT_EQ(list.programCount, 1);
        vst3::String128 name{};
        ASSERT_EQ(t->getProgramName(u, 0, 0, name), vst3::kResultOk);
        EXPECT_EQ(std::u16string(name), u"Init");
        EXPECT_EQ(t->getProgramName(u, 0, 1, name), vst3::kResultFalse);
        // List 5 does not exist. Like a program index past the end it gives kResultFalse, whereas
        // a bad unit index gives kInvalidArgument.
        EXPECT_EQ(t->getProgramName(u, 5, 0, name), vst3::kResultFalse);
        vst3::UnitInfo unit{};
        ASSERT_EQ(t->getUnitInfo(u, 0, &unit), vst3::kResultOk);
        EXPECT_EQ(unit.id, 0);
        // -1 means no parent, which makes this unit the root.
        EXPECT_EQ(unit.parentUnitId, -1);
        EXPECT_EQ(std::u16string(unit.name), u"Factory Programs");
        EXPECT_EQ(unit.programListId, 0);
        EXPECT_EQ(t->getUnitInfo(u, 1, &unit), vst3::kInvalidArgument);
        // Selecting the only program changes nothing and succeeds.
        EXPECT_EQ(inst->setParam(2, 1.0), vst3::kResultOk);
        // With a single program 1.0 is not kept; the value reads back as 0.
        EXPECT_EQ(inst->param(2), 0);
    }
}

}  // namespace
