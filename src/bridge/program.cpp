// The IUnitInfo face: one root unit owning the factory program list.
#include <cstring>

#include "bridge/component.hpp"
#include "plugin/entries.hpp"

namespace bridge {

namespace {

using vst3::tresult;

ProgramInfoInterface* face(void* self) {
    return static_cast<ProgramInfoInterface*>(self);
}
// The cast holds because the IComponent table begins with the FUnknown slots, which are the only
// ones used through it here.
vst3::FUnknown* owner(void* self) {
    return static_cast<vst3::FUnknown*>(face(self)->owner);
}

// All slots: UI thread.
tresult programs_queryInterface(void* self, const char* iid, void** obj) {
    // Forwarding keeps COM identity: asking this face for FUnknown gives the same pointer as
    // asking the owner.
    return owner(self)->lpVtbl->queryInterface(owner(self), iid, obj);
}
uint32_t programs_addRef(void* self) {
    return owner(self)->lpVtbl->addRef(owner(self));
}
uint32_t programs_release(void* self) {
    return owner(self)->lpVtbl->release(owner(self));
}
int32_t programs_getUnitCount(void*) {
    return 1;
}

// The root unit takes its name and list id from the factory program list, so both change together.
// A failed list query is returned before info is touched.
tresult programs_getUnitInfo(void* self, int32_t index, vst3::UnitInfo* info) {
    if (index != 0 || info == nullptr) return vst3::kInvalidArgument;
    vst3::ProgramListInfo list;
    const tresult r = plugin::GoFactoryProgramListInfo(face(self)->componentID, &list);
    if (r != vst3::kResultOk) return r;
    std::memset(info, 0, sizeof *info);
    info->id = vst3::kRootUnitId;
    info->parentUnitId = vst3::kNoParentUnitId;
    // The byte count comes from the destination, so both name arrays must have the same size.
    std::memcpy(info->name, list.name, sizeof info->name);
    info->programListId = list.id;
    return vst3::kResultOk;
}

int32_t programs_getProgramListCount(void* self) {
    return plugin::GoFactoryProgramListCount(face(self)->componentID);
}

// Only index 0 is accepted, whatever count the runtime entry reports.
tresult programs_getProgramListInfo(void* self, int32_t index, vst3::ProgramListInfo* info) {
    if (index != 0 || info == nullptr) return vst3::kInvalidArgument;
    return plugin::GoFactoryProgramListInfo(face(self)->componentID, info);
}

// Only the name pointer is checked here; listId and index go on unchecked, and the runtime entry
// decides about them.
tresult programs_getProgramName(void* self, int32_t listId, int32_t index, vst3::TChar* name) {
    if (name == nullptr) return vst3::kInvalidArgument;
    return plugin::GoFactoryProgramName(face(self)->componentID, listId, index, name);
}

tresult programs_getProgramInfo(void*, int32_t, int32_t, const char*, vst3::TChar*) {
    return vst3::kResultFalse;
}
tresult programs_hasProgramPitchNames(void*, int32_t, int32_t) {
    return vst3::kResultFalse;
}
tresult programs_getProgramPitchName(void*, int32_t, int32_t, int16_t, vst3::TChar*) {
    return vst3::kResultFalse;
}
vst3::UnitID programs_getSelectedUnit(void*) {
    return vst3::kRootUnitId;
}
// Nothing is stored: the root is permanently selected, so choosing it succeeds and any other id is
// refused.
tresult programs_selectUnit(void*, vst3::UnitID id) {
    return id == vst3::kRootUnitId ? vst3::kResultOk : vst3::kInvalidArgument;
}
tresult programs_getUnitByBus(void*, int32_t, int32_t, int32_t, int32_t, vst3::UnitID*) {
    return vst3::kResultFalse;
}
tresult programs_setUnitProgramData(void*, int32_t, int32_t, void*) {
    return vst3::kNotImplemented;
}

// Initialised by position, so the order must match the IUnitInfo table exactly; swapping two slots
// of the same signature would still compile.
constexpr vst3::IUnitInfoVtbl programs_vtable = {
    programs_queryInterface,
    programs_addRef,
    programs_release,
    programs_getUnitCount,
    programs_getUnitInfo,
    programs_getProgramListCount,
    programs_getProgramListInfo,
    programs_getProgramName,
    programs_getProgramInfo,
    programs_hasProgramPitchNames,
    programs_getProgramPitchName,
    programs_getSelectedUnit,
    programs_selectUnit,
    programs_getUnitByBus,
    programs_setUnitProgramData,
};

}  // namespace

// Takes no reference on ownerFace. The face lives inside the record it points to, so a counted
// reference would keep that record's count from ever reaching zero.
void initProgramInfo(ProgramInfoInterface* f, void* ownerFace, uintptr_t handle) {
    f->iface = &programs_vtable;
    f->owner = ownerFace;
    f->componentID = handle;
}

}  // namespace bridge
