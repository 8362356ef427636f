/*
 * Forwards each request to the callable bound for it, testing for an empty one first, because
 * calling an empty std::function throws std::bad_function_call.
 */
#include "framework/effect/editor.hpp"

#include <utility>

#include "vst3/errors.hpp"

namespace framework::effect {

common::Error EditorContext::RequestResize(EditorSize size) const {
    if (!resize) return vst3::ErrNotImplemented;
    return resize(size);
}

common::Result<TimerStop> EditorContext::StartTimer(std::chrono::nanoseconds interval,
                                                    std::function<void()> tick) const {
    // The stop returned here is empty, so callers must test the error before running it.
    if (!startTimer) return {TimerStop{}, vst3::ErrNotImplemented};
    return startTimer(interval, std::move(tick));
}

common::Error EditorContext::MarkDirty() const {
    if (!markDirty) return vst3::ErrNotImplemented;
    return markDirty();
}

}  // namespace framework::effect
