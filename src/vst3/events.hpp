// The host's event record and IEventList.
#pragma once

#include "vst3/base.hpp"

namespace vst3 {

inline constexpr uint16_t kNoteOnEvent = 0;
inline constexpr uint16_t kNoteOffEvent = 1;
inline constexpr uint16_t kDataEvent = 2;
inline constexpr uint16_t kPolyPressureEvent = 3;

struct NoteOnEvent {
    int16_t channel;
    int16_t pitch;
    float tuning;
    float velocity;
    int32_t length;
    int32_t noteId;
};

struct NoteOffEvent {
    int16_t channel;
    int16_t pitch;
    float velocity;
    int32_t noteId;
    float tuning;
};

struct PolyPressureEvent {
    int16_t channel;
    int16_t pitch;
    float pressure;
    int32_t noteId;
};

struct DataEvent {
    uint32_t size;
    uint32_t type;
    const uint8_t* bytes;
};

// The largest payloads of the standard's union carry a pointer after three
// 32-bit words, so the union is 24 bytes at offset 24.
struct Event {
    int32_t busIndex;
    int32_t sampleOffset;
    double ppqPosition;
    uint16_t flags;
    uint16_t type;
    union {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        PolyPressureEvent polyPressure;
        DataEvent data;
        uint8_t payload[24];
    };
};

struct IEventListVtbl {
    VST3_FUNKNOWN_SLOTS;
    int32_t (*getEventCount)(void* self);
    tresult (*getEvent)(void* self, int32_t index, Event* e);
    tresult (*addEvent)(void* self, Event* e);
};
struct IEventList {
    const IEventListVtbl* lpVtbl;
};

inline constexpr Uid kIEventListIid = MakeUid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);

}  // namespace vst3
