/*
 * Tests popups opened from an embedded window against a real X server: placement, grabs, event
 * delivery and clean-up. The fixture opens an owner window inside a host window and keeps separate
 * recorders for owner and popup, so a test can tell who received an event. Input comes from
 * Xdotool, and the owner's Pump brings popup events to the popup's handler. The fixture's own
 * connection inspects the server's state independently of the windows under test.
 */
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <thread>

#include "native_fixture.hpp"
#include "ui/native/x11_window_p.hpp"

namespace ui::native {
namespace {

using testsupport::x11::Connection;
using testsupport::x11::HostWindow;
using testsupport::x11::ReadPixels;
using testsupport::x11::UseServer;
using testsupport::x11::Xdotool;
using namespace std::chrono_literals;

// Members are destroyed in reverse order, so the window goes before the recorders its handlers
// point to, and the host before its connection.
class PopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(UseServer(24).empty());
        conn = std::make_unique<Connection>();
        host = std::make_unique<HostWindow>(*conn, 0, 0, 400, 300,
                                            XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE);
        Options o;
        o.Size = {300, 158};
        o.Input = InputKeyboard;
        o.Handler = ownerRec.handler();
        auto r = Open(PlatformX11, host->id(), o);
        ASSERT_TRUE(r.err.ok()) << r.err.message();
        w = r.value;
        // Puts the pointer inside the owner, at a spot the at-pointer case relies on. The enter
        // event is awaited and the record cleared, so that tests count only events they cause.
        ASSERT_TRUE(Xdotool({"mousemove", "50", "50"}));
        PumpUntil(*w, [&] { return ownerRec.count(EventPointerEnter) > 0; });
        ownerRec.events.clear();
        // Taken with the owner open and no popup. Popups are children of the root, so a later
        // count above this means one was left behind.
        rootChildren = conn->children(conn->root()).size();
    }

    common::Result<std::shared_ptr<Window>> popup(Point at, Size size, bool atPointer = false) {
        return w->OpenPopup({at, atPointer, size, "Coefficients", rec.handler()});
    }

    static xcb_window_t id(Window& p) { return x11Of(p)->id; }

    // Asks the server rather than the popup. The parent is the root, so the result is in screen
    // coordinates; -1,-1 stands for a failed query and matches none of the expected positions.
    Point position(Window& p) {
        auto* g =
            xcb_get_geometry_reply(conn->get(), xcb_get_geometry(conn->get(), id(p)), nullptr);
        Point out{g != nullptr ? g->x : -1, g != nullptr ? g->y : -1};
        free(g);
        return out;
    }

    std::unique_ptr<Connection> conn;
    std::unique_ptr<HostWindow> host;
    Recorder ownerRec, rec;
    std::shared_ptr<Window> w;
    size_t rootChildren = 0;
};

TEST_F(PopupTest, PopupHoldsPointerAndKeyboardAndItsOwnerPumpsIt) {
    auto r = popup({10, 20}, {120, 80});
    ASSERT_TRUE(r.err.ok()) << r.err.message();
    Window& p = *r.value;
    EXPECT_EQ(p.Owner(), w.get());
    EXPECT_EQ(position(p), (Point{10, 20}));
    auto* attrs = xcb_get_window_attributes_reply(
        conn->get(), xcb_get_window_attributes(conn->get(), id(p)), nullptr);
    ASSERT_NE(attrs, nullptr);
    EXPECT_TRUE(attrs->override_redirect);
    EXPECT_EQ(attrs->map_state, XCB_MAP_STATE_VIEWABLE);
    free(attrs);

    Frame f(120, 80, [](int, int) { return 0x2040FFFFu; });
    ASSERT_TRUE(p.Present(f.img).ok());
    // The popup draws on its own connection: the server may take our read
    // before it has read the other connection's image, so read until it lands.
    uint32_t seen = 0;
    // Up to 50 tries with 10 ms pauses, roughly half a second at the least before giving up.
    for (int tries = 0; tries < 50 && seen != 0x2040FFu; ++tries) {
        conn->sync();
        const auto px = ReadPixels(*conn, id(p), 0, 0, 120, 80);
        ASSERT_FALSE(px.values.empty());
        seen = px.at(60, 40);
        if (seen != 0x2040FFu) std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(seen, 0x2040FFu);

    // A press far outside and an unused key: both reach the popup, nothing the host.
    rec.use = [](const Event&) { return false; };
    ASSERT_TRUE(Xdotool({"mousemove", "800", "600", "click", "1", "key", "b"}));
    // The popup's own Pump handles nothing even with input waiting; the owner's Pump on the next
    // line delivers it.
    EXPECT_EQ(p.Pump(256), 0);
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventKeyUp) == 1; }));
    const Event* down = rec.last(EventPointerDown);
    ASSERT_NE(down, nullptr);
    // Coordinates are relative to the popup at 10,20 even outside it: 800 - 10 = 790 and 600 - 20
    // = 580.
    EXPECT_EQ(down->X, 790);
    EXPECT_EQ(down->Y, 580);
    EXPECT_EQ(rec.count(EventKeyDown), 1);
    EXPECT_EQ(ownerRec.count(EventPointerDown) + ownerRec.count(EventKeyDown), 0);
    // The host selects key presses on this connection, so a key passed on to it would show up
    // here. Masking with 0x7F drops the flag that marks sent events, so a forwarded key counts as
    // well.
    EXPECT_FALSE(conn->waitEvent(
        [](const xcb_generic_event_t* e) { return (e->response_type & 0x7F) == XCB_KEY_PRESS; },
        100ms));

    p.Close();
    EXPECT_EQ(conn->children(conn->root()).size(), rootChildren);
    // The grabs went with it: the owner sees the pointer again.
    ASSERT_TRUE(Xdotool({"mousemove", "60", "60"}));
    EXPECT_TRUE(PumpUntil(*w, [&] { return ownerRec.count(EventPointerMove) > 0; }));
}

