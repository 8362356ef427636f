// IComponent and its bus records.
#pragma once

#include "vst3/base.hpp"

namespace vst3 {

inline constexpr MediaType kAudio = 0;
inline constexpr MediaType kEvent = 1;
inline constexpr BusDirection kInput = 0;
inline constexpr BusDirection kOutput = 1;
inline constexpr int32_t kMain = 0;
inline constexpr int32_t kAux = 1;
inline constexpr uint32_t kDefaultActive = 1;

// The host reads this by offset: name starts at 12 and fills 256 bytes as UTF-16, which puts
// busType at 268 and the end at 276.
struct BusInfo {
    MediaType mediaType;
    BusDirection direction;
    int32_t channelCount;
    String128 name;
    int32_t busType;
    uint32_t flags;
};

struct RoutingInfo {
    MediaType mediaType;
    int32_t busIndex;
    int32_t channel;
};

// The FUnknown and IPluginBase slots take positions 0 to 4, so getControllerClassId must stay at
// position 5.
struct IComponentVtbl {
    VST3_FUNKNOWN_SLOTS;
    VST3_PLUGINBASE_SLOTS;
    // classId receives the 16 raw bytes of a TUID, not its hexadecimal text, and has no
    // terminator.
    tresult (*getControllerClassId)(void* self, char* classId);
    tresult (*setIoMode)(void* self, int32_t mode);
    int32_t (*getBusCount)(void* self, MediaType type, BusDirection dir);
    tresult (*getBusInfo)(void* self, MediaType type, BusDirection dir, int32_t index,
                          BusInfo* bus);
    tresult (*getRoutingInfo)(void* self, RoutingInfo* inInfo, RoutingInfo* outInfo);
    tresult (*activateBus)(void* self, MediaType type, BusDirection dir, int32_t index,
                           TBool state);
    tresult (*setActive)(void* self, TBool state);
    // Both state slots receive an IBStream as an untyped pointer, which StreamWrapper can take
    // after a cast.
    tresult (*setState)(void* self, void* stream);
    tresult (*getState)(void* self, void* stream);
};
struct IComponent {
    const IComponentVtbl* lpVtbl;
};

inline constexpr Uid kIComponentIid = MakeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

}  // namespace vst3
