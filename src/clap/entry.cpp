// The module's one export, clap_entry, and its plug-in factory listing the
// product's classes. Descriptors are built at the first init and kept until
// the last deinit; init and deinit may repeat, so they are counted.
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clap/abi/core.hpp"
#include "clap/instance.hpp"
#include "common/guard.hpp"
#include "morvane/product.hpp"

namespace clap {

namespace {

// The null ends the list for the host. Every descriptor built below points to this one array.
constexpr const char* kFeatures[] = {"audio-effect", "distortion", "stereo", nullptr};

// desc points into the strings of the same object, and a short string may keep its text inside
// itself. An entry must therefore not be moved or copied after buildClasses has filled it, which
// is why the list holds pointers to entries.
struct classEntry {
    std::shared_ptr<const framework::info::Plugin> plugin;
    std::string id, name, version, vendor, url;
    PluginDescriptor desc{};
};

struct library {
    std::mutex mu;
    int inits = 0;
    // Published under mu at the first init; read by the factory afterwards
    // (never concurrently with init or deinit).
    std::vector<std::unique_ptr<classEntry>> classes;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
library& lib() {
    static library l;
    return l;
}

void buildClasses(library& l) {
    const framework::product::Product product = morvane::Product();
    for (const framework::product::PluginPtr& cls : product.Classes) {
        const framework::info::Info info = cls->GetInfo();
        auto e = std::make_unique<classEntry>();
        // Shares ownership, so the class outlives the local product and factoryCreate can still
        // use it.
        e->plugin = cls;
        e->id = info.ID;
        e->name = info.Name;
        e->version = info.Version;
        e->vendor = info.Vendor;
        e->url = product.Factory.URL;
        e->desc.clap_version = kVersion;
        // Taken after the strings have their final text; a later assignment could leave these
        // pointers dangling.
        e->desc.id = e->id.c_str();
        e->desc.name = e->name.c_str();
        e->desc.vendor = e->vendor.c_str();
        e->desc.url = e->url.c_str();
        e->desc.manual_url = "";
        e->desc.support_url = "";
        e->desc.version = e->version.c_str();
        e->desc.description = "";
        e->desc.features = kFeatures;
        l.classes.push_back(std::move(e));
    }
}

bool entryInit(const char*) {
    return common::recoverPanic("clap_entry.init", false, [] {
        library& l = lib();
        std::lock_guard lock(l.mu);
        // Tests the count before raising it: the first init sees 0 and builds, a second sees 1 and
        // just counts.
        if (l.inits++ == 0) buildClasses(l);
        return true;
    });
}

void entryDeinit() {
    common::recoverPanicVoid("clap_entry.deinit", [] {
        library& l = lib();
        std::lock_guard lock(l.mu);
        if (l.inits == 0) return;
        // After two inits the first deinit leaves 1 and the list stays; the second clears it.
        // Descriptor pointers handed out earlier, including those given to instances, end with it.
        if (--l.inits == 0) l.classes.clear();
    });
}

uint32_t factoryCount(const PluginFactory*) {
    return static_cast<uint32_t>(lib().classes.size());
}

const PluginDescriptor* factoryDescriptor(const PluginFactory*, uint32_t index) {
    const auto& classes = lib().classes;
    // An index past the end gives null. A valid result points into the library's own entry and is
    // not the caller's to free.
    return index < classes.size() ? &classes[index]->desc : nullptr;
}

const Plugin* factoryCreate(const PluginFactory*, const Host* host, const char* id) {
    return common::recoverPanic<const Plugin*>(
        "clap.create_plugin", nullptr, [&]() -> const Plugin* {
            if (host == nullptr || id == nullptr || !Compatible(host->clap_version)) return nullptr;
            for (const auto& e : lib().classes) {
                // Compares text and not addresses, so the host may pass its own copy of the id.
                if (e->id != id) continue;
                std::unique_ptr<framework::effect::Processor> processor =
                    e->plugin->CreateProcessor();
                if (!processor) return nullptr;
                // No host call here: the host is first used in init.
                auto* inst = new Instance(host, &e->desc, std::move(processor));
                // Nothing here keeps the instance: it lives on behind the returned plug-in record.
                return inst->plugin();
            }
            return nullptr;
        });
}

// Holds no state; the three functions ignore their factory argument and work on lib().
constexpr PluginFactory kFactory{factoryCount, factoryDescriptor, factoryCreate};

const void* entryFactory(const char* id) {
    if (id == nullptr || std::strcmp(id, kPluginFactoryId) != 0) return nullptr;
    return &kFactory;
}

}  // namespace

}  // namespace clap

extern "C" {
// A const object at namespace scope has internal linkage by default. This earlier extern
// declaration makes the symbol external, and the attribute exports it even when the build hides
// symbols.
extern __attribute__((visibility("default"))) const clap::PluginEntry clap_entry;
const clap::PluginEntry clap_entry{clap::kVersion, clap::entryInit, clap::entryDeinit,
                                   clap::entryFactory};
}
