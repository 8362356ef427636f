/*
 * Lets a plug-in read and extend a plain vector of events through a C function table. The table
 * and the face live inside the list, and callbacks go from `self` through `owner` to the public
 * `events` vector, which the host fills and empties directly. Reference calls do not control
 * lifetime, so the list must stay alive and unmoved while the plug-in holds its interface.
 */
#include "tools/host/vst3/events.hpp"

#include <cstring>

#include "tools/host/vst3/unknown.hpp"

namespace vst3host {

EventList::EventList()
    : table_{query, refNoop, refNoop, getEventCount, getEvent, addEvent}, face_{&table_, this} {}

namespace {

vst3::Event blank(int32_t offset, uint16_t type) {
    vst3::Event e;
    // Zeroing the whole record gives the fields that the note builders leave unset a defined
    // value.
    std::memset(&e, 0, sizeof e);
    e.sampleOffset = offset;
    e.type = type;
    return e;
}

}  // namespace

vst3::Event EventList::NoteOn(int32_t offset, int16_t channel, int16_t pitch, float velocity) {
    vst3::Event e = blank(offset, vst3::kNoteOnEvent);
    e.noteOn.channel = channel;
    e.noteOn.pitch = pitch;
    e.noteOn.velocity = velocity;
    // In VST 3 a note id of -1 means that none is given, so notes are matched by channel and
    // pitch.
    e.noteOn.noteId = -1;
    return e;
}

vst3::Event EventList::NoteOff(int32_t offset, int16_t channel, int16_t pitch, float velocity) {
    vst3::Event e = blank(offset, vst3::kNoteOffEvent);
    e.noteOff.channel = channel;
    e.noteOff.pitch = pitch;
    e.noteOff.velocity = velocity;
    e.noteOff.noteId = -1;
    return e;
}

vst3::tresult EventList::query(void* self, const char* iid, void** obj) {
    return AnswerQuery(self, iid, obj, vst3::kIEventListIid);
}
uint32_t EventList::refNoop(void*) {
    return 1;
}

int32_t EventList::getEventCount(void* self) {
    return static_cast<int32_t>(static_cast<Face*>(self)->owner->events.size());
}

vst3::tresult EventList::getEvent(void* self, int32_t index, vst3::Event* e) {
    EventList* l = static_cast<Face*>(self)->owner;
    if (e == nullptr || index < 0 || static_cast<size_t>(index) >= l->events.size()) {
        return vst3::kInvalidArgument;
    }
    *e = l->events[index];
    // The record is already copied when failure is answered, and a `failIndex` of -1 matches no
    // index that gets this far.
    return index == l->failIndex ? vst3::kResultFalse : vst3::kResultOk;
}

vst3::tresult EventList::addEvent(void* self, vst3::Event* e) {
    if (e == nullptr) return vst3::kInvalidArgument;
    static_cast<Face*>(self)->owner->events.push_back(*e);
    return vst3::kResultOk;
}

}  // namespace vst3host
