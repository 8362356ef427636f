// Ardour's headless session with the LV2 build: its export of a track
// through each class equals the VST3 renderer's bit for bit (latency
// compensated, as Ardour's export is; only zeros may change sign, as the
// track is summed into the master bus), and a saved session reopens with
// the same values and the same effect state (the block variant's held
// transition included, which only the plug-in's own state carries).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "lv2/process.hpp"
#include "lv2/renders.hpp"
#include "tests/host/ardour/ardour_harness.hpp"
#include "tools/render/wav.hpp"

namespace {

class LV2Ardour : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ardour_ = hosttest::Ardour::Start(hosttest::Format::LV2,
                                          lv2test::BuildDir() + "/Morvane.lv2", why_)
                      .release();
    }
    static void TearDownTestSuite() {
        delete ardour_;
        ardour_ = nullptr;
    }
    void SetUp() override {
        if (ardour_ == nullptr) GTEST_SKIP() << why_;
        root_ = ardour_->root();
        input_ = root_ + "/in.wav";
        ASSERT_TRUE(render::WriteWav(input_, render::TestSignal(48000, 1)).ok());
    }

    // Runs session.lua; the test fails unless it printed DONE. Returns its
    // PARAM and LATENCY lines. With an `exported` file, the run is an export
    // (see Ardour::Export), and `args` is asked again for each attempt.
    std::vector<std::string> lua(const std::function<std::vector<std::string>()>& args,
                                 const std::string& exported = "") {
        const hosttest::LuaRun r =
            exported.empty() ? ardour_->Lua(args()) : ardour_->Export(args, exported);
        std::vector<std::string> lines;
        for (const std::string& l : r.lines) {
            if (l.rfind("PARAM ", 0) == 0 || l.rfind("LATENCY ", 0) == 0) lines.push_back(l);
        }
        EXPECT_EQ(r.status, 0) << r.log;
        EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "DONE"), r.lines.end()) << r.log;
        return lines;
    }

    // The VST3 renderer's output for the same input and settings.
    render::Audio cli(const std::string& cls, const std::vector<std::string>& settings) {
        const char* renderer = std::getenv("MORVANE_RENDER");
        EXPECT_NE(renderer, nullptr);
        const std::string out = root_ + "/cli-" + std::to_string(++runs_) + ".wav";
        std::vector<std::string> argv = {renderer ? renderer : "",
                                         "--quiet",
                                         "--compensate",
                                         "--block",
                                         "1024",
                                         "--bundle",
                                         lv2test::BuildDir() + "/Morvane.vst3",
                                         "--class",
                                         cls};
        for (const std::string& s : settings) argv.insert(argv.end(), {"--set", s});
        argv.insert(argv.end(), {input_, out});
        const lv2test::Ran r = lv2test::Run(argv, {}, out + ".log");
        EXPECT_EQ(r.Status, 0) << r.Log;
        return read(out);
    }

    static render::Audio read(const std::string& path) {
        auto a = render::ReadWav(path);
        EXPECT_TRUE(a.err.ok()) << a.err.message();
        return a.value;
    }

    std::string session(const std::string& name) { return ardour_->SessionDir(name); }

    static hosttest::Ardour* ardour_;
    static std::string why_;
    std::string root_, input_;
    int runs_ = 0;
};

hosttest::Ardour* LV2Ardour::ardour_ = nullptr;
std::string LV2Ardour::why_;

TEST_F(LV2Ardour, ExportMatchesTheRenderer) {
    struct Case {
        const lv2test::ClassNames* Names;
        std::vector<std::string> Settings;
        std::string Latency;
    };
    const Case cases[] = {
        {&lv2test::kPublished, {}, "LATENCY 16"},
        {&lv2test::kPublished, {"Number of Coeffs=8", "Transition=0.3"}, "LATENCY 16"},
        {&lv2test::kRetained, {"Transition=0.2", "Number of Coeffs=21"}, "LATENCY 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Names->URI);
        const std::string out = root_ + "/ardour-" + std::to_string(++runs_) + ".wav";
        const auto lines = lua(
            [&] {
                std::vector<std::string> args = {"render", session("render"), c.Names->URI, input_,
                                                 out};
                args.insert(args.end(), c.Settings.begin(), c.Settings.end());
                return args;
            },
            out);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.Latency), lines.end());
        EXPECT_TRUE(lv2test::SameBitsButZeroSign(cli(c.Names->VST3, c.Settings), read(out)));
    }
}

// The count moved last holds the block variant's transition at 0.01: the
// reopened session must still hold it, although both port values differ
// from the defaults (applied as moves, the transition would release it).
TEST_F(LV2Ardour, SavedSessionReopensWithTheSameState) {
    for (const lv2test::ClassNames* names : {&lv2test::kPublished, &lv2test::kRetained}) {
        SCOPED_TRACE(names->URI);
        const std::vector<std::string> settings = {"Transition=0.3", "Number of Coeffs=8"};
        const std::string dir = session("save");
        std::vector<std::string> args = {"save", dir, names->URI, input_};
        args.insert(args.end(), settings.begin(), settings.end());
        const auto saved = lua([&] { return args; });
        const std::string out = root_ + "/reloaded-" + std::to_string(++runs_) + ".wav";
        const auto reloaded = lua(
            [&] {
                return std::vector<std::string>{"reload", dir, input_, out};
            },
            out);
        EXPECT_EQ(reloaded, saved);
        EXPECT_NE(std::find(saved.begin(), saved.end(), "PARAM Number of Coeffs|8"), saved.end());
        EXPECT_TRUE(lv2test::SameBitsButZeroSign(cli(names->VST3, settings), read(out)));
    }
}

}  // namespace
