/*
 * Plays the host's side of parameter changes through C function tables. Each object exposes a face
 * holding a table pointer and an owner pointer; the static functions receive that face as self and
 * go through owner to the data. A test fills ParameterChanges with add(), and the reader then
 * walks from the count to a queue to its points.
 */
#include "changes.hpp"

namespace testhost {

// The table belongs to the object, so one queue can be altered without touching others. The face
// points back into this object, so a queue must stay at its address.
ParamValueQueue::ParamValueQueue(vst3::ParamID id, std::vector<std::pair<int32_t, double>> points)
    : table_{query, refNoop, refNoop, getParameterId, getPointCount, getPoint, addPoint},
      face_{&table_, this},
      id_(id),
      points_(std::move(points)) {}

// Leaves a null slot in this queue's table, for a reader that has to cope with a missing function.
void ParamValueQueue::dropGetPoint() {
    table_.getPoint = nullptr;
}

vst3::tresult ParamValueQueue::query(void*, const char*, void** obj) {
    *obj = nullptr;
    return vst3::kNoInterface;
}
uint32_t ParamValueQueue::refNoop(void*) {
    return 1;
}

vst3::ParamID ParamValueQueue::getParameterId(void* self) {
    return static_cast<Face*>(self)->owner->id_;
}

int32_t ParamValueQueue::getPointCount(void* self) {
    return static_cast<int32_t>(static_cast<Face*>(self)->owner->points_.size());
}

vst3::tresult ParamValueQueue::getPoint(void* self, int32_t index, int32_t* offset, double* value) {
    ParamValueQueue* q = static_cast<Face*>(self)->owner;
    if (index < 0 || static_cast<size_t>(index) >= q->points_.size()) return vst3::kInvalidArgument;
    *offset = q->points_[index].first;
    *value = q->points_[index].second;
    // The chosen index fails only after both outputs are written, so the caller gets failResult_
    // together with the real point.
    return index == q->failIndex_ ? q->failResult_ : vst3::kResultOk;
}

vst3::tresult ParamValueQueue::addPoint(void* self, int32_t offset, double value, int32_t* index) {
    ParamValueQueue* q = static_cast<Face*>(self)->owner;
    // Points are kept in call order; the offset is neither sorted nor checked.
    q->points_.emplace_back(offset, value);
    if (index != nullptr) *index = static_cast<int32_t>(q->points_.size() - 1);
    return vst3::kResultOk;
}

ParameterChanges::ParameterChanges() {
    static constexpr vst3::IParameterChangesVtbl table = {
        query, refNoop, refNoop, getParameterCount, getParameterData, addParameterData};
    face_ = {&table, this};
}

ParamValueQueue& ParameterChanges::add(vst3::ParamID id,
                                       std::vector<std::pair<int32_t, double>> points) {
    ParamValueQueue& q = storage_.emplace_back(id, std::move(points));
    // queues_ keeps the address, so storage_ must be a container that does not move its elements
    // when it grows.
    queues_.push_back(&q);
    return q;
}

vst3::tresult ParameterChanges::query(void*, const char*, void** obj) {
    *obj = nullptr;
    return vst3::kNoInterface;
}
uint32_t ParameterChanges::refNoop(void*) {
    return 1;
}

int32_t ParameterChanges::getParameterCount(void* self) {
    return static_cast<int32_t>(static_cast<Face*>(self)->owner->queues_.size());
}

vst3::IParamValueQueue* ParameterChanges::getParameterData(void* self, int32_t index) {
    ParameterChanges* c = static_cast<Face*>(self)->owner;
    if (index < 0 || static_cast<size_t>(index) >= c->queues_.size()) return nullptr;
    ParamValueQueue* q = c->queues_[index];
    // A null entry still counts in getParameterCount, so a reader can meet a null queue at an
    // index within range.
    return q != nullptr ? q->iface() : nullptr;
}

vst3::IParamValueQueue* ParameterChanges::addParameterData(void* self, const vst3::ParamID* id,
                                                           int32_t* index) {
    ParameterChanges* c = static_cast<Face*>(self)->owner;
    // Appends even when the id is already present: with two queues held, the new one gets index 2.
    ParamValueQueue& q = c->add(*id, {});
    if (index != nullptr) *index = static_cast<int32_t>(c->queues_.size() - 1);
    return q.iface();
}

}  // namespace testhost
