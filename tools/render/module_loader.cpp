/*
 * Turns a bundle folder or a plain shared object into a loaded VST3 module and a list of its
 * classes. Open stores the handle and the factory as soon as it has them, so if a later step fails
 * the destructor still gives back what was obtained. The destructor works in reverse, with dlclose
 * last, because releasing the factory and calling ModuleExit both run code inside the library.
 */
#include "tools/render/module_loader.hpp"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>

#include "common/format.hpp"

namespace render {

namespace {

// Also false when stat fails, so a missing path goes to dlopen unchanged and its message reports
// the problem.
bool isDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string fixedText(const char* field, size_t size) {
    // A name that fills its whole field has no terminating zero, so the length is bounded by the
    // field size.
    return std::string(field, strnlen(field, size));
}

}  // namespace

std::string ModulePathOfBundle(const std::string& bundle) {
    std::string dir = bundle;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
    // string.
    std::string name = dir.substr(dir.find_last_of('/') + 1);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0) {
        name.resize(name.size() - 5);
    }
    return dir + "/Contents/x86_64-linux/" + name + ".so";
}

common::Error Module::Open(const std::string& path) {
    modulePath_ = isDirectory(path) ? ModulePathOfBundle(path) : path;
    // RTLD_NOW makes unresolved symbols fail here instead of in the middle of a render.
    handle_ = dlopen(modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        return common::Errorf("render: load %q: %s", modulePath_, why != nullptr ? why : "?");
    }
    using EntryFn = bool (*)(void*);
    using FactoryFn = vst3::IPluginFactory* (*)();
    if (auto entry = reinterpret_cast<EntryFn>(dlsym(handle_, "ModuleEntry")); entry != nullptr) {
        if (!entry(handle_)) return common::Errorf("render: ModuleEntry of %q failed", modulePath_);
    }
    auto getFactory = reinterpret_cast<FactoryFn>(dlsym(handle_, "GetPluginFactory"));
    if (getFactory == nullptr) {
        return common::Errorf("render: %q exports no GetPluginFactory", modulePath_);
    }
    factory_ = getFactory();
    if (factory_ == nullptr) return common::Errorf("render: %q gave no factory", modulePath_);

    const int count = factory_->lpVtbl->countClasses(factory_);
    for (int i = 0; i < count; ++i) {
        vst3::PClassInfo info{};
        // A class that gives no info is left out, so a position in classes_ can differ from the
        // factory's index; the entry's index field keeps the latter.
        if (factory_->lpVtbl->getClassInfo(factory_, i, &info) != vst3::kResultOk) continue;
        ClassEntry c;
        c.index = i;
        c.name = fixedText(info.name, sizeof info.name);
        c.category = fixedText(info.category, sizeof info.category);
        std::memcpy(c.cid.bytes, info.cid, 16);
        classes_.push_back(c);
    }
    return {};
}

Module::~Module() {
    if (factory_ != nullptr) factory_->lpVtbl->release(factory_);
    if (handle_ != nullptr) {
        using ExitFn = bool (*)();
        if (auto exitFn = reinterpret_cast<ExitFn>(dlsym(handle_, "ModuleExit")); exitFn != nullptr) {
            exitFn();
        }
        dlclose(handle_);
    }
}

}  // namespace render
