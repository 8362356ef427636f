#include "alloc/counting_allocator.hpp"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers own the allocator; counting is off there.
namespace testalloc {
bool CountingAvailable() {
    return false;
}
size_t ThreadAllocations() {
    return 0;
}
AllocationCount::AllocationCount() = default;
AllocationCount::~AllocationCount() = default;
long AllocationCount::count() const {
    return 0;
}
long long LiveBytes() {
    return 0;
}
}  // namespace testalloc
#else
#include <malloc.h>

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* __libc_memalign(size_t, size_t);
extern "C" void __libc_free(void*);

namespace {
// Plain thread-local words: nothing to construct, safe inside malloc.
thread_local size_t threadAllocations = 0;
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<long long> liveBytes{0};
void note() {
    ++threadAllocations;
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
}
long long usable(void* p) {
    return p != nullptr ? static_cast<long long>(malloc_usable_size(p)) : 0;
}
void* held(void* p) {
    liveBytes.fetch_add(usable(p));
    return p;
}
}  // namespace

// Every C++ allocation form ends in one of these, so replacing them counts
// the hidden C allocations too.
extern "C" {
void* malloc(size_t n) {
    note();
    return held(__libc_malloc(n));
}
void* calloc(size_t n, size_t size) {
    note();
    return held(__libc_calloc(n, size));
}
void* realloc(void* p, size_t n) {
    note();
    const long long before = usable(p);
    void* q = __libc_realloc(p, n);
    // A failed realloc leaves `p` as it was; realloc(p, 0) may free it and answer null.
    if (q != nullptr || n == 0) liveBytes.fetch_add(usable(q) - before);
    return q;
}
void free(void* p) {
    liveBytes.fetch_sub(usable(p));
    __libc_free(p);
}
void* memalign(size_t alignment, size_t n) {
    note();
    return held(__libc_memalign(alignment, n));
}
void* aligned_alloc(size_t alignment, size_t n) {
    note();
    return held(__libc_memalign(alignment, n));
}
int posix_memalign(void** p, size_t alignment, size_t n) {
    note();
    *p = held(__libc_memalign(alignment, n));
    return *p != nullptr ? 0 : 12;
}
}

namespace testalloc {

bool CountingAvailable() {
    return true;
}

size_t ThreadAllocations() {
    return threadAllocations;
}

AllocationCount::AllocationCount() {
    allocations = 0;
    counting = true;
}

AllocationCount::~AllocationCount() {
    counting = false;
}

long AllocationCount::count() const {
    return allocations.load();
}

long long LiveBytes() {
    return liveBytes.load();
}

}  // namespace testalloc
#endif
