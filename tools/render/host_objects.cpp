/*
 * Implements the host's parameter changes, event list and component handler as plain objects whose
 * first member points to a constant table of functions. The plug-in calls through the table, and
 * each entry casts the pointer back to the object and works on its public fields. The renderer
 * fills a ParameterChanges with Add, hands over its interface and empties it with Clear for reuse.
 */
#include "tools/render/host_objects.hpp"

#include <algorithm>

namespace render {

namespace {

// Valid because the interface pointer is the object's own address; T must be the type whose
// constructor installed the table.
template <typename T>
T* self(void* p) {
    return static_cast<T*>(p);
}

// The constant 1 tells callers the object is alive; nothing is counted or freed.
uint32_t addRef(void*) { return 1; }
uint32_t release(void*) { return 1; }

// The interface ID is a template argument, so each table gets its own plain function with the
// signature the slot needs and no extra state.
template <const vst3::Uid& Iid>
vst3::tresult answer(void* p, const char* iid, void** obj) {
    if (obj == nullptr) return vst3::kInvalidArgument;
    if (vst3::SameUid(iid, vst3::kFUnknownIid) || vst3::SameUid(iid, Iid)) {
        *obj = p;
        return vst3::kResultOk;
    }
    *obj = nullptr;
    return vst3::kNoInterface;
}

// Entries are matched to slots by position, so their order must follow the table's declaration.
// Lambdas without captures convert to the plain function pointers it holds.
const vst3::IParamValueQueueVtbl kQueueVtbl = {
    answer<vst3::kIParamValueQueueIid>,
    addRef,
    release,
    [](void* p) -> vst3::ParamID { return self<ParamQueue>(p)->id; },
    [](void* p) -> int32_t { return static_cast<int32_t>(self<ParamQueue>(p)->points.size()); },
    [](void* p, int32_t index, int32_t* offset, vst3::ParamValue* value) -> vst3::tresult {
        auto* q = self<ParamQueue>(p);
        if (index < 0 || static_cast<size_t>(index) >= q->points.size()) return vst3::kInvalidArgument;
        if (offset != nullptr) *offset = q->points[static_cast<size_t>(index)].offset;
        if (value != nullptr) *value = q->points[static_cast<size_t>(index)].value;
        return vst3::kResultOk;
    },
    [](void* p, int32_t offset, vst3::ParamValue value, int32_t* index) -> vst3::tresult {
        auto* q = self<ParamQueue>(p);
        // Appends without sorting, unlike ParameterChanges::Add, so the returned index is the last
        // one and the caller's order stands.
        q->points.push_back({offset, value});
        if (index != nullptr) *index = static_cast<int32_t>(q->points.size() - 1);
        return vst3::kResultOk;
    },
};

const vst3::IParameterChangesVtbl kChangesVtbl = {
    answer<vst3::kIParameterChangesIid>,
    addRef,
    release,
    [](void* p) -> int32_t { return self<ParameterChanges>(p)->count(); },
    [](void* p, int32_t index) -> vst3::IParamValueQueue* {
        ParamQueue* q = self<ParameterChanges>(p)->queue(index);
        return q != nullptr ? q->iface() : nullptr;
    },
    [](void* p, const vst3::ParamID* id, int32_t* index) -> vst3::IParamValueQueue* {
        if (id == nullptr) return nullptr;
        // queueFor always returns a queue, adding one if needed, so no null check is required
        // here.
        return self<ParameterChanges>(p)->queueFor(*id, index)->iface();
    },
};

const vst3::IEventListVtbl kEventsVtbl = {
    answer<vst3::kIEventListIid>,
    addRef,
    release,
    [](void* p) -> int32_t { return static_cast<int32_t>(self<EventList>(p)->events.size()); },
    [](void* p, int32_t index, vst3::Event* e) -> vst3::tresult {
        auto& ev = self<EventList>(p)->events;
        if (e == nullptr || index < 0 || static_cast<size_t>(index) >= ev.size()) {
            return vst3::kInvalidArgument;
        }
        *e = ev[static_cast<size_t>(index)];
        return vst3::kResultOk;
    },
    [](void* p, vst3::Event* e) -> vst3::tresult {
        if (e == nullptr) return vst3::kInvalidArgument;
        self<EventList>(p)->events.push_back(*e);
        return vst3::kResultOk;
    },
};

const vst3::IComponentHandlerVtbl kHandlerVtbl = {
    answer<vst3::kIComponentHandlerIid>,
    addRef,
    release,
    [](void*, vst3::ParamID) -> vst3::tresult { return vst3::kResultOk; },
    [](void* p, vst3::ParamID, vst3::ParamValue) -> vst3::tresult {
        // Only the number of edits is kept; the parameter and its value are dropped.
        self<ComponentHandler>(p)->edits++;
        return vst3::kResultOk;
    },
    [](void*, vst3::ParamID) -> vst3::tresult { return vst3::kResultOk; },
    [](void* p, int32_t) -> vst3::tresult {
        self<ComponentHandler>(p)->restarts++;
        return vst3::kResultOk;
    },
};

}  // namespace

ParamQueue::ParamQueue() : vtbl(&kQueueVtbl) {}

// With room for 16 reserved, adding queues up to that number does not move those whose addresses
// were already handed out.
ParameterChanges::ParameterChanges() : vtbl(&kChangesVtbl) { queues_.reserve(16); }

// Empties the used queues but keeps them and their point storage, so later blocks can refill them
// with fewer allocations.
void ParameterChanges::Clear() {
    for (size_t i = 0; i < used_; ++i) queues_[i].points.clear();
    used_ = 0;
}

ParamQueue* ParameterChanges::queue(int32_t index) {
    // Queues from used_ upwards are leftovers of earlier blocks and must not be visible, so the
    // bound is used_ and not the vector's size.
    if (index < 0 || static_cast<size_t>(index) >= used_) return nullptr;
    return &queues_[static_cast<size_t>(index)];
}

// Finds the parameter's queue by linear search, or takes the next free one, so there is at most
// one queue per ID.
ParamQueue* ParameterChanges::queueFor(vst3::ParamID id, int32_t* index) {
    for (size_t i = 0; i < used_; ++i) {
        if (queues_[i].id == id) {
            if (index != nullptr) *index = static_cast<int32_t>(i);
            return &queues_[i];
        }
    }
    // Grows only when no leftover is free: with 3 queues stored and used_ at 2, the third is taken
    // over and given the new ID.
    if (used_ == queues_.size()) queues_.emplace_back();
    ParamQueue& q = queues_[used_];
    q.id = id;
    q.points.clear();
    if (index != nullptr) *index = static_cast<int32_t>(used_);
    ++used_;
    return &q;
}

void ParameterChanges::Add(vst3::ParamID id, int32_t offset, double value) {
    ParamQueue* q = queueFor(id, nullptr);
    // upper_bound puts a point after those with the same offset. With points at 0 and 64, adding
    // 32 lands between them, and another 64 goes last, so equal offsets keep the order they were
    // added in.
    auto at = std::upper_bound(q->points.begin(), q->points.end(), offset,
                               [](int32_t o, const ParamQueue::Point& p) { return o < p.offset; });
    q->points.insert(at, {offset, value});
}

EventList::EventList() : vtbl(&kEventsVtbl) {}

ComponentHandler::ComponentHandler() : vtbl(&kHandlerVtbl) {}

}  // namespace render
