// IParameterChanges and IParamValueQueue: the host's automation of one block.
#pragma once

#include "vst3/base.hpp"

namespace vst3 {

// Holds the points of one parameter for one block. Each sampleOffset counts from the start of that
// block, and values are normalized, 0 to 1.
struct IParamValueQueueVtbl {
    VST3_FUNKNOWN_SLOTS;
    ParamID (*getParameterId)(void* self);
    int32_t (*getPointCount)(void* self);
    tresult (*getPoint)(void* self, int32_t index, int32_t* sampleOffset, ParamValue* value);
    tresult (*addPoint)(void* self, int32_t sampleOffset, ParamValue value, int32_t* index);
};
struct IParamValueQueue {
    const IParamValueQueueVtbl* lpVtbl;
};

struct IParameterChangesVtbl {
    VST3_FUNKNOWN_SLOTS;
    int32_t (*getParameterCount)(void* self);
    // Returns the queue directly instead of a result code, so a null pointer is the only sign of
    // failure.
    IParamValueQueue* (*getParameterData)(void* self, int32_t index);
    // Takes the id by pointer, and reports the queue's position through index.
    IParamValueQueue* (*addParameterData)(void* self, const ParamID* id, int32_t* index);
};
struct IParameterChanges {
    const IParameterChangesVtbl* lpVtbl;
};

inline constexpr Uid kIParamValueQueueIid = MakeUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
inline constexpr Uid kIParameterChangesIid =
    MakeUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

}  // namespace vst3
