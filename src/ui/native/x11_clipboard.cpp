/*
 * Offers copied text to other X clients and fetches clipboard text for a window. Copying uses an
 * unmapped window on a connection of its own: x11Copy claims the selection and stores the text,
 * while a detached thread in serve answers requests until giveUp shuts the socket or the
 * connection breaks. Pasting runs on the window's own connection: requestClipboardText asks for a
 * conversion and handleSelectionNotify reads the answer, trying a second text type if the first is
 * refused. The mutex mu ties x11Copy and the serving thread together.
 */
#include "ui/native/x11_clipboard_p.hpp"

#include <sys/socket.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/utf8.hpp"
#include "ui/native/x11_errors_p.hpp"
#include "ui/native/x11_window_p.hpp"

namespace ui::native {

namespace {

// One selection owner, shared by the clipboard state and its serving thread. The connection,
// window and atoms are filled in before the thread starts; text and closed are guarded by
// ClipboardState::mu.
struct x11ClipboardOwner {
    xcb_connection_t* conn = nullptr;
    xcb_window_t win = 0;
    struct {
        xcb_atom_t clipboard = 0, utf8 = 0, targets = 0, text = 0;
    } atoms;
    bool done = false;  // guarded by doneMu
    std::string text;
    bool closed = false;
};

// The two mutexes are never held together: mu covers the current owner and its text, doneMu only
// the end of a serving thread.
struct ClipboardState {
    std::mutex mu;
    // Null when no owner exists; x11Copy then makes one.
    std::shared_ptr<x11ClipboardOwner> current;
    // Owners whose serving thread has not ended yet, for x11WaitClipboardOwnerDone.
    std::vector<std::weak_ptr<x11ClipboardOwner>> serving;
    std::mutex doneMu;
    std::condition_variable doneCv;
};

// Made on first use and never destroyed: a serving thread may still run
// while the process exits. Libraries that never touch the clipboard (most
// loads of the module: scans, offline renders) allocate nothing for it.
ClipboardState& clipboardState() {
    static ClipboardState* state = new ClipboardState;
    return *state;
}

// Decodes UTF-8 into code points; a malformed byte counts as U+FFFD.
std::vector<char32_t> codePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const common::Rune r = common::DecodeRune(s, i);
        out.push_back(r.value);
        i += r.size;
    }
    return out;
}

// Closes the owner's connection under the mutex; its serving thread then ends.
void giveUp(const std::shared_ptr<x11ClipboardOwner>& o) {
    o->closed = true;
    o->text.clear();
    if (clipboardState().current == o) clipboardState().current.reset();
    // Shutting the socket makes xcb_wait_for_event return null in the serving thread, which then
    // disconnects. Calling xcb_disconnect here would free the connection while that thread still
    // uses it.
    shutdown(xcb_get_file_descriptor(o->conn), SHUT_RDWR);
}

void answer(x11ClipboardOwner& o, const xcb_selection_request_event_t* req) {
    std::string text;
    {
        // x11Copy holds this mutex from its claim until the text is stored, so a request that
        // arrives in between waits here and gets the new text. The copy lets the lock go before
        // any traffic with the server.
        std::lock_guard lock(clipboardState().mu);
        text = o.text;
    }
    xcb_selection_notify_event_t n = {};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = req->time;
    n.requestor = req->requestor;
    n.selection = req->selection;
    n.target = req->target;
    // None tells the requestor that the conversion was refused; it stays so unless put writes the
    // property, as for a target not handled below.
    n.property = XCB_ATOM_NONE;
    // Older clients may name no property; by X convention the target atom then serves as the
    // property name.
    const xcb_atom_t property = req->property == XCB_ATOM_NONE ? req->target : req->property;
    auto put = [&](xcb_atom_t type, uint8_t format, uint32_t count, const void* data) {
        xcb_change_property(o.conn, XCB_PROP_MODE_REPLACE, req->requestor, property, type, format,
                            count, data);
        n.property = property;
    };
    if (!text.empty() && req->owner == o.win && req->selection == o.atoms.clipboard) {
        // Each code point below 256 becomes one byte, so U+00E9 gives 0xE9. Others, such as
        // U+20AC, become '?' and clear lossless.
        auto latin1 = [&](bool& lossless) {
            std::string out;
            lossless = true;
            for (char32_t cp : codePoints(text)) {
                if (cp >= 256) lossless = false;
                out.push_back(cp < 256 ? char(cp) : '?');
            }
            return out;
        };
        bool lossless = false;
        if (req->target == o.atoms.targets) {
            const xcb_atom_t list[4] = {o.atoms.targets, o.atoms.utf8, XCB_ATOM_STRING,
                                        o.atoms.text};
            // The count is in items of the given format, here four 32-bit atoms, not in bytes.
            put(XCB_ATOM_ATOM, 32, 4, list);
        } else if (req->target == o.atoms.utf8) {
            put(o.atoms.utf8, 8, uint32_t(text.size()), text.data());
        } else if (req->target == XCB_ATOM_STRING) {
            const std::string s = latin1(lossless);
            put(XCB_ATOM_STRING, 8, uint32_t(s.size()), s.data());
        } else if (req->target == o.atoms.text) {
            // TEXT leaves the encoding to the owner, so the property's type names the one chosen:
            // STRING if nothing is lost, otherwise UTF8_STRING.
            const std::string s = latin1(lossless);
            if (lossless) {
                put(XCB_ATOM_STRING, 8, uint32_t(s.size()), s.data());
            } else {
                put(o.atoms.utf8, 8, uint32_t(text.size()), text.data());
            }
        }
    }
    xcb_send_event(o.conn, 0, req->requestor, 0, reinterpret_cast<const char*>(&n));
    // xcb buffers requests, so without the flush the answer could stay unsent while serve blocks
    // waiting for the next event.
    xcb_flush(o.conn);
}

