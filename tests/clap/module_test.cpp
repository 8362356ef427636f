// The module as a host first sees it: the exported entry, the factory and its
// descriptors, creation, audio ports, parameters and latency, all through the
// C ABI of the built Morvane.clap.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.hpp"

namespace {

using claptest::Session;

// Reads the built library's symbol table through a shell command, then drives the library itself.
// Entry and factory tests work on one shared loaded module, while the instance, port, parameter
// and latency tests build a Session for a class id and question it through its plug-in wrapper or
// the raw extension tables. The helper here returns a command's standard output, or an empty
// string if the pipe cannot be opened, which fails the symbol test. Because the module is shared,
// an extra init or Open must be balanced by its deinit or Close before the test ends.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}

TEST(ClapEntry, IsTheOnlyExportAndADataSymbol) {
    // -D reads the dynamic symbol table and --defined-only drops the imports, so nm prints one
    // line per symbol that the library itself exports.
    const std::string symbols = run("nm -D --defined-only " + claptest::ClapPath());
    // The letter D marks a global symbol in the initialised data section. An entry exported as a
    // function would show T and not match.
    EXPECT_NE(symbols.find(" D clap_entry"), std::string::npos) << symbols;
    int defined = 0;
    // The condition moves `at` to the next newline and ++at steps past it, so each output line
    // counts once. Empty output leaves the count at 0 and fails the check below.
    for (size_t at = 0; (at = symbols.find('\n', at)) != std::string::npos; ++at) ++defined;
    EXPECT_EQ(defined, 1) << symbols;
}

TEST(ClapEntry, ToleratesRepeatedInitAndDeinit) {
    claphost::Module& m = claptest::SharedModule();
    ASSERT_NE(m.entry(), nullptr);
    EXPECT_EQ(m.entry()->clap_version.major, 1u);
    // A second init and its deinit leave the library as it was.
    ASSERT_TRUE(m.entry()->init(m.path().c_str()));
    m.entry()->deinit();
    EXPECT_EQ(m.factory()->get_plugin_count(m.factory()), 2u);
    EXPECT_EQ(m.entry()->get_factory("clap.no-such-factory"), nullptr);
    EXPECT_EQ(m.entry()->get_factory(nullptr), nullptr);

    // A host that opens the module anew after the last deinit sees it again.
    claphost::Module again;
    // Open's result is true on failure, so ASSERT_FALSE demands success here.
    ASSERT_FALSE(again.Open(claptest::ClapPath()));
    again.Close();
    // Asked through the first module object, this shows that closing the second one did not tear
    // down the state both rely on.
    EXPECT_EQ(m.factory()->get_plugin_count(m.factory()), 2u);
}

TEST(ClapFactory, ListsBothClasses) {
    const auto& classes = claptest::SharedModule().classes();
    // The order counts as well as the number: index 0 is the block class and index 1 the retained
    // one.
    ASSERT_EQ(classes.size(), 2u);
    const std::vector<std::string> features = {"audio-effect", "distortion", "stereo"};
    EXPECT_EQ(classes[0].id, claptest::kBlockId);
    EXPECT_EQ(classes[0].name, "Morvane");
    EXPECT_EQ(classes[1].id, claptest::kRetainedId);
    EXPECT_EQ(classes[1].name, "Morvane (Retained)");
    for (const auto& c : classes) {
        EXPECT_EQ(c.vendor, "Ostrel");
        EXPECT_EQ(c.version, "1.0.0");
        EXPECT_EQ(c.features, features);
    }
    const clap::PluginFactory* f = claptest::SharedModule().factory();
    // With two classes the valid indices are 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(f->get_plugin_descriptor(f, 2), nullptr);
}

TEST(ClapFactory, RefusesUnknownIdsAndPreReleaseHosts) {
    const clap::PluginFactory* f = claptest::SharedModule().factory();
    claphost::Host host;
    EXPECT_EQ(f->create_plugin(f, host.get(), "com.ostrel.nothing"), nullptr);
    EXPECT_EQ(f->create_plugin(f, host.get(), nullptr), nullptr);
    EXPECT_EQ(f->create_plugin(f, nullptr, claptest::kBlockId), nullptr);
    // A copy of the accepted host differs from it in the version alone, so a refusal can only come
    // from the 0.9.0 set below.
    clap::Host old = *host.get();
    old.clap_version = {0, 9, 0};
    EXPECT_EQ(f->create_plugin(f, &old, claptest::kBlockId), nullptr);
}

TEST(ClapInstance, CallsNoHostFunctionBeforeInit) {
    for (const char* id : {claptest::kBlockId, claptest::kRetainedId}) {
        Session s(id);
        ASSERT_NE(s.plugin.get(), nullptr);
        // The Session has already initialised the plug-in by now, so the record covers everything
        // from creation on, and the init call below is a second one.
        EXPECT_EQ(s.host.record.hostCallsBeforeInit, 0);
        EXPECT_EQ(s.plugin.get()->init(s.plugin.get()), false) << "a second init";
    }
}

TEST(ClapAudioPorts, OneStereoPairInPlace) {
    Session s(claptest::kBlockId);
    const auto* ports = s.plugin.extension<clap::PluginAudioPorts>(clap::kExtAudioPorts);
    ASSERT_NE(ports, nullptr);
    for (bool input : {true, false}) {
        EXPECT_EQ(ports->count(s.plugin.get(), input), 1u);
        clap::AudioPortInfo info{};
        ASSERT_TRUE(ports->get(s.plugin.get(), 0, input, &info));
        EXPECT_STREQ(info.name, input ? "Input" : "Output");
        EXPECT_EQ(info.channel_count, 2u);
        EXPECT_EQ(info.flags, clap::kAudioPortIsMain);
        EXPECT_STREQ(info.port_type, "stereo");
        // in_place_pair names the port on the other side that may share this port's buffer. Being
        // equal to the port's own id, it also means that input and output use the same id.
        EXPECT_EQ(info.in_place_pair, info.id);
        // Each direction has one port, so index 1 is out of range; a null info pointer must be
        // refused, not written through.
        EXPECT_FALSE(ports->get(s.plugin.get(), 1, input, &info));
        EXPECT_FALSE(ports->get(s.plugin.get(), 0, input, nullptr));
    }
}

TEST(ClapParams, ListTheTwoControlsContinuousWithTheirDefaults) {
    // The two classes share ids, names and ranges but not defaults: 16 and 0.01 against 4 and 0.5.
    struct Case {
        const char* id;
        double count, transition;
    };
    for (const Case& c :
         {Case{claptest::kBlockId, 16, 0.01}, Case{claptest::kRetainedId, 4, 0.5}}) {
        SCOPED_TRACE(c.id);
        Session s(c.id);
        const auto& params = s.plugin.params();
        ASSERT_EQ(params.size(), 2u) << "no program parameter";
        EXPECT_EQ(params[0].id, claptest::kCount);
        EXPECT_EQ(params[0].name, "Number of Coeffs");
        EXPECT_EQ(params[0].min, 1);
        EXPECT_EQ(params[0].max, 32);
        EXPECT_NEAR(params[0].defaultValue, c.count, 1e-12);
        EXPECT_EQ(params[1].id, claptest::kTransition);
        EXPECT_EQ(params[1].name, "Transition");
        EXPECT_EQ(params[1].min, 0);
        EXPECT_EQ(params[1].max, 1);
        EXPECT_NEAR(params[1].defaultValue, c.transition, 1e-12);
        for (const auto& p : params) {
            // Equality, not a bit test: an extra flag such as stepped would fail here.
            EXPECT_EQ(p.flags, clap::kParamIsAutomatable) << p.name << ": automatable, not stepped";
            // A fresh instance must report exactly the default it lists, with no rounding on the
            // way between the two calls.
            EXPECT_EQ(s.plugin.Value(p.id).value, p.defaultValue);
        }
        EXPECT_TRUE(s.plugin.Value(2).err) << "the program entry is not a parameter here";
        const auto* ext = s.plugin.extension<clap::PluginParams>(clap::kExtParams);
        clap::ParamInfo info{};
        // This 2 is an index, one past the last parameter, whereas the 2 passed to Value above is
        // a parameter id. Both must be refused.
        EXPECT_FALSE(ext->get_info(s.plugin.get(), 2, &info));
    }
}

TEST(ClapParams, TextsRoundTripAndRefuseWhatIsNoValue) {
    Session s(claptest::kBlockId);
    struct Case {
        clap::Id id;
        double plain;
        const char* text;
    };
    // Whole values print without a decimal point, and longer ones are rounded, not cut: 0.123456
    // gives 0.1235.
    for (const Case& c : {Case{0, 1, "1"}, Case{0, 16, "16"}, Case{0, 7.25, "7.25"},
                          Case{1, 0.01, "0.01"}, Case{1, 0.123456, "0.1235"}}) {
        EXPECT_EQ(s.plugin.Text(c.id, c.plain).value, c.text) << c.plain;
    }
    EXPECT_NEAR(s.plugin.ParseText(0, "8").value, 8, 1e-12);
    EXPECT_NEAR(s.plugin.ParseText(1, "0.25").value, 0.25, 1e-12);
    EXPECT_EQ(s.plugin.ParseText(0, "99").value, 32) << "clamped to the range";
    EXPECT_TRUE(s.plugin.ParseText(0, "many").err);
    EXPECT_TRUE(s.plugin.ParseText(7, "1").err);
    EXPECT_TRUE(s.plugin.Text(7, 1).err);

    const auto* ext = s.plugin.extension<clap::PluginParams>(clap::kExtParams);
    // Filling the buffer with x makes a missing terminator visible. Its three bytes hold "0." and
    // the terminator, so the text of 0.5 is cut after the point and the call still succeeds.
    char tiny[3] = {'x', 'x', 'x'};
    ASSERT_TRUE(ext->value_to_text(s.plugin.get(), 1, 0.5, tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "0.");
    // A capacity of zero leaves no room even for the terminator, so the call has to fail.
    EXPECT_FALSE(ext->value_to_text(s.plugin.get(), 1, 0.5, tiny, 0));
    EXPECT_FALSE(ext->text_to_value(s.plugin.get(), 1, nullptr, nullptr));
}

TEST(ClapLatency, SixteenForTheBlockClassNoneForTheRetainedInAnyState) {
    for (auto [id, latency] : {std::pair{claptest::kBlockId, 16u}, {claptest::kRetainedId, 0u}}) {
        Session s(id);
        EXPECT_EQ(s.plugin.Latency(), latency) << "inactive";
        ASSERT_FALSE(s.plugin.Start(44100, 256));
        EXPECT_EQ(s.plugin.Latency(), latency) << "processing";
        // The latency depends on the class alone, so activation gives no reason to announce a
        // change to the host.
        EXPECT_EQ(s.host.record.latencyChanges, 0);
    }
}

}  // namespace
