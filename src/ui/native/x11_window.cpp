/*
 * Opens a child window inside a host's X11 window, presents images in it and turns X events into
 * the toolkit's events. x11Open() builds a shared display object holding the connection, visual,
 * key state and a map from window ids to windows; popups use the same object. pump() reads events,
 * dispatch() finds the target window in the map and dispatchTo() translates and delivers. A
 * passive window gets no events: it checks its requests for errors and shows its image as the
 * window background. Handlers may close a window during delivery, so the event path holds a
 * reference and rechecks the state afterwards.
 */
#include "ui/native/x11_window_p.hpp"

#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ui/native/x11_errors_p.hpp"

namespace ui::native {

namespace {

// XEMBED opcodes that dispatchTo() finds in data32[1] of a client message.
constexpr uint8_t xembedEmbeddedNotify = 0;
constexpr uint8_t xembedWindowDeactivate = 2;
constexpr uint8_t xembedFocusIn = 4;
constexpr uint8_t xembedFocusOut = 5;

// The server handles a connection's requests in order, so once this reply is here, all earlier
// requests were processed and the events they caused have been read into the queue.
void roundTrip(xcb_connection_t* conn) {
    free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
}

// The visual of the parent in `screen`, with its pixel layout.
common::Error findVisual(const xcb_setup_t* setup, const xcb_screen_t* screen, uint8_t depth,
                         xcb_visualid_t visual, pixfmt::Visual& out) {
    const xcb_visualtype_t* found = nullptr;
    for (auto di = xcb_screen_allowed_depths_iterator(screen); di.rem && !found;
         xcb_depth_next(&di)) {
        // A visual belongs to a depth, so the id is searched just under the parent's depth.
        if (di.data->depth != depth) continue;
        for (auto vi = xcb_depth_visuals_iterator(di.data); vi.rem; xcb_visualtype_next(&vi)) {
            if (vi.data->visual_id == visual) {
                found = vi.data;
                break;
            }
        }
    }
    if (found == nullptr) return ErrVisualNotFound;
    if (found->_class != XCB_VISUAL_CLASS_TRUE_COLOR) return ErrNotTrueColor;
    // The depth alone doesn't give the memory layout: depth 24, for instance, is commonly stored
    // in 32 bits per pixel. The server lists the layout per depth.
    const xcb_format_t* format = nullptr;
    for (auto fi = xcb_setup_pixmap_formats_iterator(setup); fi.rem; xcb_format_next(&fi)) {
        if (fi.data->depth == depth) format = fi.data;
    }
    if (format == nullptr) return ErrNoPixmapFormat;
    out = pixfmt::Visual{depth,
                         format->bits_per_pixel,
                         format->scanline_pad,
                         setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST,
                         found->red_mask,
                         found->green_mask,
                         found->blue_mask};
    return {};
}

}  // namespace

// Forgets held keys and expected echoes. Called when the window is unmapped or destroyed or the
// connection is lost, as the matching releases may not arrive then.
void x11Display::resetKeys() {
    keys = {};
    lastKey = {};
    echoes.clear();
}

// May be called repeatedly; after the first call conn is null and it returns at once.
void x11Display::disconnect() {
    if (conn == nullptr) return;
    if (drain.joinable()) {
        // Wakes the drain task out of its blocking read.
        shutdown(xcb_get_file_descriptor(conn), SHUT_RDWR);
        // The drain thread uses conn until it ends, so it must be joined before xcb_disconnect()
        // frees the connection.
        drain.join();
    }
    xcb_disconnect(conn);
    conn = nullptr;
    windows.clear();
}

// Splits rows into strips whose bytes fit the budget. 100 rows of 4000 bytes with a budget of
// 262116 give 65 rows per strip, so 65 and 35. A strip has at least one row, even if that row
// exceeds the budget; a stride of 0 gives a single strip, and no rows give an empty list.
std::vector<int> x11Strips(int rows, size_t stride, size_t budget) {
    const int per = std::max<int>(1, stride == 0 ? rows : int(budget / stride));
    std::vector<int> out;
    for (int y = 0; y < rows; y += per) out.push_back(std::min(per, rows - y));
    return out;
}

// Connects, copies the parent's visual, depth and colormap, creates the child window and attaches
// it to a new Window. Every failure after connecting disconnects again, which also makes the
// server discard what was created.
common::Result<std::shared_ptr<Window>> x11Open(uint32_t parent, const Options& options) {
    // libxcb writes no diagnostics of its own, so there is no log to silence.
    auto d = std::make_shared<x11Display>();
    d->conn = xcb_connect(nullptr, nullptr);
    if (int code = xcb_connection_has_error(d->conn); code != 0) {
        // xcb_connect() returns an object even on failure, and that object must be released too.
        d->disconnect();
        return {nullptr, x11ConnectionError(code)};
    }
    xcb_connection_t* c = d->conn;
    const bool passive = options.X11Passive;
    auto fail = [&](common::Error err) -> common::Result<std::shared_ptr<Window>> {
        d->disconnect();
        return {nullptr, std::move(err)};
    };
    if (passive) {
        // pump() does nothing for a passive window, so this thread discards events that would
        // otherwise pile up in the queue. It ends when xcb_wait_for_event() returns null on a
        // broken or shut down connection.
        d->drain = std::thread([c] {
            while (xcb_generic_event_t* ev = xcb_wait_for_event(c)) free(ev);
        });
    }

    // The two requests are sent together and then awaited, costing one round trip.
    auto ac = xcb_get_window_attributes(c, parent);
    auto gcookie = xcb_get_geometry(c, parent);
    auto attrs = x11Reply(xcb_get_window_attributes_reply(c, ac, nullptr));
    auto geom = x11Reply(xcb_get_geometry_reply(c, gcookie, nullptr));
    if (!attrs || !geom) return fail(ErrParentGone);
    if (attrs->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) return fail(ErrNotInputOutput);
    const xcb_setup_t* setup = xcb_get_setup(c);
    // The parent may be on any screen of the display, so the screen is identified by the parent's
    // root window.
    for (auto si = xcb_setup_roots_iterator(setup); si.rem; xcb_screen_next(&si)) {
        if (si.data->root == geom->root) d->screen = si.data;
    }
    if (d->screen == nullptr) return fail(ErrScreenNotFound);
    if (auto err = findVisual(setup, d->screen, geom->depth, attrs->visual, d->visual)) {
        return fail(err);
    }
    d->visualID = attrs->visual;
    d->depth = geom->depth;
    d->colormap = attrs->colormap;
    // The maximum is counted in units of 4 bytes, and 24 bytes are set aside for the fixed part of
    // the image request. 65535 units leave 262116 bytes for pixels.
    d->putBudget = size_t(xcb_get_maximum_request_length(c)) * 4 - 24;

    if (!passive) {
        if (auto err = loadKeymap(c, d->keymap)) return fail(err);
    }
    const char* names[] = {"_XEMBED", "_XEMBED_INFO", "CLIPBOARD", "UTF8_STRING",
                           "TARNEL_NATIVE_PASTE"};
    xcb_intern_atom_cookie_t cookies[5];
    for (int i = 0; i < 5; i++) cookies[i] = xcb_intern_atom(c, 0, strlen(names[i]), names[i]);
    // Must stay in the same order as names, since replies are matched by index. A failed reply
    // leaves its atom unchanged.
    xcb_atom_t* atoms[] = {&d->atoms.embed, &d->atoms.embedInfo, &d->atoms.clipboard,
                           &d->atoms.utf8, &d->atoms.paste};
    for (int i = 0; i < 5; i++) {
        if (auto r = x11Reply(xcb_intern_atom_reply(c, cookies[i], nullptr))) *atoms[i] = r->atom;
    }

    const xcb_window_t id = xcb_generate_id(c);
    if (id == uint32_t(-1)) return fail(ErrEndOfFile);
    uint32_t mask = 0;
    // Without the Input option the window selects just the base events. A passive window selects
    // none.
    if (!passive) mask = options.Input != 0 ? x11BaseEvents | x11InputEvents : x11BaseEvents;
    // Where a host makes the window larger than the frame, the server fills the rest with
    // the background; keeping the contents in place on a resize (north-west bit gravity)
    // means a resize repaints only the new area, in that colour, so nothing flickers.
    const uint32_t bg = options.Background;
    // The option holds red, green and blue from the high byte down: 0x112233 gives 0x11, 0x22 and
    // 0x33. Pixel() gets them separately to suit the visual.
    const uint32_t background = d->visual.Pixel(uint8_t(bg >> 16), uint8_t(bg >> 8), uint8_t(bg));
    // The parent's colormap goes with its visual; a host socket's visual may differ from the
    // root's.
    uint32_t values[5] = {background, 0, XCB_GRAVITY_NORTH_WEST, mask, d->colormap};
    uint32_t valueMask =
        XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK;
    // The colormap has the highest mask bit used here and so comes last in values; leaving its bit
    // out doesn't shift the other values.
    if (d->colormap != 0) valueMask |= XCB_CW_COLORMAP;
    if (auto* err = xcb_request_check(
            c, xcb_create_window_checked(
                   c, d->depth, id, parent, 0, 0, uint16_t(options.Size.Width),
                   uint16_t(options.Size.Height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, d->visualID,
                   valueMask, values))) {
        free(err);
        return fail(ErrParentGone);
    }

    auto win = std::make_shared<Window>(options.Handler, nullptr);
    auto owned = std::make_unique<x11Window>();
    x11Window* xw = owned.get();
    xw->d = d;
    xw->w = win.get();
    xw->id = id;
    xw->input = options.Input;
    xw->passive = passive;
    // The map holds plain pointers. On a later failure disconnect() clears it, so no entry
    // outlives the window object.
    d->windows[id] = xw;

    // A normal window sends the change without waiting. A passive one waits for the result,
    // because it has no event handling through which it would learn that the window is gone.
    auto property = [&](xcb_atom_t name, xcb_atom_t type, uint8_t format, uint32_t count,
                        const void* data) -> common::Error {
        if (!passive) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, name, type, format, count, data);
            return {};
        }
        return xw->passiveError(
            xcb_request_check(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, id, name,
                                                             type, format, count, data)));
    };
    if (!options.Title.empty()) {
        if (auto err = property(d->atoms.wmName, XCB_ATOM_STRING, 8, uint32_t(options.Title.size()),
                                options.Title.data())) {
            return fail(err);
        }
    }
    const uint32_t info[2] = {0, 1};  // version 0, XEMBED_MAPPED
    if (auto err = property(d->atoms.embedInfo, d->atoms.embedInfo, 32, 2, info)) return fail(err);

    xw->gc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    if (auto* err = xcb_request_check(
            c, xcb_create_gc_checked(c, xw->gc, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures))) {
        if (!passive) {
            common::Error e = x11ReplyError(c, err);
            xcb_destroy_window(c, id);
            return fail(e);
        }
        // passiveError() frees the error and reports a vanished window as ErrParentGone.
        return fail(xw->passiveError(err));
    }
    xw->width = options.Size.Width;
    xw->height = options.Size.Height;
    // A passive window stays unmapped until presentPassive() has an image for it.
    if (!passive) xcb_map_window(c, id);
    xcb_flush(c);
    // The backend is attached last, so the failures above are handled by fail() alone and not by
    // close().
    backendAccess::setBackend(*win, std::move(owned));
    return {win, {}};
}

