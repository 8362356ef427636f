// Errors of the X client library (libxcb) as error results.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "common/error.hpp"

namespace ui::native {

// An id allocation on a closed connection.
inline constinit const common::Error ErrEndOfFile{"xcb: end of file"};

// The connection's failure, by its libxcb code.
common::Error x11ConnectionError(int code);
// A failed request: the protocol error when there is one (freed here), else the
// connection's failure.
common::Error x11ReplyError(xcb_connection_t* conn, xcb_generic_error_t* err);

// True for the BadWindow and BadDrawable errors a vanished window gives.
inline bool x11WindowGone(const xcb_generic_error_t* err) {
    return err != nullptr && (err->error_code == XCB_WINDOW || err->error_code == XCB_DRAWABLE);
}

// Owns a libxcb reply (or null), freeing it with free().
template <typename T>
std::unique_ptr<T, decltype(&free)> x11Reply(T* reply) {
    return {reply, &free};
}

}  // namespace ui::native
