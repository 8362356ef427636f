// The factory programs (framework/programs), under their short names inside
// the runtime.
#pragma once

#include "framework/programs/programs.hpp"
#include "plugin/effect.hpp"

namespace plugin {

using framework::programs::factoryPrograms;
using framework::programs::programsRunning;

}  // namespace plugin