// Turns the result of a checked request into an Error and takes over the protocol error, which is
// freed here or by x11ReplyError(). Null means success. A vanished window sets dead for good, so
// later calls return early.
common::Error x11Window::passiveError(xcb_generic_error_t* err) {
    if (err == nullptr) return {};
    if (x11WindowGone(err)) {
        free(err);
        dead = true;
        return ErrParentGone;
    }
    return x11ReplyError(d->conn, err);
}

// Sends rows y0 up to but not including y1 of frame to the same rows of a window or pixmap. frame
// must already match the current width and height, as the pointer arithmetic relies on it.
// Unchecked sends report no error here.
common::Error x11Window::sendRows(xcb_drawable_t to, int y0, int y1, bool checked) {
    if (y1 <= y0) return {};
    xcb_connection_t* c = d->conn;
    const size_t stride = d->visual.Stride(width);
    std::vector<xcb_void_cookie_t> cookies;
    int y = y0;
    for (int rows : x11Strips(y1 - y0, stride, d->putBudget)) {
        const uint8_t* data = frame.data() + size_t(y) * stride;
        const uint32_t len = uint32_t(size_t(rows) * stride);
        if (checked) {
            // Cookies are collected and awaited after the loop, so the strips don't cost a round
            // trip each.
            cookies.push_back(xcb_put_image_checked(c, XCB_IMAGE_FORMAT_Z_PIXMAP, to, gc,
                                                    uint16_t(width), uint16_t(rows), 0, int16_t(y),
                                                    0, d->depth, len, data));
        } else {
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, to, gc, uint16_t(width), uint16_t(rows), 0,
                          int16_t(y), 0, d->depth, len, data);
        }
        y += rows;
    }
    common::Error first;
    for (auto cookie : cookies) {
        xcb_generic_error_t* err = xcb_request_check(c, cookie);
        // The first error is returned; later ones are freed. Freeing null on success is harmless.
        if (err != nullptr && first.ok()) {
            first = passiveError(err);
        } else {
            free(err);
        }
    }
    if (!checked) xcb_flush(c);
    return first;
}

