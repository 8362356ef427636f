// The UI binary's only export, lv2ui_descriptor, and the C callbacks of its
// descriptors and idle interface, all noexcept behind the failure guard.
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <string>

#include "common/guard.hpp"
#include "lv2/classes.hpp"
#include "lv2/ui.hpp"

namespace lv2 {
namespace {

const void* feature(const LV2_Feature* const* features, const char* uri) {
    if (features == nullptr) return nullptr;
    for (const LV2_Feature* const* f = features; *f != nullptr; ++f) {
        if ((*f)->URI != nullptr && std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
    }
    return nullptr;
}

// The ui:scaleFactor option, when the host gives it (it needs the URID map).
float scaleOption(const LV2_Feature* const* features) {
    // Options name their keys and types by URID, so without a usable map they cannot be read and
    // the scale stays at 1.
    const auto* map = static_cast<const LV2_URID_Map*>(feature(features, LV2_URID__map));
    const auto* options =
        static_cast<const LV2_Options_Option*>(feature(features, LV2_OPTIONS__options));
    if (map == nullptr || map->map == nullptr || options == nullptr) return 1;
    const LV2_URID key = map->map(map->handle, LV2_UI__scaleFactor);
    const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
    // The array ends at an entry whose key is 0 and whose value is null; an entry with just one of
    // the two does not stop the loop.
    for (const LV2_Options_Option* o = options; o->key != 0 || o->value != nullptr; ++o) {
        // Type and size are both checked before the value is read as a float. An entry that fails
        // either test is passed over and the search goes on.
        if (o->key == key && o->type == floatType && o->size == sizeof(float) &&
            o->value != nullptr) {
            return *static_cast<const float*>(o->value);
        }
    }
    return 1;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginURI, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) noexcept {
    // Gathers what the host offers into a UIHost, then lets UI::Create build the window. Write and
    // Resize stay unset when the host lacks them, so the UI has to work without either.
    return common::recoverPanic<LV2UI_Handle>("lv2ui.instantiate", nullptr, [&]() -> LV2UI_Handle {
        if (pluginURI == nullptr) return nullptr;
        auto cls = FindClass(pluginURI);
        if (cls.err) return nullptr;
        UIHost host;
        // For ui:parent the data pointer is itself the window id, not the address of one. An
        // absent feature therefore becomes 0.
        host.Parent = reinterpret_cast<uintptr_t>(feature(features, LV2_UI__parent));
        if (write != nullptr) {
            host.Write = [write, controller](uint32_t port, float value) {
                // Protocol 0 means a plain float for a control port. The host gets the address of
                // a local, which is valid only during the call.
                write(controller, port, sizeof(float), 0, &value);
            };
        }
        const auto* resize = static_cast<const LV2UI_Resize*>(feature(features, LV2_UI__resize));
        if (resize != nullptr && resize->ui_resize != nullptr) {
            host.Resize = [resize](int32_t w, int32_t h) {
                // The host's resize returns 0 for success, which becomes true here.
                return resize->ui_resize(resize->handle, w, h) == 0;
            };
        }
        host.Scale = scaleOption(features);
        auto ui = UI::Create(cls.value, std::move(host));
        if (ui.err) {
            // The host learns only that the handle is null, so the reason goes to stderr.
            std::fprintf(stderr, "%s\n", ui.err.message().c_str());
            return nullptr;
        }
        // The widget is written only once the UI exists, and like the parent it is a window id
        // carried in a pointer.
        if (widget != nullptr) *widget = reinterpret_cast<LV2UI_Widget>(ui.value->Widget());
        // The handle is the UI object itself, so the other callbacks must cast it back to exactly
        // UI*. The host owns it until cleanup.
        return ui.value.release();
    });
}

void cleanup(LV2UI_Handle h) noexcept {
    common::recoverPanicVoid("lv2ui.cleanup", [&] { delete static_cast<UI*>(h); });
}

void portEvent(LV2UI_Handle h, uint32_t port, uint32_t size, uint32_t format,
               const void* buffer) noexcept {
    // Only protocol 0 with exactly one float gets through, so the cast below reads a whole value.
    // Events of other formats are dropped without a word.
    if (h == nullptr || format != 0 || size != sizeof(float) || buffer == nullptr) return;
    common::recoverPanicVoid("lv2ui.port_event", [&] {
        static_cast<UI*>(h)->PortEvent(port, *static_cast<const float*>(buffer));
    });
}

// A result other than 0 tells the host to stop calling idle. A null handle and a failure inside
// Idle both answer 1, so a broken UI is not polled again and again.
int idle(LV2UI_Handle h) noexcept {
    if (h == nullptr) return 1;
    return common::recoverPanic<int>("lv2ui.idle", 1, [&] { return static_cast<UI*>(h)->Idle(); });
}

const LV2UI_Idle_Interface idleInterface{idle};

const void* extensionData(const char* uri) noexcept {
    if (uri != nullptr && std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idleInterface;
    return nullptr;
}

// "<plug-in URI>#ui" for each class; built once, kept for the process.
const std::vector<std::string>& uiURIs() {
    static const std::vector<std::string> uris = [] {
        std::vector<std::string> out;
        for (const ClassURI& c : classURIs)
            out.push_back(std::string(c.URI) + std::string(uiSuffix));
        return out;
    }();
    return uris;
}

}  // namespace
}  // namespace lv2

// LV2_SYMBOL_EXPORT is extern "C" with default visibility; the declaration
// in the LV2 header has no noexcept, and this body cannot throw.
LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    return common::recoverPanic<const LV2UI_Descriptor*>("lv2ui_descriptor", nullptr, [&] {
        // Built on the first call. If building throws, the guard returns null and the static stays
        // uninitialised, so a later call tries again. uiURIs finishes its own static inside this
        // initialiser and is thus destroyed after the descriptors that point into it.
        static const std::vector<LV2UI_Descriptor> descriptors = [] {
            std::vector<LV2UI_Descriptor> out;
            for (const std::string& uri : lv2::uiURIs()) {
                out.push_back({uri.c_str(), lv2::instantiate, lv2::cleanup, lv2::portEvent,
                               lv2::extensionData});
            }
            return out;
        }();
        return index < descriptors.size() ? &descriptors[index] : nullptr;
    });
}
