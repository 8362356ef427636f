// Qtractor's plug-in scanner, run on the built module as Qtractor runs it:
// one request per line on its standard input, one answer line per plug-in
// ("TYPE|name|audio ins:outs|midi ins:outs|params:outputs|flags|path|index|id").
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.hpp"

namespace {

// Feeds scan requests to the installed scanner through a temporary file and checks the fields of
// each answer line. The scanner is looked up at this one path, and the test skips itself where no
// executable is found there.
constexpr const char* kScanner = "/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan";

std::vector<std::string> split(const std::string& line, char sep) {
    // Empty fields between separators are kept, so later positions do not shift: "a||b" gives
    // three parts. A separator at the very end adds none.
    std::vector<std::string> out;
    std::stringstream s(line);
    for (std::string f; std::getline(s, f, sep);) out.push_back(f);
    return out;
}

// The scanner's answer lines for the requests.
std::vector<std::string> scan(const std::vector<std::string>& requests) {
    // mkstemp replaces the X characters in place, so this must be a writable array, not a pointer
    // to a literal.
    char path[] = "/tmp/morvane-clap-scan-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    {
        // The inner scope closes the stream, so the requests are on disk before the scanner reads
        // them.
        std::ofstream req(path);
        for (const std::string& r : requests) req << r << '\n';
    }
    std::vector<std::string> lines;
    FILE* p = popen((std::string(kScanner) + " < " + path + " 2>/dev/null").c_str(), "r");
    if (p != nullptr) {
        char buf[4096];
        while (fgets(buf, sizeof buf, p) != nullptr) {
            std::string l(buf);
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
            if (!l.empty()) lines.push_back(l);
        }
        EXPECT_EQ(pclose(p), 0) << "the scanner ended badly";
    }
    unlink(path);
    return lines;
}

TEST(QtractorScanner, ListsBothPluginsWithPortsParametersAndEditor) {
    if (access(kScanner, X_OK) != 0) GTEST_SKIP() << "no Qtractor scanner installed";
    const std::string module = claptest::ClapPath();
    char real[4096];
    // The path field is compared with this string below, so links and relative parts are resolved
    // first.
    ASSERT_NE(realpath(module.c_str(), real), nullptr);
    // A broken request before ours must not stop the scan.
    const auto lines = scan({"CLAP:/nonexistent/Nothing.clap", "CLAP:" + std::string(real)});
    // Two lines in all means that the broken request yields no answer line of its own.
    ASSERT_EQ(lines.size(), 2u) << (lines.empty() ? "" : lines[0]);
    const char* names[] = {"Morvane", "Morvane (Retained)"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(lines[i]);
        const auto f = split(lines[i], '|');
        ASSERT_GE(f.size(), 9u);
        EXPECT_EQ(f[0], "CLAP");
        EXPECT_EQ(f[1], names[i]);
        EXPECT_EQ(f[2], "2:2") << "audio ins:outs";
        EXPECT_EQ(f[3], "0:0") << "midi ins:outs";
        EXPECT_EQ(f[4], "2:0") << "parameters:outputs";
        EXPECT_NE(f[5].find("RT"), std::string::npos) << "real-time capable";
        EXPECT_NE(f[5].find("GUI"), std::string::npos) << "with an editor";
        EXPECT_EQ(f[6], real);
        EXPECT_EQ(f[7], std::to_string(i));
    }
}

}  // namespace
