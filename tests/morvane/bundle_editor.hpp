// The bundle's instance with its editor attached in a host window, as the
// X11 editor tests open it: the module loaded once per test binary, the
// component and its controller, the plug view on the test's plug frame and
// component handler.
#pragma once

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <ostream>

#include "host/loader.hpp"
#include "host/plugview.hpp"
#include "tools/host/vst3/handler.hpp"
#include "tools/host/vst3/plugframe.hpp"
#include "vst3/component.hpp"
#include "vst3/controller.hpp"
#include "x11/x11.hpp"

namespace morvane::test {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class BundleEditor {
  public:
    // Once per test suite. The module is unloaded at the end; it stays
    // mapped (it is linked nodelete), so a clipboard thread a copy started
    // goes on serving and the process exits cleanly.
    static void LoadModule() {
        module_ = testhost::LoadModule(testhost::BundleModulePath()).release();
        if (module_) factory_ = testhost::Factory{module_->GetFactory()};
    }
    static void UnloadModule() {
        if (factory_.f != nullptr) factory_.release();
        factory_.f = nullptr;
        delete module_;
        module_ = nullptr;
    }

    BundleEditor() = default;
    BundleEditor(const BundleEditor&) = delete;
    BundleEditor& operator=(const BundleEditor&) = delete;
    ~BundleEditor() { Close(); }

    // Class `classIndex` with its view attached in `parent` at content scale
    // `scale`; the test fails when any step does.
    void Open(testsupport::x11::Connection& conn, xcb_window_t parent, int classIndex = 0,
              float scale = 1) {
        ASSERT_NE(factory_.f, nullptr);
        vst3::PClassInfo info{};
        ASSERT_EQ(factory_.classInfo(classIndex, &info), vst3::kResultOk);
        void* obj = nullptr;
        ASSERT_EQ(factory_.create(info.cid, vst3::kIComponentIid, &obj), vst3::kResultOk);
        comp = static_cast<vst3::IComponent*>(obj);
        ASSERT_EQ(comp->lpVtbl->initialize(comp, nullptr), vst3::kResultOk);
        ASSERT_EQ(testhost::QueryInterface(comp, vst3::kIEditControllerIid,
                                           reinterpret_cast<void**>(&ctl)),
                  vst3::kResultOk);
        ctl->lpVtbl->setComponentHandler(ctl, handler.iface());
        view =
            testhost::View{static_cast<vst3::IPlugView*>(ctl->lpVtbl->createView(ctl, "editor"))};
        ASSERT_NE(view.v, nullptr);
        ASSERT_EQ(view.setFrame(frame.iface()), vst3::kResultOk);
        if (scale != 1) {
            ASSERT_EQ(view.scale(scale), vst3::kResultOk);
        }
        ASSERT_EQ(view.attached(parent), vst3::kResultOk);
        auto children = conn.children(parent);
        ASSERT_EQ(children.size(), 1u);
        child = children[0];
    }

    // Removes the view and ends the instance, as a host closing it does.
    void Close() {
        if (view.v != nullptr) {
            view.removed();
            view.release();
            view.v = nullptr;
        }
        if (ctl != nullptr) {
            ctl->lpVtbl->setComponentHandler(ctl, nullptr);
            testhost::Release(ctl);
            ctl = nullptr;
        }
        if (comp != nullptr) {
            comp->lpVtbl->terminate(comp);
            testhost::Release(comp);
            comp = nullptr;
        }
    }

    double normalized(uint32_t id) { return ctl->lpVtbl->getParamNormalized(ctl, id); }

    vst3host::PlugFrame frame;
    vst3host::ComponentHandler handler;
    vst3::IComponent* comp = nullptr;
    vst3::IEditController* ctl = nullptr;
    testhost::View view{nullptr};
    xcb_window_t child = 0;

  private:
    inline static testhost::Module* module_ = nullptr;
    inline static testhost::Factory factory_{nullptr};
};

}  // namespace morvane::test
