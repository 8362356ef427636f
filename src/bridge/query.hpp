// The argument check every queryInterface of this module makes first.
#pragma once

#include "vst3/base.hpp"

namespace bridge {

// kInvalidArgument for a null `obj` or `iid`, else kResultOk. Whenever `obj`
// is given, *obj is null afterwards, so a refusal never leaves the host's
// old value (or garbage) behind.
inline vst3::tresult checkQueryArguments(const char* iid, void** obj) noexcept {
    if (obj == nullptr) return vst3::kInvalidArgument;
    *obj = nullptr;
    return iid == nullptr ? vst3::kInvalidArgument : vst3::kResultOk;
}

}  // namespace bridge
