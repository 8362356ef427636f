// The process-wide owner of the CLIPBOARD selection, on its own connection and thread.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <string_view>

#include "common/error.hpp"

namespace ui::native {

// Offers `text` on the clipboard, creating the owner when there is none.
common::Error x11Copy(std::string_view text);

// The current owner's window (0 when there is none); for tests and diagnostics.
xcb_window_t x11ClipboardOwnerWindow();

// Waits until the owner that had `win` has ended its serving thread.
bool x11WaitClipboardOwnerDone(xcb_window_t win, std::chrono::milliseconds timeout);

}  // namespace ui::native
