/*
 * Reaches host objects through their C function tables and puts a neutral answer in place of a
 * missing slot. Notes leave as events built on the stack, and parameter edits go straight to the
 * handler with the host's result passed back. The dirty flag takes a longer path: the handler is
 * queried for a second interface, which is called once and released within the same call. Nothing
 * is remembered between calls.
 */
#include "bridge/host.hpp"

#include <cstring>

namespace bridge {

void addOutputNote(vst3::IEventList* list, int32_t sampleOffset, uint8_t channel, uint8_t pitch,
                   uint8_t velocity, int noteOn) {
    auto* t = list->lpVtbl;
    if (t == nullptr || t->addEvent == nullptr) return;
    vst3::Event e;
    // Fields not set below reach the host as zero rather than as stack contents.
    std::memset(&e, 0, sizeof e);
    e.sampleOffset = sampleOffset;
    // Maps MIDI velocity to the 0 to 1 range: 127 gives 1.0, 64 gives about 0.504 and 0 gives 0.
    const float v = static_cast<float>(velocity) / 127.0f;
    if (noteOn != 0) {
        e.type = vst3::kNoteOnEvent;
        e.noteOn.channel = channel;
        e.noteOn.pitch = pitch;
        e.noteOn.velocity = v;
        // In VST3, -1 says that the note has no identifier, leaving channel and pitch to match the
        // note-off.
        e.noteOn.noteId = -1;
    } else {
        e.type = vst3::kNoteOffEvent;
        e.noteOff.channel = channel;
        e.noteOff.pitch = pitch;
        e.noteOff.velocity = v;
        e.noteOff.noteId = -1;
    }
    // The host's answer is dropped, so a caller cannot tell whether the event was accepted.
    t->addEvent(list, &e);
}

vst3::tresult componentHandler_beginEdit(vst3::IComponentHandler* h, vst3::ParamID id) {
    auto* t = detail::tableOf(h);
    if (t == nullptr || t->beginEdit == nullptr) return vst3::kResultFalse;
    return t->beginEdit(h, id);
}

vst3::tresult componentHandler_performEdit(vst3::IComponentHandler* h, vst3::ParamID id,
                                           double value) {
    auto* t = detail::tableOf(h);
    if (t == nullptr || t->performEdit == nullptr) return vst3::kResultFalse;
    return t->performEdit(h, id, value);
}

vst3::tresult componentHandler_endEdit(vst3::IComponentHandler* h, vst3::ParamID id) {
    auto* t = detail::tableOf(h);
    if (t == nullptr || t->endEdit == nullptr) return vst3::kResultFalse;
    return t->endEdit(h, id);
}

void componentHandler_latencyChanged(vst3::IComponentHandler* h) {
    auto* t = detail::tableOf(h);
    if (t == nullptr || t->restartComponent == nullptr) return;
    t->restartComponent(h, vst3::kLatencyChanged);
}

vst3::tresult componentHandler_setDirty(vst3::IComponentHandler* h) {
    auto* t = h->lpVtbl;
    if (t == nullptr || t->queryInterface == nullptr) return vst3::kNotImplemented;
    void* obj = nullptr;
    // Success with a null object counts as an absent interface too.
    if (t->queryInterface(h, vst3::kIComponentHandler2Iid.data(), &obj) != vst3::kResultOk ||
        obj == nullptr) {
        return vst3::kNotImplemented;
    }
    auto* h2 = static_cast<vst3::IComponentHandler2*>(obj);
    vst3::tresult r = vst3::kNotImplemented;
    if (h2->lpVtbl != nullptr && h2->lpVtbl->setDirty != nullptr) r = h2->lpVtbl->setDirty(h2, 1);
    // The query handed over a reference, which must be given back even when the setDirty slot was
    // missing.
    funknown_release(h2);
    return r;
}

void funknown_addRef(void* unknown) {
    auto* u = static_cast<vst3::FUnknown*>(unknown);
    auto* t = detail::tableOf(u);
    if (t == nullptr || t->addRef == nullptr) return;
    t->addRef(u);
}

// Works for any interface pointer, because every VST3 table starts with the three FUnknown slots.
void funknown_release(void* unknown) {
    auto* u = static_cast<vst3::FUnknown*>(unknown);
    auto* t = detail::tableOf(u);
    if (t == nullptr || t->release == nullptr) return;
    t->release(u);
}

}  // namespace bridge
