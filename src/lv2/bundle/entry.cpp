// The plug-in binary's only export, lv2_descriptor, and the C callbacks of
// its descriptors and state interface. Every callback is noexcept and runs
// behind the failure guard: nothing the effect throws reaches the host.
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <string>

#include "common/guard.hpp"
#include "lv2/classes.hpp"
#include "lv2/effect.hpp"

namespace lv2 {
namespace {

// What the host's handle points to.
struct instance {
    // Set before the handle reaches the host and kept until cleanup, so the callbacks test only
    // the handle and not this pointer.
    std::unique_ptr<Effect> effect;
    LV2_URID_Map* map = nullptr;  // optional: without it there is no state
    // Both ids are mapped once in instantiate, so save and restore pass and compare plain integers
    // without calling the host's map again. Without a map they stay 0, and save and restore return
    // before using them.
    LV2_URID key = 0;
    LV2_URID chunk = 0;
};

instance* self(LV2_Handle h) {
    return static_cast<instance*>(h);
}

// Walks the host's null-terminated array and returns the data of the first entry whose URI
// matches. Null means the feature is absent, but a feature that carries no data gives null too.
const void* feature(const LV2_Feature* const* features, const char* uri) {
    if (features == nullptr) return nullptr;
    for (const LV2_Feature* const* f = features; *f != nullptr; ++f) {
        if ((*f)->URI != nullptr && std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
    }
    return nullptr;
}

LV2_Handle instantiate(const LV2_Descriptor* d, double rate, const char*,
                       const LV2_Feature* const* features) noexcept {
    // FindClass describes the class with a temporary processor of its own; Effect::Create then
    // makes the one that plays. Until the release at the end, unique_ptrs own everything, so an
    // early return or an exception frees the half-built instance and the host sees null.
    return common::recoverPanic<LV2_Handle>("lv2.instantiate", nullptr, [&]() -> LV2_Handle {
        if (d == nullptr || d->URI == nullptr) return nullptr;
        auto cls = FindClass(d->URI);
        if (cls.err) return nullptr;
        auto effect = Effect::Create(cls.value, rate);
        if (effect.err) return nullptr;
        auto inst = std::make_unique<instance>();
        inst->effect = std::move(effect.value);
        auto* map = static_cast<LV2_URID_Map*>(const_cast<void*>(feature(features, LV2_URID__map)));
        if (map != nullptr && map->map != nullptr) {
            inst->map = map;
            // The map function wants a terminated C string and stateKey is a string_view; the
            // temporary std::string lives until the call returns.
            inst->key = map->map(map->handle, std::string(stateKey).c_str());
            inst->chunk = map->map(map->handle, LV2_ATOM__Chunk);
        }
        // From here the host owns the instance; cleanup is the matching delete.
        return inst.release();
    });
}

// Connect only stores the pointer, so ports may be connected in any order and a null data pointer
// disconnects one.
void connectPort(LV2_Handle h, uint32_t port, void* data) noexcept {
    if (h != nullptr) self(h)->effect->Connect(port, data);
}

void activate(LV2_Handle h) noexcept {
    common::recoverPanicVoid("lv2.activate", [&] {
        if (h != nullptr) (void)self(h)->effect->Activate();
    });
}

void run(LV2_Handle h, uint32_t frames) noexcept {
    if (h != nullptr) self(h)->effect->Run(frames);
}

void deactivate(LV2_Handle h) noexcept {
    common::recoverPanicVoid("lv2.deactivate", [&] {
        if (h != nullptr) self(h)->effect->Deactivate();
    });
}

void cleanup(LV2_Handle h) noexcept {
    common::recoverPanicVoid("lv2.cleanup", [&] { delete self(h); });
}

LV2_State_Status save(LV2_Handle h, LV2_State_Store_Function store, LV2_State_Handle handle,
                      uint32_t, const LV2_Feature* const*) noexcept {
    return common::recoverPanic<LV2_State_Status>(
        "lv2.state.save", LV2_STATE_ERR_UNKNOWN, [&]() -> LV2_State_Status {
            if (h == nullptr || store == nullptr) return LV2_STATE_ERR_UNKNOWN;
            instance& inst = *self(h);
            // Tested before the map: an effect without a section has nothing to store, so it
            // succeeds even under a host that offers no URID map.
            if (!inst.effect->HasSection()) return LV2_STATE_SUCCESS;
            if (inst.map == nullptr) return LV2_STATE_ERR_NO_FEATURE;
            auto section = inst.effect->SaveSection();
            if (section.err) return LV2_STATE_ERR_UNKNOWN;
            // The flags are a promise about the section's bytes: they can be copied as they are
            // and read on another machine. A change to the section format has to keep both true.
            return store(handle, inst.key, section.value.data(), section.value.size(), inst.chunk,
                         LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
        });
}

LV2_State_Status restore(LV2_Handle h, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle handle, uint32_t, const LV2_Feature* const*) noexcept {
    return common::recoverPanic<LV2_State_Status>(
        "lv2.state.restore", LV2_STATE_ERR_UNKNOWN, [&]() -> LV2_State_Status {
            if (h == nullptr || retrieve == nullptr) return LV2_STATE_ERR_UNKNOWN;
            instance& inst = *self(h);
            if (!inst.effect->HasSection()) return LV2_STATE_SUCCESS;
            if (inst.map == nullptr) return LV2_STATE_ERR_NO_FEATURE;
            size_t size = 0;
            uint32_t type = 0, flags = 0;
            const void* data = retrieve(handle, inst.key, &size, &type, &flags);
            // Nothing was stored under the key. The effect is left untouched, and the next run
            // does not adopt the port values.
            if (data == nullptr) return LV2_STATE_ERR_NO_PROPERTY;
            if (type != inst.chunk) return LV2_STATE_ERR_BAD_TYPE;
            const auto* bytes = static_cast<const uint8_t*>(data);
            // The bytes are copied into a vector, so the effect never holds the host's memory. A
            // returned error converts to true, which is the failure case here.
            if (inst.effect->RestoreSection({bytes, bytes + size})) return LV2_STATE_ERR_UNKNOWN;
            return LV2_STATE_SUCCESS;
        });
}

const LV2_State_Interface stateInterface{save, restore};

const void* extensionData(const char* uri) noexcept {
    if (uri != nullptr && std::strcmp(uri, LV2_STATE__interface) == 0) return &stateInterface;
    return nullptr;
}

constexpr LV2_Descriptor descriptor(std::string_view uri) {
    return {uri.data(), instantiate, connectPort, activate,
            run,        deactivate,  cleanup,     extensionData};
}

// The URIs are literals, so their views end in the literal's terminator.
const LV2_Descriptor descriptors[] = {descriptor(classURIs[0].URI), descriptor(classURIs[1].URI)};
// Adding a URI to classURIs without a descriptor above stops the build, instead of leaving that
// class invisible to hosts.
static_assert(std::size(descriptors) == std::size(classURIs));

}  // namespace
}  // namespace lv2

// LV2_SYMBOL_EXPORT is extern "C" with default visibility; the declaration
// in the LV2 header has no noexcept, and this body cannot throw.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    // Hosts count up from 0 until they get null: here 0 and 1 give descriptors and 2 ends the
    // list.
    if (index >= std::size(lv2::descriptors)) return nullptr;
    return &lv2::descriptors[index];
}
