// The host's event lists: an input list of parameter events sorted by time,
// and an output list that keeps what the plug-in pushed.
#pragma once

#include <cstdint>
#include <vector>

#include "clap/abi/core.hpp"

namespace claphost {

class InputList {
  public:
    InputList();
    InputList(const InputList&) = delete;
    InputList& operator=(const InputList&) = delete;

    // Keeps the list sorted by time (stable for equal times).
    void AddValue(uint32_t time, clap::Id id, double plain);
    // Any raw event (for events the plug-in must skip).
    void AddRaw(const void* event, uint32_t size);
    void Clear() { events_.clear(); }
    size_t size() const { return events_.size(); }
    const clap::InputEvents* get() const { return &list_; }

  private:
    static uint32_t count(const clap::InputEvents* l);
    static const clap::EventHeader* at(const clap::InputEvents* l, uint32_t i);

    // Each event in its own 8-byte aligned storage.
    std::vector<std::vector<uint64_t>> events_;
    clap::InputEvents list_{};
};

class OutputList {
  public:
    OutputList();
    OutputList(const OutputList&) = delete;
    OutputList& operator=(const OutputList&) = delete;

    struct Event {
        uint16_t type = 0;
        uint32_t time = 0;
        clap::Id id = 0;
        double value = 0;
        uint32_t flags = 0;
    };
    const std::vector<Event>& events() const { return events_; }
    void Clear() { events_.clear(); }
    // The next `n` pushes are refused.
    void Refuse(int n) { refuse_ = n; }
    const clap::OutputEvents* get() const { return &list_; }

  private:
    static bool push(const clap::OutputEvents* l, const clap::EventHeader* e);

    std::vector<Event> events_;
    int refuse_ = 0;
    clap::OutputEvents list_{};
};

}  // namespace claphost
