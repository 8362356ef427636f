/*
 * Builds the constant function tables through which a host drives the editor. Except for the
 * preferred-API query and the two stubs, a call recovers its Instance from the plugin pointer and
 * checks the main thread. Most then go through withGui, which also needs an existing editor, so
 * guiCreate must succeed before sizing, parenting, showing, timer or descriptor calls have any
 * effect. The Instance owns the editor, which guiDestroy releases through setGui. Only embedded
 * X11 windows are accepted.
 */
#include "clap/gui_tables.hpp"

#include "clap/gui.hpp"
#include "clap/instance.hpp"
#include "common/guard.hpp"

namespace clap {

namespace {

// The null test must come first, because a string_view cannot be built from a null pointer. The
// comparison is by text, so the host may pass its own copy of the name.
bool isX11Embedded(const char* api, bool floating) {
    return api != nullptr && std::string_view(api) == kWindowApiX11 && !floating;
}

// Runs `body` with the editor of a main-thread call; none answers `fallback`.
template <typename R, typename F>
R withGui(const char* name, const Plugin* p, R fallback, F&& body) noexcept {
    // R is deduced from the fallback alone: false makes the call answer bool, 0 makes it answer
    // int.
    return common::recoverPanic<R>(name, fallback, [&]() -> R {
        Instance* inst = Instance::of(p);
        if (inst == nullptr || !inst->onMainThread() || inst->gui() == nullptr) return fallback;
        return body(*inst->gui());
    });
}

bool guiIsApiSupported(const Plugin* p, const char* api, bool floating) {
    return common::recoverPanic("clap.gui.is_api_supported", false, [&] {
        Instance* inst = Instance::of(p);
        return inst != nullptr && inst->onMainThread() && isX11Embedded(api, floating);
    });
}

bool guiGetPreferredApi(const Plugin*, const char** api, bool* floating) {
    // Both pointers are checked before either is written, so a refused call leaves the host's
    // variables untouched.
    if (api == nullptr || floating == nullptr) return false;
    *api = kWindowApiX11;
    *floating = false;
    return true;
}

bool guiCreate(const Plugin* p, const char* api, bool floating) {
    return common::recoverPanic("clap.gui.create", false, [&] {
        Instance* inst = Instance::of(p);
        // An existing editor refuses a second create; the host has to destroy the first one before
        // asking again. withGui cannot serve here, since it requires the editor to exist.
        if (inst == nullptr || !inst->onMainThread() || inst->gui() != nullptr ||
            !isX11Embedded(api, floating)) {
            return false;
        }
        std::unique_ptr<Gui> g = Gui::Create(*inst);
        if (!g) return false;
        inst->setGui(std::move(g));
        return true;
    });
}

void guiDestroy(const Plugin* p) {
    common::recoverPanicVoid("clap.gui.destroy", [&] {
        Instance* inst = Instance::of(p);
        // Without an editor this just resets an empty pointer, so a repeated destroy does nothing.
        if (inst != nullptr && inst->onMainThread()) inst->setGui(nullptr);
    });
}

bool guiSetScale(const Plugin* p, double scale) {
    return withGui("clap.gui.set_scale", p, false, [&](Gui& g) { return g.SetScale(scale); });
}

bool guiGetSize(const Plugin* p, uint32_t* width, uint32_t* height) {
    return withGui("clap.gui.get_size", p, false, [&](Gui& g) {
        if (width == nullptr || height == nullptr) return false;
        g.Size(*width, *height);
        return true;
    });
}

bool guiCanResize(const Plugin* p) {
    return withGui("clap.gui.can_resize", p, false, [](Gui& g) { return g.CanResize(); });
}

bool guiGetResizeHints(const Plugin* p, GuiResizeHints* hints) {
    return withGui("clap.gui.get_resize_hints", p, false, [&](Gui& g) {
        if (hints == nullptr) return false;
        // One answer covers both the horizontal and the vertical flag. No aspect ratio is kept, so
        // its two numbers stay 0.
        const bool resizable = g.CanResize();
        *hints = GuiResizeHints{resizable, resizable, false, 0, 0};
        return true;
    });
}

bool guiAdjustSize(const Plugin* p, uint32_t* width, uint32_t* height) {
    return withGui("clap.gui.adjust_size", p, false, [&](Gui& g) {
        // The host's variables are passed on by reference, so AdjustSize reads the proposed size
        // from them and can write the adjusted one back.
        return width != nullptr && height != nullptr && g.AdjustSize(*width, *height);
    });
}

bool guiSetSize(const Plugin* p, uint32_t width, uint32_t height) {
    return withGui("clap.gui.set_size", p, false, [&](Gui& g) { return g.SetSize(width, height); });
}

bool guiSetParent(const Plugin* p, const Window* window) {
    return withGui("clap.gui.set_parent", p, false, [&](Gui& g) {
        // The api text tells which kind of handle the window carries, so it is checked before x11
        // is read.
        if (window == nullptr || window->api == nullptr ||
            std::string_view(window->api) != kWindowApiX11) {
            return false;
        }
        return g.SetParent(window->x11);
    });
}

bool guiSetTransient(const Plugin*, const Window*) {
    return false;  // embedded only
}

void guiSuggestTitle(const Plugin*, const char*) {}

bool guiShow(const Plugin* p) {
    return withGui("clap.gui.show", p, false, [](Gui& g) { return g.Show(); });
}

bool guiHide(const Plugin* p) {
    return withGui("clap.gui.hide", p, false, [](Gui& g) { return g.Hide(); });
}

// Entries are matched by position alone. guiShow, guiHide and guiCanResize share a signature, so
// swapping them would still compile.
constexpr PluginGui kGui{
    guiIsApiSupported, guiGetPreferredApi, guiCreate,         guiDestroy,    guiSetScale,
    guiGetSize,        guiCanResize,       guiGetResizeHints, guiAdjustSize, guiSetSize,
    guiSetParent,      guiSetTransient,    guiSuggestTitle,   guiShow,       guiHide};

void onTimer(const Plugin* p, Id id) {
    // The 0 is only a placeholder, because withGui has to return a value; a tick without an editor
    // is dropped.
    withGui("clap.timer_support.on_timer", p, 0, [&](Gui& g) {
        g.OnTimer(id);
        return 0;
    });
}

constexpr PluginTimerSupport kTimers{onTimer};

void onFd(const Plugin* p, int fd, uint32_t flags) {
    withGui("clap.posix_fd_support.on_fd", p, 0, [&](Gui& g) {
        g.OnFd(fd, flags);
        return 0;
    });
}

constexpr PluginPosixFdSupport kFds{onFd};

}  // namespace

// The tables have static storage, so the returned pointers stay valid without any instance.
const void* GuiExtension(std::string_view id) {
    if (id == kExtGui) return &kGui;
    if (id == kExtTimerSupport) return &kTimers;
    if (id == kExtPosixFdSupport) return &kFds;
    return nullptr;
}

}  // namespace clap
