/*
 * Implements the event lists a host hands to a plug-in for a process or flush call. Each list
 * fills a C table whose ctx points back at the object, and the static callbacks use it to reach
 * the events; this is why the lists cannot be copied. Input events are stored as raw bytes, output
 * events as a reduced copy of what was pushed.
 */
#include "tools/host/clap/events.hpp"

#include <algorithm>
#include <cstring>

namespace claphost {

InputList::InputList() {
    list_.ctx = this;
    list_.size = count;
    list_.get = at;
}

void InputList::AddValue(uint32_t time, clap::Id id, double plain) {
    clap::EventParamValue e{};
    e.header = {sizeof e, time, clap::kCoreEventSpace, clap::kEventParamValue, 0};
    e.param_id = id;
    // In CLAP, -1 is the wildcard: the value applies to the whole parameter, not to one note,
    // port, channel or key.
    e.note_id = -1;
    e.port_index = -1;
    e.channel = -1;
    e.key = -1;
    e.value = plain;
    AddRaw(&e, sizeof e);
}

void InputList::AddRaw(const void* event, uint32_t size) {
    // Rounds up to whole 8-byte words, so 20 bytes take 3 words. The event must begin with an
    // EventHeader, since its time is read from there.
    std::vector<uint64_t> storage((size + 7) / 8);
    std::memcpy(storage.data(), event, size);
    const uint32_t time = reinterpret_cast<const clap::EventHeader*>(storage.data())->time;
    // Finds the first strictly later event: adding time 5 to 0, 5, 9 inserts before the 9 and
    // after the existing 5.
    auto later = std::find_if(events_.begin(), events_.end(), [time](const auto& s) {
        return reinterpret_cast<const clap::EventHeader*>(s.data())->time > time;
    });
    events_.insert(later, std::move(storage));
}

uint32_t InputList::count(const clap::InputEvents* l) {
    return static_cast<uint32_t>(static_cast<const InputList*>(l->ctx)->events_.size());
}

const clap::EventHeader* InputList::at(const clap::InputEvents* l, uint32_t i) {
    const auto& events = static_cast<const InputList*>(l->ctx)->events_;
    if (i >= events.size()) return nullptr;
    return reinterpret_cast<const clap::EventHeader*>(events[i].data());
}

OutputList::OutputList() {
    list_.ctx = this;
    list_.try_push = push;
}

bool OutputList::push(const clap::OutputEvents* l, const clap::EventHeader* e) {
    auto* self = static_cast<OutputList*>(l->ctx);
    // A null event is turned away before the refusal counter, so it does not use up a refusal.
    if (e == nullptr) return false;
    if (self->refuse_ > 0) {
        --self->refuse_;
        return false;
    }
    Event out{e->type, e->time, 0, 0, e->flags};
    // The size check comes before the cast, so a short event is not read past its end. Events that
    // match neither branch are still recorded, with id and value 0.
    if (e->space_id == clap::kCoreEventSpace && e->type == clap::kEventParamValue &&
        e->size >= sizeof(clap::EventParamValue)) {
        const auto* v = reinterpret_cast<const clap::EventParamValue*>(e);
        out.id = v->param_id;
        out.value = v->value;
    } else if (e->space_id == clap::kCoreEventSpace &&
               (e->type == clap::kEventParamGestureBegin ||
                e->type == clap::kEventParamGestureEnd) &&
               e->size >= sizeof(clap::EventParamGesture)) {
        out.id = reinterpret_cast<const clap::EventParamGesture*>(e)->param_id;
    }
    self->events_.push_back(out);
    return true;
}

}  // namespace claphost