// Converts the image into frame, the client-side copy in the visual's pixel format, and sends it.
// frameOK says that frame holds a complete picture, which partial updates and the repaint on
// expose depend on.
common::Error x11Window::present(const Image& image, Rect rect) {
    if (dead) return ErrParentGone;
    if (!connected()) return ErrWindowClosed;
    // Unchecked requests on a broken connection would vanish silently.
    if (int code = xcb_connection_has_error(d->conn)) return x11ConnectionError(code);
    const size_t stride = d->visual.Stride(width);
    // Strips consist of whole rows, so a single row above the budget couldn't be split.
    if (passive && stride > d->putBudget) return ErrRowTooLarge;
    if (frame.size() != stride * size_t(height)) {
        frame.assign(stride * size_t(height), 0);
        frameOK = false;
    }
    int y0 = 0, y1 = height;
    const bool whole =
        rect.X == 0 && rect.Y == 0 && rect.Width == image.Width && rect.Height == image.Height;
    // A partial update needs an image of the window's size and a complete earlier frame; otherwise
    // all rows are converted, since the others would hold stale or zero pixels.
    if (image.Width == width && image.Height == height && !whole && frameOK) {
        // Updates cover full rows, so just Y and Height count. Y -10 with Height 30 clamps to rows
        // 0 to 20.
        y0 = std::clamp(rect.Y, 0, height);
        y1 = std::clamp(rect.Y + std::max(0, rect.Height), y0, height);
    }
    if (auto err = d->visual.Convert(image, width, frame, height, y0, y1)) return err;
    if (!passive) {
        frameOK = true;
        return sendRows(id, y0, y1, false);
    }
    // If showing the image fails, frameOK turns false and the next call converts the whole frame
    // again.
    frameOK = presentPassive();
    return dead ? ErrParentGone : common::Error{};
}

