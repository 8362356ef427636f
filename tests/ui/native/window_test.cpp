/*
 * Tests the embedded window against a real X server, from opening to the loss of its parent or of
 * the server itself. Frames go in through Present, and the tests read the pixels back over a
 * separate connection and compare them with values computed here. WindowTest runs at depths 24 and
 * 16, while the later tests cover a parent with another visual, refused arguments, leaks and a
 * stopped server. Pump delivers events on the calling thread, so tests that wait for one have to
 * keep pumping. The last test checks the splitting of rows into requests without any server.
 */
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

#include "native_fixture.hpp"
#include "ui/native/x11_window_p.hpp"

namespace ui::native {
namespace {

using testsupport::x11::Connection;
using testsupport::x11::CountFds;
using testsupport::x11::CountThreads;
using testsupport::x11::HostWindow;
using testsupport::x11::ReadPixels;
using testsupport::x11::UseServer;

// The pixel value a colour must have under the read-back masks.
uint32_t expectedPixel(const testsupport::x11::Pixels& px, uint32_t rgba) {
    // Scales a channel to its mask with rounding, without using the tested code. For mask 0xF800
    // the shift is 11 and the maximum 31, so 128 gives (31 * 128 + 127) / 255 = 16, stored as
    // 0x8000. The mask must not be zero, since counting its trailing zeros would be undefined.
    auto ch = [](uint32_t mask, uint32_t c) {
        const int shift = __builtin_ctz(mask);
        const uint32_t max = mask >> shift;
        return ((max * c + 127) / 255) << shift;
    };
    return ch(px.red, rgba >> 24) | ch(px.green, (rgba >> 16) & 0xFF) |
           ch(px.blue, (rgba >> 8) & 0xFF);
}

// Eight colour bars with a horizontal gradient in the lower half.
uint32_t bars(int x, int y) {
    // One entry has alpha 0 and must still appear in its full colour, as alpha plays no part in
    // the expected pixel.
    static const uint32_t colors[] = {0xFFFFFFFF, 0xFF0000FF, 0x00FF00FF, 0x0000FFFF,
                                      0x808080FF, 0x123456FF, 0xFEDCBA00, 0x000000FF};
    // At 300 pixels the last column gives 299 / 38 = 7, so all eight colours appear and the last
    // bar is a little narrower.
    if (y < 80) return colors[(x / 38) % 8];
    // Runs from 0 at the left to 255 at x=299. A wider image would make 255 - v wrap around.
    const uint32_t v = uint32_t(x * 255 / 299);
    return v << 24 | (255 - v) << 16 | uint32_t(y) << 8 | 0xFF;
}

// The parameter is the depth of the X server the test runs against.
class WindowTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_FALSE(UseServer(GetParam()).empty());
        conn = std::make_unique<Connection>();
        ASSERT_TRUE(conn->ok());
        host = std::make_unique<HostWindow>(*conn, 0, 0, 400, 300);
    }

    // A parent of 0 stands for the fixture's host. The handler refers to rec, so the recorder has
    // to outlive the window's use of it.
    std::shared_ptr<Window> open(Size size = {300, 158}, InputMask input = InputKeyboard,
                                 bool passive = false, uint32_t parent = 0,
                                 uint32_t background = 0) {
        Options o;
        o.Background = background;
        o.Size = size;
        o.Title = "Morvane";
        o.Input = input;
        o.Handler = rec.handler();
        o.X11Passive = passive;
        auto r = Open(PlatformX11, parent != 0 ? parent : host->id(), o);
        EXPECT_TRUE(r.err.ok()) << r.err.message();
        return r.value;
    }

    static x11Window& x11(Window& w) { return *x11Of(w); }

