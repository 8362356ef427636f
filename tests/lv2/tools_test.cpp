// lilv's own tools and the schema validator over the built bundle, each run
// as a process: the Turtle validates, lv2ls and lv2info list both plug-ins
// with their ports, and lv2apply (one frame per run, no features) renders what
// morvane-render renders through the LV2 build, which is what it renders
// through the VST3 build.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <map>
#include <sstream>

#include "lv2/process.hpp"
#include "lv2/renders.hpp"
#include "tools/render/wav.hpp"

namespace {

// LV2_PATH is a colon-separated search list: the build directory supplies the bundle under test
// and /usr/lib/lv2 the standard specifications. BuildDir() runs here during static initialisation,
// before main, so it cannot depend on anything a fixture sets up.
const std::string kLV2Path = "LV2_PATH=" + lv2test::BuildDir() + ":/usr/lib/lv2";

// gtest builds a fresh fixture object for each test, so every test has its own temporary directory
// and its log numbers start again at 0.
class LV2Tools : public ::testing::Test {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at the first tool that is absent, and gtest then leaves
        // out the test body. TearDown still runs, with dir_ empty.
        for (const char* tool : {"lv2ls", "lv2info", "lv2apply", "sord_validate"}) {
            if (!lv2test::Installed(tool)) GTEST_SKIP() << tool << " is not installed";
        }
        dir_ = lv2test::TempDir("lv2-tools");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override { lv2test::DropTempDir(dir_); }
    // Adds the search path to the process environment and gives each run a log file of its own:
    // the first call uses log-0, the next log-1. The tests read the output back through the Log of
    // the result.
    lv2test::Ran run(const std::vector<std::string>& argv) {
        return lv2test::Run(argv, {kLV2Path}, dir_ + "/log-" + std::to_string(runs_++));
    }
    std::string dir_;
    int runs_ = 0;
};

// The Turtle of every bundle under /usr/lib/lv2 that defines LV2 vocabulary
// (lv2:Specification or owl:Ontology): the schemas to check against.
std::vector<std::string> schemaFiles() {
    std::vector<std::string> out;
    const std::string root = "/usr/lib/lv2";
    DIR* d = opendir(root.c_str());
    // Without the directory the list stays empty, which the caller notices through its minimum
    // count.
    if (d == nullptr) return out;
    while (dirent* e = readdir(d)) {
        const std::string bundle = root + "/" + e->d_name;
        std::ifstream manifest(bundle + "/manifest.ttl");
        std::stringstream text;
        text << manifest.rdbuf();
        const std::string m = text.str();
        // A directory entry without a readable manifest.ttl leaves m empty, so it is passed over
        // here too. The search is plain text, not Turtle parsing: a manifest has to spell the
        // terms with the usual lv2: and owl: prefixes to be found.
        if (m.find("lv2:Specification") == std::string::npos &&
            m.find("owl:Ontology") == std::string::npos) {
            continue;
        }
        DIR* b = opendir(bundle.c_str());
        // A bundle that cannot be opened makes the condition null at once, so readdir and closedir
        // are never given a null directory.
        while (dirent* f = b != nullptr ? readdir(b) : nullptr) {
            const std::string name = f->d_name;
            // The length test keeps substr within the string and asks for at least one character
            // before the extension: "a.ttl" passes, a bare ".ttl" does not. The manifest itself
            // qualifies as well.
            if (name.size() > 4 && name.substr(name.size() - 4) == ".ttl") {
                out.push_back(bundle + "/" + name);
            }
        }
        if (b != nullptr) closedir(b);
    }
    closedir(d);
    return out;
}

TEST_F(LV2Tools, TurtleValidatesAgainstTheSchemas) {
    std::vector<std::string> argv = {"sord_validate"};
    for (const std::string& f : schemaFiles()) argv.push_back(f);
    // argv also holds the program name, so more than 20 entries means at least 20 schema files.
    // With few or no schemas the validator would have little to check against, and a pass would
    // mean nothing.
    ASSERT_GT(argv.size(), 20u);
    const std::string bundle = lv2test::BuildDir() + "/Morvane.lv2/";
    for (const char* f : {"manifest.ttl", "Morvane.ttl"}) argv.push_back(bundle + f);
    const lv2test::Ran r = run(argv);
    EXPECT_EQ(r.Status, 0) << r.Log;
    // The summary line is required besides the exit status, so a run that ended with 0 without
    // reporting a result does not pass.
    EXPECT_NE(r.Log.find("Found 0 errors"), std::string::npos) << r.Log;
}

struct PortExpect {
    std::string Symbol, Kind;
    double Min, Max, Default;  // control inputs only
};

// lv2info's "Port N:" sections as symbol -> field -> value lines.
std::map<std::string, std::map<std::string, std::string>> ports(const std::string& info) {
    std::map<std::string, std::map<std::string, std::string>> out;
    std::stringstream in(info);
    std::map<std::string, std::string> port;
    std::string lastKey;
    // Stores the section collected so far under its symbol, then starts an empty one. Text ahead
    // of the first port is collected like a section, but without a Symbol field it is dropped
    // here.
    auto flush = [&] {
        if (port.count("Symbol")) out[port["Symbol"]] = port;
        port.clear();
    };
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line = line.substr(first);
        if (line.rfind("Port ", 0) == 0) {
            flush();
            continue;
        }
        const size_t colon = line.find(':');
        // The first colon splits key from value, except on a line that begins with a URI, whose
        // colon belongs to the scheme. "Minimum: 1.0" gives the key "Minimum" and the value "1.0",
        // while a URI on its own line continues the previous field.
        const bool keyed = colon != std::string::npos && line.rfind("http", 0) != 0;
        if (keyed) {
            lastKey = line.substr(0, colon);
            const size_t v = line.find_first_not_of(' ', colon + 1);
            // Appending means that a key repeated within one section joins its values instead of
            // losing the earlier one. A key with nothing after the colon still gets an entry,
            // holding empty text.
            port[lastKey] += v == std::string::npos ? "" : line.substr(v);
        } else if (!lastKey.empty()) {
            port[lastKey] += " " + line;  // a continued list (types, properties)
        }
    }
    // No further "Port " line follows the last section, so it has to be stored here.
    flush();
    return out;
}

