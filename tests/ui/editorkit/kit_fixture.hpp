// A content that records what the editor kit does to it, and the kit views
// made over a real instance's editor context.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "host/editor_instance.hpp"
#include "ui/editorkit/editorkit.hpp"

namespace ui::editorkit {

// Implements the optional Attacher, Ticker and HostKeys beside Content, so each hook leaves a
// trace. Counts and lists run on across attach cycles; a test that needs a fresh start clears them
// itself.
struct Recorder : Content, Attacher, Ticker, HostKeys {
    EditorSize logical{100, 50};
    uint8_t color[4] = {200, 40, 10, 255};
    bool invalidateOnTick = false;
    std::function<void(Kit&, const native::Event&)> onEvent;

    int paints = 0;
    EditorSize painted;
    double scaleX = 0, scaleY = 0;
    std::vector<native::Event> events;
    int attached = 0, detached = 0, ticks = 0;
    Kit* kit = nullptr;  // while attached
    std::vector<std::string> keys;

    EditorSize LogicalSize() override { return logical; }
    void Paint(Frame& f) override {
        paints++;
        // This is the size in pixels after scaling, so 100 by 50 at a factor of 2 is recorded as
        // 200 by 100.
        painted = {f.RGBA.Width, f.RGBA.Height};
        scaleX = f.ScaleX;
        scaleY = f.ScaleY;
        // Written as i + 4 <= size so that an empty buffer is left alone and no write goes past
        // the end.
        for (size_t i = 0; i + 4 <= f.RGBA.Pix.size(); i += 4) {
            for (int c = 0; c < 4; c++) f.RGBA.Pix[i + size_t(c)] = color[c];
        }
    }
    bool Event(Kit& kit, const native::Event& e) override {
        events.push_back(e);
        // The event is stored first, so the callback can already find it with last().
        if (onEvent) onEvent(kit, e);
        return true;
    }
    void Attached(Kit& k) override {
        attached++;
        kit = &k;
    }
    void Detached(Kit&) override {
        detached++;
        kit = nullptr;
    }
    void Tick(Kit& kit) override {
        ticks++;
        if (invalidateOnTick) kit.Invalidate();
    }
    bool HostKey(Kit&, framework::effect::EditorKey key, bool down) override {
        keys.push_back(std::to_string(int(key.Character)) + (down ? " down" : " up"));
        return true;
    }

    // Searches from the newest event back. The pointer leads into `events` and holds until the
    // next event is added or the list is cleared.
    const native::Event* last(native::EventKind kind) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->Kind == kind) return &*it;
        }
        return nullptr;
    }
};

// An instance whose editor is a kit view over `content`; `ctx` is the
// context the view got.
struct KitInstance {
    KitInstance(std::shared_ptr<Recorder> content, Options opts)
        : inst([this, content, opts](const framework::effect::EditorContext& c) {
              ctx = c;
              auto v = New(c, content, opts);
              // A borrowed pointer, taken before ownership leaves with the return; it is valid for
              // as long as the view exists.
              editor = v.get();
              return v;
          }) {}

    framework::effect::EditorContext ctx;
    framework::effect::EditorView* editor = nullptr;
    // Declared after `ctx` and `editor`, which the factory writes to, so both are initialised
    // before the instance can call it.
    testhost::EditorInstance inst;
};

}  // namespace ui::editorkit
