/*
 * Drives the editor window with pointer and key input from xdotool and with events built by hand,
 * and checks both what the handler receives and what the host window gets. `rec.use` is the
 * handler's verdict on an event: a key press it refuses is forwarded to the host, one it takes is
 * not. The test and the editor use separate connections, so after sending events a test syncs its
 * own connection and then pumps the window before it counts.
 */
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "native_fixture.hpp"
#include "ui/native/x11_window_p.hpp"

namespace ui::native {
namespace {

using testsupport::x11::Connection;
using testsupport::x11::HostWindow;
using testsupport::x11::UseServer;
using testsupport::x11::Xdotool;

constexpr uint32_t keyMasks = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(UseServer(24).empty());
        conn = std::make_unique<Connection>();
        ASSERT_TRUE(conn->ok());
        // The host listens for keys on its own window, as a host with shortcuts does.
        host = std::make_unique<HostWindow>(*conn, 0, 0, 400, 300, keyMasks);
        Options o;
        o.Size = {300, 158};
        o.Input = InputKeyboard;
        o.Handler = rec.handler();
        auto r = Open(PlatformX11, host->id(), o);
        ASSERT_TRUE(r.err.ok()) << r.err.message();
        w = r.value;
        w->Pump(256);
        // With no window manager the focus follows the pointer.
        ASSERT_TRUE(Xdotool({"mousemove", "50", "50"}));
        // Waits until the window has seen the pointer, then empties the record, so that each test
        // counts from zero with the pointer at (50, 50).
        PumpUntil(*w, [&] { return rec.count(EventPointerEnter) > 0; });
        rec.events.clear();
    }

    xcb_window_t child() const { return x11Of(*w)->id; }
    x11Display& display() const { return *x11Of(*w)->d; }

    // The next key event the host receives, or null.
    std::unique_ptr<xcb_generic_event_t, void (*)(void*)> hostKey(int ms = 300) {
        // The top bit of response_type marks an event sent by a client. Forwarded keys carry it,
        // so it is masked off before the comparison. Presses and releases both match, so callers
        // meet them in the order of arrival.
        return conn->waitEvent(
            [](const xcb_generic_event_t* e) {
                const uint8_t t = e->response_type & 0x7F;
                return t == XCB_KEY_PRESS || t == XCB_KEY_RELEASE;
            },
            std::chrono::milliseconds(ms));
    }

    std::unique_ptr<Connection> conn;
    std::unique_ptr<HostWindow> host;
    Recorder rec;
    std::shared_ptr<Window> w;
};

TEST_F(InputTest, DragThatLeavesTheWindowKeepsReportingUntilRelease) {
    // Captures from inside the handler, while the press is being delivered, so that the capture is
    // in place for the motion that follows.
    rec.use = [&](const Event& e) {
        if (e.Kind == EventPointerDown) {
            EXPECT_TRUE(w->Capture());
        }
        return true;
    };
    // The pointer ends at (700, 500), outside both the 300x158 window and its 400x300 host, so
    // without the capture the release would not be reported.
    ASSERT_TRUE(Xdotool({"mousedown", "1", "mousemove", "700", "500", "mouseup", "1"}));
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventPointerUp) == 1; }));
    const Event* down = rec.last(EventPointerDown);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->Button, ButtonLeft);
    EXPECT_EQ(down->X, 50);
    EXPECT_EQ(down->Clicks, 1);
    const Event* move = rec.last(EventPointerMove);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->X, 700);
    EXPECT_EQ(move->Y, 500);
    // A bit set indexed by button: the left one is still held during the move.
    EXPECT_EQ(move->Buttons, 1u << ButtonLeft);
    const Event* up = rec.last(EventPointerUp);
    EXPECT_EQ(up->X, 700);
    EXPECT_EQ(up->RawButton, 1u);
    w->ReleaseCapture();

    // An explicit grab brings a drag that starts outside the window.
    rec.events.clear();
    // The handler no longer captures, so the grab in this part can only come from the explicit
    // call.
    rec.use = [](const Event&) { return true; };
    ASSERT_TRUE(w->Capture());
    ASSERT_TRUE(Xdotool(
        {"mousemove", "900", "800", "mousedown", "3", "mousemove", "910", "820", "mouseup", "3"}));
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventPointerUp) == 1; }));
    EXPECT_EQ(rec.count(EventPointerDown), 0);  // presses are not in the grab's mask
    EXPECT_EQ(rec.last(EventPointerUp)->Button, ButtonRight);
    EXPECT_EQ(rec.last(EventPointerMove)->Y, 820);
    w->ReleaseCapture();

    // Another client's grab makes capture fail.
    auto* g = xcb_grab_pointer_reply(
        conn->get(),
        xcb_grab_pointer(conn->get(), 0, conn->root(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         0, 0, XCB_CURRENT_TIME),
        nullptr);
    ASSERT_NE(g, nullptr);
    free(g);
    // The grab belongs to the test's connection, and having its reply means that it is already in
    // force. The server lets only one client at a time grab the pointer.
    EXPECT_FALSE(w->Capture());
    xcb_ungrab_pointer(conn->get(), XCB_CURRENT_TIME);
    conn->sync();
}

