// The editor kit behind a real plug view, against an own Xvfb: attach and
// paint, pointer scaling, size and scale negotiated with the host, gestures
// ended on focus loss, a parent destroyed under the view, and many cycles.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "host/plugview.hpp"
#include "kit_fixture.hpp"
#include "tools/host/vst3/plugframe.hpp"
#include "x11/x11.hpp"

namespace ui::editorkit {
namespace {

using testsupport::x11::Xdotool;

// The fixture plays the host: open() makes the view, attach() puts it into the host window, and
// frame.fire() runs the timers the view registered. `conn` is a separate connection from the
// kit's, so the order in which the server handles requests from the two is not fixed.
class KitX11 : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testsupport::x11::UseServer(); }

    void open(Options opts = {}) {
        kit = std::make_unique<KitInstance>(content, std::move(opts));
        view = testhost::View{kit->inst.createView()};
        // A failed ASSERT leaves open() but not the test that called it.
        ASSERT_NE(view.v, nullptr);
        // The frame has to be set before attaching, because the view registers its timer and asks
        // for its size through it.
        view.setFrame(frame.iface());
    }
    // Runs after a failed assertion as well, and releases the view while the kit, frame, content
    // and window it uses still exist.
    void TearDown() override {
        if (view.v != nullptr) view.release();
    }
    vst3::tresult attach() { return view.attached(host.id()); }
    xcb_window_t child() {
        auto c = conn.children(host.id());
        return c.empty() ? 0 : c[0];
    }
    // Fires the host's timers until `done` holds (two seconds at most).
    bool tickUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Firing comes before the check and the check before the deadline, so there is at least
        // one tick, and a condition met by the last tick still counts.
        for (;;) {
            frame.fire();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // The server refuses a grab while another client holds the pointer, so trying one tells
    // whether the kit has it. A missing reply counts as grabbed too.
    bool grabbedByOthers() {
        auto* r = xcb_grab_pointer_reply(
            conn.get(),
            xcb_grab_pointer(conn.get(), 0, conn.root(), XCB_EVENT_MASK_BUTTON_RELEASE,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                             XCB_CURRENT_TIME),
            nullptr);
        const bool grabbed = r == nullptr || r->status != XCB_GRAB_STATUS_SUCCESS;
        free(r);
        // Gives back the grab the probe itself may have gained; if it gained none, this does
        // nothing. The sync makes sure the server has handled it before the test goes on.
        xcb_ungrab_pointer(conn.get(), XCB_CURRENT_TIME);
        conn.sync();
        return grabbed;
    }

    // Members are destroyed in reverse order: the view wrapper and the drag go first, then the
    // instance, then the content and frame it used, and the host window goes before its
    // connection.
    testsupport::x11::Connection conn;
    testsupport::x11::HostWindow host{conn, 0, 0, 800, 600};
    vst3host::PlugFrame frame;
    std::shared_ptr<Recorder> content = std::make_shared<Recorder>();
    std::unique_ptr<KitInstance> kit;
    // Tracked by the view, so it outlives it.
    ParamDrag drag;
    testhost::View view{nullptr};
};

TEST_F(KitX11, AttachPaintsPresentsAndIdleTicksPaintNothing) {
    open();
    ASSERT_EQ(attach(), vst3::kResultOk);
    // The logical size is already the target, so attaching asks the host for a timer and for no
    // resize.
    EXPECT_EQ(frame.calls(), std::vector<std::string>{"registerTimer 16"});
    EXPECT_EQ(content->attached, 1);
    EXPECT_EQ(content->paints, 1);
    EXPECT_EQ(content->painted, (EditorSize{100, 50}));
    EXPECT_EQ(content->scaleX, 1);

    frame.fire();
    frame.fire();
    EXPECT_EQ(content->ticks, 2);
    EXPECT_EQ(content->paints, 1) << "nothing changed, nothing painted";
    const xcb_window_t w = child();
    ASSERT_NE(w, 0u);
    testsupport::x11::Pixels px = testsupport::x11::ReadPixels(conn, w, 0, 0, 100, 50);
    ASSERT_EQ(px.width, 100);
    // Three corners and the middle are read, so a wrong row length or an unpainted edge would
    // show, not just a wrong colour.
    for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {50, 25}, {99, 49}}) {
        uint8_t r, g, b;
        px.rgb(x, y, r, g, b);
        EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{200, 40, 10}))
            << x << "," << y;
    }

    // Red and blue stay as they were, so the green value alone tells the new frame from the old
    // one below.
    content->color[1] = 255;
    content->invalidateOnTick = true;
    frame.fire();
    EXPECT_EQ(content->paints, 2) << "an invalidating tick repaints once";
    // The frame went out on the kit's own connection: the server may serve
    // this connection's read before it, so read until the new frame is there.
    uint8_t r = 0, g = 0, b = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        px = testsupport::x11::ReadPixels(conn, w, 0, 0, 100, 50);
        ASSERT_EQ(px.width, 100);
        px.rgb(10, 10, r, g, b);
    } while (g != 255 && std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(g, 255);

    EXPECT_EQ(view.removed(), vst3::kResultOk);
    EXPECT_EQ(content->detached, 1);
    EXPECT_TRUE(frame.timers().empty());
    EXPECT_EQ(child(), 0u) << "the window is gone";
}

