// The runtime's numbered errors: each carries a signed code and prints as its
// text; any other code prints "unknown error".
#pragma once

#include <cstdint>

#include "common/error.hpp"

namespace vst3 {

inline constinit const common::Error ErrNotImplemented{"not implemented"};    // -1
inline constinit const common::Error ErrInvalidArgument{"invalid argument"};  // -2
inline constinit const common::Error ErrNilStream{"nil stream"};              // -3
inline constinit const common::Error ErrShortRead{"short read"};              // -4
inline constinit const common::Error ErrInvalidLength{"invalid length"};      // -5
inline constinit const common::Error ErrStreamFailure{"stream failure"};      // -6
inline constinit const common::Error ErrShortWrite{"short write"};            // -7

// The numbered error of a code: one of the above, or a new "unknown error".
common::Error ErrorFromCode(int32_t code);
// The code of the numbered error `err` is or wraps; 0 when it has none.
int32_t ErrorCode(const common::Error& err);

}  // namespace vst3