TEST_F(InputTest, WheelButtonsGiveWheelEventsAndTheirReleasesNothing) {
    ASSERT_TRUE(Xdotool({"click", "4", "click", "5", "click", "6", "click", "7"}));
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventWheel) == 4; }));
    // The wait ends at the fourth wheel event, so this takes in events still queued behind it,
    // such as button releases, before the zero counts are checked.
    w->Pump(256);
    std::vector<std::pair<double, double>> wheels;
    for (const auto& e : rec.events) {
        if (e.Kind == EventWheel) wheels.emplace_back(e.WheelX, e.WheelY);
    }
    // Buttons 4 to 7 in turn: 4 gives +1 and 5 gives -1 on Y, 6 gives -1 and 7 gives +1 on X.
    EXPECT_EQ(wheels, (std::vector<std::pair<double, double>>{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}));
    EXPECT_EQ(rec.count(EventPointerUp), 0);
    EXPECT_EQ(rec.count(EventPointerDown), 0);
    EXPECT_EQ(rec.last(EventWheel)->X, 50);
}

TEST_F(InputTest, KeysTranslateThroughTheServersKeymap) {
    // `raw` is the keysym after the modifiers have been applied, so shift+a expects 0x41 and not
    // 0x61. `rune` is 0 for keys without text and also under Control: ctrl+c has no rune but keeps
    // its keysym 0x63.
    struct Case {
        const char* keys;
        Key key;
        char32_t rune;
        uint32_t raw;
        Modifiers mods;
    } cases[] = {
        {"a", KeyNone, U'a', 0x61, 0},
        {"shift+a", KeyNone, U'A', 0x41, ModShift},
        {"ctrl+c", KeyNone, 0, 0x63, ModControl},
        {"Return", KeyEnter, 0, 0xFF0D, 0},
        {"Left", KeyLeft, 0, 0xFF51, 0},
        {"F5", Key(KeyF1 + 4), 0, 0xFFC2, 0},
        {"space", KeySpace, U' ', 0x20, 0},
    };
    for (const auto& c : cases) {
        rec.events.clear();
        ASSERT_TRUE(Xdotool({"key", c.keys}));
        // xdotool presses all keys of a combination before it releases any, so a key-up means that
        // the presses have been recorded.
        ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventKeyUp) > 0; })) << c.keys;
        const Event* down = nullptr;
        for (const auto& e : rec.events) {
            // In a combination the modifier is pressed as a key of its own, and X reports the
            // state from before each press. For shift+a the press of Shift therefore has no
            // modifiers yet, and matching on `mods` picks the press of a.
            if (e.Kind == EventKeyDown && e.Mods == c.mods) down = &e;
        }
        ASSERT_NE(down, nullptr) << c.keys;
        EXPECT_EQ(down->Key, c.key) << c.keys;
        EXPECT_EQ(down->Rune, c.rune) << c.keys;
        EXPECT_EQ(down->RawKey, c.raw) << c.keys;
        EXPECT_NE(down->X11Keycode(), 0) << c.keys;
    }
}