// Puts the frame in a pixmap and makes it the window's background, so the server itself repaints
// exposed areas without any event handling here. Each step runs just if the one before succeeded.
bool x11Window::presentPassive() {
    xcb_connection_t* c = d->conn;
    const xcb_pixmap_t pix = xcb_generate_id(c);
    if (pix == uint32_t(-1)) return false;
    if (passiveError(xcb_request_check(
            c,
            xcb_create_pixmap_checked(c, d->depth, pix, id, uint16_t(width), uint16_t(height))))) {
        return false;
    }
    bool ok = sendRows(pix, 0, height, true).ok();
    if (ok) {
        ok = passiveError(xcb_request_check(c, xcb_change_window_attributes_checked(
                                                   c, id, XCB_CW_BACK_PIXMAP, &pix)))
                 .ok();
    }
    if (ok) {
        const uint32_t dims[2] = {uint32_t(width), uint32_t(height)};
        // The size stored by resize() reaches a passive window here, after the new background is
        // set, so size and picture change together.
        ok = passiveError(
                 xcb_request_check(c, xcb_configure_window_checked(c, id, x11SizeMask, dims)))
                 .ok();
    }
    if (ok) ok = passiveError(xcb_request_check(c, xcb_map_window_checked(c, id))).ok();
    if (ok) {
        // Setting a background doesn't repaint what is already visible; clearing the area draws
        // it.
        ok = passiveError(
                 xcb_request_check(
                     c, xcb_clear_area_checked(c, 0, id, 0, 0, uint16_t(width), uint16_t(height))))
                 .ok();
    }
    // Runs whether the steps succeeded or not. The server keeps the pixmap's contents for as long
    // as the window uses them as its background.
    free(xcb_request_check(c, xcb_free_pixmap_checked(c, pix)));
    return ok;
}

