// The extended class information (IPluginFactory2 and IPluginFactory3) from
// the class registry. The bundle's moduleinfo.json is generated from these
// answers, so the file and the factory cannot disagree.
#pragma once

#include <cstdint>

#include "vst3/factory.hpp"

namespace bridge {

// Class flags of every class: none (no distributable processor/controller pair).
inline constexpr uint32_t kClassFlags = 0;

// Fill the zeroed record: kResultOk, or kResultFalse (record all zero) for an
// index outside the registry. A failure inside answers kResultFalse. Any host
// thread.
vst3::tresult getClassInfo2(int32_t index, vst3::PClassInfo2* info) noexcept;
vst3::tresult getClassInfoUnicode(int32_t index, vst3::PClassInfoW* info) noexcept;

}  // namespace bridge