TEST_F(KitX11, ScaleBeforeAttachResizesThroughTheHostAndScalesThePointer) {
    Options o;
    o.Scalable = true;
    o.Input = native::InputHover;
    open(o);
    // Has the frame answer resizeView with onSize, so the view is at its scaled size by the time
    // attach() returns.
    frame.resizeCallsOnSize = true;
    EXPECT_EQ(view.size().right, 100);
    ASSERT_EQ(view.scale(2), vst3::kResultOk);
    ASSERT_EQ(attach(), vst3::kResultOk);
    // The factor was set with no window open, so the request for 200 by 100 waits until attach and
    // follows the timer's registration in the list.
    EXPECT_EQ(frame.calls()[1], "resizeView 0 0 200 100");
    EXPECT_EQ(view.size().right, 200);
    EXPECT_EQ(content->painted, (EditorSize{200, 100}));
    EXPECT_EQ(content->scaleX, 2);
    EXPECT_EQ(content->scaleY, 2);

    ASSERT_EQ(view.wheel(1), vst3::kResultOk);
    const native::Event* wheel = content->last(native::EventWheel);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->X, 0) << "no pointer seen yet";
    EXPECT_EQ(wheel->WheelY, 1);

    // The host window sits at the screen's origin, so screen and view positions agree. Halved by
    // the scale of 2, 50 and 21 become 25 and 10.5, and the half is kept.
    ASSERT_TRUE(Xdotool({"mousemove", "50", "21"}));
    ASSERT_TRUE(tickUntil([&] { return content->last(native::EventPointerMove) != nullptr; }));
    const native::Event* move = content->last(native::EventPointerMove);
    EXPECT_EQ(move->X, 25);
    EXPECT_EQ(move->Y, 10.5);
    ASSERT_EQ(view.wheel(-1), vst3::kResultOk);
    // Looked up again because the new event may have made the vector move its elements, which
    // leaves the earlier pointers invalid. The event carries the last pointer position, as the
    // host's wheel call gives none.
    wheel = content->last(native::EventWheel);
    EXPECT_EQ(wheel->X, 25);
    EXPECT_EQ(wheel->Y, 10.5);
    EXPECT_EQ(wheel->WheelY, -1);
}

TEST_F(KitX11, HostKeysReachTheContentWhileTheWindowIsOpen) {
    open();
    EXPECT_EQ(view.v->lpVtbl->onKeyDown(view.v, u'a', 0, 0), vst3::kResultFalse) << "detached";
    ASSERT_EQ(attach(), vst3::kResultOk);
    EXPECT_EQ(view.v->lpVtbl->onKeyDown(view.v, u'a', 0, 0), vst3::kResultOk);
    EXPECT_EQ(view.v->lpVtbl->onKeyUp(view.v, u'a', 0, 0), vst3::kResultOk);
    // The recorder writes the character as a number, and 97 is 'a'. The key pressed before
    // attaching left no entry.
    EXPECT_EQ(content->keys, (std::vector<std::string>{"97 down", "97 up"}));
}

