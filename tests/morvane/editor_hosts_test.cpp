// The saturator's editor where hosts and screens are unkind: a 768-pixel
// screen at content scale 2, an X server that dies in the middle of a drag,
// and hosts that make the editor's window larger than the view. Each test
// starts its own Xvfb with the screen it needs; a user drives the editor with
// xdotool, and pixels are read back from the server.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "bundle_editor.hpp"
#include "x11/x11.hpp"

namespace morvane {
namespace {

using testsupport::x11::Xdotool;
using Calls = std::vector<std::string>;
using namespace std::chrono_literals;
using test::Rgb;

constexpr Rgb kBackground{29, 29, 31}, kTrack{60, 60, 65};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class EditorHosts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::BundleEditor::LoadModule(); }
    static void TearDownTestSuite() { test::BundleEditor::UnloadModule(); }

    // An own server with a screen of `screen` ("1024x768x24"), for this test alone.
    void startServer(const std::string& screen) {
        server_ = std::make_unique<testsupport::x11::Process>(std::vector<std::string>{
            "Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
        const std::string number = server_->readLine(10s);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        setenv("DISPLAY", (":" + number).c_str(), 1);
        conn_ = std::make_unique<testsupport::x11::Connection>();
        ASSERT_TRUE(conn_->ok());
    }
    void stopServer() {
        if (server_) server_->kill();
    }

    // The block variant's editor attached in `parent`, at content scale `scale`.
    void openEditor(xcb_window_t parent, float scale = 1) {
        ed_.frame.resizeCallsOnSize = true;
        ed_.Open(*conn_, parent, 0, scale);
    }

    void TearDown() override {
        ed_.Close();
        host_.reset();
        conn_.reset();
        server_.reset();
    }

    // Fires the host's timers until `done` holds (five seconds at most).
    bool tickUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        for (;;) {
            ed_.frame.fire();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
    }
    Geometry geometry(xcb_window_t w) {
        auto* g = xcb_get_geometry_reply(conn_->get(), xcb_get_geometry(conn_->get(), w), nullptr);
        Geometry out;
        if (g != nullptr) out = {g->x, g->y, g->width, g->height};
        free(g);
        return out;
    }
    // The top-level windows the editor added (its popup), newest last.
    std::vector<xcb_window_t> popups() {
        std::vector<xcb_window_t> out;
        for (xcb_window_t w : conn_->children(conn_->root())) {
            if (w != host_->id() && geometry(w).width > 0) out.push_back(w);
        }
        return out;
    }
    // Every pixel of `w` in the rectangle, as colours.
    std::vector<Rgb> pixels(xcb_window_t w, int x, int y, int width, int height) {
        const auto px = testsupport::x11::ReadPixels(*conn_, w, x, y, width, height);
        std::vector<Rgb> out;
        for (int j = 0; j < px.height; ++j) {
            for (int i = 0; i < px.width; ++i) {
                uint8_t r, g, b;
                px.rgb(i, j, r, g, b);
                out.push_back({r, g, b});
            }
        }
        return out;
    }
    Rgb pixel(xcb_window_t w, int x, int y) {
        const auto one = pixels(w, x, y, 1, 1);
        return one.empty() ? Rgb{-1, -1, -1} : one[0];
    }
    static bool at(int x, int y) {
        return Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    }
    double normalized(uint32_t id) { return ed_.normalized(id); }

    std::unique_ptr<testsupport::x11::Process> server_;
    std::unique_ptr<testsupport::x11::Connection> conn_;
    std::unique_ptr<testsupport::x11::HostWindow> host_;
    test::BundleEditor ed_;
};

// At scale 2 the choice's box is (248, 162) to (392, 210) in the 600 by 316
// window and its list 592 pixels high; the window sits at (100, 200) on a
// 768-pixel screen, leaving 354 pixels below the box and 358 above it.
TEST_F(EditorHosts, OnASmallScreenTheListStaysOffItsOpenerAndScrolls) {
    startServer("1024x768x24");
    host_ = std::make_unique<testsupport::x11::HostWindow>(*conn_, 100, 200, 600, 316);
    openEditor(host_->id(), 2);
    ASSERT_EQ(geometry(ed_.child).width, 600);
    const int arrowX = 100 + 370, arrowY = 200 + 186;  // logical (185, 93)

    ASSERT_TRUE(at(arrowX, arrowY));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(tickUntil([&] { return popups().size() == 1; })) << "the list opens";
    const xcb_window_t list = popups()[0];
    const Geometry g = geometry(list);
    EXPECT_EQ(g.height, 352) << "seven whole rows";
    EXPECT_EQ(g.y + g.height, 200 + 162 - 4) << "above the box, with the gap";
    EXPECT_EQ(g.x, 100 + 248);
    ASSERT_TRUE(tickUntil([&] { return pixel(list, 20, 4 + 8 + 24 * 3) != Rgb{0, 0, 0}; }));

    // Clicking the arrow again, as users do to close a list, closes it and
    // chooses nothing.
    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(tickUntil([&] { return popups().empty(); })) << "the second click closed it";
    ed_.frame.fire();
    EXPECT_TRUE(ed_.handler.calls().empty());
    EXPECT_DOUBLE_EQ(normalized(0), 15.0 / 31);

    // Past the reopen delay it opens again, centred on 16 (rows 5 to 11, "6"
    // to "32"); a wheel notch up shows "5" first, and clicking it chooses it.
    const auto later = std::chrono::steady_clock::now() + 300ms;
    tickUntil([&] { return std::chrono::steady_clock::now() >= later; });
    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(tickUntil([&] { return popups().size() == 1; }));
    const Geometry again = geometry(popups()[0]);
    ASSERT_TRUE(at(again.x + 40, again.y + 8 + 24));
    ASSERT_TRUE(Xdotool({"click", "4"}));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(tickUntil([&] { return !ed_.handler.calls().empty() && popups().empty(); }));
    EXPECT_EQ(ed_.handler.calls().back(), "endEdit 0");
    EXPECT_DOUBLE_EQ(normalized(0), 4.0 / 31) << "the row under the pointer after scrolling";
}

TEST_F(EditorHosts, AServerDyingMidDragEndsTheHostsGestureAtOnce) {
    startServer("1280x1024x24");
    host_ = std::make_unique<testsupport::x11::HostWindow>(*conn_, 100, 200, 300, 158);
    openEditor(host_->id());
    ASSERT_TRUE(at(100 + 250, 200 + 93));
    ASSERT_TRUE(Xdotool({"mousedown", "1"}));
    ASSERT_TRUE(at(100 + 250, 200 + 60));
    ASSERT_TRUE(tickUntil([&] { return ed_.handler.calls().size() >= 2; }));
    EXPECT_EQ(ed_.handler.calls()[0], "beginEdit 1");
    EXPECT_EQ(ed_.handler.calls()[1].rfind("performEdit 1 ", 0), 0u);

    stopServer();
    ASSERT_TRUE(tickUntil([&] { return ed_.handler.calls().back() == "endEdit 1"; }))
        << "the gesture stayed open after the connection died";
    EXPECT_TRUE(ed_.frame.timers().empty()) << "the editor let go of its dead window";
    EXPECT_EQ(ed_.view.removed(), vst3::kResultOk) << "the host's own removal still works";
    const Calls calls = ed_.handler.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "endEdit 1"), 1) << "ended once";
    ed_.view.release();
    ed_.view.v = nullptr;
}

