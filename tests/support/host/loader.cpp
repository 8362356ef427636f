#include "loader.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace testhost {

std::string BuildDir() {
    const char* dir = std::getenv("MORVANE_BUILD_DIR");
    return dir != nullptr ? dir : ".";
}

std::string BundleModulePath() {
    return BuildDir() + "/Morvane.vst3/Contents/x86_64-linux/Morvane.so";
}

std::string TestModulePath(const std::string& name) {
    return BuildDir() + "/tests/modules/" + name + ".so";
}

std::unique_ptr<Module> Module::Load(const std::string& path) {
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        ADD_FAILURE() << "dlopen " << path << ": " << dlerror();
        return nullptr;
    }
    return std::unique_ptr<Module>(new Module(h));
}

Module::~Module() {
    dlclose(handle_);
}

void* Module::symbol(const char* name) const {
    return dlsym(handle_, name);
}

vst3::IPluginFactory* Module::GetFactory() const {
    auto get = reinterpret_cast<vst3::IPluginFactory* (*)()>(symbol("GetPluginFactory"));
    return get != nullptr ? get() : nullptr;
}

bool Module::Entry() const {
    auto entry = reinterpret_cast<bool (*)(void*)>(symbol("ModuleEntry"));
    return entry != nullptr && entry(handle_);
}

bool Module::Exit() const {
    auto exit = reinterpret_cast<bool (*)()>(symbol("ModuleExit"));
    return exit != nullptr && exit();
}

vst3::tresult QueryInterface(void* unknown, const vst3::Uid& iid, void** obj) {
    auto* u = static_cast<vst3::FUnknown*>(unknown);
    return u->lpVtbl->queryInterface(u, iid.data(), obj);
}

uint32_t AddRef(void* unknown) {
    auto* u = static_cast<vst3::FUnknown*>(unknown);
    return u->lpVtbl->addRef(u);
}

uint32_t Release(void* unknown) {
    auto* u = static_cast<vst3::FUnknown*>(unknown);
    return u->lpVtbl->release(u);
}

vst3::tresult SetBusArrangements(vst3::IAudioProcessor* audio,
                                 std::vector<vst3::SpeakerArrangement> inputs,
                                 std::vector<vst3::SpeakerArrangement> outputs) {
    return audio->lpVtbl->setBusArrangements(audio, inputs.data(),
                                             static_cast<int32_t>(inputs.size()), outputs.data(),
                                             static_cast<int32_t>(outputs.size()));
}

}  // namespace testhost