    // Compares the top-left part of the window with the frame, pixel by pixel. It reads over the
    // test's connection, so the window's drawing must have reached the server first; callers pump
    // or sync before it. Frame rows are stepped by the image's own width, not by the width
    // compared.
    void expectShows(Window& w, const Frame& f, int width, int height) {
        const auto px = ReadPixels(*conn, x11(w).id, 0, 0, width, height);
        ASSERT_EQ(px.values.size(), size_t(width) * size_t(height));
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                const uint8_t* p = &f.pix[(size_t(y) * size_t(f.img.Width) + size_t(x)) * 4];
                const uint32_t rgba =
                    uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8;
                ASSERT_EQ(px.at(x, y), expectedPixel(px, rgba))
                    << "at " << x << "," << y << " depth " << GetParam();
            }
        }
    }

    std::unique_ptr<Connection> conn;
    std::unique_ptr<HostWindow> host;
    Recorder rec;
};

TEST_P(WindowTest, PresentedFrameIsReadBackInTheParentsPixelLayout) {
    auto w = open();
    ASSERT_TRUE(w);
    Frame f(300, 158, bars);
    ASSERT_TRUE(w->Present(f.img).ok());
    w->Pump(256);
    expectShows(*w, f, 300, 158);

    auto* attrs = xcb_get_window_attributes_reply(
        conn->get(), xcb_get_window_attributes(conn->get(), x11(*w).id), nullptr);
    ASSERT_NE(attrs, nullptr);
    // The server's own record of the child is checked too, as right-looking pixels alone would not
    // prove which visual it was given.
    EXPECT_EQ(attrs->visual, conn->screen()->root_visual);
    EXPECT_EQ(attrs->map_state, XCB_MAP_STATE_VIEWABLE);
    free(attrs);
    w->Close();
}

// The rectangle covers columns 5 to 7 and rows 10 to 19, but whole rows are sent: columns 0 and 63
// turn blue as well, and the rows above and below stay red.
TEST_P(WindowTest, PartialPresentSendsOnlyTheRectanglesRows) {
    auto w = open({64, 40});
    Frame red(64, 40, [](int, int) { return 0xFF0000FFu; });
    ASSERT_TRUE(w->Present(red.img).ok());
    Frame blue(64, 40, [](int, int) { return 0x0000FFFFu; });
    ASSERT_TRUE(w->Present(blue.img, Rect{5, 10, 3, 10}).ok());
    w->Pump(256);
    const auto px = ReadPixels(*conn, x11(*w).id, 0, 0, 64, 40);
    for (int y = 0; y < 40; y++) {
        const uint32_t want = expectedPixel(px, y >= 10 && y < 20 ? 0x0000FF00 : 0xFF000000);
        EXPECT_EQ(px.at(0, y), want) << "row " << y;
        EXPECT_EQ(px.at(63, y), want) << "row " << y;
    }
}

TEST_P(WindowTest, ExposureRepaintsFromTheKeptFrame) {
    auto w = open();
    Frame f(300, 158, bars);
    ASSERT_TRUE(w->Present(f.img).ok());
    // Gets the exposure caused by mapping out of the way, so that the count of one below belongs
    // to the clear.
    PumpUntil(*w, [&] { return rec.count(EventExpose) > 0; });
    rec.events.clear();
    // Clearing the window to its black background makes the server expose it.
    xcb_clear_area(conn->get(), 1, x11(*w).id, 0, 0, 0, 0);
    conn->sync();
    // No Present follows the clear, so the colours read afterwards can only come from the window's
    // own repaint.
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventExpose) == 1; }));
    expectShows(*w, f, 300, 158);
}

// A count above zero announces further exposures, so the handler hears nothing. Such events still
// use up the limit: of 300, the first Pump takes 256, the second the remaining 44, and the third
// finds none.
TEST_P(WindowTest, ExposeWithCountAboveZeroIsIgnoredAndPumpStopsAtItsLimit) {
    auto w = open();
    PumpUntil(*w, [&] { return rec.count(EventExpose) > 0; });
    rec.events.clear();
    xcb_expose_event_t ev = {};
    ev.response_type = XCB_EXPOSE;
    ev.window = x11(*w).id;
    ev.count = 1;
    for (int i = 0; i < 300; i++) {
        xcb_send_event(conn->get(), 0, ev.window, XCB_EVENT_MASK_EXPOSURE,
                       reinterpret_cast<const char*>(&ev));
    }
    // All 300 events must have been processed by the server before the first Pump, or its count
    // could come out short.
    conn->sync();
    EXPECT_EQ(w->Pump(256), 256);
    EXPECT_EQ(w->Pump(256), 44);
    EXPECT_EQ(w->Pump(256), 0);
    EXPECT_TRUE(rec.events.empty());
}

