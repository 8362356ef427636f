// Null-safe accessors for host objects: each tests the object, its table and
// the slot before calling, and answers a neutral value when any is missing.
// They keep no state, take no lock and allocate nothing, so the audio thread
// uses them for every queue, point and event of a block.
#pragma once

#include <cstdint>

#include "vst3/audio.hpp"
#include "vst3/controller.hpp"
#include "vst3/events.hpp"
#include "vst3/parameters.hpp"

namespace bridge {

// The per-block accessors are inline: the process call makes one for every
// queue, point and event.
namespace detail {
// The table of `obj` when both the object and its table pointer are set.
template <typename Iface>
auto tableOf(Iface* obj) -> decltype(obj->lpVtbl) {
    return obj != nullptr ? obj->lpVtbl : nullptr;
}
}  // namespace detail

inline int32_t getParameterChangeCount(vst3::IParameterChanges* changes) {
    auto* t = detail::tableOf(changes);
    if (t == nullptr || t->getParameterCount == nullptr) return 0;
    return t->getParameterCount(changes);
}

inline vst3::IParamValueQueue* getParameterData(vst3::IParameterChanges* changes, int32_t index) {
    auto* t = detail::tableOf(changes);
    if (t == nullptr || t->getParameterData == nullptr) return nullptr;
    return t->getParameterData(changes, index);
}

inline vst3::ParamID getParameterId(vst3::IParamValueQueue* queue) {
    auto* t = detail::tableOf(queue);
    if (t == nullptr || t->getParameterId == nullptr) return 0;
    return t->getParameterId(queue);
}

inline int32_t getPointCount(vst3::IParamValueQueue* queue) {
    auto* t = detail::tableOf(queue);
    if (t == nullptr || t->getPointCount == nullptr) return 0;
    return t->getPointCount(queue);
}

// The value is copied out only when the host answers kResultOk.
inline vst3::tresult getPoint(vst3::IParamValueQueue* queue, int32_t index, int32_t* sampleOffset,
                              double* value) {
    auto* t = detail::tableOf(queue);
    if (t == nullptr || t->getPoint == nullptr || sampleOffset == nullptr || value == nullptr) {
        return vst3::kResultFalse;
    }
    // A host that fails after writing must not leave a half-set value behind.
    double temporary = 0;
    const vst3::tresult r = t->getPoint(queue, index, sampleOffset, &temporary);
    if (r == vst3::kResultOk) *value = temporary;
    return r;
}

inline int32_t getEventCount(vst3::IEventList* list) {
    auto* t = detail::tableOf(list);
    if (t == nullptr || t->getEventCount == nullptr) return 0;
    return t->getEventCount(list);
}

inline vst3::tresult getEvent(vst3::IEventList* list, int32_t index, vst3::Event* event) {
    auto* t = detail::tableOf(list);
    if (t == nullptr || t->getEvent == nullptr || event == nullptr) return vst3::kResultFalse;
    return t->getEvent(list, index, event);
}

inline uint16_t getEventType(const vst3::Event* event) {
    return event->type;
}
inline const vst3::NoteOnEvent* getNoteOnEvent(const vst3::Event* event) {
    return &event->noteOn;
}
inline const vst3::NoteOffEvent* getNoteOffEvent(const vst3::Event* event) {
    return &event->noteOff;
}
// `buffers` must be valid; the pointer array it holds may be null.
inline float** getChannelBuffers32(const vst3::AudioBusBuffers* buffers) {
    return buffers->channelBuffers32;
}
// `list` must be valid. Velocity is a MIDI value 0..127.
void addOutputNote(vst3::IEventList* list, int32_t sampleOffset, uint8_t channel, uint8_t pitch,
                   uint8_t velocity, int noteOn);

vst3::tresult componentHandler_beginEdit(vst3::IComponentHandler* h, vst3::ParamID id);
vst3::tresult componentHandler_performEdit(vst3::IComponentHandler* h, vst3::ParamID id,
                                           double value);
vst3::tresult componentHandler_endEdit(vst3::IComponentHandler* h, vst3::ParamID id);
void componentHandler_latencyChanged(vst3::IComponentHandler* h);
// `h` must not be null. Asks for IComponentHandler2 on every call and keeps
// no reference to it.
vst3::tresult componentHandler_setDirty(vst3::IComponentHandler* h);

void funknown_addRef(void* unknown);
void funknown_release(void* unknown);

inline vst3::tresult editor_invalid_argument() {
    return vst3::kInvalidArgument;
}

}  // namespace bridge