// Taking the pointer by value keeps the owner alive after it stops being current.
void serve(std::shared_ptr<x11ClipboardOwner> o) {
    while (xcb_generic_event_t* ev = xcb_wait_for_event(o->conn)) {
        // The mask removes the bit that marks events sent by another client, so both kinds reach
        // the same cases.
        switch (ev->response_type & 0x7F) {
            case XCB_SELECTION_REQUEST:
                answer(*o, reinterpret_cast<const xcb_selection_request_event_t*>(ev));
                break;
            case XCB_SELECTION_CLEAR: {
                auto* sc = reinterpret_cast<const xcb_selection_clear_event_t*>(ev);
                if (sc->owner != o->win || sc->selection != o->atoms.clipboard) break;
                std::lock_guard lock(clipboardState().mu);
                if (o->closed) break;
                // A clear may still be queued from an earlier loss after x11Copy has claimed the
                // selection again, so the server is asked who owns it now. Holding mu keeps a new
                // claim from slipping in between this check and giveUp.
                auto r = x11Reply(xcb_get_selection_owner_reply(
                    o->conn, xcb_get_selection_owner(o->conn, o->atoms.clipboard), nullptr));
                if (r && r->owner == o->win) break;  // a stale clear
                giveUp(o);
                break;
            }
            default:
                break;
        }
        free(ev);
    }
    {
        // Needed when the connection broke without giveUp: the owner may still be current. Taking
        // mu also waits for an x11Copy that is using this connection, so the disconnect below
        // cannot pull it away.
        std::lock_guard lock(clipboardState().mu);
        o->closed = true;
        o->text.clear();
        if (clipboardState().current == o) clipboardState().current.reset();
    }
    // Nobody else reaches this connection once the owner is no longer current.
    xcb_disconnect(o->conn);
    o->conn = nullptr;
    {
        // Set under doneMu so that a waiter cannot miss the notification between testing done and
        // going to sleep.
        std::lock_guard lock(clipboardState().doneMu);
        o->done = true;
    }
    clipboardState().doneCv.notify_all();
}

