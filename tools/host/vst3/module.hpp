// Loading a built plug-in module as a host does: dlopen of the module (or of
// the one inside a bundle), its exported entries, its factory's table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/error.hpp"
#include "vst3/factory.hpp"

namespace vst3host {

// The module path inside a bundle: NAME.vst3/Contents/x86_64-linux/NAME.so.
std::string ModulePathOfBundle(const std::string& bundle);

// The shared library alone: nothing is called until asked; dlclose at the end.
class Library {
  public:
    static common::Result<std::unique_ptr<Library>> Open(const std::string& path);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    void* symbol(const char* name) const;
    // One new factory reference from GetPluginFactory (null without the entry).
    vst3::IPluginFactory* GetFactory() const;
    // ModuleEntry and ModuleExit; false when missing or when they answer false.
    bool Entry() const;
    bool Exit() const;

  private:
    explicit Library(void* handle) : handle_(handle) {}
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

struct ClassEntry {
    int index = 0;
    std::string name;
    std::string category;
    vst3::Uid cid{};
};

// A module opened as a host opens it: ModuleEntry (when exported), the
// factory and its class list; at the end the factory's release, ModuleExit
// and dlclose.
class Module {
  public:
    Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module();

    // `path` is a bundle folder (NAME.vst3) or the .so itself.
    common::Error Open(const std::string& path);

    vst3::IPluginFactory* factory() const { return factory_; }
    const std::vector<ClassEntry>& classes() const { return classes_; }
    const std::string& modulePath() const { return modulePath_; }

  private:
    std::unique_ptr<Library> library_;
    vst3::IPluginFactory* factory_ = nullptr;
    std::vector<ClassEntry> classes_;
    std::string modulePath_;
};

}  // namespace vst3host