TEST_F(InputTest, UnusedKeyIsForwardedToTheHostAndItsEchoDroppedOnce) {
    // Takes what has the rune a and refuses the rest, so of the two keys only b goes to the host.
    rec.use = [](const Event& e) { return e.Rune == U'a'; };
    ASSERT_TRUE(Xdotool({"key", "a", "b"}));
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventKeyUp) == 2; }));

    auto press = hostKey();
    ASSERT_TRUE(press);
    auto* kp = reinterpret_cast<xcb_key_press_event_t*>(press.get());
    EXPECT_TRUE(press->response_type & 0x80) << "sent by the editor";
    EXPECT_EQ(press->response_type & 0x7F, XCB_KEY_PRESS);
    // The forwarded copy is readdressed: `event` names the host and `child` the editor window, as
    // in a key event that the host gets for a pointer over its child.
    EXPECT_EQ(kp->event, host->id());
    EXPECT_EQ(kp->child, child());
    EXPECT_EQ(kp->event_x, 50);
    auto release = hostKey();
    ASSERT_TRUE(release);
    EXPECT_EQ(release->response_type & 0x7F, XCB_KEY_RELEASE);
    EXPECT_EQ(reinterpret_cast<xcb_key_press_event_t*>(release.get())->detail, kp->detail);
    EXPECT_FALSE(hostKey(100)) << "the used key a stays with the editor";

    // A host that sends the key back into the editor: the first copy is an echo.
    rec.events.clear();
    xcb_key_press_event_t back = *kp;
    back.response_type = XCB_KEY_PRESS;
    back.event = child();
    // Two identical copies go in. The first is dropped as the echo of the forwarded press and uses
    // up its entry, so the second counts as a real key and the total is 1.
    for (int i = 0; i < 2; i++) {
        xcb_send_event(conn->get(), 0, child(), XCB_EVENT_MASK_KEY_PRESS,
                       reinterpret_cast<const char*>(&back));
    }
    conn->sync();
    w->Pump(256);
    EXPECT_EQ(rec.count(EventKeyDown), 1);
}

TEST_F(InputTest, EchoListKeepsTheLastEightForwardedKeys) {
    // Refuses everything, so each of the five keys forwards both its press and its release.
    rec.use = [](const Event&) { return false; };
    ASSERT_TRUE(Xdotool({"key", "b", "c", "d", "e", "f"}));
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventKeyUp) == 5; }));
    ASSERT_EQ(display().echoes.size(), x11EchoLimit);
    // Ten keys were forwarded: the first press and release were pushed out.
    auto first = hostKey();
    ASSERT_TRUE(first);
    rec.events.clear();
    auto* kp = reinterpret_cast<xcb_key_press_event_t*>(first.get());
    kp->response_type = XCB_KEY_PRESS;
    kp->event = child();
    xcb_send_event(conn->get(), 0, child(), XCB_EVENT_MASK_KEY_PRESS,
                   reinterpret_cast<const char*>(kp));
    conn->sync();
    w->Pump(256);
    // The press sent back has lost its place in the list, so it arrives as a new key. Had the list
    // kept it, the count would be 0.
    EXPECT_EQ(rec.count(EventKeyDown), 1);
}

TEST_F(InputTest, AutoRepeatKeepsTheDecisionOfTheFirstPress) {
    int downs = 0;
    // Only the first press is refused; repeats would be taken if decided afresh.
    rec.use = [&](const Event& e) { return e.Kind == EventKeyDown && downs++ > 0; };
    xcb_key_press_event_t ev = {};
    ev.root = conn->root();
    ev.event = child();
    ev.same_screen = 1;
    ev.event_x = ev.root_x = 20;
    ev.event_y = ev.root_y = 20;
    ev.detail = 56;  // any code of the keymap
    auto send = [&](uint8_t type, uint32_t time) {
        ev.response_type = type;
        ev.time = time;
        // The event's bytes are copied into the request at the call, so the one `ev` can be
        // changed and sent again.
        xcb_send_event(conn->get(), 0, child(), keyMasks, reinterpret_cast<const char*>(&ev));
    };
    // The server's repeat: a release and a press with the same time, per repeat.
    send(XCB_KEY_PRESS, 1000);
    // The releases at 1030 and 1060 share their time with the press after them, which makes those
    // pairs repeats. The release at 1200 has no such partner and ends the key.
    send(XCB_KEY_RELEASE, 1030);
    send(XCB_KEY_PRESS, 1030);
    send(XCB_KEY_RELEASE, 1060);
    send(XCB_KEY_PRESS, 1060);
    send(XCB_KEY_RELEASE, 1200);
    conn->sync();
    w->Pump(256);
    // The handler sees all three presses and would take the second and third. The host still gets
    // every one of them, because the refusal of the first holds until the key is really released.
    EXPECT_EQ(rec.count(EventKeyDown), 3);
    int presses = 0, releases = 0;
    // Reads until 100 ms pass without another key event.
    while (auto e = hostKey(100)) {
        ((e->response_type & 0x7F) == XCB_KEY_PRESS ? presses : releases)++;
    }
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(releases, 3);

    // A press with another time is a new press and decided afresh: now used.
    send(XCB_KEY_PRESS, 2000);
    send(XCB_KEY_RELEASE, 2100);
    conn->sync();
    w->Pump(256);
    // `downs` is 3 by now, so the press at 2000 is taken. The handler returns false for its
    // release, yet that stays away from the host too: a release follows the decision made on its
    // press.
    EXPECT_FALSE(hostKey(100));
}