// Connects, interns the atoms and creates the window. The connection belongs to this function
// until the end, so each failure path disconnects it; nothing is shared until x11Copy publishes
// the result.
common::Result<std::shared_ptr<x11ClipboardOwner>> newOwner() {
    auto o = std::make_shared<x11ClipboardOwner>();
    int screenNum = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNum);
    if (int code = xcb_connection_has_error(c)) {
        // xcb_connect returns a connection object even on failure, and it must still be released.
        xcb_disconnect(c);
        return {nullptr, x11ConnectionError(code)};
    }
    auto fail = [&](common::Error err) -> common::Result<std::shared_ptr<x11ClipboardOwner>> {
        xcb_disconnect(c);
        return {nullptr, std::move(err)};
    };
    const char* names[] = {"CLIPBOARD", "UTF8_STRING", "TARGETS", "TEXT"};
    xcb_intern_atom_cookie_t cookies[4];
    // All four requests go out before the first reply is read, which costs one round trip instead
    // of four.
    for (int i = 0; i < 4; i++) cookies[i] = xcb_intern_atom(c, 0, strlen(names[i]), names[i]);
    xcb_atom_t* atoms[] = {&o->atoms.clipboard, &o->atoms.utf8, &o->atoms.targets, &o->atoms.text};
    common::Error first;
    // Each reply is collected even after a failure. The first error is kept, and x11ReplyError
    // frees it; later ones are freed here.
    for (int i = 0; i < 4; i++) {
        xcb_generic_error_t* err = nullptr;
        auto r = x11Reply(xcb_intern_atom_reply(c, cookies[i], &err));
        if (r) {
            *atoms[i] = r->atom;
        } else if (first.ok()) {
            first = x11ReplyError(c, err);
        } else {
            free(err);
        }
    }
    if (first) return fail(first);
    const xcb_setup_t* setup = xcb_get_setup(c);
    auto si = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNum && si.rem; i++) xcb_screen_next(&si);
    // No screen left means that screenNum lies past the end of the server's list.
    if (si.rem == 0) return fail(x11ConnectionError(XCB_CONN_CLOSED_INVALID_SCREEN));
    const xcb_window_t win = xcb_generate_id(c);
    if (win == uint32_t(-1)) return fail(ErrEndOfFile);
    // The values must follow the order of the mask bits, override-redirect before event mask.
    // Selection events arrive without being selected, so an empty event mask is enough.
    const uint32_t values[2] = {1, 0};  // override-redirect, no events
    if (auto* err = xcb_request_check(
            c, xcb_create_window_checked(c, 0, win, si.data->root, -1, -1, 1, 1, 0,
                                         XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                                         XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values))) {
        return fail(x11ReplyError(c, err));
    }
    o->conn = c;
    o->win = win;
    return {o, {}};
}

}  // namespace

// Makes at most two attempts. If an existing owner's connection has died, no reply comes, giveUp
// drops it and the second round creates a new one. A reply naming another owner, or a failure of a
// fresh owner, ends in ErrClipboardRefused without a retry.
common::Error x11Copy(std::string_view text) {
    std::lock_guard lock(clipboardState().mu);
    for (int attempt = 0; attempt < 2; attempt++) {
        auto o = clipboardState().current;
        const bool existing = o != nullptr;
        if (!existing) {
            auto made = newOwner();
            if (made.err) return made.err;
            o = made.value;
            clipboardState().current = o;
            clipboardState().serving.push_back(o);
            std::thread(serve, o).detach();
        }
        xcb_connection_t* c = o->conn;
        xcb_set_selection_owner(c, o->win, o->atoms.clipboard, XCB_CURRENT_TIME);
        // Claiming a selection has no reply of its own, so ownership is confirmed by asking for
        // the current owner.
        auto r = x11Reply(xcb_get_selection_owner_reply(
            c, xcb_get_selection_owner(c, o->atoms.clipboard), nullptr));
        if (r && r->owner == o->win) {
            // Stored only after the claim is confirmed; a failed claim on an existing owner also
            // loses its earlier text, through giveUp.
            o->text.assign(text);
            return {};
        }
        giveUp(o);
        if (r || !existing) break;
    }
    return ErrClipboardRefused;
}

xcb_window_t x11ClipboardOwnerWindow() {
    std::lock_guard lock(clipboardState().mu);
    return clipboardState().current ? clipboardState().current->win : 0;
}

// Returns true at once if no living owner has this window, and false on timeout. The lock on mu
// ends before the wait, because the serving thread needs mu in order to finish.
bool x11WaitClipboardOwnerDone(xcb_window_t win, std::chrono::milliseconds timeout) {
    std::shared_ptr<x11ClipboardOwner> o;
    {
        std::lock_guard lock(clipboardState().mu);
        for (auto& weak : clipboardState().serving) {
            if (auto s = weak.lock(); s && s->win == win) o = s;
        }
    }
    if (!o) return true;
    std::unique_lock lock(clipboardState().doneMu);
    return clipboardState().doneCv.wait_for(lock, timeout, [&] { return o->done; });
}

// Copying from a window.
common::Error x11Window::setClipboardText(std::string_view text) {
    if (passive) return ErrUnsupported;
    // Empty text is refused here because answer treats it as having nothing to offer.
    if (dead || text.empty() || text.size() > maxClipboardBytes) return ErrClipboardText;
    // The process-wide owner keeps the text, so it stays on offer after this window closes.
    return x11Copy(text);
}

