// Runtime entries of the factory, instance creation and the final release.
#include <cstdio>
#include <cstring>

#include "bridge/component.hpp"
#include "common/format.hpp"
#include "plugin/component.hpp"
#include "plugin/entries.hpp"
#include "plugin/factory.hpp"
#include "plugin/guard.hpp"
#include "plugin/programs.hpp"
#include "plugin/wrapper.hpp"

namespace plugin {

namespace {

// Writes the bytes as they are and adds no line end, so callers put the newline in their format
// string.
void logLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void GoGetFactoryInfo(vst3::PFactoryInfo* info) noexcept {
    recoverPanicVoid("GoGetFactoryInfo", [&] {
        const FactoryInfo& fi = GlobalFactoryInfo();
        copyFixedText(info->vendor, sizeof info->vendor, fi.Vendor);
        copyFixedText(info->url, sizeof info->url, fi.URL);
        copyFixedText(info->email, sizeof info->email, fi.Email);
        info->flags = vst3::kFactoryUnicode;
    });
}

int32_t GoCountClasses() noexcept {
    return recoverPanic<int32_t>("GoCountClasses", 0, [] {
        const factoryClassList* classes = FactoryClasses();
        return classes != nullptr ? static_cast<int32_t>(classes->size()) : 0;
    });
}

// The record is zeroed before the index is checked, so a refused index leaves it all zero. With
// three classes, 0 to 2 are accepted, while 3 and -1 give kResultFalse, as a null class list does
// for every index.
vst3::tresult GoGetClassInfo(int32_t index, vst3::PClassInfo* info) noexcept {
    return recoverPanicResult("GoGetClassInfo", [&] {
        std::memset(info, 0, sizeof *info);
        const factoryClassList* classes = FactoryClasses();
        if (classes == nullptr || index < 0 || static_cast<size_t>(index) >= classes->size()) {
            return vst3::kResultFalse;
        }
        const factoryClass& c = (*classes)[index];
        std::memcpy(info->cid, c.cid.data(), sizeof info->cid);
        info->cardinality = vst3::kManyInstances;
        copyFixedText(info->category, sizeof info->category, "Audio Module Class");
        copyFixedText(info->name, sizeof info->name, c.name);
        return vst3::kResultOk;
    });
}

// Builds the instance from the inside out: processor, component, factory programs, wrapper,
// handle, then the bridge object that is returned. Until registration the unique_ptrs here own the
// parts, so an early return frees them; afterwards they are reached through the handle.
void* GoCreateInstance(const char* cidBytes) noexcept {
    return recoverPanic<void*>("GoCreateInstance", nullptr, [&]() -> void* {
        // Copies cid.size() bytes, so the caller must pass a whole class ID; no terminating zero
        // is needed.
        framework::info::ClassID cid;
        std::memcpy(cid.data(), cidBytes, cid.size());
        const factoryClassList* classes = FactoryClasses();
        if (classes == nullptr) return nullptr;
        std::unique_ptr<Processor> processor;
        for (const factoryClass& c : *classes) {
            if (vst3::SameUid(c.cid.data(), cid.data())) {
                processor = c.plugin->CreateProcessor();
                break;
            }
        }
        // Null here means either that no class matched or that CreateProcessor gave nothing.
        if (!processor) return nullptr;

        auto impl = std::make_unique<componentImpl>(std::move(processor));
        if (auto* provider = dynamic_cast<FactoryProgramProvider*>(impl->processor.get())) {
            auto programs = factoryPrograms::New(*provider, impl->processor->GetParameters());
            if (programs.err) {
                logLine(common::Sprintf("tarnel: %v\n", programs.err));
                return nullptr;
            }
            impl->programs = std::move(programs.value);
        }
        // Both raw pointers are taken before their owner is moved away. Moving a unique_ptr leaves
        // the object where it is, so they stay valid after registration, as does the one the
        // latency notifier captures.
        componentImpl* component = impl.get();
        auto wrapper = std::make_unique<componentWrapper>(std::move(impl));
        componentWrapper* w = wrapper.get();
        component->wrapper = w;
        if (auto* lp = dynamic_cast<LatencyChangeProcessor*>(component->processor.get())) {
            lp->SetLatencyChangeNotifier([w] { w->notifyLatencyChanged(); });
        }
        const Handle handle = registerComponent(std::move(wrapper));
        if (handle == 0) return nullptr;
        bridge::Component* obj = bridge::createComponent(handle);
        if (obj == nullptr) {
            // Dropping the returned owner destroys the wrapper; without this call the instance
            // would stay registered with no object to release it.
            unregisterComponent(handle);
            return nullptr;
        }
        w->handle = obj;
        return obj;
    });
}

// Taking the wrapper out of the registry makes this function its owner, so the instance is
// destroyed on return, after the handler's release. Terminate is called even if the host did so
// before: the component skips a repeat after a success.
void GoReleaseComponent(Handle h) noexcept {
    recoverPanicVoid("GoReleaseComponent", [&] {
        if (h == 0) return;
        std::unique_ptr<componentWrapper> w = unregisterComponent(h);
        if (!w) return;
        try {
            if (common::Error err = w->component->Terminate()) {
                logLine(common::Sprintf("tarnel: terminate component on final release: %v\n", err));
            }
        } catch (...) {
            // The handler is released below whatever Terminate did.
            w->releaseComponentHandler();
            throw;
        }
        w->releaseComponentHandler();
    });
}

}  // namespace plugin
