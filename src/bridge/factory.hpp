// The plug-in factory object the host obtains from GetPluginFactory: one live
// object at a time, freed at its last release and recreated on demand.
#pragma once

#include <atomic>
#include <cstdint>

#include "vst3/factory.hpp"

namespace bridge {

struct PluginFactory {
    const vst3::IPluginFactory3Vtbl* vtbl;
    std::atomic<int32_t> refCount;
};

// The factory's IPluginFactory with one more reference, or null when memory
// runs out. Obtaining and the final release are serialised.
vst3::IPluginFactory* tarnelGetPluginFactory();

}  // namespace bridge
