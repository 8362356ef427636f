// Host-side parameter changes of one block: a queue of (offset, value) points
// per parameter, with knobs for the failures hosts show.
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "vst3/parameters.hpp"

namespace vst3host {

class ParamValueQueue {
  public:
    ParamValueQueue(vst3::ParamID id, std::vector<std::pair<int32_t, double>> points);

    vst3::IParamValueQueue* iface() { return reinterpret_cast<vst3::IParamValueQueue*>(&face_); }

    vst3::ParamID id() const { return id_; }
    const std::vector<std::pair<int32_t, double>>& points() const { return points_; }
    // Inserts a point after those at the same or an earlier offset.
    void insert(int32_t offset, double value);

    // getPoint writes its value cell and then answers `result` for `index`.
    void failPoint(int32_t index, vst3::tresult result) {
        failIndex_ = index, failResult_ = result;
    }
    // Removes the getPoint slot from the table.
    void dropGetPoint();

  private:
    struct Face {
        const vst3::IParamValueQueueVtbl* vtbl;
        ParamValueQueue* owner;
    };
    static vst3::tresult query(void* self, const char* iid, void** obj);
    static uint32_t refNoop(void*);
    static vst3::ParamID getParameterId(void* self);
    static int32_t getPointCount(void* self);
    static vst3::tresult getPoint(void* self, int32_t index, int32_t* offset, double* value);
    static vst3::tresult addPoint(void* self, int32_t offset, double value, int32_t* index);

    vst3::IParamValueQueueVtbl table_;
    Face face_;
    vst3::ParamID id_;
    std::vector<std::pair<int32_t, double>> points_;
    int32_t failIndex_ = -1;
    vst3::tresult failResult_ = 0;
};

class ParameterChanges {
  public:
    ParameterChanges();
    ParameterChanges(const ParameterChanges&) = delete;
    ParameterChanges& operator=(const ParameterChanges&) = delete;

    vst3::IParameterChanges* iface() { return reinterpret_cast<vst3::IParameterChanges*>(&face_); }

    // A new queue at the next position, even when `id` has one already.
    ParamValueQueue& add(vst3::ParamID id, std::vector<std::pair<int32_t, double>> points);
    // A null queue at this position (a host slot that answers nothing).
    void addNull() { queues_.push_back(nullptr); }

    // One point into the queue of `id` (made at the next position when it has
    // none), in offset order.
    void Add(vst3::ParamID id, int32_t offset, double value);
    // No queues.
    void Clear();

    int32_t count() const { return static_cast<int32_t>(queues_.size()); }
    // The queue at `index`; null for a null slot or an index out of range.
    ParamValueQueue* queue(int32_t index) const;
    // The first queue of `id`, or null.
    ParamValueQueue* find(vst3::ParamID id) const;

  private:
    struct Face {
        const vst3::IParameterChangesVtbl* vtbl;
        ParameterChanges* owner;
    };
    static vst3::tresult query(void* self, const char* iid, void** obj);
    static uint32_t refNoop(void*);
    static int32_t getParameterCount(void* self);
    static vst3::IParamValueQueue* getParameterData(void* self, int32_t index);
    static vst3::IParamValueQueue* addParameterData(void* self, const vst3::ParamID* id,
                                                    int32_t* index);

    Face face_;
    std::deque<ParamValueQueue> storage_;
    std::vector<ParamValueQueue*> queues_;
};

}  // namespace vst3host