// What the panel does not cover must be its background, at once on a resize
// (the server fills it, before the editor repaints anything) and after.
TEST_F(EditorHosts, AWindowStretchedByTheHostIsFilledWithoutFlicker) {
    startServer("1280x1024x24");
    host_ = std::make_unique<testsupport::x11::HostWindow>(*conn_, 100, 200, 600, 300);
    openEditor(host_->id());
    ASSERT_EQ(pixel(ed_.child, 250 - 24, 93), kTrack);

    // As a host's socket does: the child made 419 wide, with no tick between.
    ASSERT_TRUE(Xdotool({"windowsize", "--sync", std::to_string(ed_.child), "419", "158"}));
    ASSERT_EQ(geometry(ed_.child).width, 419);
    EXPECT_EQ(pixel(ed_.child, 250 - 24, 93), kTrack) << "the panel's pixels stay";
    const auto band = [&] {
        const std::vector<Rgb> px = pixels(ed_.child, 300, 0, 119, 158);
        return std::count(px.begin(), px.end(), kBackground);
    };
    EXPECT_EQ(band(), 119 * 158) << "filled by the server alone";
    ed_.frame.fire();
    ed_.frame.fire();
    EXPECT_EQ(band(), 119 * 158);
    EXPECT_EQ(pixel(ed_.child, 250 - 24, 93), kTrack);

    // Shrunk below the view and grown again: the hidden part comes back.
    ASSERT_TRUE(Xdotool({"windowsize", "--sync", std::to_string(ed_.child), "200", "100"}));
    ASSERT_TRUE(Xdotool({"windowsize", "--sync", std::to_string(ed_.child), "500", "250"}));
    ASSERT_TRUE(tickUntil([&] { return pixel(ed_.child, 250 - 24, 93) == kTrack; }));
    const std::vector<Rgb> all = pixels(ed_.child, 0, 0, 500, 250);
    EXPECT_EQ(std::count(all.begin(), all.end(), Rgb{0, 0, 0}), 0) << "no black band";
    EXPECT_EQ(pixel(ed_.child, 450, 200), kBackground);
}

TEST_F(EditorHosts, AGtkSocketThatStretchesTheViewShowsTheBackground) {
    startServer("1280x1024x24");
    testsupport::x11::Process gtk(
        {"/usr/bin/python3",
         std::string(std::getenv("MORVANE_SOURCE_DIR")) + "/tests/ui/native/gtk_socket.py"});
    std::istringstream ids(gtk.readLine(10s));
    uint32_t socket = 0, toplevel = 0;
    ids >> socket >> toplevel;
    ASSERT_NE(socket, 0u) << "the GTK socket did not start";
    openEditor(socket);
    // The socket sizes its child to its own allocation, wider than the view.
    ASSERT_TRUE(tickUntil([&] { return geometry(ed_.child).width > 300; }));
    const Geometry g = geometry(ed_.child);
    ASSERT_TRUE(tickUntil([&] { return pixel(ed_.child, 250 - 24, 93) == kTrack; }));
    const std::vector<Rgb> band = pixels(ed_.child, 300, 0, g.width - 300, g.height);
    EXPECT_EQ(std::count(band.begin(), band.end(), kBackground), int(band.size()))
        << g.width << "x" << g.height;
    ed_.view.removed();
    gtk.write("quit\n");
    gtk.wait(2s);
}

}  // namespace
}  // namespace morvane
