/*
 * Opens a plug-in library, runs its entry function, fetches the factory and copies out its class
 * list. `Library` owns the `dlopen` handle, while `Module` owns the library and one factory
 * reference. Teardown order matters, because the factory's code lives in the library: it is
 * released first, then the exit function runs, and the handle closes last.
 */
#include "tools/host/vst3/module.hpp"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>

#include "common/format.hpp"

namespace vst3host {

namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    // A path that does not exist also gives false, so `Module::Open` hands it to `dlopen`, whose
    // error then reaches the caller.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string fixedText(const char* field, size_t size) {
    // The length is bounded by the field, as a name that fills it may have no terminator.
    return std::string(field, strnlen(field, size));
}

}  // namespace

std::string ModulePathOfBundle(const std::string& bundle) {
    std::string dir = bundle;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // With no slash, `npos + 1` wraps to 0 and the whole text is the name. "/p/Foo.vst3/" ends up
    // as "/p/Foo.vst3/Contents/x86_64-linux/Foo.so".
    std::string name = dir.substr(dir.find_last_of('/') + 1);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0) {
        name.resize(name.size() - 5);
    }
    return dir + "/Contents/x86_64-linux/" + name + ".so";
}

common::Result<std::unique_ptr<Library>> Library::Open(const std::string& path) {
    // RTLD_NOW makes unresolved symbols fail here instead of in a later call; RTLD_LOCAL keeps the
    // module's symbols from libraries loaded afterwards.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        const char* why = dlerror();
        return {nullptr, common::Errorf("load %q: %s", path, why != nullptr ? why : "?")};
    }
    return {std::unique_ptr<Library>(new Library(h)), {}};
}

Library::~Library() {
    dlclose(handle_);
}

void* Library::symbol(const char* name) const {
    return dlsym(handle_, name);
}

vst3::IPluginFactory* Library::GetFactory() const {
    auto get = reinterpret_cast<vst3::IPluginFactory* (*)()>(symbol("GetPluginFactory"));
    return get != nullptr ? get() : nullptr;
}

bool Library::Entry() const {
    auto entry = reinterpret_cast<bool (*)(void*)>(symbol("ModuleEntry"));
    return entry != nullptr && entry(handle_);
}

bool Library::Exit() const {
    auto exit = reinterpret_cast<bool (*)()>(symbol("ModuleExit"));
    return exit != nullptr && exit();
}

common::Error Module::Open(const std::string& path) {
    modulePath_ = isDirectory(path) ? ModulePathOfBundle(path) : path;
    auto [library, err] = Library::Open(modulePath_);
    if (err) return err;
    library_ = std::move(library);
    // A module without ModuleEntry is accepted. When it is there, it has to run before the factory
    // is asked for.
    if (library_->symbol("ModuleEntry") != nullptr && !library_->Entry()) {
        return common::Errorf("ModuleEntry of %q failed", modulePath_);
    }
    if (library_->symbol("GetPluginFactory") == nullptr) {
        return common::Errorf("%q exports no GetPluginFactory", modulePath_);
    }
    factory_ = library_->GetFactory();
    if (factory_ == nullptr) return common::Errorf("%q gave no factory", modulePath_);

    const Factory f{factory_};
    const int count = f.countClasses();
    for (int i = 0; i < count; ++i) {
        vst3::PClassInfo info{};
        // A class without info is skipped, but `index` keeps the factory's own numbering, so it
        // can differ from the position in `classes_`.
        if (f.classInfo(i, &info) != vst3::kResultOk) continue;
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
    // `library_` is destroyed after this body, so `dlclose` comes after both calls. Anything
    // created from the factory must be gone by then.
    if (factory_ != nullptr) factory_->lpVtbl->release(factory_);
    if (library_ != nullptr && library_->symbol("ModuleExit") != nullptr) library_->Exit();
}

}  // namespace vst3host
