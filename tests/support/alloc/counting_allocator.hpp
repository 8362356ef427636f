// Counts heap allocations, to show that audio-path operations allocate
// nothing, and the bytes held. A binary that links morvane_test_alloc has
// malloc, free and their kin replaced (operator new ends in malloc); every
// allocation is counted for its thread, for the whole process while an
// AllocationCount lives, and by its usable size while it is live.
#pragma once

#include <cstddef>

namespace testalloc {

// False in sanitizer builds, where the allocator cannot be replaced; the
// counts then stay 0.
bool CountingAvailable();

// Allocations the calling thread has made so far.
size_t ThreadAllocations();

// Allocations made by the calling thread while `fn` runs.
template <typename Fn>
size_t CountAllocations(Fn&& fn) {
    const size_t before = ThreadAllocations();
    fn();
    return ThreadAllocations() - before;
}

// Allocations of every thread from construction to destruction.
class AllocationCount {
  public:
    // Starts counting from 0.
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    long count() const;
};

// Bytes of every thread's live allocations (their usable sizes).
long long LiveBytes();

}  // namespace testalloc
