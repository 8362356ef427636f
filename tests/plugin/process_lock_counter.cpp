/*
 * Puts a counting wrapper in front of six pthread lock entries: each wrapper calls noteLock, then
 * hands the lock to the C library's function and returns its result. The count goes through a
 * per-thread pointer to the innermost living LockCount, so a lock taken on a thread without one is
 * forwarded uncounted.
 */
#include "process_lock_counter.hpp"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>

namespace testhost {

namespace {

// Counting never takes a lock or allocates: a plain per-thread pointer.
thread_local LockCount* active = nullptr;

// Indexed by LockCall, so the order must match the enum's.
const char* const names[kLockCalls] = {
    "pthread_mutex_lock",    "pthread_mutex_trylock",    "pthread_rwlock_rdlock",
    "pthread_rwlock_wrlock", "pthread_rwlock_tryrdlock", "pthread_rwlock_trywrlock",
};

// The C library's entry, looked up once.
template <typename Fn>
Fn real(LockCall call) {
    static std::atomic<void*> found[kLockCalls];
    void* fn = found[call].load(std::memory_order_acquire);
    if (fn == nullptr) {
        // RTLD_NEXT skips the wrapper of the same name defined here; finding that one would
        // recurse without end.
        fn = dlsym(RTLD_NEXT, names[call]);
        if (fn == nullptr) std::abort();
        found[call].store(fn, std::memory_order_release);
    }
    return reinterpret_cast<Fn>(fn);
}

using mutexFn = int (*)(pthread_mutex_t*);
using rwlockFn = int (*)(pthread_rwlock_t*);

}  // namespace

// Adds to the innermost counter only; an outer one misses the calls made while a nested one lives.
void noteLock(LockCall call) {
    if (active != nullptr) ++active->counts_[call];
}

const char* LockCallName(LockCall call) {
    return names[call];
}

LockCount::LockCount() : outer_(active) {
    active = this;
}

// Counters must end in reverse order of construction on the thread that made them, or active is
// left pointing at a dead one.
LockCount::~LockCount() {
    active = outer_;
}

long LockCount::total() const {
    long n = 0;
    for (long c : counts_) n += c;
    return n;
}

}  // namespace testhost

using testhost::LockCall;

#define MORVANE_LOCK_ENTRY(name, type, fnType, call)                      \
    extern "C" __attribute__((visibility("default"))) int name(type* l) { \
        testhost::noteLock(call);                                         \
        return testhost::real<fnType>(call)(l);                           \
    }

MORVANE_LOCK_ENTRY(pthread_mutex_lock, pthread_mutex_t, testhost::mutexFn, testhost::kMutexLock)
MORVANE_LOCK_ENTRY(pthread_mutex_trylock, pthread_mutex_t, testhost::mutexFn,
                   testhost::kMutexTrylock)
MORVANE_LOCK_ENTRY(pthread_rwlock_rdlock, pthread_rwlock_t, testhost::rwlockFn,
                   testhost::kRwlockRdlock)
MORVANE_LOCK_ENTRY(pthread_rwlock_wrlock, pthread_rwlock_t, testhost::rwlockFn,
                   testhost::kRwlockWrlock)
MORVANE_LOCK_ENTRY(pthread_rwlock_tryrdlock, pthread_rwlock_t, testhost::rwlockFn,
                   testhost::kRwlockTryrdlock)
MORVANE_LOCK_ENTRY(pthread_rwlock_trywrlock, pthread_rwlock_t, testhost::rwlockFn,
                   testhost::kRwlockTrywrlock)
