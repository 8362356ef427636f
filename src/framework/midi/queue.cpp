#include "framework/midi/queue.hpp"

#include <mutex>

namespace framework::midi {

void EventQueue::Add(const Event& e) {
    std::unique_lock lock(mu_);
    AddUnlocked(e);
}

void EventQueue::AddUnlocked(const Event& e) {
    auto pos = events_.end();
    while (pos != events_.begin() && (pos - 1)->Offset > e.Offset) --pos;
    events_.insert(pos, e);
}

std::vector<Event>& EventQueue::AppendAllEvents(std::vector<Event>& dst) const {
    std::shared_lock lock(mu_);
    return AppendAllEventsUnlocked(dst);
}

void EventQueue::Clear() {
    std::unique_lock lock(mu_);
    ClearUnlocked();
}

void EventQueue::Reserve(size_t n) {
    std::unique_lock lock(mu_);
    if (events_.capacity() < n) events_.reserve(n);
}

size_t EventQueue::Len() const {
    std::shared_lock lock(mu_);
    return events_.size();
}

size_t EventQueue::Capacity() const {
    std::shared_lock lock(mu_);
    return events_.capacity();
}

}  // namespace framework::midi
