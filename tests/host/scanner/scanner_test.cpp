// Debian's Ardour 7 VST3 scanner, run for real on the built bundle: it must
// find both classes with their names, category and version (which it takes
// from the factory's extended class information) and one stereo input and
// output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* kScanner = "/usr/lib/ardour7/ardour-vst3-scanner";

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string quoted(const fs::path& p) {
    // Appended piecewise: GCC 12 at -O3 warns falsely on "'" + ... (-Wrestrict).
    std::string q = "'";
    q += p.string();
    q += '\'';
    return q;
}

// The attributes of every <VST3Info .../> element of the scanner's cache.
std::vector<std::map<std::string, std::string>> classesIn(const std::string& cache) {
    std::vector<std::map<std::string, std::string>> classes;
    const std::regex element("<VST3Info\\s([^>]*)>");
    const std::regex attribute("([\\w-]+)=\"([^\"]*)\"");
    for (auto e = std::sregex_iterator(cache.begin(), cache.end(), element);
         e != std::sregex_iterator(); ++e) {
        const std::string attrs = (*e)[1];
        std::map<std::string, std::string> found;
        for (auto a = std::sregex_iterator(attrs.begin(), attrs.end(), attribute);
             a != std::sregex_iterator(); ++a) {
            found[(*a)[1]] = (*a)[2];
        }
        classes.push_back(found);
    }
    return classes;
}

TEST(ArdourScanner, FindsBothClassesWithCategoryVersionAndStereoBuses) {
    if (!fs::exists(kScanner)) GTEST_SKIP() << "Ardour 7 is not installed";
    const char* build = std::getenv("MORVANE_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    const fs::path bundle = fs::path(build) / "Morvane.vst3";
    ASSERT_TRUE(fs::exists(bundle / "Contents/x86_64-linux/Morvane.so")) << bundle;

    char pattern[] = "/tmp/morvane-scan-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path home(pattern);
    fs::create_directories(home / "home");
    const fs::path log = home / "scan.log";
    // The scanner writes only its cache file, below XDG_CACHE_HOME; its exit
    // status says nothing about the classes.
    const std::string command =
        "env HOME=" + quoted(home / "home") + " XDG_CACHE_HOME=" + quoted(home / "cache") +
        " XDG_CONFIG_HOME=" + quoted(home / "config") +
        " LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 " + kScanner + " -v -f " +
        quoted(fs::canonical(bundle)) + " > " + quoted(log) + " 2>&1";
    const int status = std::system(command.c_str());

    std::string cache;
    const fs::path cacheDir = home / "cache/ardour7/vst";
    if (fs::exists(cacheDir)) {
        for (const auto& entry : fs::directory_iterator(cacheDir)) {
            if (entry.path().extension() == ".v3i") cache += readFile(entry.path());
        }
    }
    const std::string scanLog = readFile(log);
    fs::remove_all(home);

    EXPECT_EQ(status, 0) << scanLog;
    const auto classes = classesIn(cache);
    ASSERT_EQ(classes.size(), 2u) << "cache:\n" << cache << "\nscanner:\n" << scanLog;
    const char* names[] = {"Morvane", "Morvane (Retained)"};
    for (size_t i = 0; i < 2; ++i) {
        auto c = classes[i];
        EXPECT_EQ(c["name"], names[i]);
        EXPECT_EQ(c["vendor"], "Ostrel");
        EXPECT_EQ(c["category"], "Fx|Distortion") << names[i];
        EXPECT_EQ(c["version"], "1.0.0") << names[i];
        EXPECT_EQ(c["sdk-version"], "VST 3.7.7") << names[i];
        EXPECT_EQ(c["n_inputs"], "2") << names[i];
        EXPECT_EQ(c["n_outputs"], "2") << names[i];
    }
    EXPECT_NE(classes[0].at("uid"), classes[1].at("uid"));
}

}  // namespace