common::Error x11Window::resize(native::Size size) {
    if (dead) return ErrParentGone;
    if (!connected()) return ErrWindowClosed;
    xcb_connection_t* c = d->conn;
    // A passive window isn't told of its destruction by an event, so it is looked up here, even if
    // the size turns out unchanged. No reply and no protocol error means that the connection
    // failed.
    if (passive) {
        xcb_generic_error_t* err = nullptr;
        auto r =
            x11Reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), &err));
        if (!r) {
            if (err != nullptr) return passiveError(err);
            return x11ReplyError(c, nullptr);
        }
    }
    if (size.Width == width && size.Height == height) return {};
    width = size.Width;
    height = size.Height;
    // The stored frame has the old size; until the next present() an expose must not send it.
    frameOK = false;
    if (!passive) {
        const uint32_t dims[2] = {uint32_t(width), uint32_t(height)};
        xcb_configure_window(c, id, x11SizeMask, dims);
        xcb_flush(c);
    }
    return {};
}

// Asks the server, at the cost of a round trip. A negative answer doesn't set dead.
bool x11Window::alive() {
    if (dead || !connected()) return false;
    xcb_connection_t* c = d->conn;
    return x11Reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id),
                                                    nullptr)) != nullptr;
}

void x11Window::close() {
    if (popup) {
        closePopup();
        return;
    }
    // Popups share this connection and must close before it does. The loop runs over a copy
    // because closePopup() erases entries from the list.
    for (const auto& p : std::vector<std::shared_ptr<Window>>(popups)) p->Close();
    popups.clear();
    if (connected()) {
        xcb_connection_t* c = d->conn;
        if (!dead) {
            if (passive) {
                // Both branches wait until the server has processed the destroy before the
                // connection is closed. An error for a window that is already gone is discarded.
                free(xcb_request_check(c, xcb_destroy_window_checked(c, id)));
            } else {
                xcb_destroy_window(c, id);
                roundTrip(c);
            }
        }
        d->windows.erase(id);
        d->disconnect();
    }
    dead = true;
}

int x11Window::connectionFd() const {
    // Popups return -1 because their events come through the owner's connection.
    return connected() && !dead && !popup ? xcb_get_file_descriptor(d->conn) : -1;
}

