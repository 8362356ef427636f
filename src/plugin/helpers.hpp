// The shape shared by the runtime entries: guard first, then the handle
// lookup, then the instance's operation with its outcome mapped.
#pragma once

#include <string_view>

#include "common/error.hpp"
#include "plugin/guard.hpp"
#include "plugin/registry.hpp"
#include "plugin/wrapper.hpp"
#include "vst3/base.hpp"

namespace plugin {

inline vst3::tresult resultOf(const common::Error& err) {
    return err ? vst3::kResultFalse : vst3::kResultOk;
}

// An entry answering a result code: kResultFalse for an unknown handle or a
// caught failure.
template <typename F>
vst3::tresult entryResult(std::string_view name, Handle h, F&& body) noexcept {
    return recoverPanicResult(name, [&]() -> vst3::tresult {
        componentWrapper* w = lookupComponent(h);
        if (w == nullptr) return vst3::kResultFalse;
        return body(*w);
    });
}

// An entry answering a value: `none` for an unknown handle, `caught` after a
// caught failure.
template <typename R, typename F>
R entryValue(std::string_view name, Handle h, R none, R caught, F&& body) noexcept {
    return recoverPanic<R>(name, caught, [&]() -> R {
        componentWrapper* w = lookupComponent(h);
        if (w == nullptr) return none;
        return body(*w);
    });
}

}  // namespace plugin