TEST_F(LV2Tools, ListAndDescribeBothPlugins) {
    const lv2test::Ran ls = run({"lv2ls"});
    ASSERT_EQ(ls.Status, 0) << ls.Log;
    struct Expect {
        const lv2test::ClassNames* Names;
        double CountDefault, TransitionDefault;
        int Latency;
    };
    // The variants differ in their defaults and in latency: 16 coefficients, 0.01 and latency 16
    // for the published class; 4, 0.5 and 0 for the retained one.
    for (const Expect& e :
         {Expect{&lv2test::kPublished, 16, 0.01, 16}, Expect{&lv2test::kRetained, 4, 0.5, 0}}) {
        SCOPED_TRACE(e.Names->URI);
        // The newline makes the match end with the URI, so a longer URI that merely starts with
        // this one does not count.
        EXPECT_NE(ls.Log.find(e.Names->URI + "\n"), std::string::npos) << ls.Log;
        const lv2test::Ran info = run({"lv2info", e.Names->URI});
        ASSERT_EQ(info.Status, 0) << info.Log;
        EXPECT_NE(info.Log.find("Name:              " + e.Names->VST3 + "\n"), std::string::npos);
        EXPECT_NE(info.Log.find("Class:             Distortion Plugin"), std::string::npos);
        EXPECT_NE(info.Log.find("Author:            Ostrel"), std::string::npos);
        EXPECT_NE(info.Log.find("Has latency:       yes, reported by port 6"), std::string::npos);
        EXPECT_EQ(info.Log.find("Required Features"), std::string::npos) << info.Log;
        auto p = ports(info.Log);
        // The map is keyed by symbol, so this also proves seven distinct symbols: four audio
        // ports, two controls and the latency output. It has to come before the lookups below,
        // because operator[] inserts whatever it does not find.
        ASSERT_EQ(p.size(), 7u) << info.Log;
        for (const char* audio : {"in_l", "in_r", "out_l", "out_r"}) {
            EXPECT_NE(p[audio]["Type"].find("AudioPort"), std::string::npos) << audio;
        }
        // std::stod throws on text without a number, so an absent field fails the test instead of
        // reading as 0.
        auto number = [](const std::string& s) { return std::stod(s); };
        EXPECT_EQ(number(p["number_of_coeffs"]["Minimum"]), 1);
        EXPECT_EQ(number(p["number_of_coeffs"]["Maximum"]), 32);
        EXPECT_EQ(number(p["number_of_coeffs"]["Default"]), e.CountDefault);
        EXPECT_EQ(p["number_of_coeffs"].count("Scale Points"), 0u);  // no enumeration
        // operator[] yields empty text for an absent field, so this accepts both no Properties
        // line and an empty one.
        EXPECT_EQ(p["number_of_coeffs"]["Properties"], "");
        EXPECT_EQ(number(p["transition"]["Minimum"]), 0);
        EXPECT_EQ(number(p["transition"]["Maximum"]), 1);
        EXPECT_EQ(number(p["transition"]["Default"]), e.TransitionDefault);
        EXPECT_NE(p["latency"]["Type"].find("OutputPort"), std::string::npos);
        EXPECT_EQ(p["latency"]["Designation"], "http://lv2plug.in/ns/lv2core#latency");
        EXPECT_NE(p["latency"]["Properties"].find("reportsLatency"), std::string::npos);
        // The latency port's range ends at the variant's own latency, so the maximum is compared
        // with 16 or 0.
        EXPECT_EQ(number(p["latency"]["Maximum"]), e.Latency);
    }
}