// The right and bottom limits are 1280 - 200 = 1080 and 1024 - 100 = 924. A popup 1400 wide would
// land at 1280 - 1400 = -120, so the left edge has to win and give 0.
TEST_F(PopupTest, PopupIsClampedOntoTheScreen) {
    struct Case {
        Point at;
        Size size;
        bool atPointer;
        Point want;
    } cases[] = {
        {{1200, 10}, {200, 100}, false, {1080, 10}},  // right edge meets the screen's
        {{10, 1000}, {100, 100}, false, {10, 924}},
        {{10, 10}, {1400, 50}, false, {0, 10}},  // wider than the screen
        {{-30, -40}, {10, 10}, false, {0, 0}},
        {{0, 0}, {100, 100}, true, {50, 50}},  // where the pointer is
    };
    for (const auto& c : cases) {
        auto r = popup(c.at, c.size, c.atPointer);
        ASSERT_TRUE(r.err.ok()) << r.err.message();
        EXPECT_EQ(position(*r.value), c.want) << c.at.X << "," << c.at.Y;
        r.value->Close();
    }
}

// The origin is the screen's corner as seen from the window: with the host moved to 30,700 it
// becomes -30,-700. The sync makes sure the move has happened before the window asks.
TEST_F(PopupTest, ScreenAreaIsTheScreenInTheWindowsCoordinates) {
    EXPECT_EQ(w->ScreenArea().Width, 1280);
    EXPECT_EQ(w->ScreenArea().Height, 1024);
    const uint32_t at[2] = {30, 700};
    xcb_configure_window(conn->get(), host->id(), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
    conn->sync();
    const Rect r = w->ScreenArea();
    EXPECT_EQ((std::array{r.X, r.Y, r.Width, r.Height}), (std::array{-30, -700, 1280, 1024}));
    w->Close();
    EXPECT_EQ(w->ScreenArea().Width, 0) << "closed";
}

// X allows one client at a time to hold the keyboard grab. Waiting for the reply ensures that the
// other connection has it before the popup tries, so the open fails after the request was
// otherwise valid, and the window and the owner's list entry must both be gone.
TEST_F(PopupTest, RefusedGrabLeavesNoPopupBehind) {
    Connection other;
    auto* g =
        xcb_grab_keyboard_reply(other.get(),
                                xcb_grab_keyboard(other.get(), 0, other.root(), XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->status, XCB_GRAB_STATUS_SUCCESS);
    free(g);
    auto r = popup({10, 10}, {50, 50});
    EXPECT_TRUE(r.err.Is(ErrPopupGrab)) << r.err.message();
    EXPECT_FALSE(r.value);
    EXPECT_EQ(conn->children(conn->root()).size(), rootChildren);
    EXPECT_TRUE(x11Of(*w)->popups.empty());
}

// The test's shared pointer outlives the popup's X window, so Closed and a repeated Close must
// still work on it. An empty size and a closed owner are refused with different errors.
TEST_F(PopupTest, ClosingTheOwnerClosesItsPopups) {
    EXPECT_TRUE(popup({0, 0}, {0, 10}).err.Is(ErrInvalidPopupSize));
    auto r = popup({10, 10}, {50, 50});
    ASSERT_TRUE(r.err.ok()) << r.err.message();
    w->Close();
    EXPECT_TRUE(r.value->Closed());
    EXPECT_EQ(conn->children(conn->root()).size(), rootChildren);
    EXPECT_TRUE(popup({10, 10}, {50, 50}).err.Is(ErrWindowClosed));
    r.value->Close();  // a second close does nothing
}

}  // namespace
}  // namespace ui::native
