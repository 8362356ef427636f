// The failure guard every runtime entry runs inside: a failure raised by the
// instance's code (common::Panic, any exception) is caught, logged with a
// stack trace and answered with a neutral value, so nothing reaches the host.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "common/error.hpp"
#include "vst3/base.hpp"

namespace plugin {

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

// For entries answering a result code: a failure answers kResultFalse.
template <typename F>
vst3::tresult recoverPanicResult(std::string_view name, F&& body) noexcept {
    return recoverPanic<vst3::tresult>(name, vst3::kResultFalse, std::forward<F>(body));
}

}  // namespace plugin
