// The editor through the gui extension in a real X server (an own Xvfb): it
// embeds into the host's window, runs on the host's timers, scales, and a
// pointer drag (XTEST through xdotool) reaches the host as a gesture of
// parameter events, through flush while inactive and process while active.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "fixture.hpp"
#include "x11/x11.hpp"

namespace {

using testsupport::x11::Xdotool;

// Where the host window sits on the screen, with room above for the drag.
constexpr int kHostX = 100, kHostY = 200;

class ClapGui : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testsupport::x11::UseServer(); }

    void open(const char* id, double scale) {
        session_ = std::make_unique<claptest::Session>(id);
        plugin_ = session_->plugin.get();
        gui_ = session_->plugin.extension<clap::PluginGui>(clap::kExtGui);
        ASSERT_NE(gui_, nullptr);
        ASSERT_TRUE(gui_->is_api_supported(plugin_, "x11", false));
        ASSERT_TRUE(gui_->create(plugin_, "x11", false));
        ASSERT_TRUE(gui_->set_scale(plugin_, scale));
        ASSERT_FALSE(gui_->can_resize(plugin_));
        ASSERT_TRUE(gui_->get_size(plugin_, &width_, &height_));
        host_ = std::make_unique<testsupport::x11::HostWindow>(conn_, kHostX, kHostY, int(width_),
                                                               int(height_));
        const clap::Window parent{clap::kWindowApiX11, {host_->id()}};
        ASSERT_TRUE(gui_->set_parent(plugin_, &parent));
        ASSERT_TRUE(gui_->show(plugin_));
        const auto children = conn_.children(host_->id());
        ASSERT_EQ(children.size(), 1u);
        child_ = children[0];
    }
    void TearDown() override {
        Xdotool({"mouseup", "1"});
        if (gui_ != nullptr) gui_->destroy(plugin_);
        session_.reset();
    }

    // Runs the host's main loop until `done` holds (two seconds at most).
    bool loopUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            session_->host.RunLoopOnce(plugin_, std::chrono::milliseconds(20));
        }
        return true;
    }
    static bool moveTo(double x, double y) {
        return Xdotool(
            {"mousemove", std::to_string(kHostX + int(x)), std::to_string(kHostY + int(y))});
    }
    bool drag(double x, double y, double dy) {
        return moveTo(x, y) && Xdotool({"mousedown", "1"}) && moveTo(x, y + dy / 2) &&
               moveTo(x, y + dy) && Xdotool({"mouseup", "1"});
    }
    static bool ended(const claphost::OutputList& out) {
        return !out.events().empty() && out.events().back().type == clap::kEventParamGestureEnd;
    }
    // One gesture on `id`: begin, values, end, the last value `value`.
    static void expectGesture(const claphost::OutputList& out, clap::Id id, double value) {
        const auto& e = out.events();
        ASSERT_GE(e.size(), 3u);
        EXPECT_EQ(e.front().type, clap::kEventParamGestureBegin);
        EXPECT_EQ(e.back().type, clap::kEventParamGestureEnd);
        for (const auto& ev : e) EXPECT_EQ(ev.id, id);
        for (size_t i = 1; i + 1 < e.size(); ++i) EXPECT_EQ(e[i].type, clap::kEventParamValue);
        EXPECT_NEAR(e[e.size() - 2].value, value, 1e-12);
    }

    testsupport::x11::Connection conn_;
    std::unique_ptr<claptest::Session> session_;
    std::unique_ptr<testsupport::x11::HostWindow> host_;
    const clap::Plugin* plugin_ = nullptr;
    const clap::PluginGui* gui_ = nullptr;
    uint32_t width_ = 0, height_ = 0;
    xcb_window_t child_ = 0;
};

TEST_F(ClapGui, ADragIsAGestureOfParameterEvents) {
    ASSERT_NO_FATAL_FAILURE(open(claptest::kBlockId, 1.0));
    EXPECT_EQ(width_, 300u);
    EXPECT_EQ(height_, 158u);
    ASSERT_EQ(session_->host.timers().size(), 1u) << "the editor runs on one host timer";
    ASSERT_EQ(session_->host.fds().size(), 1u) << "and its X connection is watched";
    EXPECT_EQ(session_->host.fds()[0].flags, clap::kFdRead);

    // Inactive: the edit waits for flush, which the plug-in asks for.
    ASSERT_TRUE(drag(250, 93, -100));
    claphost::OutputList out;
    claphost::InputList none;
    ASSERT_TRUE(loopUntil([&] {
        if (session_->host.record.flushRequests == 0) return false;
        session_->plugin.Flush(none, &out);
        return ended(out);
    }));
    expectGesture(out, claptest::kTransition, 0.51);
    EXPECT_GT(session_->host.record.fdCallbacks, 0) << "the input woke the loop";
    EXPECT_NEAR(session_->plugin.Value(claptest::kTransition).value, 0.51, 1e-12);

    // Active: the next gesture leaves through process.
    ASSERT_FALSE(session_->plugin.Start(48000, 64));
    std::vector<float> l(64), r(64);
    float* const io[2] = {l.data(), r.data()};
    out.Clear();
    ASSERT_TRUE(drag(250, 93, 50));
    ASSERT_TRUE(loopUntil([&] {
        EXPECT_EQ(session_->plugin.Process(io, io, 64, none, &out), clap::kProcessContinue);
        return ended(out);
    }));
    expectGesture(out, claptest::kTransition, 0.26);
    EXPECT_EQ(session_->host.record.violations, 0);

    gui_->destroy(plugin_);
    gui_ = nullptr;
    EXPECT_TRUE(session_->host.timers().empty());
    EXPECT_TRUE(session_->host.fds().empty());
    EXPECT_TRUE(conn_.children(host_->id()).empty());
}

