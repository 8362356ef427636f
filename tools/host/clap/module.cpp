/*
 * Loads a plug-in module, initialises it and lists the plug-ins its factory offers. Open goes
 * through library, entry symbol, version check, init and factory in that order and returns an
 * error at the first step that fails. Close undoes this in reverse and also runs before each Open
 * and on destruction.
 */
#include "tools/host/clap/module.hpp"

#include <dlfcn.h>

#include "common/format.hpp"

namespace claphost {

namespace {

// Descriptor strings and dlerror may be null, and a std::string must not be built from a null
// pointer.
std::string text(const char* s) {
    return s != nullptr ? std::string(s) : std::string();
}

}  // namespace

Module::~Module() {
    Close();
}

void Module::Close() {
    // deinit is called only after a successful init, and before dlclose, since its code lives in
    // the library.
    if (initialized_ && entry_ != nullptr && entry_->deinit != nullptr) entry_->deinit();
    initialized_ = false;
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
    // Both pointers lead into the unloaded library and must not outlive it. The entries in
    // classes_ are copies.
    entry_ = nullptr;
    factory_ = nullptr;
    classes_.clear();
}

common::Error Module::Open(const std::string& path) {
    Close();
    path_ = path;
    // RTLD_NOW makes an unresolved symbol fail here and not at some later call; RTLD_LOCAL keeps
    // the module's symbols out of the lookup for other libraries.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) return common::Errorf("claphost: dlopen %q: %s", path, text(dlerror()));
    entry_ = static_cast<const clap::PluginEntry*>(dlsym(handle_, "clap_entry"));
    if (entry_ == nullptr) return common::Errorf("claphost: %q has no clap_entry", path);
    if (!clap::Compatible(entry_->clap_version)) {
        return common::Errorf("claphost: %q: incompatible CLAP version %d.%d.%d", path,
                              entry_->clap_version.major, entry_->clap_version.minor,
                              entry_->clap_version.revision);
    }
    if (entry_->init == nullptr || !entry_->init(path.c_str())) {
        return common::Errorf("claphost: %q: init failed", path);
    }
    initialized_ = true;
    factory_ = static_cast<const clap::PluginFactory*>(
        entry_->get_factory != nullptr ? entry_->get_factory(clap::kPluginFactoryId) : nullptr);
    if (factory_ == nullptr) return common::Errorf("claphost: %q has no plug-in factory", path);
    const uint32_t n = factory_->get_plugin_count(factory_);
    for (uint32_t i = 0; i < n; ++i) {
        const clap::PluginDescriptor* d = factory_->get_plugin_descriptor(factory_, i);
        // Null descriptors are skipped, so a position in classes_ can be lower than the factory's
        // index.
        if (d == nullptr) continue;
        ClassInfo c{text(d->id),      text(d->name), text(d->vendor),
                    text(d->version), text(d->url),  {}};
        // The feature list ends with a null pointer and may itself be null.
        for (const char* const* f = d->features; f != nullptr && *f != nullptr; ++f) {
            c.features.emplace_back(*f);
        }
        classes_.push_back(std::move(c));
    }
    return {};
}

std::string BuiltModulePath(const std::string& buildDir) {
    return buildDir + "/Morvane.clap";
}

}  // namespace claphost
