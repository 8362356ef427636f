/*
 * Turns xcb failures into common::Error values with readable text. x11ReplyError describes a
 * failed request and falls back to x11ConnectionError when the connection itself broke and left no
 * error record.
 */
#include "ui/native/x11_errors_p.hpp"

#include <cstdlib>

#include "common/format.hpp"

namespace ui::native {

namespace {

// The table is indexed by core protocol error code, so its order must not change: 3 is BadWindow.
// Codes above 17 get the shared extension text.
const char* errorName(int code) {
    static const char* const names[] = {
        "Success",   "BadRequest", "BadValue",         "BadWindow", "BadPixmap",
        "BadAtom",   "BadCursor",  "BadFont",          "BadMatch",  "BadDrawable",
        "BadAccess", "BadAlloc",   "BadColormap",      "BadGC",     "BadIDChoice",
        "BadName",   "BadLength",  "BadImplementation"};
    return code >= 0 && code < int(std::size(names)) ? names[code] : "extension error";
}

}  // namespace

// Takes a code as given by xcb_connection_has_error; newOwner also passes the invalid-screen code
// directly when its screen is not in the list.
common::Error x11ConnectionError(int code) {
    switch (code) {
        case XCB_CONN_ERROR:
            return common::Errorf("xcb: connection failed (socket, pipe or stream error)");
        case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
            return common::Errorf("xcb: extension not supported");
        case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
            return common::Errorf("xcb: out of memory");
        case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
            return common::Errorf("xcb: request length exceeded");
        case XCB_CONN_CLOSED_PARSE_ERR:
            return common::Errorf("xcb: invalid display name");
        case XCB_CONN_CLOSED_INVALID_SCREEN:
            return common::Errorf("xcb: invalid screen");
        case XCB_CONN_CLOSED_FDPASSING_FAILED:
            return common::Errorf("xcb: fd passing failed");
        default:
            return common::Errorf("xcb: connection closed (%d)", code);
    }
}

// Takes over err and frees it, so callers must not use it afterwards.
common::Error x11ReplyError(xcb_connection_t* conn, xcb_generic_error_t* err) {
    if (err == nullptr) {
        // Without an error record the connection state is the only remaining clue to the cause.
        const int code = xcb_connection_has_error(conn);
        return code != 0 ? x11ConnectionError(code) : common::Errorf("xcb: request failed");
    }
    // Formatted before the free because it reads err's fields; a BadWindow starts with "xcb:
    // BadWindow (code 3".
    common::Error e =
        common::Errorf("xcb: %s (code %d, request %d.%d, resource 0x%x)",
                       errorName(err->error_code), int(err->error_code), int(err->major_code),
                       int(err->minor_code), unsigned(err->resource_id));
    free(err);
    return e;
}

}  // namespace ui::native