TEST_F(InputTest, UnmappingResetsHeldKeysSoTheirReleaseIsNotForwarded) {
    rec.use = [](const Event&) { return false; };
    ASSERT_TRUE(Xdotool({"keydown", "b"}));
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventKeyDown) == 1; }));
    auto press = hostKey();
    ASSERT_TRUE(press);
    xcb_unmap_window(conn->get(), child());
    conn->sync();
    // The loss of focus shows that the window has handled the unmapping. A release sent earlier
    // could still find the key held.
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventFocusOut) >= 1; }));
    // The forwarded press is turned into the matching release. It still reaches the handler as a
    // key-up, but with the held key forgotten it no longer goes on to the host.
    auto* kp = reinterpret_cast<xcb_key_press_event_t*>(press.get());
    kp->response_type = XCB_KEY_RELEASE;
    kp->event = child();
    xcb_send_event(conn->get(), 0, child(), XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char*>(kp));
    conn->sync();
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventKeyUp) == 1; }));
    EXPECT_FALSE(hostKey(100));
    // The server still holds b down, so it is let go for the sake of the tests that follow.
    Xdotool({"keyup", "b"});
}

TEST_F(InputTest, FocusFollowsSetInputFocusAndXembedMessages) {
    w->Focus();
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventFocusIn) == 1; }));
    xcb_set_input_focus(conn->get(), XCB_INPUT_FOCUS_NONE, host->id(), XCB_CURRENT_TIME);
    conn->sync();
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventFocusOut) == 1; }));

    // The host as an XEMBED embedder.
    const xcb_atom_t xembed = conn->atom("_XEMBED");
    auto message = [&](uint32_t code, uint32_t data1) {
        xcb_client_message_event_t m = {};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = child();
        m.type = xembed;
        // In an XEMBED message slot 0 is the time, slot 1 the message code, slot 2 a detail and
        // slot 3 the first data value, which for EMBEDDED_NOTIFY is the embedder's window id.
        // Slots not set here stay 0.
        m.data.data32[1] = code;
        m.data.data32[3] = data1;
        xcb_send_event(conn->get(), 0, child(), 0, reinterpret_cast<const char*>(&m));
    };
    rec.events.clear();
    message(0, host->id());  // EMBEDDED_NOTIFY
    message(4, 0);           // FOCUS_IN
    message(5, 0);           // FOCUS_OUT
    message(2, 0);           // WINDOW_DEACTIVATE
    message(9, 0);           // ignored
    conn->sync();
    w->Pump(256);
    // Five messages make three events: the first only records the embedder and code 9 is dropped.
    // WINDOW_DEACTIVATE reports a loss of focus even directly after FOCUS_OUT.
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(rec.events[0].Kind, EventFocusIn);
    EXPECT_EQ(rec.events[1].Kind, EventFocusOut);
    EXPECT_EQ(rec.events[2].Kind, EventFocusOut);
    EXPECT_EQ(x11Of(*w)->embedder, host->id());

    // With an embedder, focus is asked of it.
    w->Focus();
    // The request is addressed to the host window, which was created on this connection, so it
    // arrives here.
    auto req = conn->waitEvent([](const xcb_generic_event_t* e) {
        return (e->response_type & 0x7F) == XCB_CLIENT_MESSAGE;
    });
    ASSERT_TRUE(req);
    auto* m = reinterpret_cast<xcb_client_message_event_t*>(req.get());
    EXPECT_EQ(m->type, xembed);
    EXPECT_EQ(m->window, host->id());
    EXPECT_EQ(m->data.data32[1], 3u);  // REQUEST_FOCUS
}

}  // namespace
}  // namespace ui::native
