// The saturator's editor: a full paint of the panel (background, title,
// separator, choice and dial with their four strings) at scale 1 and 2, and
// the time from a host parameter change to the new frame on screen, through
// the bundle's plug view in a host window on an own Xvfb.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "host/loader.hpp"
#include "host/plugview.hpp"
#include "morvane/editor.hpp"
#include "morvane/processor.hpp"
#include "tools/host/vst3/handler.hpp"
#include "tools/host/vst3/plugframe.hpp"
#include "vst3/component.hpp"
#include "vst3/controller.hpp"
#include "x11/x11.hpp"

namespace {

void BM_EditorFullPaint(benchmark::State& state) {
    const double scale = double(state.range(0));
    // "Morvane" at its defaults: the frame the renderer comparison paints.
    auto p = morvane::newProcessor(morvane::kind::published);
    const framework::param::Registry& registry = *p->GetParameters();
    auto [panel, err] =
        panelkit::Panel::New(panelkit::RegistryParams(registry), panelkit::RegistrySource(registry),
                             morvane::editorLayout(*p));
    if (err) {
        state.SkipWithError(err.message().c_str());
        return;
    }
    const int w = int(300 * scale), h = int(158 * scale);
    std::vector<uint8_t> pix(size_t(w) * size_t(h) * 4);
    const panelkit::Image image{pix.data(), w, h, w * 4};
    panel->Paint(image, scale);  // faces built once, as the editor keeps them
    for (auto _ : state) {
        panel->Paint(image, scale);
        benchmark::DoNotOptimize(pix.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EditorFullPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The bundle's first class with its editor attached at content scale `scale`
// inside a host window; ticks are fired by hand, as the host's run loop would.
struct Attached {
    std::unique_ptr<testhost::Module> module;
    testhost::Factory factory{nullptr};
    std::unique_ptr<testsupport::x11::Connection> conn;
    std::unique_ptr<testsupport::x11::HostWindow> host;
    vst3host::PlugFrame frame;
    vst3host::ComponentHandler handler;
    vst3::IComponent* comp = nullptr;
    vst3::IEditController* ctl = nullptr;
    testhost::View view{nullptr};
    xcb_window_t child = 0;
    bool ok = false;

    explicit Attached(float scale) {
        if (testsupport::x11::UseServer(24).empty()) return;
        module = testhost::LoadModule(testhost::BundleModulePath());
        if (!module) return;
        factory = testhost::Factory{module->GetFactory()};
        vst3::PClassInfo info{};
        void* obj = nullptr;
        if (factory.classInfo(0, &info) != vst3::kResultOk ||
            factory.create(info.cid, vst3::kIComponentIid, &obj) != vst3::kResultOk) {
            return;
        }
        comp = static_cast<vst3::IComponent*>(obj);
        comp->lpVtbl->initialize(comp, nullptr);
        testhost::QueryInterface(comp, vst3::kIEditControllerIid, reinterpret_cast<void**>(&ctl));
        ctl->lpVtbl->setComponentHandler(ctl, handler.iface());
        view =
            testhost::View{static_cast<vst3::IPlugView*>(ctl->lpVtbl->createView(ctl, "editor"))};
        conn = std::make_unique<testsupport::x11::Connection>();
        host = std::make_unique<testsupport::x11::HostWindow>(*conn, 0, 0, int(300 * scale),
                                                              int(158 * scale));
        frame.resizeCallsOnSize = true;
        view.setFrame(frame.iface());
        view.scale(scale);
        if (view.attached(host->id()) != vst3::kResultOk) return;
        auto children = conn->children(host->id());
        child = children.empty() ? 0 : children[0];
        ok = child != 0;
    }
    ~Attached() {
        if (view.v != nullptr) {
            view.removed();
            view.release();
        }
        if (ctl != nullptr) {
            ctl->lpVtbl->setComponentHandler(ctl, nullptr);
            testhost::Release(ctl);
        }
        if (comp != nullptr) {
            comp->lpVtbl->terminate(comp);
            testhost::Release(comp);
        }
        if (factory.f != nullptr) factory.release();
    }
    // The red channel of one pixel as the server has it now.
    int red(int x, int y) {
        testsupport::x11::Pixels px = testsupport::x11::ReadPixels(*conn, child, x, y, 1, 1);
        if (px.width != 1) return -1;
        uint8_t r, g, b;
        px.rgb(0, 0, r, g, b);
        return r;
    }
};

// A host change of "Transition" between 0.1 and 0.9, then ticks until the
// server shows the value arc at the dial's left end in the new state: the
// tick's look comparison, the paint, the conversion and PutImage, and the
// read-back that proves it arrived.
void BM_ChangeToScreen(benchmark::State& state) {
    const double scale = double(state.range(0));
    Attached a(float(state.range(0)));
    if (!a.ok) {
        state.SkipWithError("no editor attached on an own Xvfb");
        return;
    }
    const int x = int((250 - 24) * scale), y = int(93 * scale);
    const int accent = 242, track = 60;
    bool high = false;
    int64_t ticks = 0;
    for (auto _ : state) {
        high = !high;
        a.ctl->lpVtbl->setParamNormalized(a.ctl, 1, high ? 0.9 : 0.1);
        // 0.1 leaves the left end (at 3/4 pi + 1/6 of the sweep) as track.
        const int want = high ? accent : track;
        do {
            a.frame.fire();
            ++ticks;
        } while (a.red(x, y) != want);
    }
    state.counters["ticks"] = double(ticks) / double(state.iterations());
}
BENCHMARK(BM_ChangeToScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
