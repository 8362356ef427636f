// A host component handler that records every call and counts its
// references; optionally also answers IComponentHandler2.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "vst3/controller.hpp"

namespace vst3host {

class ComponentHandler {
  public:
    // With `withHandler2`, queryInterface answers IComponentHandler2 and
    // setDirty answers `dirtyResult`.
    explicit ComponentHandler(bool withHandler2 = false, vst3::tresult dirtyResult = 0);

    vst3::IComponentHandler* iface() { return reinterpret_cast<vst3::IComponentHandler*>(&face_); }

    // References held by others (the count starts at 0 for the test's own).
    int32_t refs() const { return refs_.load(); }
    // Calls in order: "beginEdit 1", "performEdit 1 0.5", "endEdit 1",
    // "restartComponent 8", "setDirty 1".
    std::vector<std::string> calls() const;
    // References of the IComponentHandler2 face currently held.
    int32_t handler2Refs() const { return refs2_.load(); }

  private:
    struct Face {
        const vst3::IComponentHandlerVtbl* vtbl;
        ComponentHandler* owner;
    };
    struct Face2 {
        const vst3::IComponentHandler2Vtbl* vtbl;
        ComponentHandler* owner;
    };
    static vst3::tresult query(void* self, const char* iid, void** obj);
    static uint32_t addRef(void* self);
    static uint32_t release(void* self);
    static vst3::tresult beginEdit(void* self, vst3::ParamID id);
    static vst3::tresult performEdit(void* self, vst3::ParamID id, double v);
    static vst3::tresult endEdit(void* self, vst3::ParamID id);
    static vst3::tresult restart(void* self, int32_t flags);
    static vst3::tresult query2(void* self, const char* iid, void** obj);
    static uint32_t addRef2(void* self);
    static uint32_t release2(void* self);
    static vst3::tresult setDirty(void* self, vst3::TBool state);
    static vst3::tresult unused2(void* self);
    static vst3::tresult requestOpenEditor(void* self, const char* name);
    void record(std::string call);

    Face face_;
    Face2 face2_;
    bool withHandler2_;
    vst3::tresult dirtyResult_;
    std::atomic<int32_t> refs_{0};
    std::atomic<int32_t> refs2_{0};
    mutable std::mutex mu_;
    std::vector<std::string> calls_;
};

}  // namespace vst3host
