// The handle registry: every live instance by its 64-bit handle. Handles
// start at 1, are never reused, and a lookup is lock-free so the audio
// thread can make it.
#pragma once

#include <cstdint>
#include <memory>

namespace plugin {

class componentWrapper;

using Handle = uint64_t;

// Assigns the next handle (also stored in the wrapper's id) and takes
// ownership; 0 when the table is exhausted (the wrapper is then dropped).
Handle registerComponent(std::unique_ptr<componentWrapper> wrapper);

// Removes the wrapper and hands it back; null for 0, unknown or empty handles.
std::unique_ptr<componentWrapper> unregisterComponent(Handle handle);

// The live wrapper for `handle`, or null. Never blocks.
componentWrapper* lookupComponent(Handle handle) noexcept;

}  // namespace plugin