TEST_F(LV2Tools, Lv2applyRendersTheRenderersLV2AndVST3Bits) {
    const char* renderer = std::getenv("MORVANE_RENDER");
    // The renderer's path comes from the environment; without it there is nothing to compare
    // lv2apply with.
    ASSERT_NE(renderer, nullptr);
    const std::string in = dir_ + "/in.wav";
    // One input file serves every case and all three renders, so a difference in the output can
    // only come from the rendering.
    ASSERT_TRUE(render::WriteWav(in, render::TestSignal(48000, 0.5)).ok());
    struct Case {
        const lv2test::ClassNames* Names;
        // Values stay text so that both command lines receive the same digits, with no formatting
        // step in between that could round them differently.
        std::vector<std::pair<std::string, std::string>> Values;  // symbol, text
    };
    // An empty list leaves the controls at their defaults, which also checks that the builds agree
    // on those. The other cases set both controls.
    const Case cases[] = {
        {&lv2test::kPublished, {}},
        {&lv2test::kPublished, {{"number_of_coeffs", "7"}, {"transition", "0.35"}}},
        {&lv2test::kRetained, {}},
        {&lv2test::kRetained, {{"number_of_coeffs", "12"}, {"transition", "0.2"}}},
    };
    // lv2apply addresses a control by its symbol, the renderer by its title. A symbol missing from
    // this map makes at() throw.
    const std::map<std::string, std::string> titles = {{"number_of_coeffs", "Number of Coeffs"},
                                                       {"transition", "Transition"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Names->URI + " case " + std::to_string(n));
        const std::string tag = std::to_string(n++) + ".wav";
        // The case number keeps the outputs apart: case 0 writes lv2apply-0.wav, cli-lv2-0.wav and
        // cli-vst3-0.wav, so no comparison can pick up a file from an earlier case.
        const std::string applied = dir_ + "/lv2apply-" + tag, lv2 = dir_ + "/cli-lv2-" + tag,
                          vst3 = dir_ + "/cli-vst3-" + tag;
        std::vector<std::string> apply = {"lv2apply", "-i", in, "-o", applied};
        // The renderer through one build: its class by the format's ID, the same texts.
        auto cli = [&](const std::string& format, const std::string& bundle, const std::string& cls,
                       const std::string& out) {
            std::vector<std::string> argv = {renderer, "--format", format, "--bundle",
                                             bundle,   "--class",  cls,    "--quiet"};
            // The pair number_of_coeffs and 7 becomes --set "Number of Coeffs=7".
            for (const auto& [symbol, text] : c.Values) {
                argv.insert(argv.end(), {"--set", titles.at(symbol) + "=" + text});
            }
            argv.insert(argv.end(), {in, out});
            return argv;
        };
        for (const auto& [symbol, text] : c.Values) apply.insert(apply.end(), {"-c", symbol, text});
        // The plug-in URI is the positional argument and follows all the options.
        apply.push_back(c.Names->URI);
        for (const std::vector<std::string>& argv :
             {apply, cli("lv2", lv2test::BuildDir() + "/Morvane.lv2", c.Names->URI, lv2),
              cli("vst3", lv2test::BuildDir() + "/Morvane.vst3", c.Names->VST3, vst3)}) {
            const lv2test::Ran r = run(argv);
            // A failed process stops the test here, before its output file is read.
            ASSERT_EQ(r.Status, 0) << argv[0] << ": " << r.Log;
        }
        auto fromApply = render::ReadWav(applied);
        auto fromLV2 = render::ReadWav(lv2);
        auto fromVST3 = render::ReadWav(vst3);
        ASSERT_TRUE(fromApply.err.ok() && fromLV2.err.ok() && fromVST3.err.ok());
        // Two comparisons are enough for three files: lv2apply equals the LV2 render, and that
        // equals the VST3 render.
        EXPECT_TRUE(lv2test::SameBits(fromLV2.value, fromApply.value)) << "lv2apply = CLI (lv2)";
        EXPECT_TRUE(lv2test::SameBits(fromVST3.value, fromLV2.value)) << "CLI (lv2) = CLI (vst3)";
    }
}

}  // namespace
