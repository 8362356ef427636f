// Base errors of parameters, builders and the registry.
#pragma once

#include "common/error.hpp"

namespace framework::param {

constinit const common::Error ErrInvalidNumber{"invalid number"};
constinit const common::Error ErrUnknownOption{"unknown option"};
constinit const common::Error ErrMissingName{"parameter name must not be empty"};
constinit const common::Error ErrInvalidRange{"parameter max must be greater than min"};
constinit const common::Error ErrInvalidStepCount{"invalid step count"};
constinit const common::Error ErrNoOptions{"choice parameter requires at least one option"};
constinit const common::Error ErrDuplicateID{"parameter ID already registered"};

}  // namespace framework::param
