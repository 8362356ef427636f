// The bundle inside a real host: Ardour 7, headless, instantiates both
// classes, renders through them and keeps their state across a session
// save and reload; its renders equal morvane-render's, sample for sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/host/ardour/ardour_harness.hpp"
#include "tools/render/signal.hpp"
#include "tools/render/wav.hpp"

namespace {

namespace fs = std::filesystem;

std::string buildDir() {
    const char* b = std::getenv("MORVANE_BUILD_DIR");
    return b != nullptr ? b : ".";
}

// One Ardour serves the whole suite, so the bundle is scanned once. Tests stay apart by taking a
// new session folder for each session they create.
class ArdourSession : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ardour_ =
            hosttest::Ardour::Start(hosttest::Format::VST3, buildDir() + "/Morvane.vst3", why_)
                .release();
    }
    static void TearDownTestSuite() {
        delete ardour_;
        ardour_ = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests may use ardour_ without a
        // null check.
        if (ardour_ == nullptr) GTEST_SKIP() << why_;
    }

    static hosttest::Ardour* ardour_;
    static std::string why_;
};

hosttest::Ardour* ArdourSession::ardour_ = nullptr;
std::string ArdourSession::why_;

// The count is text because it is compared with the printed line, not with a number.
struct ClassCase {
    const char* name;
    int latency;
    const char* defaultCount;
};

const ClassCase kClasses[] = {{"Morvane", 16, "16"}, {"Morvane (Retained)", 0, "4"}};

TEST_F(ArdourSession, ShowsBothClassesWithTheirParametersPresetAndLatency) {
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        const auto run = ardour_->Lua({"probe", ardour_->SessionDir("probe"), c.name});
        ASSERT_EQ(run.status, 0) << run.log;
        // The program parameter is a program change: Ardour offers it as a
        // preset, not as a control.
        const auto params = run.With("PARAM ");
        // Fatal on a mismatch, since the next lines index both entries.
        ASSERT_EQ(params.size(), 2u) << run.log;
        EXPECT_EQ(params[0], std::string("Number of Coeffs|") + c.defaultCount);
        // Only the name is checked here; the value after the bar may be anything.
        EXPECT_EQ(params[1].rfind("Transition|", 0), 0u);
        // Comparing whole vectors also fails on an extra preset, not just on a missing one.
        EXPECT_EQ(run.With("PRESET "), std::vector<std::string>{"Init"}) << run.log;
        EXPECT_EQ(run.With("LATENCY "), std::vector<std::string>{std::to_string(c.latency)});
    }
}

// Ardour's export compensates the reported latency; so does --compensate.
TEST_F(ArdourSession, RendersEqualTheOfflineRendererAtTwoBlockSizes) {
    const std::string dir = ardour_->root() + "/audio";
    fs::create_directories(dir);
    const std::string input = dir + "/in.wav";
    ASSERT_FALSE(render::WriteWav(input, render::TestSignal(48000, 1.5)));
    const std::string renderer = buildDir() + "/tools/render/morvane-render";

    for (const ClassCase& c : kClasses) {
        // The block size reaches both sides, as --block for the renderer and as SESSION_BLOCK for
        // Ardour; the two must stay equal, as must the parameter settings.
        for (int block : {256, 1024}) {
            SCOPED_TRACE(std::string(c.name) + " block " + std::to_string(block));
            const std::string ours = dir + "/ours-" + std::to_string(block) + ".wav";
            const std::string theirs = dir + "/ardour-" + std::to_string(block) + ".wav";
            const int rc = hosttest::RunProcess(
                {renderer, "--quiet", "--compensate", "--class", c.name, "--block",
                 std::to_string(block), "--set", "Number of Coeffs=8", "--set", "Transition=0.25",
                 input, ours},
                {}, dir + "/render.log", 120);
            ASSERT_EQ(rc, 0);
            int retries = 0;
            // The arguments come from a lambda so that each attempt gets a new session folder
            // instead of the one an earlier attempt has filled.
            const auto run = ardour_->Export(
                [&] {
                    return std::vector<std::string>{
                        "render", ardour_->SessionDir("render"), c.name,           input,
                        theirs,   "Number of Coeffs=8",          "Transition=0.25"};
                },
                theirs, {"SESSION_BLOCK=" + std::to_string(block)}, 4, &retries);
            ASSERT_EQ(run.status, 0) << run.log;
            // Repeated exports are reported but do not fail the test; with 4 attempts the count is
            // at most 3.
            if (retries > 0)
                std::printf("Ardour exported silence %d time(s): exported again\n", retries);
            EXPECT_EQ(run.With("LATENCY "), std::vector<std::string>{std::to_string(c.latency)});

            auto a = render::ReadWav(ours);
            auto b = render::ReadWav(theirs);
            ASSERT_FALSE(a.err) << a.err.message();
            ASSERT_FALSE(b.err) << b.err.message();
            // The loop below indexes both files by the frame count of the first, so unequal
            // lengths must stop the test here.
            ASSERT_EQ(a.value.frames(), b.value.frames());
            size_t differing = 0, first = 0;
            double energy = 0, theirEnergy = 0;
            for (size_t i = 0; i < a.value.frames(); ++i) {
                energy += std::fabs(a.value.left[i]);
                theirEnergy += std::fabs(b.value.left[i]);
                // Exact float comparison without a tolerance; only 0.0 and -0.0 pass as equal
                // despite different bits.
                if (a.value.left[i] != b.value.left[i] || a.value.right[i] != b.value.right[i]) {
                    // The old count is tested before it grows, so `first` is set once: differences
                    // at frames 5 and 9 leave differing at 2 and first at 5.
                    if (differing++ == 0) first = i;
                }
            }
            // Two silent files would match perfectly, so each side must also carry signal. The sum
            // is over absolute left samples: 20000 frames averaging 0.01 give about 200 and pass.
            EXPECT_GT(energy, 100.0) << "the render is silent";
            EXPECT_GT(theirEnergy, 100.0) << "Ardour's render is silent";
            EXPECT_EQ(differing, 0u) << "first difference at frame " << first << ": ours "
                                     << a.value.left[first] << ", Ardour's " << b.value.left[first];
        }
    }
}

// Saving and reloading are two separate ardour7-lua processes, so the values can only travel
// through the session folder. The reload gets no settings, just the path.
TEST_F(ArdourSession, StateSurvivesSessionSaveAndReload) {
    const std::string input = ardour_->root() + "/state-in.wav";
    ASSERT_FALSE(render::WriteWav(input, render::TestSignal(48000, 0.25)));
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        // Kept in a variable because both runs need the same folder; a second SessionDir call
        // would return another path.
        const std::string session = ardour_->SessionDir("state");
        const auto saved = ardour_->Lua(
            {"save", session, c.name, input, "Number of Coeffs=21", "Transition=0.75"});
        ASSERT_EQ(saved.status, 0) << saved.log;
        // 21 differs from the default count of both classes (16 and 4), so a reload that fell back
        // to defaults would show.
        const std::vector<std::string> want = {"Number of Coeffs|21", "Transition|0.75"};
        // Checked before the reload, so that a setting that was never applied is told apart from
        // one lost in the session.
        EXPECT_EQ(saved.With("PARAM "), want);
        const auto reloaded = ardour_->Lua({"reload", session});
        ASSERT_EQ(reloaded.status, 0) << reloaded.log;
        EXPECT_EQ(reloaded.With("PARAM "), want) << reloaded.log;
    }
}

}  // namespace
