/*
 * Logs the exception in flight to standard error: logCurrentFailure rethrows it to learn its type,
 * then hands its text and a trace to logPanic.
 */
#include "common/guard.hpp"

#include <cstdio>

#include "common/format.hpp"

namespace common {

void logPanic(std::string_view name, std::string_view what, const std::string& trace) noexcept {
    try {
        const std::string line = Sprintf("tarnel: panic in %s: %v\n%s\n", name, what, trace);
        std::fwrite(line.data(), 1, line.size(), stderr);
    } catch (...) {
        // A fixed text, because the formatting itself may have failed.
        std::fputs("tarnel: panic while logging a panic\n", stderr);
    }
}

void logCurrentFailure(std::string_view name) noexcept {
    try {
        throw;
    } catch (const Panic& p) {
        logPanic(name, p.what(), p.trace());
    } catch (const std::exception& e) {
        // Only Panic carries its own trace, so this one shows the catching side.
        logPanic(name, e.what(), CaptureStackTrace(2));
    } catch (...) {
        logPanic(name, "unknown failure", CaptureStackTrace(2));
    }
}

}  // namespace common
