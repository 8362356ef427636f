#include "bridge/host.hpp"

#include <cstring>

namespace bridge {

namespace {

// The table of `obj` when both the object and its table pointer are set.
template <typename Iface>
auto tableOf(Iface* obj) -> decltype(obj->lpVtbl) {
    return obj != nullptr ? obj->lpVtbl : nullptr;
}

}  // namespace

int32_t getParameterChangeCount(vst3::IParameterChanges* changes) {
    auto* t = tableOf(changes);
    if (t == nullptr || t->getParameterCount == nullptr) return 0;
    return t->getParameterCount(changes);
}

vst3::IParamValueQueue* getParameterData(vst3::IParameterChanges* changes, int32_t index) {
    auto* t = tableOf(changes);
    if (t == nullptr || t->getParameterData == nullptr) return nullptr;
    return t->getParameterData(changes, index);
}

vst3::ParamID getParameterId(vst3::IParamValueQueue* queue) {
    auto* t = tableOf(queue);
    if (t == nullptr || t->getParameterId == nullptr) return 0;
    return t->getParameterId(queue);
}

int32_t getPointCount(vst3::IParamValueQueue* queue) {
    auto* t = tableOf(queue);
    if (t == nullptr || t->getPointCount == nullptr) return 0;
    return t->getPointCount(queue);
}

vst3::tresult getPoint(vst3::IParamValueQueue* queue, int32_t index, int32_t* sampleOffset,
                       double* value) {
    auto* t = tableOf(queue);
    if (t == nullptr || t->getPoint == nullptr || sampleOffset == nullptr || value == nullptr) {
        return vst3::kResultFalse;
    }
    // A host that fails after writing must not leave a half-set value behind.
    double temporary = 0;
    const vst3::tresult r = t->getPoint(queue, index, sampleOffset, &temporary);
    if (r == vst3::kResultOk) *value = temporary;
    return r;
}

int32_t getEventCount(vst3::IEventList* list) {
    auto* t = tableOf(list);
    if (t == nullptr || t->getEventCount == nullptr) return 0;
    return t->getEventCount(list);
}

vst3::tresult getEvent(vst3::IEventList* list, int32_t index, vst3::Event* event) {
    auto* t = tableOf(list);
    if (t == nullptr || t->getEvent == nullptr || event == nullptr) return vst3::kResultFalse;
    return t->getEvent(list, index, event);
}

void addOutputNote(vst3::IEventList* list, int32_t sampleOffset, uint8_t channel, uint8_t pitch,
                   uint8_t velocity, int noteOn) {
    auto* t = list->lpVtbl;
    if (t == nullptr || t->addEvent == nullptr) return;
    vst3::Event e;
    std::memset(&e, 0, sizeof e);
    e.sampleOffset = sampleOffset;
    const float v = static_cast<float>(velocity) / 127.0f;
    if (noteOn != 0) {
        e.type = vst3::kNoteOnEvent;
        e.noteOn.channel = channel;
        e.noteOn.pitch = pitch;
        e.noteOn.velocity = v;
        e.noteOn.noteId = -1;
    } else {
        e.type = vst3::kNoteOffEvent;
        e.noteOff.channel = channel;
        e.noteOff.pitch = pitch;
        e.noteOff.velocity = v;
        e.noteOff.noteId = -1;
    }
    t->addEvent(list, &e);
}

vst3::tresult componentHandler_beginEdit(vst3::IComponentHandler* h, vst3::ParamID id) {
    auto* t = tableOf(h);
    if (t == nullptr || t->beginEdit == nullptr) return vst3::kResultFalse;
    return t->beginEdit(h, id);
}

vst3::tresult componentHandler_performEdit(vst3::IComponentHandler* h, vst3::ParamID id,
                                           double value) {
    auto* t = tableOf(h);
    if (t == nullptr || t->performEdit == nullptr) return vst3::kResultFalse;
    return t->performEdit(h, id, value);
}

vst3::tresult componentHandler_endEdit(vst3::IComponentHandler* h, vst3::ParamID id) {
    auto* t = tableOf(h);
    if (t == nullptr || t->endEdit == nullptr) return vst3::kResultFalse;
    return t->endEdit(h, id);
}

void componentHandler_latencyChanged(vst3::IComponentHandler* h) {
    auto* t = tableOf(h);
    if (t == nullptr || t->restartComponent == nullptr) return;
    t->restartComponent(h, vst3::kLatencyChanged);
}

vst3::tresult componentHandler_setDirty(vst3::IComponentHandler* h) {
    auto* t = h->lpVtbl;
    if (t == nullptr || t->queryInterface == nullptr) return vst3::kNotImplemented;
    void* obj = nullptr;
    if (t->queryInterface(h, vst3::kIComponentHandler2Iid.data(), &obj) != vst3::kResultOk ||
        obj == nullptr) {
        return vst3::kNotImplemented;
    }
    auto* h2 = static_cast<vst3::IComponentHandler2*>(obj);
    vst3::tresult r = vst3::kNotImplemented;
    if (h2->lpVtbl != nullptr && h2->lpVtbl->setDirty != nullptr) r = h2->lpVtbl->setDirty(h2, 1);
    funknown_release(h2);
    return r;
}

void funknown_addRef(void* unknown) {
    auto* u = static_cast<vst3::FUnknown*>(unknown);
    auto* t = tableOf(u);
    if (t == nullptr || t->addRef == nullptr) return;
    t->addRef(u);
}

void funknown_release(void* unknown) {
    auto* u = static_cast<vst3::FUnknown*>(unknown);
    auto* t = tableOf(u);
    if (t == nullptr || t->release == nullptr) return;
    t->release(u);
}

}  // namespace bridge
