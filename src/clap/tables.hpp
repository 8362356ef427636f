// The function tables the host calls: the plug-in object's and those of the
// extensions it offers. Every entry is noexcept, finds its instance from the
// plug-in object and answers a neutral value when anything fails.
#pragma once

#include "clap/abi/core.hpp"

namespace clap {

// Sets every function of the plug-in object (not desc or plugin_data).
void FillPlugin(Plugin& p);

// The plug-in half of an extension, or null.
const void* PluginExtension(const char* id);

}  // namespace clap
