// Cost of one editor kit tick on a 600x316 editor window (a 300x158 content at
// scale 2): idle (no events, nothing changed: the pump's one round trip, no
// paint, no PutImage) and repainting (the content paints every pixel, the
// frame is converted and sent).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ui/editorkit/editorkit.hpp"
#include "x11/x11.hpp"

namespace {

using namespace ui::editorkit;

struct content : Content, Ticker {
    bool repaint = false;
    std::vector<uint8_t> pattern;

    EditorSize LogicalSize() override { return {300, 158}; }
    void Paint(Frame& f) override {
        if (pattern.size() != f.RGBA.Pix.size()) {
            pattern.resize(f.RGBA.Pix.size());
            for (size_t i = 0; i < pattern.size(); i++) pattern[i] = uint8_t(i * 2654435761u >> 24);
        }
        std::memcpy(f.RGBA.Pix.data(), pattern.data(), pattern.size());
    }
    bool Event(Kit&, const ui::native::Event&) override { return true; }
    void Tick(Kit& kit) override {
        if (repaint) kit.Invalidate();
    }
};

// A kit view attached inside a host window; its tick is called directly, as
// the host's run loop would.
struct Fixture {
    std::unique_ptr<testsupport::x11::Connection> conn;
    std::unique_ptr<testsupport::x11::HostWindow> host;
    std::shared_ptr<content> c = std::make_shared<content>();
    std::unique_ptr<framework::effect::EditorView> view;
    std::function<void()> tick;
    bool attached = false;

    Fixture() {
        if (testsupport::x11::UseServer(24).empty()) return;
        conn = std::make_unique<testsupport::x11::Connection>();
        host = std::make_unique<testsupport::x11::HostWindow>(*conn, 0, 0, 600, 316);
        framework::effect::EditorContext ctx;
        ctx.startTimer = [this](std::chrono::nanoseconds, std::function<void()> t) {
            tick = std::move(t);
            return common::Result<framework::effect::TimerStop>{[this] { tick = nullptr; }, {}};
        };
        ctx.resize = [this](EditorSize s) { return view->Resize(s); };
        Options o;
        o.Scalable = true;
        view = New(ctx, c, o);
        if (dynamic_cast<framework::effect::ScalableEditor&>(*view).SetScaleFactor(2)) return;
        attached = view->Attach("X11EmbedWindowID", host->id()).ok() && tick;
    }
    ~Fixture() {
        if (view) view->Remove();
    }
};

void run(benchmark::State& state, bool repaint) {
    Fixture f;
    if (!f.attached) {
        state.SkipWithError("no X server or attach failed");
        return;
    }
    f.c->repaint = repaint;
    f.tick();
    for (auto _ : state) f.tick();
}

void BM_TickIdle(benchmark::State& state) {
    run(state, false);
}
void BM_TickRepaint600x316(benchmark::State& state) {
    run(state, true);
}

BENCHMARK(BM_TickIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickRepaint600x316)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
