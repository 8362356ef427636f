// A host event list: events handed in and events the plug-in adds, with
// knobs for the failures hosts show.
#pragma once

#include <vector>

#include "vst3/events.hpp"

namespace vst3host {

class EventList {
  public:
    EventList();
    vst3::IEventList* iface() { return reinterpret_cast<vst3::IEventList*>(&face_); }

    std::vector<vst3::Event> events;
    // getEvent answers this for the given index (after writing the record).
    int32_t failIndex = -1;
    // Removes the addEvent slot from the table.
    void dropAddEvent() { table_.addEvent = nullptr; }

    static vst3::Event NoteOn(int32_t offset, int16_t channel, int16_t pitch, float velocity);
    static vst3::Event NoteOff(int32_t offset, int16_t channel, int16_t pitch, float velocity);

  private:
    struct Face {
        const vst3::IEventListVtbl* vtbl;
        EventList* owner;
    };
    static vst3::tresult query(void* self, const char* iid, void** obj);
    static uint32_t refNoop(void*);
    static int32_t getEventCount(void* self);
    static vst3::tresult getEvent(void* self, int32_t index, vst3::Event* e);
    static vst3::tresult addEvent(void* self, vst3::Event* e);

    vst3::IEventListVtbl table_;
    Face face_;
};

}  // namespace vst3host