// Pasting into a window: the answer arrives on the window's own connection.
void x11Window::requestClipboardText() {
    if (passive || !connected()) return;
    if (dead) {
        // Failures are reported as a clipboard event without Ok set, delivered before this call
        // returns.
        Event e;
        e.Kind = EventClipboard;
        backendAccess::deliver(*w, e);
        return;
    }
    xcb_connection_t* c = d->conn;
    // One paste runs at a time; a new request abandons the pending one together with its window.
    if (pasteRequestor != 0) xcb_destroy_window(c, pasteRequestor);
    pasteRequestor = 0;
    pasteTarget = 0;
    const xcb_window_t req = xcb_generate_id(c);
    const uint32_t values[2] = {0, 0};
    xcb_generic_error_t* err =
        req == uint32_t(-1)
            ? nullptr
            : xcb_request_check(
                  c, xcb_create_window_checked(c, XCB_COPY_FROM_PARENT, req, id, 0, 0, 1, 1, 0,
                                               XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                                               XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL, values));
    if (req == uint32_t(-1) || err != nullptr) {
        free(err);
        Event e;
        e.Kind = EventClipboard;
        backendAccess::deliver(*w, e);
        return;
    }
    pasteRequestor = req;
    // UTF-8 is asked for first. A nonzero pasteTarget marks a paste as pending and tells
    // handleSelectionNotify which type to accept.
    pasteTarget = d->atoms.utf8;
    xcb_convert_selection(c, req, d->atoms.clipboard, pasteTarget, d->atoms.paste,
                          XCB_CURRENT_TIME);
    xcb_flush(c);
}

void x11Window::handleSelectionNotify(const xcb_selection_notify_event_t* ev) {
    if (pasteTarget == 0 || ev->selection != d->atoms.clipboard || ev->target != pasteTarget) {
        return;
    }
    xcb_connection_t* c = d->conn;
    // A refused UTF-8 request is repeated once as STRING. A second refusal finds pasteTarget
    // changed, falls through and is reported without text.
    if (ev->property == XCB_ATOM_NONE && pasteTarget == d->atoms.utf8) {
        pasteTarget = XCB_ATOM_STRING;
        xcb_convert_selection(c, pasteRequestor, d->atoms.clipboard, pasteTarget, d->atoms.paste,
                              XCB_CURRENT_TIME);
        xcb_flush(c);
        return;
    }
    Event e;
    e.Kind = EventClipboard;
    if (ev->property == d->atoms.paste && ev->property != XCB_ATOM_NONE) {
        // The length is counted in 4-byte units, hence the division. The delete flag removes the
        // property once it has been read to the end.
        auto r = x11Reply(xcb_get_property_reply(
            c,
            xcb_get_property(c, 1, pasteRequestor, d->atoms.paste, XCB_GET_PROPERTY_TYPE_ANY, 0,
                             maxClipboardBytes / 4),
            nullptr));
        // Leftover bytes mean the text exceeds the limit, and it is rejected rather than cut. A
        // different type, such as the marker of an incremental transfer, is rejected too.
        if (r && r->type == pasteTarget && r->format == 8 && r->bytes_after == 0) {
            const auto* bytes = static_cast<const uint8_t*>(xcb_get_property_value(r.get()));
            const int n = xcb_get_property_value_length(r.get());
            if (pasteTarget == XCB_ATOM_STRING) {
                for (int i = 0; i < n; i++) {
                    if (bytes[i] < 0x80) {
                        e.Text.push_back(char(bytes[i]));
                    } else {
                        // Latin-1 bytes from 0x80 up take two UTF-8 bytes: 0xE9 becomes 0xC3 0xA9.
                        e.Text.push_back(char(0xC0 | bytes[i] >> 6));
                        e.Text.push_back(char(0x80 | (bytes[i] & 0x3F)));
                    }
                }
            } else {
                e.Text.assign(reinterpret_cast<const char*>(bytes), size_t(n));
            }
            e.Ok = true;
        }
    }
    xcb_destroy_window(c, pasteRequestor);
    xcb_flush(c);
    // Cleared before delivery, so a handler may start another paste at once without its state
    // being wiped.
    pasteRequestor = 0;
    pasteTarget = 0;
    backendAccess::deliver(*w, e);
}

}  // namespace ui::native