TEST_P(WindowTest, FrameLargerThanOneRequestGoesOutInStrips) {
    // 2100 x 2100 x 4 bytes exceeds the server's 16 MB request limit.
    HostWindow big(*conn, 0, 0, 2100, 2100);
    auto w = open({2100, 2100}, InputKeyboard, false, big.id());
    // At depth 16 the same frame takes 2 bytes a pixel, about 8.8 MB, so it is the depth 24 run
    // that needs splitting.
    Frame f(2100, 2100,
            [](int x, int y) { return uint32_t(x & 0xFF) << 24 | uint32_t(y & 0xFF) << 8; });
    ASSERT_TRUE(w->Present(f.img).ok());
    w->Pump(256);
    // xcb shuts a connection down when a request is longer than the server accepts, so a frame
    // sent in one piece would show here.
    EXPECT_TRUE(w->Alive());
    const auto px = ReadPixels(*conn, x11(*w).id, 0, 1000, 300, 20);
    ASSERT_EQ(px.values.size(), 300u * 20u);
    // The block read starts at row 1000, so its row 5 is frame row 1005, whose blue is 1005 & 0xFF
    // = 237. A strip placed at the wrong height would change that value.
    EXPECT_EQ(px.at(200, 5), expectedPixel(px, 200u << 24 | uint32_t(1005 & 0xFF) << 8));
}

// A refused size is reported without closing the window, and the next valid one still works. After
// Close, calls return ErrWindowClosed, the backing size is empty and Pump handles nothing.
TEST_P(WindowTest, ResizeReallocatesTheFrameAndRefusesBadSizes) {
    auto w = open({100, 50});
    EXPECT_TRUE(w->Resize({0, 10}).Is(ErrInvalidSize));
    ASSERT_TRUE(w->Resize({120, 60}).ok());
    EXPECT_EQ(w->GetSize(), (Size{120, 60}));
    EXPECT_EQ(w->BackingSize(), (Size{120, 60}));
    Frame f(120, 60, [](int x, int) { return x < 60 ? 0xFF0000FFu : 0x00FF00FFu; });
    ASSERT_TRUE(w->Present(f.img).ok());
    w->Pump(256);
    expectShows(*w, f, 120, 60);
    w->Close();
    EXPECT_TRUE(w->Resize({10, 10}).Is(ErrWindowClosed));
    EXPECT_TRUE(w->Present(f.img).Is(ErrWindowClosed));
    EXPECT_EQ(w->BackingSize(), (Size{0, 0}));
    EXPECT_EQ(w->Pump(256), 0);
}

// A passive window needs no pumping: the frame is readable right after a sync, and Pump returns 0.
// Features that depend on input or events are refused.
TEST_P(WindowTest, PassiveWindowShowsFramesAsItsBackground) {
    auto w = open({80, 40}, 0, true);
    ASSERT_TRUE(w);
    Frame f(80, 40,
            [](int x, int y) { return uint32_t(x * 3) << 24 | uint32_t(y * 6) << 16 | 0x40FF; });
    ASSERT_TRUE(w->Present(f.img).ok());
    conn->sync();
    expectShows(*w, f, 80, 40);
    EXPECT_EQ(w->Pump(256), 0);
    EXPECT_FALSE(w->Capture());
    EXPECT_TRUE(w->SetClipboardText("x").Is(ErrUnsupported));
    EXPECT_TRUE(w->OpenPopup({{0, 0}, false, {10, 10}, "", {}}).err.Is(ErrUnsupported));
    host->destroy();
    // There is no Pump between the parent's end and this call, so Present itself has to notice.
    EXPECT_TRUE(w->Present(f.img).Is(ErrParentGone));
    EXPECT_FALSE(w->Alive());
    // Counted while the window is still open, so the difference after Close is its own thread.
    const int threads = CountThreads();
    w->Close();
    EXPECT_EQ(CountThreads(), threads - 1);  // the drain task ended
}

