// The editor's parameter access: values set as a host call would set them,
// gestures reported to the host's component handler, unknown IDs refused.
#include <gtest/gtest.h>

#include <cmath>

#include "view_test_util.hpp"
#include "vst3/errors.hpp"

namespace viewtest {
namespace {

// Calls the parameter access an editor gets in its context and compares the answers with what the
// host's handler recorded. The table is one sequence: the edit of parameter 0 opens in the first
// row and closes in the last, with the refused calls made in between.
TEST_F(ViewTest, EditorParametersSetValuesAndReportEditsToTheHost) {
    View v = make();
    // The scripted editor's constructor copies its context into the script, so make() has to run
    // before this is used.
    const framework::effect::EditorParameters& p = script->ctx.Parameters;
    const vst3host::ComponentHandler& host = inst->handler;

    EXPECT_EQ(p.Normalized(1), (std::pair<double, bool>{0.5, true}));
    EXPECT_EQ(p.Normalized(99), (std::pair<double, bool>{0, false}));
    struct Case {
        const char* what;
        std::function<common::Error()> call;
        bool ok;
    } cases[] = {
        {"begin", [&] { return p.BeginEdit(0); }, true},
        {"perform clamps", [&] { return p.PerformEdit(0, 2.0); }, true},
        {"perform NaN", [&] { return p.PerformEdit(0, std::nan("")); }, false},
        {"perform infinity", [&] { return p.PerformEdit(0, INFINITY); }, false},
        {"perform unknown", [&] { return p.PerformEdit(99, 0.5); }, false},
        {"begin unknown", [&] { return p.BeginEdit(99); }, false},
        {"end unknown", [&] { return p.EndEdit(99); }, false},
        {"end", [&] { return p.EndEdit(0); }, true},
    };
    for (const Case& c : cases) {
        common::Error err = c.call();
        EXPECT_EQ(err.ok(), c.ok) << c.what;
        // Checked in both directions: a refusal must carry this error, and an accepted call must
        // not.
        EXPECT_EQ(err.Is(vst3::ErrInvalidArgument), !c.ok) << c.what;
    }
    // The performed 2.0 was stored as 1.0 and reported as 1, and the NaN and infinity that
    // followed changed neither.
    EXPECT_EQ(p.Normalized(0).first, 1.0);
    EXPECT_EQ(host.calls(),
              (std::vector<std::string>{"beginEdit 0", "performEdit 0 1", "endEdit 0"}));
    v.release();
}

}  // namespace
}  // namespace viewtest
