// Base errors of parameters, builders and the registry.
#pragma once

#include "common/error.hpp"

namespace framework::param {

inline constinit const common::Error ErrInvalidNumber{"invalid number"};
inline constinit const common::Error ErrUnknownOption{"unknown option"};
inline constinit const common::Error ErrMissingName{"parameter name must not be empty"};
inline constinit const common::Error ErrInvalidRange{"parameter max must be greater than min"};
inline constinit const common::Error ErrInvalidStepCount{"invalid step count"};
inline constinit const common::Error ErrNoOptions{"choice parameter requires at least one option"};
inline constinit const common::Error ErrDuplicateID{"parameter ID already registered"};

}  // namespace framework::param
