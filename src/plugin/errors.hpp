// The runtime's numbered errors used by the component operations.
#pragma once

#include "vst3/errors.hpp"

namespace plugin {

using vst3::ErrInvalidArgument;
using vst3::ErrNotImplemented;

}  // namespace plugin
