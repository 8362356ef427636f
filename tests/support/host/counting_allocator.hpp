// Counts every C and C++ allocation of the test binary that links
// counting_allocator.cpp (malloc and its kin are replaced; operator new
// ends in malloc), while counting is on.
#pragma once

namespace testhost {

class AllocationCount {
  public:
    // Starts counting from 0.
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    long count() const;
};

}  // namespace testhost
