// Counts heap allocations made by the calling thread, through a replaced
// global operator new and malloc, to show that audio-path operations allocate
// nothing.
#pragma once

#include <cstddef>

namespace framework::testing {

// False in sanitizer builds, where the allocator cannot be replaced.
bool CountingAvailable();
size_t ThreadAllocations();

// Allocations made by the calling thread while `fn` runs.
template <typename Fn>
size_t CountAllocations(Fn&& fn) {
    const size_t before = ThreadAllocations();
    fn();
    return ThreadAllocations() - before;
}

}  // namespace framework::testing
