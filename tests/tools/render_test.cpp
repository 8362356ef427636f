// morvane-render as a user runs it: the command line, its errors, and what
// the output holds.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/render/signal.hpp"
#include "tools/render/wav.hpp"

namespace {

std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int render(const std::vector<std::string>& args) {
    std::string cmd = quote(std::getenv("MORVANE_RENDER")) + " --quiet";
    for (const auto& a : args) {
        cmd += ' ';
        cmd += quote(a);
    }
    cmd += " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Render : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ::testing::TempDir() + "morvane-render-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("mkdir -p " + quote(dir_)).c_str());
        input_ = dir_ + "/in.wav";
        ASSERT_FALSE(render::WriteWav(input_, render::TestSignal(48000, 0.5)));
    }
    render::Audio read(const std::string& name) {
        auto r = render::ReadWav(dir_ + "/" + name);
        EXPECT_FALSE(r.err) << r.err.message();
        return r.value;
    }
    std::string out(const std::string& name) { return dir_ + "/" + name; }

    std::string dir_, input_;
};

TEST_F(Render, OutputDoesNotDependOnTheHostBlockSize) {
    for (const char* cls : {"Morvane", "Morvane (Retained)"}) {
        ASSERT_EQ(render({"--class", cls, "--block", "64", input_, out("a.wav")}), 0);
        ASSERT_EQ(render({"--class", cls, "--block", "1000", input_, out("b.wav")}), 0);
        const auto a = read("a.wav"), b = read("b.wav");
        ASSERT_EQ(a.frames(), 24000u);
        EXPECT_EQ(a.left, b.left) << cls;
        EXPECT_EQ(a.right, b.right) << cls;
    }
}

TEST_F(Render, CompensateShiftsTheReportedLatencyOut) {
    ASSERT_EQ(render({input_, out("raw.wav")}), 0);
    ASSERT_EQ(render({"--compensate", input_, out("aligned.wav")}), 0);
    const auto raw = read("raw.wav"), aligned = read("aligned.wav");
    ASSERT_EQ(raw.frames(), aligned.frames());
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(raw.left[i], 0.0f);
    for (size_t i = 16; i < raw.frames(); ++i) {
        ASSERT_EQ(raw.left[i], aligned.left[i - 16]) << i;
    }
}

TEST_F(Render, AutomationChangesTheOutputOnlyFromItsOffset) {
    const std::vector<std::string> base = {"--class", "Morvane (Retained)", "--set",
                                           "Transition=0.1"};
    auto plain = base, automated = base;
    plain.insert(plain.end(), {input_, out("plain.wav")});
    automated.insert(automated.end(), {"--automate", "Transition@12000=0.9", input_,
                                       out("automated.wav")});
    ASSERT_EQ(render(plain), 0);
    ASSERT_EQ(render(automated), 0);
    const auto a = read("plain.wav"), b = read("automated.wav");
    ASSERT_EQ(a.frames(), b.frames());
    size_t first = a.frames();
    for (size_t i = 0; i < a.frames() && first == a.frames(); ++i) {
        if (a.left[i] != b.left[i] || a.right[i] != b.right[i]) first = i;
    }
    EXPECT_GE(first, 12000u);
    EXPECT_LT(first, a.frames());
}

TEST_F(Render, RefusesWhatItCannotDoWithUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a.wav", "b.wav", "c.wav"},
        {"--frobnicate", out("x.wav")},
        {"--block", "0", out("x.wav")},
        {"--block", "1.5", out("x.wav")},
        {"--automate", "Transition=0.5", out("x.wav")},
        {"--set", "Transition", out("x.wav")},
        {"--set", "Loudness=3", out("x.wav")},
        {"--set", "Transition=abc", out("x.wav")},
        {"--class", "Morvane (Deluxe)", out("x.wav")},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(render(args), 2) << joined;
    }
    EXPECT_EQ(render({dir_ + "/missing.wav", out("x.wav")}), 1);
}

}  // namespace
