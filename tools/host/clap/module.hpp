// Loads a .clap module as a CLAP host does: dlopen, the clap_entry data
// symbol, init with the module's path, the plug-in factory; deinit and
// dlclose on release.
#pragma once

#include <string>
#include <vector>

#include "clap/abi/core.hpp"
#include "common/error.hpp"

namespace claphost {

struct ClassInfo {
    std::string id, name, vendor, version, url;
    std::vector<std::string> features;
};

class Module {
  public:
    Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module();

    common::Error Open(const std::string& path);
    void Close();

    const clap::PluginEntry* entry() const { return entry_; }
    const clap::PluginFactory* factory() const { return factory_; }
    const std::vector<ClassInfo>& classes() const { return classes_; }
    const std::string& path() const { return path_; }

  private:
    void* handle_ = nullptr;
    const clap::PluginEntry* entry_ = nullptr;
    const clap::PluginFactory* factory_ = nullptr;
    bool initialized_ = false;
    std::vector<ClassInfo> classes_;
    std::string path_;
};

// The built module beside the VST3 bundle: <build>/Morvane.clap.
std::string BuiltModulePath(const std::string& buildDir);

}  // namespace claphost
