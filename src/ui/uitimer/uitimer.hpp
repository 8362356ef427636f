// The platform's own periodic timer, used only when the host offers none.
//
// Linux has no such facility for a plug-in: every editor timer must come from
// the host's run loop, so Start always fails here.
#pragma once

#include <chrono>
#include <functional>

#include "common/error.hpp"

namespace ui::uitimer {

inline constinit const common::Error ErrUnsupported{"uitimer: unsupported on this platform"};

// Stops a started timer; calling it again does nothing.
using Stop = std::function<void()>;

// Calls `tick` every `interval` on the UI thread until stopped.
inline common::Result<Stop> Start(std::chrono::nanoseconds, std::function<void()>) {
    return {Stop{}, ErrUnsupported};
}

}  // namespace ui::uitimer