TEST_P(WindowTest, AStretchedWindowShowsItsBackgroundAndKeepsTheFrame) {
    auto w = open({100, 50}, InputKeyboard, false, 0, 0x1D1D1F);
    Frame f(100, 50, [](int, int) { return 0xF2A93BFFu; });
    ASSERT_TRUE(w->Present(f.img).ok());
    w->Pump(256);
    // A host sizes the child itself; the window's own idea of its size stays.
    const uint32_t dims[2] = {160, 80};
    xcb_configure_window(conn->get(), x11(*w).id, x11SizeMask, dims);
    conn->sync();
    // Neither Pump nor Present is called after the resize, so this reads what the server left
    // there. The points are the corners of the old 100 x 50 area and the first pixels beyond it.
    const auto px = ReadPixels(*conn, x11(*w).id, 0, 0, 160, 80);
    ASSERT_EQ(px.values.size(), 160u * 80u);
    for (auto [x, y] : {std::pair{0, 0}, {99, 49}}) {
        EXPECT_EQ(px.at(x, y), expectedPixel(px, 0xF2A93BFF)) << "frame kept at " << x << "," << y;
    }
    for (auto [x, y] : {std::pair{100, 0}, {159, 79}, {0, 50}}) {
        EXPECT_EQ(px.at(x, y), expectedPixel(px, 0x1D1D1FFF)) << "background at " << x << "," << y;
    }
    // Only Resize changes the size the window reports; the server's 160 x 80 must not leak into
    // it.
    EXPECT_EQ(w->GetSize(), (Size{100, 50}));
}

// Destroying a parent in X destroys its children as well. Until Close is called, Present and
// Resize answer with ErrParentGone, not ErrWindowClosed, so a caller can tell the two apart.
TEST_P(WindowTest, DestroyedParentIsReportedByTheNextPump) {
    auto w = open();
    w->Pump(256);
    host->destroy();
    ASSERT_TRUE(PumpUntil(*w, [&] { return rec.count(EventDestroyed) == 1; }));
    EXPECT_FALSE(w->Alive());
    Frame f(300, 158, bars);
    EXPECT_TRUE(w->Present(f.img).Is(ErrParentGone));
    EXPECT_TRUE(w->Resize({10, 10}).Is(ErrParentGone));
    w->Close();
}

// Depth 16 has channels narrower than 8 bits, which brings the rounding of colours into the tests.
INSTANTIATE_TEST_SUITE_P(Depths, WindowTest, ::testing::Values(24, 16),
                         [](const auto& info) { return "Depth" + std::to_string(info.param); });

