/*
 * Presents one plug-in instance to a VST3 host as several C interfaces, called faces here, that
 * share one Component and one reference count. A host call enters through a face's function table,
 * the entry finds the Component from the face pointer, and most entries then pass its handle and
 * the arguments to a plugin function. createComponent wires the tables and starts the count at
 * one. Queries through any face raise that count, and the release that brings it to zero, through
 * whichever face, frees the whole object.
 */
#include "bridge/component.hpp"

#include <cstdlib>
#include <new>

#include "bridge/query.hpp"
#include "plugin/entries.hpp"

namespace bridge {

namespace {

using plugin::Handle;
using vst3::tresult;

// The IComponent face is the Component itself. A host reads the table pointer from the start of
// the object it is given, so lpVtbl has to remain the first member.
Component* fromSelf(void* self) {
    return static_cast<Component*>(self);
}
// The other faces lie inside the Component at their own offsets, so a plain cast of self to
// Component would be wrong. Each carries a back pointer, which createComponent sets for this face.
Component* fromAudio(void* self) {
    return static_cast<AudioProcessorInterface*>(self)->component;
}
Component* fromController(void* self) {
    return static_cast<EditControllerInterface*>(self)->component;
}
Component* fromMidi(void* self) {
    return static_cast<MIDIMappingInterface*>(self)->component;
}
Handle handleOf(Component* c) {
    return c->goComponent;
}

// Any face answers for the whole object (FUnknown identity is the IComponent face).
tresult queryObject(Component* c, const char* iid, void** obj) {
    // Bad arguments end the query here, before an id is compared or the count changes.
    if (const tresult r = checkQueryArguments(iid, obj); r != vst3::kResultOk) return r;
    void* face = nullptr;
    // These three ids must give the same pointer whichever face is asked, because hosts compare
    // FUnknown pointers to tell whether two interfaces belong to one object.
    if (vst3::SameUid(iid, vst3::kFUnknownIid) || vst3::SameUid(iid, vst3::kIPluginBaseIid) ||
        vst3::SameUid(iid, vst3::kIComponentIid)) {
        face = c;
    } else if (vst3::SameUid(iid, vst3::kIAudioProcessorIid)) {
        face = &c->audioProcessor;
    } else if (vst3::SameUid(iid, vst3::kIEditControllerIid)) {
        face = &c->editController;
    } else if (vst3::SameUid(iid, vst3::kIUnitInfoIid)) {
        // Offered only when the instance has program lists. With a count of 0 face stays null and
        // the host gets kNoInterface, as for an unknown id.
        if (plugin::GoFactoryProgramListCount(handleOf(c)) != 0) face = &c->programs;
    } else if (vst3::SameUid(iid, vst3::kIMidiMappingIid)) {
        // Likewise offered only when the instance maps MIDI controllers.
        if (plugin::GoHasMIDIControllerMapping(handleOf(c)) != 0) face = &c->midiMapping;
    }
    if (face == nullptr) return vst3::kNoInterface;
    *obj = face;
    // This reference belongs to the caller, who gives it back with release on any face. A refused
    // query has returned already and leaves the count alone.
    c->refCount.fetch_add(1);
    return vst3::kResultOk;
}

uint32_t addRefObject(Component* c) {
    // fetch_add returns the old value, so 1 is added to report the new count: from 1 to 2, the
    // host sees 2.
    return static_cast<uint32_t>(c->refCount.fetch_add(1) + 1);
}

// Creation followed by two successful queries makes the count 3; three releases then bring it to
// 0. Only the call that gets 0 tears the object down, and after that no face pointer may be used.
uint32_t releaseObject(Component* c) {
    const int32_t n = c->refCount.fetch_sub(1) - 1;
    if (n == 0) {
        // The handle is released while the Component still exists. The destructor is then called
        // by hand and the memory given to free, because createComponent used calloc and placement
        // new; delete would not match.
        plugin::GoReleaseComponent(c->goComponent);
        c->~Component();
        std::free(c);
    }
    // n is a local copy, so returning it does not touch the freed object.
    return static_cast<uint32_t>(n);
}

// IComponent (UI thread).
tresult component_queryInterface(void* self, const char* iid, void** obj) {
    return queryObject(fromSelf(self), iid, obj);
}
uint32_t component_addRef(void* self) {
    return addRefObject(fromSelf(self));
}
uint32_t component_release(void* self) {
    return releaseObject(fromSelf(self));
}
tresult component_initialize(void* self, void* context) {
    return plugin::GoComponentInitialize(handleOf(fromSelf(self)), context);
}
tresult component_terminate(void* self) {
    return plugin::GoComponentTerminate(handleOf(fromSelf(self)));
}
tresult component_getControllerClassId(void*, char*) {
    // The instance is its own controller, reached by queryInterface.
    return vst3::kNotImplemented;
}
tresult component_setIoMode(void* self, int32_t mode) {
    return plugin::GoComponentSetIoMode(handleOf(fromSelf(self)), mode);
}
int32_t component_getBusCount(void* self, int32_t type, int32_t dir) {
    return plugin::GoComponentGetBusCount(handleOf(fromSelf(self)), type, dir);
}
tresult component_getBusInfo(void* self, int32_t type, int32_t dir, int32_t index,
                             vst3::BusInfo* bus) {
    return plugin::GoComponentGetBusInfo(handleOf(fromSelf(self)), type, dir, index, bus);
}
tresult component_getRoutingInfo(void*, vst3::RoutingInfo*, vst3::RoutingInfo*) {
    return vst3::kNotImplemented;
}
tresult component_activateBus(void* self, int32_t type, int32_t dir, int32_t index,
                              vst3::TBool state) {
    // A TBool may hold any non-zero byte for true, so it is reduced to 0 or 1 before it is passed
    // on: 255 becomes 1. setActive and setProcessing do the same.
    return plugin::GoComponentActivateBus(handleOf(fromSelf(self)), type, dir, index,
                                          state != 0 ? 1 : 0);
}
tresult component_setActive(void* self, vst3::TBool state) {
    return plugin::GoComponentSetActive(handleOf(fromSelf(self)), state != 0 ? 1 : 0);
}
tresult component_setState(void* self, void* stream) {
    return plugin::GoComponentSetState(handleOf(fromSelf(self)), stream);
}
tresult component_getState(void* self, void* stream) {
    return plugin::GoComponentGetState(handleOf(fromSelf(self)), stream);
}

// IAudioProcessor (UI thread; process on the audio thread).
tresult audio_queryInterface(void* self, const char* iid, void** obj) {
    return queryObject(fromAudio(self), iid, obj);
}
uint32_t audio_addRef(void* self) {
    return addRefObject(fromAudio(self));
}
uint32_t audio_release(void* self) {
    return releaseObject(fromAudio(self));
}
tresult audio_setBusArrangements(void* self, vst3::SpeakerArrangement* inputs, int32_t numIns,
                                 vst3::SpeakerArrangement* outputs, int32_t numOuts) {
    return plugin::GoAudioSetBusArrangements(handleOf(fromAudio(self)), inputs, numIns, outputs,
                                             numOuts);
}
tresult audio_getBusArrangement(void* self, int32_t dir, int32_t index,
                                vst3::SpeakerArrangement* arr) {
    return plugin::GoAudioGetBusArrangement(handleOf(fromAudio(self)), dir, index, arr);
}
tresult audio_canProcessSampleSize(void* self, int32_t size) {
    return plugin::GoAudioCanProcessSampleSize(handleOf(fromAudio(self)), size);
}
uint32_t audio_getLatencySamples(void* self) {
    return plugin::GoAudioGetLatencySamples(handleOf(fromAudio(self)));
}
tresult audio_setupProcessing(void* self, vst3::ProcessSetup* setup) {
    return plugin::GoAudioSetupProcessing(handleOf(fromAudio(self)), setup);
}
tresult audio_setProcessing(void* self, vst3::TBool state) {
    return plugin::GoAudioSetProcessing(handleOf(fromAudio(self)), state != 0 ? 1 : 0);
}
tresult audio_process(void* self, vst3::ProcessData* data) {
    // Runs on the audio thread, so this layer only follows the back pointer, reads the handle and
    // makes the call. Adding a lock or an allocation here could stall the sound.
    return plugin::GoAudioProcess(handleOf(fromAudio(self)), data);
}
uint32_t audio_getTailSamples(void* self) {
    return plugin::GoAudioGetTailSamples(handleOf(fromAudio(self)));
}

// IEditController (UI thread).
tresult controller_queryInterface(void* self, const char* iid, void** obj) {
    return queryObject(fromController(self), iid, obj);
}
uint32_t controller_addRef(void* self) {
    return addRefObject(fromController(self));
}
uint32_t controller_release(void* self) {
    return releaseObject(fromController(self));
}
// Initialised and terminated through the IComponent face only.
tresult controller_initialize(void*, void*) {
    // A host may initialise the component and the controller separately, though here both are one
    // object. Answering success without doing anything keeps the second call from initialising the
    // instance twice; terminate below does the same for shutdown.
    return vst3::kResultOk;
}
tresult controller_terminate(void*) {
    return vst3::kResultOk;
}
tresult controller_setComponentState(void* self, void* stream) {
    // Separate from setState below: this one receives the state of the component, while setState
    // and getState carry the controller's own. The three go to different plugin functions and must
    // not be merged.
    return plugin::GoEditControllerSetComponentState(handleOf(fromController(self)), stream);
}
tresult controller_setState(void* self, void* stream) {
    return plugin::GoEditControllerSetState(handleOf(fromController(self)), stream);
}
tresult controller_getState(void* self, void* stream) {
    return plugin::GoEditControllerGetState(handleOf(fromController(self)), stream);
}
int32_t controller_getParameterCount(void* self) {
    return plugin::GoEditControllerGetParameterCount(handleOf(fromController(self)));
}
tresult controller_getParameterInfo(void* self, int32_t index, vst3::ParameterInfo* info) {
    return plugin::GoEditControllerGetParameterInfo(handleOf(fromController(self)), index, info);
}
tresult controller_getParamStringByValue(void* self, uint32_t id, double value,
                                         vst3::TChar* string) {
    return plugin::GoEditControllerGetParamStringByValue(handleOf(fromController(self)), id, value,
                                                         string);
}
tresult controller_getParamValueByString(void* self, uint32_t id, vst3::TChar* string,
                                         double* value) {
    return plugin::GoEditControllerGetParamValueByString(handleOf(fromController(self)), id, string,
                                                         value);
}
double controller_normalizedParamToPlain(void* self, uint32_t id, double value) {
    // The result is a bare double, so there is no result code to report an unknown id with. The
    // same holds for the next two conversions and reads.
    return plugin::GoEditControllerNormalizedParamToPlain(handleOf(fromController(self)), id,
                                                          value);
}
double controller_plainParamToNormalized(void* self, uint32_t id, double plain) {
    return plugin::GoEditControllerPlainParamToNormalized(handleOf(fromController(self)), id,
                                                          plain);
}
double controller_getParamNormalized(void* self, uint32_t id) {
    return plugin::GoEditControllerGetParamNormalized(handleOf(fromController(self)), id);
}
tresult controller_setParamNormalized(void* self, uint32_t id, double value) {
    return plugin::GoEditControllerSetParamNormalized(handleOf(fromController(self)), id, value);
}
tresult controller_setComponentHandler(void* self, void* handler) {
    return plugin::GoEditControllerSetComponentHandler(handleOf(fromController(self)), handler);
}
void* controller_createView(void* self, const char* name) {
    // self is passed as well as the handle, and it is the IEditController face, not the Component.
    // Code that receives it must treat it as that interface.
    return plugin::GoEditControllerCreateView(handleOf(fromController(self)), self, name);
}

// IMidiMapping (UI thread).
tresult midi_mapping_query(void* self, const char* iid, void** obj) {
    return queryObject(fromMidi(self), iid, obj);
}
uint32_t midi_mapping_add_ref(void* self) {
    return addRefObject(fromMidi(self));
}
uint32_t midi_mapping_release(void* self) {
    return releaseObject(fromMidi(self));
}
tresult midi_mapping_assignment(void* self, int32_t busIndex, int16_t channel, int16_t controller,
                                uint32_t* id) {
    // Refused before the call, so the plugin function receives a non-null id to write to.
    if (id == nullptr) return vst3::kInvalidArgument;
    return plugin::GoGetMIDIControllerAssignment(handleOf(fromMidi(self)), busIndex, channel,
                                                 controller, id);
}

// The order is the binary interface: FUnknown's three methods, then IPluginBase's two, then
// IComponent's own. Entries are matched by position, and setState and getState have the same
// signature, so swapping them would still compile and the host would load when it meant to save.
constexpr vst3::IComponentVtbl componentVtbl = {
    component_queryInterface, component_addRef,      component_release,
    component_initialize,     component_terminate,   component_getControllerClassId,
    component_setIoMode,      component_getBusCount, component_getBusInfo,
    component_getRoutingInfo, component_activateBus, component_setActive,
    component_setState,       component_getState,
};

// Starts with the FUnknown methods only, as IAudioProcessor has no initialize or terminate.
// getLatencySamples and getTailSamples share a signature, so the compiler cannot catch an exchange
// of the two.
constexpr vst3::IAudioProcessorVtbl audioProcessorVtbl = {
    audio_queryInterface,    audio_addRef,
    audio_release,           audio_setBusArrangements,
    audio_getBusArrangement, audio_canProcessSampleSize,
    audio_getLatencySamples, audio_setupProcessing,
    audio_setProcessing,     audio_process,
    audio_getTailSamples,
};

// IEditController extends IPluginBase, so initialize and terminate need their slots here even
// though they do nothing.
constexpr vst3::IEditControllerVtbl editControllerVtbl = {
    controller_queryInterface,
    controller_addRef,
    controller_release,
    controller_initialize,
    controller_terminate,
    controller_setComponentState,
    controller_setState,
    controller_getState,
    controller_getParameterCount,
    controller_getParameterInfo,
    controller_getParamStringByValue,
    controller_getParamValueByString,
    controller_normalizedParamToPlain,
    controller_plainParamToNormalized,
    controller_getParamNormalized,
    controller_setParamNormalized,
    controller_setComponentHandler,
    controller_createView,
};

// The tables are constant and shared by all instances; what differs per instance is reached
// through self.
constexpr vst3::IMidiMappingVtbl midiMappingVtbl = {
    midi_mapping_query,
    midi_mapping_add_ref,
    midi_mapping_release,
    midi_mapping_assignment,
};

}  // namespace

// Returns null when memory runs out. The handle is not released in that case, so it stays with the
// caller; on success the Component keeps it until the last release.
Component* createComponent(uintptr_t handle) {
    void* mem = std::calloc(1, sizeof(Component));
    if (mem == nullptr) return nullptr;
    // Placement new begins the lifetime of the members, the atomic count among them, in the calloc
    // memory. Zeroed bytes alone would not do that.
    auto* c = new (mem) Component{};
    c->lpVtbl = &componentVtbl;
    // The faces store the address of c, so a Component must never be moved or copied to another
    // place once it is wired.
    c->audioProcessor = {&audioProcessorVtbl, c};
    c->editController = {&editControllerVtbl, c};
    c->midiMapping = {&midiMappingVtbl, c};
    // The programs face is set up by its own function, which takes the owner and the handle as the
    // other faces take their table and owner. It is wired even if queryObject will later decline
    // to offer it.
    initProgramInfo(&c->programs, c, handle);
    // The first reference belongs to the caller, who must release it even after querying for other
    // faces.
    c->refCount.store(1);
    c->goComponent = handle;
    return c;
}

}  // namespace bridge
