// The calls a host makes on an IPlugView, spelled out over its table.
#pragma once

#include <cstdint>

#include "bridge/view.hpp"
#include "vst3/view.hpp"

namespace testhost {

// The platform type that VST 3 uses for embedding into an X11 window; attached() passes it unless
// a test names another.
inline constexpr const char* kX11 = "X11EmbedWindowID";

// Wraps a bare pointer without owning it: copies add no reference, and the test must balance
// references through addRef and release.
struct View {
    vst3::IPlugView* v;

    vst3::tresult query(const vst3::Uid& iid, void** obj) const {
        return v->lpVtbl->queryInterface(v, iid.data(), obj);
    }
    uint32_t addRef() const { return v->lpVtbl->addRef(v); }
    uint32_t release() const { return v->lpVtbl->release(v); }
    vst3::tresult supported(const char* type) const {
        return v->lpVtbl->isPlatformTypeSupported(v, type);
    }
    vst3::tresult attached(uintptr_t parent = 42, const char* type = kX11) const {
        // The number itself becomes the pointer, so the default 42 arrives as a non-null parent,
        // though no window is created here.
        return v->lpVtbl->attached(v, reinterpret_cast<void*>(parent), type);
    }
    vst3::tresult removed() const { return v->lpVtbl->removed(v); }
    vst3::tresult setFrame(vst3::IPlugFrame* f) const { return v->lpVtbl->setFrame(v, f); }
    vst3::tresult getSize(vst3::ViewRect* r) const { return v->lpVtbl->getSize(v, r); }
    vst3::ViewRect size() const {
        // The result is ignored; a view that fails without writing leaves all four fields at -1,
        // which a test can tell from a real size.
        vst3::ViewRect r{-1, -1, -1, -1};
        v->lpVtbl->getSize(v, &r);
        return r;
    }
    vst3::tresult onSize(vst3::ViewRect* r) const { return v->lpVtbl->onSize(v, r); }
    vst3::tresult check(vst3::ViewRect* r) const { return v->lpVtbl->checkSizeConstraint(v, r); }
    vst3::tresult canResize() const { return v->lpVtbl->canResize(v); }
    vst3::tresult wheel(float distance) const { return v->lpVtbl->onWheel(v, distance); }
    vst3::tresult focus(bool state) const { return v->lpVtbl->onFocus(v, state ? 1 : 0); }
    // Through the content-scale face of the record, whether or not the view answers it.
    vst3::tresult scale(float f) const {
        // The cast relies on the view being a bridge::PlugView record, so do not use this on a
        // view from another implementation.
        bridge::ViewScale* face = &reinterpret_cast<bridge::PlugView*>(v)->scale;
        return face->iface->setContentScaleFactor(face, f);
    }
};

}  // namespace testhost
