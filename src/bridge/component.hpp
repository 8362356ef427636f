// The instance record the host holds: five interface faces sharing one
// reference count, carrying only the instance's handle. Every slot forwards
// to a runtime entry (plugin/entries.hpp).
#pragma once

#include <atomic>
#include <cstdint>

#include "vst3/audio.hpp"
#include "vst3/component.hpp"
#include "vst3/controller.hpp"
#include "vst3/midi.hpp"
#include "vst3/units.hpp"

namespace bridge {

struct Component;

struct AudioProcessorInterface {
    const vst3::IAudioProcessorVtbl* lpVtbl;
    Component* component;
};

struct EditControllerInterface {
    const vst3::IEditControllerVtbl* lpVtbl;
    Component* component;
};

struct MIDIMappingInterface {
    const vst3::IMidiMappingVtbl* iface;
    Component* component;
};

// The IUnitInfo face: reference counting and queries go to `owner`.
struct ProgramInfoInterface {
    const vst3::IUnitInfoVtbl* iface;
    void* owner;  // the record's IComponent face
    uintptr_t componentID;
};

struct Component {
    const vst3::IComponentVtbl* lpVtbl;
    AudioProcessorInterface audioProcessor;
    EditControllerInterface editController;
    MIDIMappingInterface midiMapping;
    ProgramInfoInterface programs;
    std::atomic<int32_t> refCount;
    uintptr_t goComponent;
};

// A new record for `handle` with one reference; null when memory runs out.
Component* createComponent(uintptr_t handle);

// Fills the IUnitInfo face (program.cpp).
void initProgramInfo(ProgramInfoInterface* face, void* owner, uintptr_t handle);

// For tests: the record's count.
inline int32_t componentRefCount(const Component* c) {
    return c->refCount.load();
}

}  // namespace bridge
