#include "alloc_counter.hpp"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers own the allocator; counting is off there.
namespace framework::testing {
bool CountingAvailable() {
    return false;
}
size_t ThreadAllocations() {
    return 0;
}
}  // namespace framework::testing
#else
extern "C" void* __libc_malloc(size_t size);

namespace {
thread_local size_t allocations = 0;
}

namespace framework::testing {
bool CountingAvailable() {
    return true;
}
size_t ThreadAllocations() {
    return allocations;
}
}  // namespace framework::testing

// Every C++ allocation form funnels through these two; malloc itself is
// counted too, so a hidden C allocation cannot slip past.
void* operator new(size_t size) {
    ++allocations;
    if (void* p = __libc_malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

extern "C" void* malloc(size_t size) {
    ++allocations;
    return __libc_malloc(size);
}
#endif
