// The three exported entry points of the plug-in module (C linkage).
#include "bridge/factory.hpp"
#include "module/startup.hpp"

#define MORVANE_EXPORT extern "C" __attribute__((visibility("default")))

// Any host thread.
MORVANE_EXPORT vst3::IPluginFactory* GetPluginFactory() noexcept {
    module::waitForStartup();
    return bridge::tarnelGetPluginFactory();
}

// UI thread; the library handle is not used.
MORVANE_EXPORT bool ModuleEntry(void*) noexcept {
    module::waitForStartup();
    return true;
}

// UI thread; instances and the factory are torn down by their last releases.
MORVANE_EXPORT bool ModuleExit() noexcept {
    module::waitForStartup();
    return true;
}
