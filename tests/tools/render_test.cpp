// morvane-render as a user runs it: the command line, its errors, and what
// the output holds, through each of the three builds.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/render/signal.hpp"
#include "tools/render/wav.hpp"

namespace {

// Inside single quotes the shell takes spaces, parentheses and `$` literally; unquoted, "Morvane
// (Retained)" would be a syntax error. A quote in the text closes the string, adds an escaped
// quote and opens the string again: a'b becomes 'a'\''b'.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

const char* const kFormats[] = {"vst3", "clap", "lv2"};

// The exit status; what it printed goes to `output` when given.
int render(const std::vector<std::string>& args, const std::string& output = "/dev/null") {
    std::string cmd = quote(std::getenv("MORVANE_RENDER")) + " --quiet";
    for (const auto& a : args) {
        cmd += ' ';
        cmd += quote(a);
    }
    // The order matters: stdout goes to the file first and stderr then follows it. The other way
    // round, stderr would keep the test's own stdout and the error texts would miss the file.
    cmd += " >" + quote(output) + " 2>&1";
    const int status = std::system(cmd.c_str());
    // system() gives a wait status, not the exit code, so the code has to be unpacked. A run that
    // did not exit normally gives -1, which matches none of the 0, 1 and 2 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readText(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Bit for bit, -0 and NaN payloads included.
::testing::AssertionResult sameBits(const render::Audio& a, const render::Audio& b) {
    if (a.frames() != b.frames()) {
        return ::testing::AssertionFailure() << a.frames() << " frames against " << b.frames();
    }
    for (size_t i = 0; i < a.frames(); ++i) {
        // With == a 0 would equal -0 and a NaN would differ from itself, so the bytes are
        // compared. The first differing frame ends the search, and its index shows where two
        // renders part.
        if (std::memcmp(&a.left[i], &b.left[i], sizeof(float)) != 0 ||
            std::memcmp(&a.right[i], &b.right[i], sizeof(float)) != 0) {
            return ::testing::AssertionFailure()
                   << "frame " << i << ": " << a.left[i] << ", " << a.right[i] << " against "
                   << b.left[i] << ", " << b.right[i];
        }
    }
    return ::testing::AssertionSuccess();
}

class Render : public ::testing::Test {
  protected:
    // Each test gets a directory named after itself, so tests run side by side don't overwrite
    // each other's WAV files.
    void SetUp() override {
        dir_ = ::testing::TempDir() + "morvane-render-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("mkdir -p " + quote(dir_)).c_str());
        input_ = dir_ + "/in.wav";
        // 48000 times 0.5 gives the 24000 frames the tests expect in the output. A failure here is
        // fatal, and gtest then skips the test body.
        ASSERT_FALSE(render::WriteWav(input_, render::TestSignal(48000, 0.5)));
    }
    render::Audio read(const std::string& name) {
        auto r = render::ReadWav(dir_ + "/" + name);
        // A failed read is recorded and the value still returned, as gtest's fatal ASSERT macros
        // can't be used in a function that returns a value.
        EXPECT_FALSE(r.err) << r.err.message();
        return r.value;
    }
    std::string out(const std::string& name) { return dir_ + "/" + name; }

    std::string dir_, input_;
};

TEST_F(Render, OutputDoesNotDependOnTheHostBlockSize) {
    for (const char* cls : {"Morvane", "Morvane (Retained)"}) {
        // Blocks of 64 and of 1000 frames share an edge once every 8000 frames, so an effect of
        // block edges on the sound would show as a difference.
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
    // The expected latency is 16 frames: the raw output starts with 16 zeros, and raw frame 16 is
    // aligned frame 0. Both files have the same length, so the last 16 aligned frames have no raw
    // counterpart and are not compared.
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
    automated.insert(automated.end(),
                     {"--automate", "Transition@12000=0.9", input_, out("automated.wav")});
    ASSERT_EQ(render(plain), 0);
    ASSERT_EQ(render(automated), 0);
    const auto a = read("plain.wav"), b = read("automated.wav");
    ASSERT_EQ(a.frames(), b.frames());
    // The frame count stands for "no difference" here, and the loop ends at the first difference.
    // If it is left unchanged EXPECT_LT fails, so automation without effect is caught as well as
    // automation that acts early. A change that first shows later than 12000 still passes.
    size_t first = a.frames();
    for (size_t i = 0; i < a.frames() && first == a.frames(); ++i) {
        if (a.left[i] != b.left[i] || a.right[i] != b.right[i]) first = i;
    }
    EXPECT_GE(first, 12000u);
    EXPECT_LT(first, a.frames());
}

// Both classes, values set from texts (one in exponent form, one out of
// range), automation that moves the count (which in the block variant holds
// the transition) and the transition, two points at one offset and a count
// the effect rounds: every format at every block size, with and without
// latency compensation, gives the bits of VST3 at 512. The retained class is
// named by the format's own ID where it has one.
TEST_F(Render, EveryFormatRendersTheSameBits) {
    // Transition goes from 0.3 to 0.7 at 3001, to 0.05 and then 0.06 at 9000, and to 1.5 at 20000;
    // the count goes from 8 to 24 at 9000 and to 12.5 at 15011. No offset is a multiple of 512 or
    // 97, so each point falls inside a block at both sizes.
    const std::vector<std::string> values = {
        "--set",      "Number of Coeffs=8",          "--set",      "Transition=3e-1",
        "--automate", "Transition@3001=0.7",         "--automate", "Number of Coeffs@9000=24",
        "--automate", "Transition@9000=0.05",        "--automate", "Transition@9000=0.06",
        "--automate", "Number of Coeffs@15011=12.5", "--automate", "Transition@20000=1.5"};
    struct Class {
        std::string vst3, clap, lv2;
    };
    const Class classes[] = {
        {"Morvane", "Morvane", "Morvane"},
        {"Morvane (Retained)", "com.ostrel.morvane.retained",
         "https://www.ostrel.com/plugins/morvane-retained"},
    };
    for (const Class& cls : classes) {
        for (const bool compensate : {false, true}) {
            const std::vector<std::string> common = plus(
                compensate ? std::vector<std::string>{"--compensate"} : std::vector<std::string>{},
                values);
            // The reference is rendered without --format and with the same --compensate setting as
            // the runs compared with it, so two classes and two settings make four references.
            ASSERT_EQ(render(plus({"--class", cls.vst3, "--block", "512"},
                                  plus(common, {input_, out("ref.wav")}))),
                      0);
            const render::Audio ref = read("ref.wav");
            ASSERT_EQ(ref.frames(), 24000u);
            for (const char* format : kFormats) {
                const std::string& name = std::string(format) == "clap"  ? cls.clap
                                          : std::string(format) == "lv2" ? cls.lv2
                                                                         : cls.vst3;
                // 24000 frames are 46 blocks of 512 and 448 more, or 247 blocks of 97 and 41 more,
                // so both sizes also end in a short block.
                for (const char* block : {"512", "97"}) {
                    SCOPED_TRACE(cls.vst3 + ", " + format + ", block " + block +
                                 (compensate ? ", compensated" : ""));
                    ASSERT_EQ(render(plus({"--format", format, "--class", name, "--block", block},
                                          plus(common, {input_, out("x.wav")}))),
                              0);
                    EXPECT_TRUE(sameBits(ref, read("x.wav")));
                }
            }
        }
    }
}

TEST_F(Render, ListsClassesAndParametersPerFormat) {
    const std::string build = std::getenv("MORVANE_BUILD_DIR");
    struct Case {
        const char* format;
        std::string bundle;
        std::vector<std::string> lines;
    };
    // The spaces are part of the match: names are padded to 19 characters, which lines the
    // defaults up in one column.
    const std::string count = "  Number of Coeffs   default ",
                      transition = "  Transition         default ";
    const Case cases[] = {
        {"vst3",
         build + "/Morvane.vst3",
         {"Morvane\n", count + "16\n", transition + "0.01\n", "  Program            default Init\n",
          "Morvane (Retained)\n", count + "4\n", transition + "0.5\n"}},
        {"clap",
         build + "/Morvane.clap",
         {"Morvane [com.ostrel.morvane]\n", count + "16\n", transition + "0.01\n",
          "Morvane (Retained) [com.ostrel.morvane.retained]\n", count + "4\n",
          transition + "0.5\n"}},
        {"lv2",
         build + "/Morvane.lv2",
         {"Morvane [https://www.ostrel.com/plugins/morvane]\n", count + "16\n",
          transition + "0.01\n",
          "Morvane (Retained) [https://www.ostrel.com/plugins/morvane-retained]\n", count + "4\n",
          transition + "0.5\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_EQ(render({"--format", c.format, "--bundle", c.bundle, "--list"}, out("list.txt")),
                  0);
        const std::string listed = readText(out("list.txt"));
        size_t at = 0;  // in this order
        for (const std::string& line : c.lines) {
            const size_t found = listed.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << "in\n" << listed;
            // The search goes on behind the last match, so the second class's defaults have to
            // follow its heading. After a miss `at` stays put and the remaining lines are still
            // looked for.
            if (found != std::string::npos) at = found + line.size();
        }
        // CLAP and LV2 list no program entry.
        EXPECT_EQ(listed.find("Program") != std::string::npos, std::string(c.format) == "vst3");
    }
}

// Status 2 stands for a request that is refused, such as a format name in capitals or a --format
// with no value after it; status 1 stands for a well-formed request whose files can't be used.
TEST_F(Render, RefusesWhatItCannotDoWithUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a.wav", "b.wav", "c.wav"},
        {"--frobnicate", out("x.wav")},
        {"--block", "0", out("x.wav")},
        {"--block", "1.5", out("x.wav")},
        {"--automate", "Transition=0.5", out("x.wav")},
        {"--set", "Transition", out("x.wav")},
        {"--format", "au", out("x.wav")},
        {"--format", "VST3", out("x.wav")},
        {"--format"},
        {"--format", "clap", "--realtime", out("x.wav")},
        {"--format", "lv2", "--realtime", out("x.wav")},
    };
    // What only the loaded build can tell, in every format.
    const std::vector<std::vector<std::string>> perFormat = {
        {"--set", "Loudness=3", out("x.wav")},
        {"--set", "Transition=abc", out("x.wav")},
        {"--set", "Transition= 0.5", out("x.wav")},
        {"--automate", "Number of Coeffs@100=1e999", out("x.wav")},
        {"--class", "Morvane (Deluxe)", out("x.wav")},
    };
    auto joined = [](const std::vector<std::string>& args) {
        std::string s;
        for (const auto& a : args) s += a + " ";
        return s;
    };
    for (const auto& args : cases) EXPECT_EQ(render(args), 2) << joined(args);
    for (const char* format : kFormats) {
        // A number with a leading space is refused, and so is 1e999, which is beyond the range of
        // a double. A finite value outside the parameter's range is no error: the format
        // comparison above renders with Transition at 1.5.
        for (const auto& args : perFormat) {
            const auto all = plus({"--format", format}, args);
            EXPECT_EQ(render(all), 2) << joined(all);
        }
        // Nothing in this test writes missing.wav, so the command line is in order and opening the
        // input is what fails.
        EXPECT_EQ(render({"--format", format, dir_ + "/missing.wav", out("x.wav")}), 1) << format;
        // Another format's build is no build of this one.
        EXPECT_EQ(render({"--format", format, "--bundle", input_, out("x.wav")}), 1) << format;
    }
}

}  // namespace
