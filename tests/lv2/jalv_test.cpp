// jalv.gtk3, a real LV2 host, under this test's own Xvfb with a dummy JACK
// server: it opens the X11 UI embedded in its window, and the screenshot of
// the embedded editor is the editor's offscreen painting (each channel of
// each pixel within 2); a pointer drag (xdotool) on the dial changes the
// port value jalv reports (in the preset it saves through its own menu,
// which also carries the effect's section).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "lv2/process.hpp"
#include "lv2/renders.hpp"
#include "tools/render/snapshot.hpp"
#include "x11/x11.hpp"

namespace {

namespace x11 = testsupport::x11;

bool waitFor(const std::function<bool()>& done,
             std::chrono::seconds limit = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
    }
    return false;
}

struct Visible {
    xcb_window_t id = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

// The viewable windows whose name matches `name` (xdotool's pattern).
std::vector<Visible> visible(const std::string& name) {
    const x11::RunResult r =
        x11::Run({"xdotool", "search", "--onlyvisible", "--name", name, "getwindowgeometry", "%@"});
    std::vector<Visible> out;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        Visible v;
        if (std::sscanf(line.c_str(), "Window %u", &v.id) == 1) out.push_back(v);
        if (!out.empty()) {
            std::sscanf(line.c_str(), "  Position: %d,%d", &out.back().x, &out.back().y);
            std::sscanf(line.c_str(), "  Geometry: %dx%d", &out.back().w, &out.back().h);
        }
    }
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Pixels of the window that differ from the picture by more than 2 in a channel.
size_t differing(const x11::Pixels& px, const render::Picture& pic) {
    size_t n = 0;
    for (int y = 0; y < pic.height; ++y) {
        for (int x = 0; x < pic.width; ++x) {
            uint8_t r, g, b;
            px.rgb(x, y, r, g, b);
            const uint8_t* p = &pic.rgba[(size_t(y) * size_t(pic.width) + size_t(x)) * 4];
            if (std::abs(r - p[0]) > 2 || std::abs(g - p[1]) > 2 || std::abs(b - p[2]) > 2) ++n;
        }
    }
    return n;
}

// The window's pixels as a PNG, kept with the test's folder when it fails.
void writeScreenshot(const x11::Pixels& px, const std::string& path) {
    render::Picture pic{px.width, px.height, {}};
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) {
            uint8_t r, g, b;
            px.rgb(x, y, r, g, b);
            pic.rgba.insert(pic.rgba.end(), {r, g, b, 255});
        }
    }
    const std::vector<uint8_t> png = render::EncodePng(pic);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class Jalv : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"jalv.gtk3", "jackd", "jack_wait", "xdotool"}) {
            if (!lv2test::Installed(tool)) GTEST_SKIP() << tool << " is not installed";
        }
        ASSERT_FALSE(x11::UseServer().empty());
        home_ = lv2test::TempDir("lv2-jalv");
        ASSERT_FALSE(home_.empty());
        // The host programs inherit this process's environment.
        const std::string server = "morvane-lv2-" + std::to_string(getpid());
        setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home_ + "/cache").c_str(), 1);
        jack_ = std::make_unique<x11::Process>(std::vector<std::string>{
            "jackd", "-n", server, "-d", "dummy", "-r", "48000", "-p", "256"});
        ASSERT_TRUE(jack_->ok());
        // Waits for the server to run (jack_wait -w blocks until it does).
        ASSERT_EQ(
            x11::Run({"jack_wait", "-s", server, "-w", "-t", "20"}, "", std::chrono::seconds(25))
                .status,
            0);
        connection_ = std::make_unique<x11::Connection>();
        ASSERT_TRUE(connection_->ok());
    }
    void TearDown() override {
        jalv_.reset();
        jack_.reset();
        lv2test::DropTempDir(home_);
    }

    std::string home_;
    std::unique_ptr<x11::Process> jack_, jalv_;
    std::unique_ptr<x11::Connection> connection_;
};

