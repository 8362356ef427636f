// Keyboard translation, key forwarding to the host, pointer grab and focus.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ui/native/keysym.hpp"
#include "ui/native/x11_errors_p.hpp"
#include "ui/native/x11_window_p.hpp"

namespace ui::native {

namespace {

// Opcode focus() puts in data32[1] of the message it sends to the embedder.
constexpr uint32_t xembedRequestFocus = 3;

}  // namespace

// Delivers a key to the window's handler first and forwards it to the host if the handler left it
// unused. A forwarded event may come back to this window, so an event matching an entry in echoes
// is removed from the list and dropped instead of being handled twice.
void x11Window::handleKey(const xcb_key_press_event_t* ev) {
    const bool press = (ev->response_type & 0x7F) == XCB_KEY_PRESS;
    const x11KeyID id{press, ev->detail, ev->time};
    for (auto it = d->echoes.begin(); it != d->echoes.end(); ++it) {
        if (*it == id) {
            d->echoes.erase(it);
            return;
        }
    }

    Event e;
    e.Kind = press ? EventKeyDown : EventKeyUp;
    e.RawKey = d->keymap.lookup(ev->detail, ev->state);
    e.Key = keysymKey(e.RawKey);
    e.Mods = x11Mods(ev->state);
    e.RawState = ev->state;
    e.keycode = ev->detail;
    if ((ev->state & x11ControlMask) == 0) e.Rune = keysymRune(e.RawKey);
    const bool used = backendAccess::deliver(*w, e);

    // The handler may have closed the window and with it the connection.
    if (!connected()) return;
    const x11KeyID previous = d->lastKey;
    d->lastKey = id;
    auto canForward = [&] { return !popup && !passive && !dead && !w->Closed() && connected(); };
    x11HeldKey& held = d->keys[ev->detail];
    if (!press) {
        if (held.forwarded && held.down && canForward()) forwardKey(ev, held, false);
        held.down = false;
        return;
    }
    // Auto-repeat arrives as a release and a press with the same code and time. Such a press keeps
    // the decision and target of the first press, so one held key doesn't switch between handler
    // and host midway.
    const bool repeat = ev->time != 0 && !previous.press && previous.code == ev->detail &&
                        previous.time == ev->time;
    if (!held.down && !repeat) {
        held = {};
        held.forwarded = !used && !popup;
        // A target of 0 makes forwardKey() return early, for this press and its release alike.
        if (held.forwarded && canForward() && !findKeyTarget(held)) held.target = 0;
    }
    held.down = true;
    if (held.forwarded && canForward()) forwardKey(ev, held, true);
}

// Walks up from this window to the nearest ancestor on which some client selects key presses, as
// the server's own propagation would. If the walk reaches the top without one, the immediate
// parent is used with mask 0, which sends the event to the client that created that window. False
// means no target.
bool x11Window::findKeyTarget(x11HeldKey& held) {
    xcb_connection_t* c = d->conn;
    xcb_window_t from = id;
    xcb_window_t first = 0;
    for (;;) {
        auto tree = x11Reply(xcb_query_tree_reply(c, xcb_query_tree(c, from), nullptr));
        if (!tree) return false;
        if (first == 0) first = tree->parent;
        if (tree->parent == XCB_WINDOW_NONE || tree->parent == tree->root) {
            held.target = first;
            held.child = id;
            held.mask = 0;
            return first != XCB_WINDOW_NONE;
        }
        auto attrs = x11Reply(xcb_get_window_attributes_reply(
            c, xcb_get_window_attributes(c, tree->parent), nullptr));
        if (!attrs) return false;
        if (attrs->all_event_masks & XCB_EVENT_MASK_KEY_PRESS) {
            held.target = tree->parent;
            held.child = from;
            held.mask = XCB_EVENT_MASK_KEY_PRESS;
            return true;
        }
        // An ancestor that blocks propagation of key presses ends the search, as it would for a
        // real key.
        if (attrs->do_not_propagate_mask & XCB_EVENT_MASK_KEY_PRESS) return false;
        from = tree->parent;
    }
}

void x11Window::forwardKey(const xcb_key_press_event_t* ev, const x11HeldKey& held, bool press) {
    if (held.target == 0) return;
    xcb_connection_t* c = d->conn;
    // event_x and event_y are relative to the receiving window, so they are recomputed for the
    // target; the root coordinates stay valid as copied.
    auto tr = x11Reply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, ev->event, held.target, ev->event_x, ev->event_y),
        nullptr));
    if (!tr) return;
    xcb_key_press_event_t out = *ev;
    out.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    out.event = held.target;
    out.child = held.child;
    out.event_x = tr->dst_x;
    out.event_y = tr->dst_y;
    uint32_t mask = held.mask;
    // A release needs the release mask to reach a selecting client. The mask 0 of the fallback
    // target stays 0.
    if (!press) mask = held.mask != 0 ? XCB_EVENT_MASK_KEY_RELEASE : 0;
    char bytes[32] = {};
    static_assert(sizeof out == 32);
    std::memcpy(bytes, &out, sizeof out);
    xcb_send_event(c, 0, held.target, mask, bytes);
    xcb_flush(c);
    // Dropping the oldest entry bounds the list when the host doesn't send events back.
    if (d->echoes.size() >= x11EchoLimit) d->echoes.pop_front();
    d->echoes.push_back({press, ev->detail, ev->time});
}

bool x11Window::capture() {
    if (passive || dead || !connected()) return false;
    xcb_connection_t* c = d->conn;
    // With owner_events 0, pointer events are reported relative to this window wherever the
    // pointer is. Motion is requested just while a button is down.
    auto r = x11Reply(xcb_grab_pointer_reply(
        c,
        xcb_grab_pointer(c, 0, id, XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE,
                         XCB_CURRENT_TIME),
        nullptr));
    return r && r->status == XCB_GRAB_STATUS_SUCCESS;
}

void x11Window::releaseCapture() {
    if (!connected()) return;
    xcb_ungrab_pointer(d->conn, XCB_CURRENT_TIME);
    xcb_flush(d->conn);
}

void x11Window::focus() {
    if (passive || dead || !connected()) return;
    xcb_connection_t* c = d->conn;
    // Without an embedder the focus is set directly; an embedded window asks its embedder for it
    // through an XEMBED message instead.
    if (embedder == 0) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    } else {
        xcb_client_message_event_t m = {};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = embedder;
        m.type = d->atoms.embed;
        m.data.data32[0] = XCB_CURRENT_TIME;
        m.data.data32[1] = xembedRequestFocus;
        xcb_send_event(c, 0, embedder, 0, reinterpret_cast<const char*>(&m));
    }
    xcb_flush(c);
}

}  // namespace ui::native