// Handles at most limit queued events and returns how many were taken. It runs on the owner and
// also serves its popups.
int x11Window::pump(int limit) {
    if (popup || passive || dead || !connected()) return 0;
    // A handler may release the last outside reference to the window; this one keeps the object
    // valid for the loop and the checks after it.
    auto keep = w->weak_from_this().lock();
    roundTrip(d->conn);
    int n = 0;
    // Rechecked for each event, because the handler of the previous one may have closed the
    // window.
    while (n < limit && connected() && !w->Closed()) {
        xcb_generic_event_t* ev = xcb_poll_for_event(d->conn);
        if (ev == nullptr) break;
        n++;
        // Type 0 marks an error from an unchecked request. It is dropped but still counts towards
        // the limit.
        if (ev->response_type != 0) dispatch(ev);
        free(ev);
    }
    // Tested after the loop, so events already read are handed out before the loss is reported.
    if (connected() && !dead && !w->Closed() && xcb_connection_has_error(d->conn) != 0) {
        connectionLost();
    }
    return n;
}

void x11Window::connectionLost() {
    // Nothing will ever arrive again, so whoever holds a gesture or a grab must hear it now.
    for (const auto& p : std::vector<std::shared_ptr<Window>>(popups)) {
        // Marked dead before delivery, so calls the handler makes on the popup find it gone. The
        // list is copied because a handler may change it.
        if (x11Window* xp = x11Of(*p)) xp->dead = true;
        Event gone;
        gone.Kind = EventDestroyed;
        backendAccess::deliver(*p, gone);
    }
    d->resetKeys();
    dead = true;
    Event gone;
    gone.Kind = EventDestroyed;
    backendAccess::deliver(*w, gone);
}

Rect x11Window::screenArea() {
    if (dead || !connected()) return {};
    xcb_connection_t* c = d->conn;
    auto r = x11Reply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, d->screen->root, 0, 0), nullptr));
    if (!r) return {};
    // Gives the screen's rectangle in window coordinates. For a window at 100, 50 on the root the
    // origin is -100, -50.
    return {-r->dst_x, -r->dst_y, int(d->screen->width_in_pixels),
            int(d->screen->height_in_pixels)};
}

// Maps Mod1 to Alt and Mod4 to Meta by fixed position, without consulting the server's modifier
// table. Other bits, such as Num Lock's, are left out.
Modifiers x11Mods(uint32_t state) {
    Modifiers m = 0;
    if (state & XCB_MOD_MASK_SHIFT) m |= ModShift;
    if (state & XCB_MOD_MASK_CONTROL) m |= ModControl;
    if (state & XCB_MOD_MASK_1) m |= ModAlt;
    if (state & XCB_MOD_MASK_4) m |= ModMeta;
    if (state & XCB_MOD_MASK_LOCK) m |= ModCapsLock;
    return m;
}

uint32_t x11Buttons(uint32_t state) {
    uint32_t b = 0;
    const uint32_t held[] = {XCB_BUTTON_MASK_1, XCB_BUTTON_MASK_2, XCB_BUTTON_MASK_3};
    for (int n = 1; n <= 3; n++) {
        // Button n sets bit n, and bit 0 stays unused: buttons 1 and 3 held give 2 + 8 = 10.
        if (state & held[n - 1]) b |= 1u << n;
    }
    return b;
}

