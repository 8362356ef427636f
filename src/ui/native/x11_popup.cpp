// Override-redirect popups on the root, sharing their owner's connection.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "ui/native/x11_errors_p.hpp"
#include "ui/native/x11_window_p.hpp"

namespace ui::native {

// Creates the popup on the root window over the owner's connection, maps it and grabs pointer and
// keyboard. It succeeds just when both grabs do. The position is worked out in root coordinates,
// from the pointer or from a point in this window.
common::Result<std::shared_ptr<Window>> x11Window::openPopup(Window& owner,
                                                             const PopupOptions& options) {
    if (passive) return {nullptr, ErrUnsupported};
    if (dead || !connected()) return {nullptr, ErrParentGone};
    xcb_connection_t* c = d->conn;
    const xcb_window_t root = d->screen->root;
    xcb_generic_error_t* err = nullptr;
    int x = 0, y = 0;
    if (options.AtPointer) {
        auto r = x11Reply(xcb_query_pointer_reply(c, xcb_query_pointer(c, id), &err));
        if (!r) return {nullptr, x11ReplyError(c, err)};
        x = r->root_x;
        y = r->root_y;
    } else {
        auto r = x11Reply(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, id, root, int16_t(options.At.X), int16_t(options.At.Y)),
            &err));
        if (!r) return {nullptr, x11ReplyError(c, err)};
        x = r->dst_x;
        y = r->dst_y;
    }
    const int pw = options.Size.Width, ph = options.Size.Height;
    // Keeps the popup on the screen: 300 pixels wide at x 1800 on a 1920 pixel screen, it moves to
    // 1620. One larger than the screen starts at 0.
    x = std::max(0, std::min(x, int(d->screen->width_in_pixels) - pw));
    y = std::max(0, std::min(y, int(d->screen->height_in_pixels) - ph));

    const xcb_window_t pid = xcb_generate_id(c);
    if (pid == uint32_t(-1)) return {nullptr, ErrEndOfFile};
    auto win = std::make_shared<Window>(options.Handler, &owner);
    auto owned = std::make_unique<x11Window>();
    x11Window* p = owned.get();
    // Sharing the display object means the owner's pump() also delivers the popup's events,
    // through the windows map.
    p->d = d;
    p->w = win.get();
    p->id = pid;
    p->popup = true;
    p->width = pw;
    p->height = ph;
    backendAccess::setBackend(*win, std::move(owned));

    // A border pixel keeps CreateWindow valid when the visual's depth differs from the root's.
    const uint32_t values[5] = {0, 1, 1, x11PopupEvents, d->colormap};
    const uint32_t mask = XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_SAVE_UNDER |
                          XCB_CW_EVENT_MASK | XCB_CW_COLORMAP;
    if ((err = xcb_request_check(
             c, xcb_create_window_checked(
                    c, d->depth, pid, root, int16_t(x), int16_t(y), uint16_t(pw), uint16_t(ph), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, d->visualID, mask, values)))) {
        // No server window exists yet, so the object is just marked closed. After this point
        // failures go through Close() instead.
        backendAccess::markClosed(*win);
        return {nullptr, x11ReplyError(c, err)};
    }
    d->windows[pid] = p;
    if (!options.Title.empty()) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, pid, d->atoms.wmName, XCB_ATOM_STRING, 8,
                            uint32_t(options.Title.size()), options.Title.data());
    }
    p->gc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    if ((err = xcb_request_check(
             c, xcb_create_gc_checked(c, p->gc, pid, XCB_GC_GRAPHICS_EXPOSURES, &noExposures)))) {
        common::Error e = x11ReplyError(c, err);
        win->Close();
        return {nullptr, e};
    }
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    // Raising and mapping come before the grabs because the server refuses a grab on a window that
    // isn't viewable. Override-redirect lets the map take effect without a window manager.
    xcb_configure_window(c, pid, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_map_window(c, pid);
    // With owner_events 0, clicks outside the popup are reported to it as well, relative to its
    // own origin.
    auto pg = xcb_grab_pointer(
        c, 0, pid,
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE,
        XCB_CURRENT_TIME);
    auto kg =
        xcb_grab_keyboard(c, 0, pid, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    auto pr = x11Reply(xcb_grab_pointer_reply(c, pg, nullptr));
    auto kr = x11Reply(xcb_grab_keyboard_reply(c, kg, nullptr));
    if (!pr || pr->status != XCB_GRAB_STATUS_SUCCESS || !kr ||
        kr->status != XCB_GRAB_STATUS_SUCCESS) {
        win->Close();
        return {nullptr, ErrPopupGrab};
    }
    // The owner's list holds a reference to the popup until closePopup() removes it.
    popups.push_back(win);
    return {win, {}};
}

// Ends the grabs and destroys the window but leaves the connection open, since the owner still
// uses it.
void x11Window::closePopup() {
    if (!connected()) return;
    xcb_connection_t* c = d->conn;
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_destroy_window(c, id);
    d->windows.erase(id);
    // Erasing the list entry below may drop the last other reference, so this one keeps the window
    // alive until the method returns.
    auto keep = w->weak_from_this().lock();
    if (Window* owner = w->Owner(); owner != nullptr && backendAccess::backend(*owner) != nullptr) {
        auto& list = x11Of(*owner)->popups;
        std::erase_if(list, [&](const std::shared_ptr<Window>& p) { return p.get() == w; });
    }
    // Waiting for any reply ensures the server has processed the ungrabs and the destroy before
    // the method returns.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace ui::native
