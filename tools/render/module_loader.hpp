// Loads a VST3 bundle the way a host does: dlopen of the module inside the
// bundle, ModuleEntry, GetPluginFactory; ModuleExit and dlclose on release.
#pragma once

#include <string>
#include <vector>

#include "common/error.hpp"
#include "vst3/factory.hpp"

namespace render {

struct ClassEntry {
    int index = 0;
    std::string name;
    std::string category;
    vst3::Uid cid{};
};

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
    void* handle_ = nullptr;
    vst3::IPluginFactory* factory_ = nullptr;
    std::vector<ClassEntry> classes_;
    std::string modulePath_;
};

// The module path inside a bundle: NAME.vst3/Contents/x86_64-linux/NAME.so.
std::string ModulePathOfBundle(const std::string& bundle);

}  // namespace render
