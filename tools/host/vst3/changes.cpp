/*
 * Presents C++ lists of parameter points to a plug-in through C function tables. Each object holds
 * a small face, a table pointer followed by an owner pointer, whose address is handed out as the
 * interface. The static callbacks cast `self` back to that face and reach the object through
 * `owner`. The host fills queues with `add` or `Add`, while the plug-in reads or extends the same
 * lists through the tables. Reference calls answer 1 and free nothing, so the host's object must
 * outlive the plug-in's use of it.
 */
#include "tools/host/vst3/changes.hpp"

#include <algorithm>

#include "tools/host/vst3/unknown.hpp"

namespace vst3host {

// `face_` points into this very object, at `table_` and `this`, so a queue must stay at its
// address once `iface()` is handed out. The table is held per object because `dropGetPoint`
// changes it for one queue alone.
ParamValueQueue::ParamValueQueue(vst3::ParamID id, std::vector<std::pair<int32_t, double>> points)
    : table_{query, refNoop, refNoop, getParameterId, getPointCount, getPoint, addPoint},
      face_{&table_, this},
      id_(id),
      points_(std::move(points)) {}

void ParamValueQueue::insert(int32_t offset, double value) {
    // `upper_bound` finds the first later offset, so equal offsets keep their order of arrival:
    // offset 10 put into 0, 10, 20 lands before 20. It relies on the points being sorted already.
    auto at = std::upper_bound(
        points_.begin(), points_.end(), offset,
        [](int32_t o, const std::pair<int32_t, double>& p) { return o < p.first; });
    points_.insert(at, {offset, value});
}

void ParamValueQueue::dropGetPoint() {
    table_.getPoint = nullptr;
}

vst3::tresult ParamValueQueue::query(void* self, const char* iid, void** obj) {
    return AnswerQuery(self, iid, obj, vst3::kIParamValueQueueIid);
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
    if (offset != nullptr) *offset = q->points_[index].first;
    if (value != nullptr) *value = q->points_[index].second;
    // The cells are filled before the failure answer. The default `failIndex_` of -1 never
    // matches, since negative indexes were turned away above.
    return index == q->failIndex_ ? q->failResult_ : vst3::kResultOk;
}

vst3::tresult ParamValueQueue::addPoint(void* self, int32_t offset, double value, int32_t* index) {
    ParamValueQueue* q = static_cast<Face*>(self)->owner;
    // Points from the plug-in are appended in call order, not sorted, so the index reported is the
    // last one.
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
    // A deque leaves its elements in place when it grows at the end, so the pointers in `queues_`
    // and the queues' own faces stay valid.
    ParamValueQueue& q = storage_.emplace_back(id, std::move(points));
    queues_.push_back(&q);
    return q;
}

void ParameterChanges::Add(vst3::ParamID id, int32_t offset, double value) {
    ParamValueQueue* q = find(id);
    if (q == nullptr) q = &add(id, {});
    q->insert(offset, value);
}

void ParameterChanges::Clear() {
    // Queues and interfaces handed out earlier dangle after this.
    queues_.clear();
    storage_.clear();
}

ParamValueQueue* ParameterChanges::queue(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= queues_.size()) return nullptr;
    return queues_[index];
}

ParamValueQueue* ParameterChanges::find(vst3::ParamID id) const {
    for (ParamValueQueue* q : queues_) {
        if (q != nullptr && q->id() == id) return q;
    }
    return nullptr;
}

vst3::tresult ParameterChanges::query(void* self, const char* iid, void** obj) {
    return AnswerQuery(self, iid, obj, vst3::kIParameterChangesIid);
}
uint32_t ParameterChanges::refNoop(void*) {
    return 1;
}

int32_t ParameterChanges::getParameterCount(void* self) {
    return static_cast<Face*>(self)->owner->count();
}

vst3::IParamValueQueue* ParameterChanges::getParameterData(void* self, int32_t index) {
    ParamValueQueue* q = static_cast<Face*>(self)->owner->queue(index);
    return q != nullptr ? q->iface() : nullptr;
}

// As hosts do: a parameter the plug-in reports again gets its existing queue.
vst3::IParamValueQueue* ParameterChanges::addParameterData(void* self, const vst3::ParamID* id,
                                                           int32_t* index) {
    if (id == nullptr) return nullptr;
    ParameterChanges* c = static_cast<Face*>(self)->owner;
    ParamValueQueue* q = c->find(*id);
    if (q == nullptr) q = &c->add(*id, {});
    // The position counts null slots too, so it fits `getParameterData`: after one `addNull`, a
    // first new id gets index 1.
    if (index != nullptr) {
        *index = static_cast<int32_t>(std::find(c->queues_.begin(), c->queues_.end(), q) -
                                      c->queues_.begin());
    }
    return q->iface();
}

}  // namespace vst3host
