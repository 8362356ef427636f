// Loads a built plug-in module as a host does (dlopen, GetPluginFactory) and
// reaches it only through the C tables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vst3/audio.hpp"
#include "vst3/factory.hpp"

namespace testhost {

// The build folder (MORVANE_BUILD_DIR, else the current folder).
std::string BuildDir();
// The bundle's module under the build folder.
std::string BundleModulePath();
// A test module built beside the tests (e.g. "MorvaneProbe").
std::string TestModulePath(const std::string& name);

class Module {
  public:
    // Fails the calling test (ADD_FAILURE) and returns null when loading fails.
    static std::unique_ptr<Module> Load(const std::string& path);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    void* symbol(const char* name) const;
    // One new factory reference from GetPluginFactory.
    vst3::IPluginFactory* GetFactory() const;
    bool Entry() const;
    bool Exit() const;

  private:
    explicit Module(void* handle) : handle_(handle) {}
    void* handle_;
};

// Calls through a factory's table.
struct Factory {
    vst3::IPluginFactory* f;

    uint32_t addRef() const { return f->lpVtbl->addRef(f); }
    uint32_t release() const { return f->lpVtbl->release(f); }
    int32_t countClasses() const { return f->lpVtbl->countClasses(f); }
    vst3::tresult classInfo(int32_t i, vst3::PClassInfo* info) const {
        return f->lpVtbl->getClassInfo(f, i, info);
    }
    vst3::tresult create(const void* cid, const vst3::Uid& iid, void** obj) const {
        return f->lpVtbl->createInstance(f, static_cast<const char*>(cid), iid.data(), obj);
    }
};

// Calls any FUnknown slot of an interface pointer.
vst3::tresult QueryInterface(void* unknown, const vst3::Uid& iid, void** obj);
uint32_t AddRef(void* unknown);
uint32_t Release(void* unknown);

// setBusArrangements with the lists' own counts.
vst3::tresult SetBusArrangements(vst3::IAudioProcessor* audio,
                                 std::vector<vst3::SpeakerArrangement> inputs,
                                 std::vector<vst3::SpeakerArrangement> outputs);

}  // namespace testhost