TEST_F(ClapGui, ScaleSetBeforeEmbeddingSizesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(open(claptest::kRetainedId, 2.0));
    EXPECT_EQ(width_, 600u);
    EXPECT_EQ(height_, 316u);
    auto geometry =
        xcb_get_geometry_reply(conn_.get(), xcb_get_geometry(conn_.get(), child_), nullptr);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->width, 600);
    EXPECT_EQ(geometry->height, 316);
    free(geometry);
    // A drag of 100 pixels is 50 logical units at this scale: a quarter of the range.
    ASSERT_TRUE(drag(500, 186, -100));
    claphost::OutputList out;
    claphost::InputList none;
    ASSERT_TRUE(loopUntil([&] {
        session_->plugin.Flush(none, &out);
        return ended(out);
    }));
    expectGesture(out, claptest::kTransition, 0.75);
}

TEST_F(ClapGui, ScaleSetWhileEmbeddedAsksTheHost) {
    ASSERT_NO_FATAL_FAILURE(open(claptest::kBlockId, 1.0));
    auto childSize = [&] {
        auto* g =
            xcb_get_geometry_reply(conn_.get(), xcb_get_geometry(conn_.get(), child_), nullptr);
        const std::pair<int, int> size =
            g != nullptr ? std::pair<int, int>{g->width, g->height} : std::pair<int, int>{0, 0};
        free(g);
        return size;
    };
    // A host that refuses the new size keeps the old scale and size.
    EXPECT_FALSE(gui_->set_scale(plugin_, 2.0));
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(gui_->get_size(plugin_, &w, &h));
    EXPECT_EQ(w, 300u);
    EXPECT_EQ(childSize(), (std::pair<int, int>{300, 158}));
    // One that grants it gets the window at the new size at once.
    session_->host.acceptResize = true;
    EXPECT_TRUE(gui_->set_scale(plugin_, 2.0));
    ASSERT_TRUE(gui_->get_size(plugin_, &w, &h));
    EXPECT_EQ(w, 600u);
    EXPECT_EQ(h, 316u);
    EXPECT_TRUE(loopUntil([&] { return childSize() == std::pair<int, int>{600, 316}; }));
    EXPECT_EQ(session_->host.record.resizeRequests, 2);
}

TEST_F(ClapGui, OutlivesTheHostsWindow) {
    ASSERT_NO_FATAL_FAILURE(open(claptest::kBlockId, 1.0));
    ASSERT_EQ(session_->host.fds().size(), 1u);
    host_->destroy();
    conn_.sync();
    // The editor notices on its next turn and the host stops watching its
    // connection; destroying the editor afterwards is harmless.
    EXPECT_TRUE(loopUntil([&] { return session_->host.fds().empty(); }));
    gui_->destroy(plugin_);
    gui_ = nullptr;
    EXPECT_TRUE(session_->host.timers().empty());
}

TEST_F(ClapGui, RefusesWhatItCannotDo) {
    session_ = std::make_unique<claptest::Session>(claptest::kBlockId);
    plugin_ = session_->plugin.get();
    gui_ = session_->plugin.extension<clap::PluginGui>(clap::kExtGui);
    EXPECT_FALSE(gui_->is_api_supported(plugin_, "x11", true)) << "floating";
    EXPECT_FALSE(gui_->is_api_supported(plugin_, "wayland", false));
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE(gui_->get_preferred_api(plugin_, &api, &floating));
    EXPECT_STREQ(api, "x11");
    EXPECT_FALSE(floating);
    EXPECT_FALSE(gui_->create(plugin_, "x11", true));
    uint32_t w = 0, h = 0;
    EXPECT_FALSE(gui_->get_size(plugin_, &w, &h)) << "before create";
    ASSERT_TRUE(gui_->create(plugin_, "x11", false));
    EXPECT_FALSE(gui_->create(plugin_, "x11", false)) << "twice";
    EXPECT_FALSE(gui_->set_size(plugin_, 400, 200)) << "fixed size";
    EXPECT_TRUE(gui_->set_size(plugin_, 300, 158));
    EXPECT_FALSE(gui_->adjust_size(plugin_, &w, &h));
    const clap::Window none{clap::kWindowApiX11, {0}};
    EXPECT_FALSE(gui_->set_parent(plugin_, &none));
    EXPECT_FALSE(gui_->set_parent(plugin_, nullptr));
    EXPECT_FALSE(gui_->set_transient(plugin_, &none));
    EXPECT_FALSE(gui_->set_scale(plugin_, 0));
    EXPECT_FALSE(gui_->set_scale(plugin_, 100));
    // Destroying the instance with its editor still created tidies up.
    session_.reset();
    gui_ = nullptr;
}

}  // namespace
