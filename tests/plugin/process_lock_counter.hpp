// Counts lock operations of the calling thread: the test binary that links
// process_lock_counter.cpp defines the pthread mutex and reader-writer lock
// entries itself and forwards them to the C library's.
#pragma once

#include <array>

namespace testhost {

enum LockCall : int {
    kMutexLock,
    kMutexTrylock,
    kRwlockRdlock,
    kRwlockWrlock,
    kRwlockTryrdlock,
    kRwlockTrywrlock,
    kLockCalls,
};

// The entry's name, "pthread_mutex_lock" and so on.
const char* LockCallName(LockCall call);

// Counts from 0 the calls the constructing thread makes while it lives.
class LockCount {
  public:
    LockCount();
    ~LockCount();
    LockCount(const LockCount&) = delete;
    LockCount& operator=(const LockCount&) = delete;

    long of(LockCall call) const { return counts_[call]; }
    long total() const;

  private:
    friend void noteLock(LockCall call);
    std::array<long, kLockCalls> counts_{};
    LockCount* outer_;
};

}  // namespace testhost
