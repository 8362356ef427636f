// IUnitInfo and its records.
#pragma once

#include "vst3/base.hpp"

namespace vst3 {

// Lays out the host-facing unit and program list interface as plain records. An object begins with
// a pointer to a table of functions, and the caller hands the object's own address back as self.
// Units and lists are enumerated by index up to a count, while the program calls take the list's
// ID.
inline constexpr UnitID kRootUnitId = 0;
// The root unit's own ID is 0, so "no parent" needs a value outside the valid IDs.
inline constexpr UnitID kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;

struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32_t programCount;
};

// Slot order and signatures are the binary contract: moving or inserting a slot makes callers jump
// to the wrong function.
struct IUnitInfoVtbl {
    VST3_FUNKNOWN_SLOTS;
    int32_t (*getUnitCount)(void* self);
    tresult (*getUnitInfo)(void* self, int32_t unitIndex, UnitInfo* info);
    int32_t (*getProgramListCount)(void* self);
    tresult (*getProgramListInfo)(void* self, int32_t listIndex, ProgramListInfo* info);
    // No buffer length is passed, so the writer must keep within a String128, terminator included.
    tresult (*getProgramName)(void* self, ProgramListID listId, int32_t programIndex, TChar* name);
    tresult (*getProgramInfo)(void* self, ProgramListID listId, int32_t programIndex,
                              const char* attributeId, TChar* attributeValue);
    tresult (*hasProgramPitchNames)(void* self, ProgramListID listId, int32_t programIndex);
    tresult (*getProgramPitchName)(void* self, ProgramListID listId, int32_t programIndex,
                                   int16_t midiPitch, TChar* name);
    UnitID (*getSelectedUnit)(void* self);
    tresult (*selectUnit)(void* self, UnitID unitId);
    tresult (*getUnitByBus)(void* self, MediaType type, BusDirection dir, int32_t busIndex,
                            int32_t channel, UnitID* unitId);
    tresult (*setUnitProgramData)(void* self, int32_t listOrUnitId, int32_t programIndex,
                                  void* data);
};
struct IUnitInfo {
    const IUnitInfoVtbl* lpVtbl;
};

inline constexpr Uid kIUnitInfoIid = MakeUid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);

}  // namespace vst3
