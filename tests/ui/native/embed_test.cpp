/*
 * Embeds the editor window in two foreign hosts, a GTK socket run by a Python script and the
 * tabbed program, and checks that it shows its frame in both. Each host prints its window id, the
 * editor opens inside that window, and the test pumps the editor while it reads pixels and
 * attributes over a connection of its own. The GTK case also covers the XEMBED embedder and the
 * focus, while in tabbed the window has to work with no embedder recorded.
 */
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <sstream>

#include "native_fixture.hpp"
#include "ui/native/x11_window_p.hpp"

namespace ui::native {
namespace {

using testsupport::x11::Connection;
using testsupport::x11::Process;
using testsupport::x11::ReadPixels;
using testsupport::x11::UseServer;
using testsupport::x11::Xdotool;
using namespace std::chrono_literals;

// Gives 0 when the query fails, for example because the window no longer exists.
xcb_visualid_t visualOf(Connection& conn, xcb_window_t w) {
    auto* a = xcb_get_window_attributes_reply(conn.get(), xcb_get_window_attributes(conn.get(), w),
                                              nullptr);
    const xcb_visualid_t v = a != nullptr ? a->visual : 0;
    free(a);
    return v;
}

std::shared_ptr<Window> openIn(uint32_t parent, Recorder& rec) {
    Options o;
    o.Size = {300, 158};
    o.Title = "Morvane";
    o.Input = InputKeyboard;
    o.Handler = rec.handler();
    auto r = Open(PlatformX11, parent, o);
    // Reported without ending the test, so callers assert on the returned pointer before they use
    // it.
    EXPECT_TRUE(r.err.ok()) << r.err.message();
    return r.value;
}

void expectShowsFrame(Connection& conn, Window& w) {
    // A checkerboard of single pixels: (0, 0) has an even sum and gets 0x10A0E0, (1, 0) an odd one
    // and gets 0xC03010, and the last pixel, 299 + 157 = 456, is even again. The values read back
    // lack the trailing alpha byte FF.
    Frame f(300, 158, [](int x, int y) { return (x + y) % 2 ? 0xC03010FFu : 0x10A0E0FFu; });
    ASSERT_TRUE(w.Present(f.img).ok());
    // GetImage needs the window wholly visible, and the embedder's map clears
    // it to the background: the frame is back once the Expose it sends has
    // been pumped, which a read on another connection can overtake.
    testsupport::x11::Pixels px;
    PumpUntil(w, [&] {
        px = ReadPixels(conn, x11Of(w)->id, 0, 0, 300, 158);
        return !px.values.empty() && px.at(0, 0) != 0;
    });
    ASSERT_EQ(px.values.size(), 300u * 158u);
    EXPECT_EQ(px.at(0, 0), 0x10A0E0u);
    EXPECT_EQ(px.at(1, 0), 0xC03010u);
    EXPECT_EQ(px.at(299, 157), 0x10A0E0u);
}

TEST(EmbedTest, GtkSocketEmbedsAndDrivesXembedFocus) {
    ASSERT_FALSE(UseServer(24).empty());
    Connection conn;
    Process gtk({"/usr/bin/python3", std::string(std::getenv("MORVANE_SOURCE_DIR")) +
                                         "/tests/ui/native/gtk_socket.py"});
    // The script's first line holds both ids. If the line is empty they keep their 0, which the
    // assertion catches.
    std::istringstream ids(gtk.readLine(10s));
    uint32_t socket = 0, toplevel = 0;
    ids >> socket >> toplevel;
    ASSERT_NE(socket, 0u) << "the GTK socket did not start";
    // The socket has to differ from the root's visual, or the comparison after opening would also
    // pass for a window that simply took the root's.
    EXPECT_NE(visualOf(conn, socket), conn.screen()->root_visual);

    Recorder rec;
    auto w = openIn(socket, rec);
    ASSERT_TRUE(w);
    auto& x = *x11Of(*w);
    EXPECT_EQ(visualOf(conn, x.id), visualOf(conn, socket));
    ASSERT_TRUE(PumpUntil(
        *w, [&] { return x.embedder != 0; }, 3s));
    EXPECT_EQ(x.embedder, socket);
    expectShowsFrame(conn, *w);

    // The embedder's window becomes active, the editor asks for focus and gets it.
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(toplevel)}));
    // Drops earlier focus events, so that one of them can't end the wait.
    rec.events.clear();
    w->Focus();
    ASSERT_TRUE(PumpUntil(
        *w, [&] { return rec.count(EventFocusIn) > 0; }, 3s));
    gtk.write("entry\n");
    ASSERT_EQ(gtk.readLine(), "ok");
    ASSERT_TRUE(PumpUntil(
        *w, [&] { return rec.count(EventFocusOut) > 0; }, 3s));

    w->Close();
    gtk.write("quit\n");
    gtk.wait(2s);
}

TEST(EmbedTest, TabbedHostsTheWindowWithoutEmbeddedNotify) {
    ASSERT_FALSE(UseServer(24).empty());
    Connection conn;
    Process tabbed({"tabbed"});
    // Base 0 accepts a 0x prefix as well as plain decimal digits.
    const uint32_t xid = uint32_t(std::stoul(tabbed.readLine(5s), nullptr, 0));
    ASSERT_NE(xid, 0u);
    Recorder rec;
    auto w = openIn(xid, rec);
    ASSERT_TRUE(w);
    auto& x = *x11Of(*w);
    // tabbed maps and resizes its clients itself.
    ASSERT_TRUE(PumpUntil(*w, [&] {
        // Any width other than the 300 asked for at opening shows that the host has resized the
        // window.
        auto* g = xcb_get_geometry_reply(conn.get(), xcb_get_geometry(conn.get(), x.id), nullptr);
        const bool resized = g != nullptr && g->width != 300;
        free(g);
        return resized;
    }));
    // Pumps for the full 100 ms, so that a late embedder message would have arrived before the
    // check for 0.
    PumpUntil(
        *w, [] { return false; }, 100ms);
    EXPECT_EQ(x.embedder, 0u);
    EXPECT_TRUE(w->Alive());
    expectShowsFrame(conn, *w);
    w->Close();
}

}  // namespace
}  // namespace ui::native
