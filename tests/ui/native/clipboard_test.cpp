/*
 * Tests the editor window's clipboard against real X11 peers: the xclip program, a bare xcb
 * requestor and a small selection owner written in the test. The fixture opens the window inside a
 * host window, and its recorder collects the events that pastes produce. Copies are checked from
 * outside, through another process or connection, while pastes are checked by pumping the window
 * until a clipboard event arrives. Ownership changes hands asynchronously, so the tests wait for a
 * new owner, an event or a finished thread before they assert.
 */
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "native_fixture.hpp"
#include "ui/native/x11_clipboard_p.hpp"
#include "ui/native/x11_window_p.hpp"

namespace ui::native {
namespace {

using testsupport::x11::Connection;
using testsupport::x11::CountThreads;
using testsupport::x11::HostWindow;
using testsupport::x11::Process;
using testsupport::x11::UseServer;
using namespace std::chrono_literals;

testsupport::x11::RunResult xclip(const std::vector<std::string>& argv) {
    return testsupport::x11::Run(argv);
}

// Keeps its defaults (false, 0, empty) when the owner refuses, so a refused target is compared
// field by field just like a served one.
struct Converted {
    bool ok = false;
    xcb_atom_t type = 0;
    std::string bytes;
};

// Asks the clipboard owner for `target` as an ordinary requestor does.
Converted convert(Connection& conn, xcb_atom_t target) {
    xcb_connection_t* c = conn.get();
    // The requestor is a 1x1 input-only window that is never mapped: it is there only to receive
    // the SelectionNotify and to hold the property with the reply.
    const xcb_window_t req = xcb_generate_id(c);
    xcb_create_window(c, 0, req, conn.root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t prop = conn.atom("TEST_CONVERT");
    xcb_convert_selection(c, req, conn.atom("CLIPBOARD"), target, prop, XCB_CURRENT_TIME);
    Converted out;
    auto ev = conn.waitEvent([](const xcb_generic_event_t* e) {
        return (e->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
    });
    // A refusing owner answers with property None, which differs from `prop`, and a timeout leaves
    // `ev` null; both ways `out.ok` stays false.
    if (ev && reinterpret_cast<xcb_selection_notify_event_t*>(ev.get())->property == prop) {
        auto* r = xcb_get_property_reply(
            c, xcb_get_property(c, 1, req, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
        if (r != nullptr) {
            out.ok = true;
            out.type = r->type;
            out.bytes.assign(static_cast<const char*>(xcb_get_property_value(r)),
                             size_t(xcb_get_property_value_length(r)) * (r->format / 8));
            free(r);
        }
    }
    xcb_destroy_window(c, req);
    conn.sync();
    return out;
}

// Gives 0 when nobody owns the clipboard and also when the query fails.
xcb_window_t selectionOwner(Connection& conn) {
    auto* r = xcb_get_selection_owner_reply(
        conn.get(), xcb_get_selection_owner(conn.get(), conn.atom("CLIPBOARD")), nullptr);
    const xcb_window_t w = r != nullptr ? r->owner : 0;
    free(r);
    return w;
}

class ClipboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(UseServer(24).empty());
        conn = std::make_unique<Connection>();
        host = std::make_unique<HostWindow>(*conn, 0, 0, 200, 100);
        Options o;
        o.Size = {100, 50};
        o.Input = InputKeyboard;
        o.Handler = rec.handler();
        auto r = Open(PlatformX11, host->id(), o);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use `w`
        // without checking it.
        ASSERT_TRUE(r.err.ok()) << r.err.message();
        w = r.value;
    }

    // Starts xclip offering `text` and waits until it owns the clipboard.
    std::unique_ptr<Process> offerWithXclip(const std::string& text) {
        // The owner seen before the start is the reference: xclip has taken over once the owner
        // window differs from it, whether that was 0 or the editor's own owner.
        const xcb_window_t before = selectionOwner(*conn);
        auto p = std::make_unique<Process>(std::vector<std::string>{
            "xclip", "-selection", "clipboard", "-i", "-quiet", "-loops", "10"});
        p->write(text);
        p->write("");
        // xclip claims the selection at some moment after its start, so this polls for up to 3 s.
        // Running into the deadline only ends the loop; the expectation after it reports the
        // failure.
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (selectionOwner(*conn) == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_NE(selectionOwner(*conn), before);
        return p;
    }

    // The answer comes out of the window's event handling, so the request must be followed by
    // pumping. Older events are dropped first, or an earlier clipboard event would end the wait at
    // once. Callers check the result for null before reading it.
    const Event* paste() {
        rec.events.clear();
        w->RequestClipboardText();
        PumpUntil(*w, [&] { return rec.count(EventClipboard) > 0; });
        return rec.last(EventClipboard);
    }

    std::unique_ptr<Connection> conn;
    std::unique_ptr<HostWindow> host;
    Recorder rec;
    std::shared_ptr<Window> w;
};

TEST_F(ClipboardTest, CopiedTextIsReadByXclipWithExactlyFourTargets) {
    const std::string text = "Transition 0.05 \xC3\xA9 \xE2\x82\xAC";  // é €
    ASSERT_TRUE(w->SetClipboardText(text).ok());
    EXPECT_EQ(xclip({"xclip", "-selection", "clipboard", "-o"}).out, text);
    // xclip prints one name per line in the order of the owner's list, so this pins the order as
    // well as the set.
    EXPECT_EQ(xclip({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}).out,
              "TARGETS\nUTF8_STRING\nSTRING\nTEXT\n");
    // The text stays offered after the editor is gone.
    w->Close();
    EXPECT_EQ(xclip({"xclip", "-selection", "clipboard", "-o"}).out, text);
}

TEST_F(ClipboardTest, EachTargetGetsItsEncoding) {
    const xcb_atom_t utf8 = conn->atom("UTF8_STRING"), textAtom = conn->atom("TEXT");
    // One copied text, the target asked for and the reply expected. `bytes` is in the encoding of
    // `type`, so it is not always UTF-8.
    struct Case {
        std::string text;
        xcb_atom_t target;
        bool ok;
        xcb_atom_t type;
        std::string bytes;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC", XCB_ATOM_STRING, true, XCB_ATOM_STRING, "caf\xE9 ?"},
        {"caf\xC3\xA9 \xE2\x82\xAC", textAtom, true, utf8, "caf\xC3\xA9 \xE2\x82\xAC"},
        {"caf\xC3\xA9", textAtom, true, XCB_ATOM_STRING, "caf\xE9"},
        {"caf\xC3\xA9", utf8, true, utf8, "caf\xC3\xA9"},
        {"caf\xC3\xA9", conn->atom("text/html"), false, 0, ""},
    };
    // TEXT leaves the type to the owner: text that fits Latin-1 goes out as STRING, with é as the
    // single byte E9, while a euro sign makes it UTF8_STRING. A request for STRING can't change
    // type, so there the euro becomes '?'.
    for (const auto& c : cases) {
        ASSERT_TRUE(w->SetClipboardText(c.text).ok());
        const Converted got = convert(*conn, c.target);
        EXPECT_EQ(got.ok, c.ok) << c.text << " as target " << c.target;
        EXPECT_EQ(got.type, c.type) << c.text << " as target " << c.target;
        EXPECT_EQ(got.bytes, c.bytes) << c.text << " as target " << c.target;
    }
}

TEST_F(ClipboardTest, CopyLimitsTextToSixtyFourKilobytes) {
    // The limit is inclusive: exactly maxClipboardBytes bytes are accepted, one more is refused,
    // and so is an empty text.
    const std::string most(maxClipboardBytes, 'x');
    ASSERT_TRUE(w->SetClipboardText(most).ok());
    EXPECT_EQ(xclip({"xclip", "-selection", "clipboard", "-o"}).out.size(), most.size());
    EXPECT_TRUE(w->SetClipboardText(most + "x").Is(ErrClipboardText));
    EXPECT_TRUE(w->SetClipboardText("").Is(ErrClipboardText));
    w->Close();
    EXPECT_TRUE(w->SetClipboardText("x").Is(ErrWindowClosed));
}

TEST_F(ClipboardTest, OwnerGivesUpWhenXclipTakesTheClipboard) {
    ASSERT_TRUE(w->SetClipboardText("ours").ok());
    // Taken before xclip steps in, because the owner window reads as 0 afterwards and the wait
    // needs the old id.
    const xcb_window_t first = x11ClipboardOwnerWindow();
    ASSERT_NE(first, 0u);
    // This count includes the running owner thread, so one less means that it has ended.
    const int threads = CountThreads();
    auto offer = offerWithXclip("theirs");
    ASSERT_TRUE(x11WaitClipboardOwnerDone(first, 2s));
    EXPECT_EQ(x11ClipboardOwnerWindow(), 0u);
    // The owner is done before its thread has quite left the task list.
    for (int tries = 0; tries < 200 && CountThreads() != threads - 1; ++tries) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(CountThreads(), threads - 1);
    EXPECT_EQ(xclip({"xclip", "-selection", "clipboard", "-o"}).out, "theirs");

    // The next copy makes a new owner with its own connection and thread.
    ASSERT_TRUE(w->SetClipboardText("ours again").ok());
    EXPECT_NE(x11ClipboardOwnerWindow(), 0u);
    // Back at the count taken with the first owner, so exactly one thread was added.
    EXPECT_EQ(CountThreads(), threads);
    EXPECT_EQ(xclip({"xclip", "-selection", "clipboard", "-o"}).out, "ours again");
}

TEST_F(ClipboardTest, PasteReadsTextOfferedByXclip) {
    auto offer = offerWithXclip("pasted \xC3\xBCn\xC3\xAF");
    const Event* e = paste();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Ok);
    EXPECT_EQ(e->Text, "pasted \xC3\xBCn\xC3\xAF");
    EXPECT_EQ(x11Of(*w)->pasteRequestor, 0u);
}

TEST_F(ClipboardTest, SecondPasteRequestCancelsTheFirst) {
    // Our own owner: xclip exits on the error of writing to the cancelled requestor.
    ASSERT_TRUE(w->SetClipboardText("once").ok());
    rec.events.clear();
    // No pump between the two calls, so the second request is made before the first can have been
    // answered through the event loop.
    w->RequestClipboardText();
    w->RequestClipboardText();
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventClipboard) > 0; }));
    // The predicate is never true, so this pumps for the full 150 ms and gives an unwanted second
    // answer time to show up before the count.
    PumpUntil(
        *w, [] { return false; }, 150ms);
    EXPECT_EQ(rec.count(EventClipboard), 1);
    EXPECT_EQ(rec.last(EventClipboard)->Text, "once");
}

