// IPluginFactory, IPluginFactory2 and IPluginFactory3 with their records.
#pragma once

#include <cstddef>

#include "vst3/base.hpp"

namespace vst3 {

// The interface revision these declarations follow, as a factory reports it
// in each class's SDK version.
inline constexpr const char* kVstVersionString = "VST 3.7.7";

struct PFactoryInfo {
    char vendor[64];
    char url[256];
    char email[128];
    int32_t flags;
};

inline constexpr int32_t kFactoryUnicode = 16;

struct PClassInfo {
    TUID cid;
    int32_t cardinality;
    char category[32];
    char name[64];
};

inline constexpr int32_t kManyInstances = 0x7FFFFFFF;

// Class information of IPluginFactory2 (8-bit texts).
struct PClassInfo2 {
    TUID cid;
    int32_t cardinality;
    char category[32];
    char name[64];
    uint32_t classFlags;
    char subCategories[128];  // "|"-separated, e.g. "Fx|Distortion"
    char vendor[64];
    char version[64];
    char sdkVersion[64];
};

// Class information of IPluginFactory3: the names in UTF-16.
struct PClassInfoW {
    TUID cid;
    int32_t cardinality;
    char category[32];
    TChar name[64];
    uint32_t classFlags;
    char subCategories[128];
    TChar vendor[64];
    TChar version[64];
    TChar sdkVersion[64];
};

// The host reads these records by offset: pin the standard's layout.
static_assert(sizeof(PClassInfo2) == 440);
static_assert(offsetof(PClassInfo2, classFlags) == 116);
static_assert(offsetof(PClassInfo2, subCategories) == 120);
static_assert(offsetof(PClassInfo2, vendor) == 248);
static_assert(offsetof(PClassInfo2, version) == 312);
static_assert(offsetof(PClassInfo2, sdkVersion) == 376);
static_assert(sizeof(PClassInfoW) == 696);
static_assert(offsetof(PClassInfoW, name) == 52);
static_assert(offsetof(PClassInfoW, classFlags) == 180);
static_assert(offsetof(PClassInfoW, subCategories) == 184);
static_assert(offsetof(PClassInfoW, vendor) == 312);
static_assert(offsetof(PClassInfoW, version) == 440);
static_assert(offsetof(PClassInfoW, sdkVersion) == 568);

#define VST3_PLUGINFACTORY_SLOTS                                                                \
    ::vst3::tresult (*getFactoryInfo)(void* self, ::vst3::PFactoryInfo* info);                  \
    int32_t (*countClasses)(void* self);                                                        \
    ::vst3::tresult (*getClassInfo)(void* self, int32_t index, ::vst3::PClassInfo* info);       \
    ::vst3::tresult (*createInstance)(void* self, ::vst3::FIDString cid, ::vst3::FIDString iid, \
                                      void** obj)

struct IPluginFactoryVtbl {
    VST3_FUNKNOWN_SLOTS;
    VST3_PLUGINFACTORY_SLOTS;
};
struct IPluginFactory {
    const IPluginFactoryVtbl* lpVtbl;
};

// Each revision appends its slots to the previous table, so one table of the
// newest revision serves every older one.
struct IPluginFactory2Vtbl {
    VST3_FUNKNOWN_SLOTS;
    VST3_PLUGINFACTORY_SLOTS;
    tresult (*getClassInfo2)(void* self, int32_t index, PClassInfo2* info);
};
struct IPluginFactory2 {
    const IPluginFactory2Vtbl* lpVtbl;
};

struct IPluginFactory3Vtbl {
    VST3_FUNKNOWN_SLOTS;
    VST3_PLUGINFACTORY_SLOTS;
    tresult (*getClassInfo2)(void* self, int32_t index, PClassInfo2* info);
    tresult (*getClassInfoUnicode)(void* self, int32_t index, PClassInfoW* info);
    tresult (*setHostContext)(void* self, void* context);
};
struct IPluginFactory3 {
    const IPluginFactory3Vtbl* lpVtbl;
};

static_assert(offsetof(IPluginFactory3Vtbl, createInstance) == 6 * sizeof(void*));
static_assert(offsetof(IPluginFactory3Vtbl, getClassInfo2) == 7 * sizeof(void*));
static_assert(offsetof(IPluginFactory3Vtbl, getClassInfoUnicode) == 8 * sizeof(void*));
static_assert(offsetof(IPluginFactory3Vtbl, setHostContext) == 9 * sizeof(void*));

inline constexpr Uid kIPluginFactoryIid = MakeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
inline constexpr Uid kIPluginFactory2Iid = MakeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
inline constexpr Uid kIPluginFactory3Iid = MakeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

}  // namespace vst3
