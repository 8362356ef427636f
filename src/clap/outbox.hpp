// The editor's parameter gestures on their way to the host: the main thread
// appends, and the next process or flush call (never two at once) drains them
// into the host's output event list. A fixed ring, so neither side allocates
// or locks.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace clap {

struct Edit {
    enum Kind : uint8_t { begin, value, end };
    Kind kind = value;
    uint32_t id = 0;
    double plain = 0;
};

class Outbox {
  public:
    static constexpr uint32_t kCapacity = 256;

    // Main thread. False when the ring is full (the edit is dropped).
    bool push(const Edit& e) {
        const uint32_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) >= kCapacity) return false;
        ring_[tail % kCapacity] = e;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // The draining call: the oldest edit, if any, stays until pop().
    const Edit* front() const {
        const uint32_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return nullptr;
        return &ring_[head % kCapacity];
    }
    void pop() {
        head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
    bool empty() const { return front() == nullptr; }

  private:
    std::array<Edit, kCapacity> ring_{};
    std::atomic<uint32_t> head_{0};
    std::atomic<uint32_t> tail_{0};
};

}  // namespace clap