TEST_F(ClipboardTest, PasteFallsBackToStringWhenUtf8IsRefused) {
    // A small owner that only speaks STRING, in Latin-1.
    Connection owner;
    xcb_connection_t* c = owner.get();
    const xcb_window_t ow = xcb_generate_id(c);
    xcb_create_window(c, 0, ow, owner.root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = owner.atom("CLIPBOARD");
    // The sync that follows matters: the paste runs over a different connection and must already
    // find this owner in place.
    xcb_set_selection_owner(c, ow, clipboard, XCB_CURRENT_TIME);
    owner.sync();
    // The serving thread writes this and the test reads it only after the join, so it needs no
    // lock. `stop` is used by both while they run and is therefore atomic.
    std::vector<xcb_atom_t> asked;
    std::atomic<bool> stop = false;
    // paste() blocks in its pump, so the owner has to answer from another thread. The 20 ms
    // timeout makes the loop look at `stop` even when no request comes.
    std::thread serve([&] {
        while (!stop) {
            auto ev = owner.waitEvent(
                [](const xcb_generic_event_t* e) {
                    return (e->response_type & 0x7F) == XCB_SELECTION_REQUEST;
                },
                20ms);
            if (!ev) continue;
            auto* req = reinterpret_cast<xcb_selection_request_event_t*>(ev.get());
            asked.push_back(req->target);
            // Zeroed, so `property` starts as None, which tells the requestor that the target is
            // refused. Only the STRING branch fills it in.
            xcb_selection_notify_event_t n = {};
            n.response_type = XCB_SELECTION_NOTIFY;
            n.time = req->time;
            n.requestor = req->requestor;
            n.selection = req->selection;
            n.target = req->target;
            if (req->target == XCB_ATOM_STRING) {
                // Stored before the notify is sent, since the requestor reads the property on that
                // notify. The five bytes are c, a, f, E9 and '!'.
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, req->property,
                                    XCB_ATOM_STRING, 8, 5, "caf\xE9!");
                n.property = req->property;
            }
            xcb_send_event(c, 0, req->requestor, 0, reinterpret_cast<const char*>(&n));
            xcb_flush(c);
        }
    });
    const Event* e = paste();
    stop = true;
    serve.join();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Ok);
    // The Latin-1 byte E9 has become the UTF-8 pair C3 A9.
    EXPECT_EQ(e->Text, "caf\xC3\xA9!");
    // UTF8_STRING is asked first and STRING only after the refusal, each once.
    EXPECT_EQ(asked, (std::vector<xcb_atom_t>{owner.atom("UTF8_STRING"), XCB_ATOM_STRING}));
}

TEST_F(ClipboardTest, PasteWithoutOwnerOrWindowReportsFailure) {
    // Text copied by an earlier test can outlive its window, so the selection is explicitly left
    // without an owner.
    xcb_set_selection_owner(conn->get(), XCB_WINDOW_NONE, conn->atom("CLIPBOARD"),
                            XCB_CURRENT_TIME);
    conn->sync();
    const Event* e = paste();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->Ok);
    EXPECT_EQ(e->Text, "");

    // The server destroys subwindows along with their parent, so the editor loses its window
    // without a call to Close. That is why the copy at the end gives ErrClipboardText and not
    // ErrWindowClosed.
    host->destroy();
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventDestroyed) == 1; }));
    rec.events.clear();
    w->RequestClipboardText();  // answered at once, without a pump
    ASSERT_EQ(rec.count(EventClipboard), 1);
    EXPECT_FALSE(rec.last(EventClipboard)->Ok);
    EXPECT_TRUE(w->SetClipboardText("x").Is(ErrClipboardText));
}

}  // namespace
}  // namespace ui::native
