/*
 * Puts counting versions of the C allocation functions in front of glibc's own, which still supply
 * the memory, so the stock free can take it back. The flag and the counter are shared by the whole
 * process, so two AllocationCount objects alive together would disturb each other.
 */
#include "host/counting_allocator.hpp"

#include <atomic>
#include <cstddef>

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* __libc_memalign(size_t, size_t);

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
// Uses atomics and allocates nothing, so calling it inside malloc cannot recurse.
void note() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
    note();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    note();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    note();
    return __libc_realloc(p, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    note();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** p, size_t alignment, size_t n) {
    note();
    *p = __libc_memalign(alignment, n);
    return *p != nullptr ? 0 : 12;
}
}

namespace testhost {

AllocationCount::AllocationCount() {
    // Zeroed before counting starts, so another thread's first counted allocation is not wiped.
    allocations = 0;
    counting = true;
}

AllocationCount::~AllocationCount() {
    counting = false;
}

long AllocationCount::count() const {
    return allocations.load();
}

}  // namespace testhost