TEST_F(KitX11, RefusedScaledSizeFallsBackToTheWindowSize) {
    content->logical = {400, 300};
    Options o;
    o.Scalable = true;
    open(o);
    frame.resizeResult = vst3::kResultFalse;
    ASSERT_EQ(view.scale(1.5f), vst3::kResultOk);
    ASSERT_EQ(attach(), vst3::kResultOk);
    EXPECT_EQ(frame.calls()[1], "resizeView 0 0 600 450");
    vst3::ViewRect scaled{0, 0, 600, 450}, plain{0, 0, 400, 300};
    // The view has a fixed size and accepts just its target. After the refusal that target is 400
    // by 300 again, so the host can no longer apply the 600 by 450 it turned down.
    EXPECT_EQ(view.onSize(&scaled), vst3::kResultFalse) << "the wish was given up";
    EXPECT_EQ(view.onSize(&plain), vst3::kResultOk);
    EXPECT_EQ(content->painted, (EditorSize{400, 300}));
}

TEST_F(KitX11, PointerDragReachesTheHostAndFocusLossEndsIt) {
    open();
    bool captured = false;
    drag = ParamDrag(HostParams(kit->ctx.Parameters));
    content->onEvent = [&](Kit& k, const native::Event& e) {
        if (e.Kind == native::EventPointerDown) {
            ASSERT_TRUE(drag.Begin(0, e.X, e.Y).ok());
            k.Track(&drag);
            // Tracked twice on purpose: a drag listed twice must still be ended once when the
            // focus goes.
            k.Track(&drag);
            captured = k.Capture();
        } else if (e.Kind == native::EventPointerMove && drag.Active()) {
            // The view is 100 wide, so X / 100 is the normalized value and 60 gives 0.6. The first
            // move, to 10, comes before the press and is skipped because no gesture is active.
            drag.Set(e.X / 100);
        } else if (e.Kind == native::EventPointerUp) {
            drag.End();
            k.ReleaseCapture();
        }
    };
    ASSERT_EQ(attach(), vst3::kResultOk);
    vst3host::ComponentHandler& handler = kit->inst.handler;

    ASSERT_TRUE(Xdotool(
        {"mousemove", "10", "10", "mousedown", "1", "mousemove", "60", "10", "mouseup", "1"}));
    ASSERT_TRUE(tickUntil([&] { return content->last(native::EventPointerUp) != nullptr; }));
    EXPECT_TRUE(captured);
    EXPECT_EQ(handler.calls(),
              (std::vector<std::string>{"beginEdit 0", "performEdit 0 0.6", "endEdit 0"}));
    frame.fire();
    EXPECT_FALSE(grabbedByOthers());

    // Without this the wait below would be met at once by the press of the first drag.
    content->events.clear();
    ASSERT_TRUE(Xdotool({"mousedown", "1"}));
    ASSERT_TRUE(tickUntil([&] { return content->last(native::EventPointerDown) != nullptr; }));
    EXPECT_TRUE(drag.Active());
    EXPECT_TRUE(grabbedByOthers());
    ASSERT_EQ(view.focus(false), vst3::kResultOk);
    EXPECT_FALSE(drag.Active());
    EXPECT_EQ(handler.calls().back(), "endEdit 0") << "each gesture ended once";
    // The first drag made three calls. The second has a press and no move, so it adds a beginEdit
    // and an endEdit.
    EXPECT_EQ(handler.calls().size(), 5u);
    frame.fire();  // its round trip makes sure the server has seen the ungrab
    EXPECT_FALSE(grabbedByOthers()) << "focus loss released the pointer grab";
    // The button is still down on the server, so it is let go before another test uses the
    // pointer.
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
}

