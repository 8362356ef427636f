#include "bridge/factory.hpp"

#include <cstdlib>
#include <mutex>
#include <new>

#include "bridge/class_info.hpp"
#include "bridge/query.hpp"
#include "plugin/entries.hpp"

namespace bridge {

namespace {

using vst3::tresult;

// Serialises test-and-create against the clearing at the final release, so
// hosts may obtain and release the factory from several threads.
std::mutex factoryMu;
PluginFactory* globalFactory = nullptr;

PluginFactory* self(void* p) {
    return static_cast<PluginFactory*>(p);
}

// All factory slots: any host thread. One object and one table answer all
// three revisions: each extends the previous one's table.
tresult factory_queryInterface(void* p, const char* iid, void** obj) {
    if (const tresult r = checkQueryArguments(iid, obj); r != vst3::kResultOk) return r;
    if (vst3::SameUid(iid, vst3::kFUnknownIid) || vst3::SameUid(iid, vst3::kIPluginFactoryIid) ||
        vst3::SameUid(iid, vst3::kIPluginFactory2Iid) ||
        vst3::SameUid(iid, vst3::kIPluginFactory3Iid)) {
        self(p)->refCount.fetch_add(1);
        *obj = p;
        return vst3::kResultOk;
    }
    return vst3::kNoInterface;
}

uint32_t factory_addRef(void* p) {
    return static_cast<uint32_t>(self(p)->refCount.fetch_add(1) + 1);
}

uint32_t factory_release(void* p) {
    std::unique_lock lock(factoryMu);
    const int32_t n = self(p)->refCount.fetch_sub(1) - 1;
    if (n == 0) {
        if (globalFactory == self(p)) globalFactory = nullptr;
        lock.unlock();
        self(p)->~PluginFactory();
        std::free(p);
    }
    return static_cast<uint32_t>(n);
}

tresult factory_getFactoryInfo(void*, vst3::PFactoryInfo* info) {
    // A null record has nothing to fill; the call still succeeds.
    if (info != nullptr) plugin::GoGetFactoryInfo(info);
    return vst3::kResultOk;
}

int32_t factory_countClasses(void*) {
    return plugin::GoCountClasses();
}

tresult factory_getClassInfo(void*, int32_t index, vst3::PClassInfo* info) {
    if (info == nullptr) return vst3::kInvalidArgument;
    return plugin::GoGetClassInfo(index, info);
}

tresult factory_createInstance(void*, const char* cid, const char* iid, void** obj) {
    if (obj == nullptr) return vst3::kInvalidArgument;
    *obj = nullptr;
    if (cid == nullptr || iid == nullptr) return vst3::kInvalidArgument;
    auto* created = static_cast<vst3::FUnknown*>(plugin::GoCreateInstance(cid));
    if (created == nullptr) return vst3::kNoInterface;
    const tresult r = created->lpVtbl->queryInterface(created, iid, obj);
    // The host's reference (if any) is now the only one; a refused query makes
    // this the final release.
    created->lpVtbl->release(created);
    if (r != vst3::kResultOk) {
        *obj = nullptr;
        return vst3::kNoInterface;
    }
    return vst3::kResultOk;
}

tresult factory_getClassInfo2(void*, int32_t index, vst3::PClassInfo2* info) {
    if (info == nullptr) return vst3::kInvalidArgument;
    return getClassInfo2(index, info);
}

tresult factory_getClassInfoUnicode(void*, int32_t index, vst3::PClassInfoW* info) {
    if (info == nullptr) return vst3::kInvalidArgument;
    return getClassInfoUnicode(index, info);
}

// The host's context offers nothing the factory needs; accepted and not kept.
tresult factory_setHostContext(void*, void*) {
    return vst3::kResultOk;
}

constexpr vst3::IPluginFactory3Vtbl factoryVtbl = {
    factory_queryInterface, factory_addRef,        factory_release,
    factory_getFactoryInfo, factory_countClasses,  factory_getClassInfo,
    factory_createInstance, factory_getClassInfo2, factory_getClassInfoUnicode,
    factory_setHostContext,
};

}  // namespace

vst3::IPluginFactory* tarnelGetPluginFactory() {
    std::lock_guard lock(factoryMu);
    if (globalFactory != nullptr) {
        globalFactory->refCount.fetch_add(1);
        return reinterpret_cast<vst3::IPluginFactory*>(globalFactory);
    }
    void* mem = std::malloc(sizeof(PluginFactory));
    if (mem == nullptr) return nullptr;
    auto* f = new (mem) PluginFactory{&factoryVtbl, {}};
    f->refCount.store(1);
    globalFactory = f;
    return reinterpret_cast<vst3::IPluginFactory*>(f);
}

}  // namespace bridge
