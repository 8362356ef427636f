// Cost of presenting a 600x316 frame (conversion plus PutImage strips) and of an
// idle pump (no events: one round trip, nothing sent), on 24- and 16-bit screens.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ui/native/pixfmt/pixfmt.hpp"
#include "ui/native/window.hpp"
#include "ui/native/x11_window_p.hpp"
#include "x11/x11.hpp"

namespace {

using namespace ui::native;

constexpr int kWidth = 600, kHeight = 316;

std::vector<uint8_t> testFrame() {
    std::vector<uint8_t> pix(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < pix.size(); i++) pix[i] = uint8_t(i * 2654435761u >> 24);
    return pix;
}

// An editor window of 600x316 inside a host window on a screen of `depth`.
struct Fixture {
    std::unique_ptr<testsupport::x11::Connection> conn;
    std::unique_ptr<testsupport::x11::HostWindow> host;
    std::shared_ptr<Window> win;

    explicit Fixture(int depth) {
        if (testsupport::x11::UseServer(depth).empty()) return;
        conn = std::make_unique<testsupport::x11::Connection>();
        host = std::make_unique<testsupport::x11::HostWindow>(*conn, 0, 0, kWidth, kHeight);
        Options o;
        o.Size = {kWidth, kHeight};
        o.Input = InputKeyboard;
        o.Handler = [](Window&, const Event&) { return true; };
        auto r = Open(PlatformX11, host->id(), o);
        win = r.value;
        if (win) win->Pump(256);
    }
};

void BM_Present(benchmark::State& state) {
    Fixture f(int(state.range(0)));
    if (!f.win) {
        state.SkipWithError("no X server");
        return;
    }
    const auto pix = testFrame();
    const Image img{pix.data(), kWidth, kHeight, kWidth * 4};
    for (auto _ : state) {
        if (auto err = f.win->Present(img)) state.SkipWithError(err.message().c_str());
    }
    f.win->Pump(256);  // let the server catch up before the window goes
    f.win->Close();
}
BENCHMARK(BM_Present)->ArgName("depth")->Arg(24)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_IdlePump(benchmark::State& state) {
    Fixture f(int(state.range(0)));
    if (!f.win) {
        state.SkipWithError("no X server");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(f.win->Pump(256));
    f.win->Close();
}
BENCHMARK(BM_IdlePump)->ArgName("depth")->Arg(24)->Arg(16)->Unit(benchmark::kMicrosecond);

// The conversion alone, for the fast layout and the general 565 one.
void BM_Convert(benchmark::State& state) {
    const bool fast = state.range(0) == 24;
    const pixfmt::Visual v = fast ? pixfmt::Visual{24, 32, 32, false, 0xFF0000, 0xFF00, 0xFF}
                                  : pixfmt::Visual{16, 16, 32, false, 0xF800, 0x7E0, 0x1F};
    const auto pix = testFrame();
    const Image img{pix.data(), kWidth, kHeight, kWidth * 4};
    std::vector<uint8_t> frame(v.Stride(kWidth) * kHeight);
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.Convert(img, kWidth, frame, kHeight, 0, kHeight));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Convert)->ArgName("depth")->Arg(24)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
