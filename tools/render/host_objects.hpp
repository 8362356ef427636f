// The host side of the interfaces a renderer hands to the plug-in: block
// parameter changes, an (empty) event list and a component handler. Objects
// live on the host's stack or heap; their reference counts are not used to
// free them (the plug-in must not keep them beyond the call).
#pragma once

#include <cstdint>
#include <vector>

#include "vst3/controller.hpp"
#include "vst3/events.hpp"
#include "vst3/parameters.hpp"

namespace render {

class ParamQueue {
public:
    const vst3::IParamValueQueueVtbl* vtbl;  // first: this object is the interface
    ParamQueue();
    vst3::IParamValueQueue* iface() { return reinterpret_cast<vst3::IParamValueQueue*>(this); }

    vst3::ParamID id = 0;
    struct Point {
        int32_t offset;
        double value;
    };
    std::vector<Point> points;
};

// One block's parameter changes: a queue per parameter, points in offset order.
class ParameterChanges {
public:
    const vst3::IParameterChangesVtbl* vtbl;  // first: this object is the interface
    ParameterChanges();
    ParameterChanges(const ParameterChanges&) = delete;
    ParameterChanges& operator=(const ParameterChanges&) = delete;

    vst3::IParameterChanges* iface() { return reinterpret_cast<vst3::IParameterChanges*>(this); }

    void Clear();
    void Add(vst3::ParamID id, int32_t offset, double value);
    int32_t count() const { return static_cast<int32_t>(used_); }
    ParamQueue* queue(int32_t index);
    ParamQueue* queueFor(vst3::ParamID id, int32_t* index);

    std::vector<ParamQueue> queues_;
    size_t used_ = 0;
};

class EventList {
public:
    const vst3::IEventListVtbl* vtbl;  // first: this object is the interface
    EventList();
    vst3::IEventList* iface() { return reinterpret_cast<vst3::IEventList*>(this); }
    std::vector<vst3::Event> events;

};

// Records the edits a plug-in reports; answers IComponentHandler only.
class ComponentHandler {
public:
    const vst3::IComponentHandlerVtbl* vtbl;  // first: this object is the interface
    ComponentHandler();
    vst3::IComponentHandler* iface() { return reinterpret_cast<vst3::IComponentHandler*>(this); }
    int restarts = 0;
    int edits = 0;

};

}  // namespace render
