// The failure guard every runtime entry runs inside (common/guard.hpp), with
// the VST3 answer for entries that return a result code.
#pragma once

#include <string_view>
#include <utility>

#include "common/guard.hpp"
#include "vst3/base.hpp"

namespace plugin {

using common::logCurrentFailure;
using common::logPanic;
using common::recoverPanic;
using common::recoverPanicVoid;

// For entries answering a result code: a failure answers kResultFalse.
template <typename F>
vst3::tresult recoverPanicResult(std::string_view name, F&& body) noexcept {
    return recoverPanic<vst3::tresult>(name, vst3::kResultFalse, std::forward<F>(body));
}

}  // namespace plugin
