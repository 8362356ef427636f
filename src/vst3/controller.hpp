// IEditController, the host's IComponentHandler(2) and ParameterInfo.
#pragma once

#include "vst3/base.hpp"

namespace vst3 {

// No padding arises here: the id and three 256-byte texts end at 772, stepCount fills up to 776,
// and the double is then already aligned. A stepCount of 0 means a continuous parameter; n means n
// + 1 discrete values, so a switch has 1.
struct ParameterInfo {
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    int32_t stepCount;
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32_t flags;
};

// Has all 32 bits set and stands for the absence of a parameter, so no real parameter may use it
// as its id.
inline constexpr ParamID kNoParamId = 0xFFFFFFFF;

// Flags of IComponentHandler::restartComponent.
inline constexpr int32_t kReloadComponent = 1 << 0;
// Each flag is its own bit, so several changes fit in one restartComponent call:
// kParamValuesChanged | kLatencyChanged is 4 | 8 = 12.
inline constexpr int32_t kIoChanged = 1 << 1;
inline constexpr int32_t kParamValuesChanged = 1 << 2;
inline constexpr int32_t kLatencyChanged = 1 << 3;

// An edit is a bracket: beginEdit, then performEdit for each new value, then endEdit, with the
// same id throughout.
struct IComponentHandlerVtbl {
    VST3_FUNKNOWN_SLOTS;
    tresult (*beginEdit)(void* self, ParamID id);
    tresult (*performEdit)(void* self, ParamID id, ParamValue valueNormalized);
    tresult (*endEdit)(void* self, ParamID id);
    tresult (*restartComponent)(void* self, int32_t flags);
};
struct IComponentHandler {
    const IComponentHandlerVtbl* lpVtbl;
};

// This table does not extend IComponentHandlerVtbl: setDirty sits where beginEdit does there. Get
// the interface through queryInterface, never by casting a handler pointer.
struct IComponentHandler2Vtbl {
    VST3_FUNKNOWN_SLOTS;
    tresult (*setDirty)(void* self, TBool state);
    tresult (*requestOpenEditor)(void* self, FIDString name);
    tresult (*startGroupEdit)(void* self);
    tresult (*finishGroupEdit)(void* self);
};
struct IComponentHandler2 {
    const IComponentHandler2Vtbl* lpVtbl;
};

struct IEditControllerVtbl {
    VST3_FUNKNOWN_SLOTS;
    VST3_PLUGINBASE_SLOTS;
    // Takes the state written by the component, whereas setState below takes the controller's own.
    tresult (*setComponentState)(void* self, void* stream);
    tresult (*setState)(void* self, void* stream);
    tresult (*getState)(void* self, void* stream);
    int32_t (*getParameterCount)(void* self);
    tresult (*getParameterInfo)(void* self, int32_t paramIndex, ParameterInfo* info);
    tresult (*getParamStringByValue)(void* self, ParamID id, ParamValue valueNormalized,
                                     TChar* string);
    tresult (*getParamValueByString)(void* self, ParamID id, TChar* string,
                                     ParamValue* valueNormalized);
    // The two conversions and getParamNormalized return the value itself, so they have no way to
    // report an unknown id.
    ParamValue (*normalizedParamToPlain)(void* self, ParamID id, ParamValue valueNormalized);
    ParamValue (*plainParamToNormalized)(void* self, ParamID id, ParamValue plainValue);
    ParamValue (*getParamNormalized)(void* self, ParamID id);
    tresult (*setParamNormalized)(void* self, ParamID id, ParamValue value);
    tresult (*setComponentHandler)(void* self, void* handler);
    void* (*createView)(void* self, FIDString name);  // IPlugView
};
struct IEditController {
    const IEditControllerVtbl* lpVtbl;
};

inline constexpr Uid kIEditControllerIid = MakeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
inline constexpr Uid kIComponentHandlerIid =
    MakeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
inline constexpr Uid kIComponentHandler2Iid =
    MakeUid(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);

}  // namespace vst3