// Finds the window an event is meant for and holds a reference to it during delivery. The mask
// 0x7F removes the flag for events sent by other clients, so those are treated like the server's
// own.
void x11Window::dispatch(const xcb_generic_event_t* ev) {
    const uint8_t type = ev->response_type & 0x7F;
    if (type == XCB_SELECTION_NOTIFY) {
        auto* sn = reinterpret_cast<const xcb_selection_notify_event_t*>(ev);
        for (auto& [wid, xw] : d->windows) {
            // Matched by the requestor of a pending paste, as that id need not be a key of the
            // windows map. The method returns right after the call, since a handler may change the
            // map being iterated.
            if (xw->pasteRequestor != 0 && xw->pasteRequestor == sn->requestor) {
                auto keep = xw->w->weak_from_this().lock();
                xw->handleSelectionNotify(sn);
                return;
            }
        }
        return;
    }
    if (type == XCB_MAPPING_NOTIFY) {
        auto* mn = reinterpret_cast<const xcb_mapping_notify_event_t*>(ev);
        // Requests 0 and 1 are modifier and keyboard changes; a pointer mapping change doesn't
        // affect the keymap.
        if (mn->request < 2) loadKeymap(d->conn, d->keymap);  // a failure keeps what was read
        return;
    }
    xcb_window_t target = 0;
    switch (type) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
        case XCB_MOTION_NOTIFY:
            // Key, button and motion events have the event field at the same offset, so one cast
            // serves them all.
            target = reinterpret_cast<const xcb_key_press_event_t*>(ev)->event;
            break;
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY:
            target = reinterpret_cast<const xcb_enter_notify_event_t*>(ev)->event;
            break;
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT:
            target = reinterpret_cast<const xcb_focus_in_event_t*>(ev)->event;
            break;
        case XCB_EXPOSE:
            target = reinterpret_cast<const xcb_expose_event_t*>(ev)->window;
            break;
        case XCB_UNMAP_NOTIFY:
            target = reinterpret_cast<const xcb_unmap_notify_event_t*>(ev)->event;
            break;
        case XCB_DESTROY_NOTIFY:
            target = reinterpret_cast<const xcb_destroy_notify_event_t*>(ev)->event;
            break;
        case XCB_CLIENT_MESSAGE:
            target = reinterpret_cast<const xcb_client_message_event_t*>(ev)->window;
            break;
        default:
            return;
    }
    auto it = d->windows.find(target);
    // Events may still be queued for a window that has been removed from the map.
    if (it == d->windows.end()) return;
    x11Window* xw = it->second;
    auto keep = xw->w->weak_from_this().lock();
    dispatchTo(xw, ev);
}

