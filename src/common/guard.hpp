// The failure guard every host-reached entry runs inside, in any plug-in
// format: a failure raised by the instance's code (common::Panic, any
// exception) is caught, logged with a stack trace and answered with a neutral
// value, so nothing reaches the host.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "common/error.hpp"

namespace common {

// Writes "tarnel: panic in <name>: <what>\n<trace>\n" to standard error.
void logPanic(std::string_view name, std::string_view what, const std::string& trace) noexcept;

// Logs the exception in flight (call only inside a catch block).
void logCurrentFailure(std::string_view name) noexcept;

// Runs `body`; a failure answers `fallback`.
template <typename R, typename F>
R recoverPanic(std::string_view name, R fallback, F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        logCurrentFailure(name);
        return fallback;
    }
}

// Runs `body` returning nothing; a failure is logged and swallowed.
template <typename F>
void recoverPanicVoid(std::string_view name, F&& body) noexcept {
    try {
        body();
    } catch (...) {
        logCurrentFailure(name);
    }
}

}  // namespace common