// A host window with a depth-32 visual, unlike the root's: the child must take it.
TEST(WindowVisualTest, ChildTakesTheParentsVisualDepthAndColormap) {
    ASSERT_FALSE(UseServer(24).empty());
    Connection conn;
    xcb_visualid_t visual = 0;
    // Keeps the last TrueColor visual of depth 32 it finds; 0 means that the server offers none.
    for (auto di = xcb_screen_allowed_depths_iterator(conn.screen()); di.rem; xcb_depth_next(&di)) {
        if (di.data->depth != 32) continue;
        for (auto vi = xcb_depth_visuals_iterator(di.data); vi.rem; xcb_visualtype_next(&vi)) {
            if (vi.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) visual = vi.data->visual_id;
        }
    }
    ASSERT_NE(visual, 0u);
    xcb_connection_t* c = conn.get();
    const xcb_colormap_t cmap = xcb_generate_id(c);
    xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, cmap, conn.root(), visual);
    const xcb_window_t parent = xcb_generate_id(c);
    // A window whose visual differs from its parent's needs its own colormap and border pixel, or
    // X refuses to create it. The values follow the order of the mask bits: background, border,
    // colormap.
    const uint32_t values[3] = {0, 0, cmap};
    xcb_create_window(c, 32, parent, conn.root(), 0, 0, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      visual, XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, values);
    xcb_map_window(c, parent);
    conn.sync();

    Options o;
    o.Size = {200, 100};
    auto r = Open(PlatformX11, parent, o);
    ASSERT_TRUE(r.err.ok()) << r.err.message();
    Frame f(200, 100, [](int x, int) { return x < 100 ? 0x336699FFu : 0xFFFFFF00u; });
    ASSERT_TRUE(r.value->Present(f.img).ok());
    r.value->Pump(1);
    const auto px = ReadPixels(conn, x11Of(*r.value)->id, 0, 0, 200, 100);
    ASSERT_EQ(px.values.size(), 200u * 100u);
    EXPECT_EQ(px.at(10, 10), 0xFF336699u);  // the fill byte makes the pixel opaque
    // The source alpha here is 0, yet the stored pixel is opaque: the top byte comes from the
    // layout, not from the image.
    EXPECT_EQ(px.at(150, 50), 0xFFFFFFFFu);
    auto* attrs = xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, x11Of(*r.value)->id), nullptr);
    ASSERT_NE(attrs, nullptr);
    EXPECT_EQ(attrs->visual, visual);
    EXPECT_EQ(attrs->colormap, cmap);
    free(attrs);
    r.value->Close();
}