// Translates one event for xw, which may be a popup of the window that is pumping. A case that
// breaks out of the switch delivers e; one that returns delivers nothing more.
void x11Window::dispatchTo(x11Window* xw, const xcb_generic_event_t* ev) {
    Window& win = *xw->w;
    Event e;
    switch (ev->response_type & 0x7F) {
        case XCB_MOTION_NOTIFY: {
            auto* m = reinterpret_cast<const xcb_motion_notify_event_t*>(ev);
            e.Kind = EventPointerMove;
            e.X = m->event_x;
            e.Y = m->event_y;
            e.Buttons = x11Buttons(m->state);
            e.Mods = x11Mods(m->state);
            e.RawState = m->state;
            break;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            auto* b = reinterpret_cast<const xcb_button_press_event_t*>(ev);
            const bool press = (ev->response_type & 0x7F) == XCB_BUTTON_PRESS;
            // X reports wheel steps as buttons 4 to 7. The press becomes the wheel event and the
            // release is dropped, so a step counts once. Button 4 gives WheelY 1, button 5 gives
            // -1, and 6 and 7 give WheelX -1 and 1.
            if (b->detail >= 4 && b->detail <= 7) {
                if (!press) return;
                e.Kind = EventWheel;
                static constexpr double wheelY[] = {1, -1, 0, 0}, wheelX[] = {0, 0, -1, 1};
                e.WheelY = wheelY[b->detail - 4];
                e.WheelX = wheelX[b->detail - 4];
            } else {
                e.Kind = press ? EventPointerDown : EventPointerUp;
                switch (b->detail) {
                    case 1:
                        e.Button = ButtonLeft;
                        break;
                    case 2:
                        e.Button = ButtonMiddle;
                        break;
                    case 3:
                        e.Button = ButtonRight;
                        break;
                    case 8:
                        e.Button = ButtonX1;
                        break;
                    case 9:
                        e.Button = ButtonX2;
                        break;
                    default:
                        e.Button = ButtonNone;
                        break;
                }
            }
            e.X = b->event_x;
            e.Y = b->event_y;
            e.Clicks = 1;
            // The state field describes the buttons just before this event: pressing the left
            // button alone gives 0, releasing it gives its bit.
            e.Buttons = x11Buttons(b->state);
            e.Mods = x11Mods(b->state);
            e.RawButton = b->detail;
            e.RawState = b->state;
            break;
        }
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY: {
            auto* c = reinterpret_cast<const xcb_enter_notify_event_t*>(ev);
            e.Kind = (ev->response_type & 0x7F) == XCB_ENTER_NOTIFY ? EventPointerEnter
                                                                    : EventPointerLeave;
            e.X = c->event_x;
            e.Y = c->event_y;
            e.Buttons = x11Buttons(c->state);
            e.Mods = x11Mods(c->state);
            e.RawState = c->state;
            break;
        }
        case XCB_EXPOSE: {
            auto* x = reinterpret_cast<const xcb_expose_event_t*>(ev);
            // count tells how many expose events still follow; acting on the last one repaints
            // once per series.
            if (x->count != 0) return;
            // The retained frame is sent at once, provided it is complete and fits the current
            // size. The handler is told in either case.
            if (xw->frameOK &&
                xw->frame.size() == d->visual.Stride(xw->width) * size_t(xw->height)) {
                xw->sendRows(xw->id, 0, xw->height, false);
            }
            e.Kind = EventExpose;
            break;
        }
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            xw->handleKey(reinterpret_cast<const xcb_key_press_event_t*>(ev));
            return;
        case XCB_FOCUS_IN: {
            auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(ev);
            // Other modes come from keyboard grabs, such as the one a popup takes, and don't mean
            // a real focus change. The inferior detail is a move to or from a child window, and
            // the pointer detail reflects where the pointer is.
            if (xw->input == 0 || f->mode != XCB_NOTIFY_MODE_NORMAL ||
                f->detail == XCB_NOTIFY_DETAIL_INFERIOR || f->detail == XCB_NOTIFY_DETAIL_POINTER) {
                return;
            }
            e.Kind = EventFocusIn;
            break;
        }
        case XCB_FOCUS_OUT: {
            auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(ev);
            // Without the Input option the pointer detail does count as a loss of focus.
            if (f->mode != XCB_NOTIFY_MODE_NORMAL || f->detail == XCB_NOTIFY_DETAIL_INFERIOR ||
                (xw->input != 0 && f->detail == XCB_NOTIFY_DETAIL_POINTER)) {
                return;
            }
            e.Kind = EventFocusOut;
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            auto* u = reinterpret_cast<const xcb_unmap_notify_event_t*>(ev);
            // The window fields differ when the event concerns a child. Popups don't report being
            // unmapped.
            if (u->window != u->event || xw->popup) return;
            d->resetKeys();
            e.Kind = EventFocusOut;
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            auto* x = reinterpret_cast<const xcb_destroy_notify_event_t*>(ev);
            if (x->window != x->event) return;
            // Key state belongs to the shared display, so a popup's end must not clear what the
            // owner is tracking.
            if (!xw->popup) d->resetKeys();
            xw->dead = true;
            // Removed before delivery, so no further event is routed to this window.
            d->windows.erase(xw->id);
            e.Kind = EventDestroyed;
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            auto* m = reinterpret_cast<const xcb_client_message_event_t*>(ev);
            // An atom of 0 means that interning failed, so nothing can be recognised as an XEMBED
            // message.
            if (m->type != d->atoms.embed || m->format != 32 || d->atoms.embed == 0) return;
            switch (m->data.data32[1]) {
                case xembedEmbeddedNotify:
                    // focus() sends its request to this window from now on instead of setting the
                    // focus directly.
                    xw->embedder = m->data.data32[3];
                    return;
                case xembedWindowDeactivate:
                case xembedFocusOut:
                    e.Kind = EventFocusOut;
                    break;
                case xembedFocusIn:
                    if (xw->input == 0) return;
                    e.Kind = EventFocusIn;
                    break;
                default:
                    return;
            }
            break;
        }
        default:
            return;
    }
    // Delivery comes last because the handler may close the window; nothing here touches it
    // afterwards.
    backendAccess::deliver(win, e);
}

}  // namespace ui::native