TEST_F(Jalv, ShowsThePanelAndADragChangesThePortValue) {
    const lv2test::ClassNames& cls = lv2test::kPublished;
    jalv_ = std::make_unique<x11::Process>(std::vector<std::string>{"jalv.gtk3", cls.URI});
    ASSERT_TRUE(jalv_->ok());

    // jalv's window (the editor's size plus its menu bar) and the editor in it.
    Visible top, editor;
    ASSERT_TRUE(waitFor([&] {
        for (const Visible& v : visible("^" + cls.VST3 + "$")) {
            if (v.w == 300 && v.h == 158) editor = v;
            if (v.w == 300 && v.h > 158) top = v;
        }
        return editor.id != 0 && top.id != 0;
    })) << "no editor window";

    auto picture = render::PaintEditor(cls.VST3, 1);
    ASSERT_TRUE(picture.err.ok()) << picture.err.message();
    x11::Pixels before;
    ASSERT_TRUE(waitFor([&] {
        before = x11::ReadPixels(*connection_, editor.id, 0, 0, 300, 158);
        return before.width == 300 && differing(before, picture.value) == 0;
    })) << "the embedded editor does not show the panel: "
        << differing(before, picture.value) << " pixels differ";
    writeScreenshot(before, home_ + "/screenshot.png");

    // The dial's centre, dragged upwards; the editor repaints the new value.
    ASSERT_TRUE(x11::Xdotool({"mousemove", "--window", std::to_string(editor.id), "250", "93",
                              "mousedown", "1", "mousemove", "--window", std::to_string(editor.id),
                              "250", "40", "mouseup", "1"}));
    ASSERT_TRUE(waitFor([&] {
        const x11::Pixels now = x11::ReadPixels(*connection_, editor.id, 0, 0, 300, 158);
        return now.values != before.values;
    })) << "the drag changed nothing";

    // Presets > Save Preset... in jalv's menu bar, named "dragged".
    ASSERT_TRUE(
        x11::Xdotool({"mousemove", "--window", std::to_string(top.id), "70", "10", "click", "1"}));
    Visible menu;
    ASSERT_TRUE(waitFor([&] {
        for (const Visible& v : visible("")) {
            if (v.y == top.y + 25 && v.h > 25 && v.h < 120 && v.w > 50 && v.w < 400) menu = v;
        }
        return menu.id != 0;
    })) << "no Presets menu";
    ASSERT_TRUE(
        x11::Xdotool({"mousemove", "--window", std::to_string(menu.id), "40", "12", "click", "1"}));
    std::vector<Visible> dialog;
    ASSERT_TRUE(waitFor([&] { return !(dialog = visible("^Save Preset$")).empty(); }));
    // The dialog may take keys only a moment after it shows: the name is
    // typed again until the preset file appears.
    const std::string preset = home_ + "/" + cls.VST3 + "_dragged.preset.lv2/dragged.ttl";
    std::string ttl;
    bool saved = false;
    for (int attempt = 0; attempt < 5 && !saved; ++attempt) {
        if (visible("^Save Preset$").empty()) break;
        x11::Xdotool({"windowfocus", "--sync", std::to_string(dialog[0].id), "key", "ctrl+a",
                      "type", "dragged"});
        x11::Xdotool({"key", "Return"});
        saved = waitFor(
            [&] {
                ttl = readFile(preset);
                return ttl.find("state:state") != std::string::npos;
            },
            std::chrono::seconds(3));
    }
    if (!saved) {
        saved = waitFor([&] {
            ttl = readFile(preset);
            return ttl.find("state:state") != std::string::npos;
        });
    }
    ASSERT_TRUE(saved) << "jalv saved no preset at " << preset;

    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        ttl, m, std::regex("lv2:symbol \"transition\" ;\\s*pset:value ([0-9.eE+-]+)")))
        << ttl;
    EXPECT_GT(std::stod(m[1]), 0.1) << ttl;
    EXPECT_NE(ttl.find("<https://www.ostrel.com/plugins/morvane#section>"), std::string::npos);
}

}  // namespace
