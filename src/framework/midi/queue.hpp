// Offset-ordered event queues. Each queue carries its own reader-writer lock;
// storage is reserved up front so adding within capacity never allocates.
// While a process call runs its context's queues belong to the audio thread,
// which uses the *Unlocked operations: no other thread touches them then.
#pragma once

#include <cstddef>
#include <shared_mutex>
#include <span>
#include <vector>

#include "framework/midi/events.hpp"

namespace framework::midi {

constexpr size_t defaultQueueCapacity = 128;

class EventQueue {
  public:
    EventQueue() { events_.reserve(defaultQueueCapacity); }
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Inserts after every event at or before its offset, so events at one
    // offset keep their order of arrival.
    void Add(const Event& e);
    // Appends every event to `dst`, in order, and returns it.
    std::vector<Event>& AppendAllEvents(std::vector<Event>& dst) const;
    // Empties the queue, keeping its capacity.
    void Clear();
    // Grows the capacity to at least n, keeping the events.
    void Reserve(size_t n);

    size_t Len() const;
    size_t Capacity() const;

    // The same without the lock, for the queue's owner while nobody else
    // can reach it.
    void AddUnlocked(const Event& e);
    std::vector<Event>& AppendAllEventsUnlocked(std::vector<Event>& dst) const {
        dst.insert(dst.end(), events_.begin(), events_.end());
        return dst;
    }
    void ClearUnlocked() { events_.clear(); }
    std::span<const Event> EventsUnlocked() const { return events_; }

  private:
    std::vector<Event> events_;
    mutable std::shared_mutex mu_;
};

class EventBuffer {
  public:
    EventQueue& Input() { return inputQueue_; }
    EventQueue& Output() { return outputQueue_; }

    void AddInputEvent(const Event& e) { inputQueue_.Add(e); }
    std::vector<Event>& AppendOutputEvents(std::vector<Event>& dst) const {
        return outputQueue_.AppendAllEvents(dst);
    }
    void ClearInput() { inputQueue_.Clear(); }
    void ClearOutput() { outputQueue_.Clear(); }
    void ClearAll() {
        inputQueue_.Clear();
        outputQueue_.Clear();
    }
    void ReserveOutputEvents(size_t n) { outputQueue_.Reserve(n); }
    void ClearAllUnlocked() {
        inputQueue_.ClearUnlocked();
        outputQueue_.ClearUnlocked();
    }

  private:
    EventQueue inputQueue_;
    EventQueue outputQueue_;
};

}  // namespace framework::midi