// Sizes that are not positive share the error of a missing parent, and the platform name is
// matched with its case. The last two parents can only be judged by asking the server, so those
// refusals happen after a connection was made.
TEST(WindowOpenTest, OpenRefusesBadArgumentsAndLeavesNoConnection) {
    ASSERT_FALSE(UseServer(24).empty());
    Connection conn;
    const xcb_window_t inputOnly = xcb_generate_id(conn.get());
    xcb_create_window(conn.get(), 0, inputOnly, conn.root(), 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    HostWindow host(conn, 0, 0, 50, 50);
    // Counted once the test's own connection and windows exist. It is compared after every case,
    // so a leaking refusal is named in the message.
    const int fds = CountFds();
    struct Case {
        const char* what;
        std::string platform;
        uint64_t parent;
        Size size;
        const common::Error* want;
    } cases[] = {
        {"no parent", "X11EmbedWindowID", 0, {10, 10}, &ErrInvalidParent},
        {"zero width", "X11EmbedWindowID", host.id(), {0, 10}, &ErrInvalidParent},
        {"negative height", "X11EmbedWindowID", host.id(), {10, -1}, &ErrInvalidParent},
        {"other platform", "HWND", host.id(), {10, 10}, &ErrUnsupported},
        {"platform in other case", "x11embedwindowid", host.id(), {10, 10}, &ErrUnsupported},
        {"parent that does not exist", "X11EmbedWindowID", 0x7FFFFF, {10, 10}, &ErrParentGone},
        {"input-only parent", "X11EmbedWindowID", inputOnly, {10, 10}, &ErrNotInputOutput},
    };
    for (const auto& c : cases) {
        Options o;
        o.Size = c.size;
        auto r = Open(c.platform, c.parent, o);
        EXPECT_TRUE(r.err.Is(*c.want)) << c.what << ": " << r.err.message();
        EXPECT_FALSE(r.value) << c.what;
        EXPECT_EQ(CountFds(), fds) << c.what;
    }
}

TEST(WindowLifeTest, OpenCloseCyclesLeaveNoConnectionWindowOrThread) {
    ASSERT_FALSE(UseServer(24).empty());
    Connection conn;
    HostWindow host(conn, 0, 0, 100, 100);
    Frame f(40, 30, [](int, int) { return 0x808080FFu; });
    // The fatal checks inside return only from this lambda, so a failing cycle does not stop the
    // loop below.
    auto cycle = [&] {
        Options o;
        o.Size = {40, 30};
        o.Input = InputKeyboard;
        o.Handler = [](Window&, const Event&) { return true; };
        auto r = Open(PlatformX11, host.id(), o);
        ASSERT_TRUE(r.err.ok()) << r.err.message();
        ASSERT_TRUE(r.value->Present(f.img).ok());
        r.value->Pump(256);
        r.value->Close();
    };
    cycle();  // first use settles lazily created process state
    const int fds = CountFds(), threads = CountThreads();
    // Two hundred rounds make even a leak that happens now and then show up in the counts.
    for (int i = 0; i < 200; i++) cycle();
    EXPECT_EQ(CountFds(), fds);
    EXPECT_EQ(CountThreads(), threads);
    // The test never destroys the children itself, so an empty list means each Close took its
    // window away.
    EXPECT_TRUE(conn.children(host.id()).empty());
}

TEST(WindowServerTest, ServerGoingAwayGivesCleanErrors) {
    // Own server, so the other tests keep theirs.
    testsupport::x11::StopServer(24);
    ASSERT_FALSE(UseServer(24).empty());
    auto conn = std::make_unique<Connection>();
    HostWindow host(*conn, 0, 0, 100, 100);
    Recorder rec;
    Options o;
    o.Size = {40, 30};
    o.Handler = rec.handler();
    auto r = Open(PlatformX11, host.id(), o);
    ASSERT_TRUE(r.err.ok()) << r.err.message();
    auto& w = *r.value;
    // An open popup hears of it first and closes itself from its handler, as the list does.
    Recorder popupRec;
    // Captured by reference and filled in after OpenPopup returns, as the handler has to exist
    // before the popup does. No pump may run in between.
    std::shared_ptr<Window> popup;
    popupRec.use = [&](const Event& e) {
        // Closes the popup while the owner's Pump is still delivering to it, so the pump has to
        // cope with its popup going away under it.
        if (e.Kind == EventDestroyed) popup->Close();
        return true;
    };
    auto pr = w.OpenPopup({{0, 0}, false, {20, 20}, "", popupRec.handler()});
    ASSERT_TRUE(pr.err.ok()) << pr.err.message();
    popup = pr.value;
    testsupport::x11::StopServer(24);
    Frame f(40, 30, [](int, int) { return 0xFFu; });
    // Returns 0 although the handlers are called: the loss of the connection is not counted as a
    // handled event.
    EXPECT_EQ(w.Pump(256), 0);
    EXPECT_EQ(popupRec.count(EventDestroyed), 1);
    EXPECT_TRUE(popup->Closed());
    EXPECT_EQ(rec.count(EventDestroyed), 1) << "the pump that found the connection dead";
    EXPECT_EQ(w.Pump(256), 0);
    EXPECT_EQ(rec.count(EventDestroyed), 1) << "said once";
    // The window object stays usable for calls after the loss; they fail and do not block or
    // crash.
    EXPECT_FALSE(w.Present(f.img).ok());
    EXPECT_FALSE(w.Alive());
    EXPECT_FALSE(w.Capture());
    w.Close();
    // With no server running, opening fails even though the parent's id was valid before.
    EXPECT_FALSE(Open(PlatformX11, host.id(), o).err.ok());
    // Brings a server back for the tests that run after this one.
    ASSERT_FALSE(UseServer(24).empty());
}

// The arguments are the rows, the bytes per row and the budget. 65535 * 4 - 24 = 262116 bytes hold
// 109 rows of 2400, so 400 rows split into three strips of 109 and a rest of 73.
TEST(StripTest, RowsPerRequestFollowTheByteBudget) {
    // 600 rows of 2400 bytes under a 65535-unit request limit.
    EXPECT_EQ(x11Strips(400, 2400, 65535 * 4 - 24), (std::vector<int>{109, 109, 109, 73}));
    EXPECT_EQ(x11Strips(3, 100000, 1000), (std::vector<int>{1, 1, 1}));  // at least one row
    // The budget would hold 26214 rows, but a strip never exceeds the rows there are.
    EXPECT_EQ(x11Strips(10, 40, 1 << 20), (std::vector<int>{10}));
}

}  // namespace
}  // namespace ui::native
