// Shared pieces of the native window tests: an event recorder and pumping until a condition.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "ui/native/window.hpp"
#include "x11/x11.hpp"

namespace ui::native {

// Records every event a window's handler receives; `use` decides the answer.
struct Recorder {
    std::vector<Event> events;
    std::function<bool(const Event&)> use = [](const Event&) { return true; };

    Handler handler() {
        return [this](Window&, const Event& e) {
            events.push_back(e);
            return use(e);
        };
    }
    int count(EventKind kind) const {
        int n = 0;
        for (const auto& e : events) n += e.Kind == kind;
        return n;
    }
    const Event* last(EventKind kind) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->Kind == kind) return &*it;
        }
        return nullptr;
    }
};

// Pumps `w` until `done` holds or `timeout` passes.
inline bool PumpUntil(Window& w, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(2000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        w.Pump(256);
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// An RGBA frame filled by `color(x, y)` (0xRRGGBBAA).
struct Frame {
    std::vector<uint8_t> pix;
    Image img;
    Frame(int w, int h, const std::function<uint32_t(int, int)>& color)
        : pix(size_t(w) * size_t(h) * 4) {
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) set(w, x, y, color(x, y));
        }
        img = {pix.data(), w, h, w * 4};
    }
    void set(int w, int x, int y, uint32_t c) {
        uint8_t* p = &pix[(size_t(y) * size_t(w) + size_t(x)) * 4];
        p[0] = uint8_t(c >> 24), p[1] = uint8_t(c >> 16), p[2] = uint8_t(c >> 8), p[3] = uint8_t(c);
    }
};

}  // namespace ui::native