TEST_F(KitX11, InsideAGtkSocketXembedFocusLossEndsTheGesture) {
    using namespace std::chrono_literals;
    testsupport::x11::Process gtk(
        {"/usr/bin/python3",
         std::string(std::getenv("MORVANE_SOURCE_DIR")) + "/tests/ui/native/gtk_socket.py"});
    // The script prints both window IDs on one line. If none comes in time, nothing is parsed and
    // `socket` stays 0, which the assertion below catches.
    std::istringstream ids(gtk.readLine(10s));
    uint32_t socket = 0, toplevel = 0;
    ids >> socket >> toplevel;
    ASSERT_NE(socket, 0u) << "the GTK socket did not start";

    Options o;
    o.Input = native::InputKeyboard;
    open(o);
    ASSERT_EQ(view.attached(socket), vst3::kResultOk);
    ASSERT_NE(content->kit, nullptr);
    // Let the socket's embedding notice arrive, so focus goes through XEMBED.
    const auto settle = std::chrono::steady_clock::now() + 300ms;
    // The result is not needed: the condition holds after 300 ms, well within the two seconds
    // tickUntil allows. Ticks go on meanwhile, so the kit can handle what arrives.
    tickUntil([&] { return std::chrono::steady_clock::now() >= settle; });
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(toplevel)}));
    content->kit->Window()->Focus();
    ASSERT_TRUE(tickUntil([&] { return content->last(native::EventFocusIn) != nullptr; }));

    drag = ParamDrag(HostParams(kit->ctx.Parameters));
    ASSERT_TRUE(drag.Begin(1, 0, 0).ok());
    content->kit->Track(&drag);
    // Cleared before the command is sent, so a FocusOut found later belongs to this change of
    // focus.
    content->events.clear();
    gtk.write("entry\n");
    ASSERT_EQ(gtk.readLine(), "ok");
    ASSERT_TRUE(tickUntil([&] { return content->last(native::EventFocusOut) != nullptr; }));
    EXPECT_FALSE(drag.Active());
    // No value was set during the gesture, so the host sees its start and its end with no
    // performEdit between them.
    EXPECT_EQ(kit->inst.handler.calls(), (std::vector<std::string>{"beginEdit 1", "endEdit 1"}));

    // The view is removed before the script quits, because the socket it sits in belongs to that
    // process.
    EXPECT_EQ(view.removed(), vst3::kResultOk);
    gtk.write("quit\n");
    gtk.wait(2s);
}

TEST_F(KitX11, ParentDestroyedWhileAttachedRemovesTheViewAtTheNextTick) {
    open();
    ASSERT_EQ(attach(), vst3::kResultOk);
    host.destroy();
    // The server destroys the kit's window together with its parent. Waiting for that here means
    // the ticks below run with the window already gone.
    conn.sync();
    ASSERT_TRUE(tickUntil([&] { return content->detached == 1; }));
    EXPECT_NE(content->last(native::EventDestroyed), nullptr);
    EXPECT_TRUE(frame.timers().empty()) << "the tick timer stopped with the window";
    EXPECT_EQ(view.removed(), vst3::kResultOk) << "the plug view still counted it attached";
    EXPECT_EQ(content->detached, 1) << "and the kit's Remove then did nothing";
}

TEST_F(KitX11, FailedAttachLeavesNoWindowTimerOrConnection) {
    // Counted before the view is made, so a descriptor kept by either failed attach would show in
    // the comparison.
    const int fds = testsupport::x11::CountFds();
    open();
    EXPECT_EQ(view.attached(0x3FFFFF), vst3::kResultFalse) << "no such parent";

    vst3host::PlugFrame noLoop(false);
    view.setFrame(noLoop.iface());
    EXPECT_EQ(attach(), vst3::kResultFalse) << "no host timer";
    conn.sync();
    EXPECT_EQ(child(), 0u);
    EXPECT_EQ(content->attached, 0);
    EXPECT_EQ(testsupport::x11::CountFds(), fds);

    // `noLoop` is local to this test, so the fixture's frame takes its place before TearDown uses
    // the view.
    view.setFrame(frame.iface());
    EXPECT_EQ(attach(), vst3::kResultOk) << "a later attach still works";
}

TEST_F(KitX11, TwoHundredAttachCyclesLeaveNothingBehind) {
    open();
    // A first cycle settles process-wide state (the client library's one-time set-up).
    ASSERT_EQ(attach(), vst3::kResultOk);
    ASSERT_EQ(view.removed(), vst3::kResultOk);
    // The baseline is taken with the view removed, the same state in which the counts are compared
    // after the loop.
    const int fds = testsupport::x11::CountFds();
    const int threads = testsupport::x11::CountThreads();
    for (int i = 0; i < 200; i++) {
        ASSERT_EQ(attach(), vst3::kResultOk) << i;
        frame.fire();
        ASSERT_EQ(view.removed(), vst3::kResultOk) << i;
    }
    EXPECT_EQ(testsupport::x11::CountFds(), fds);
    EXPECT_EQ(testsupport::x11::CountThreads(), threads);
    EXPECT_TRUE(frame.timers().empty());
    EXPECT_EQ(frame.loopRefs(), 0);
    conn.sync();
    EXPECT_EQ(child(), 0u);
    // The first cycle and the 200 of the loop make 201, and an equal count of detaches shows that
    // the calls came in pairs.
    EXPECT_EQ(content->attached, 201);
    EXPECT_EQ(content->detached, 201);
}

}  // namespace
}  // namespace ui::editorkit
