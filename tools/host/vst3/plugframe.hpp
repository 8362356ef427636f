// A host IPlugFrame with an optional IRunLoop whose timers the test fires,
// recording every call and counting the references others hold.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vst3/view.hpp"

namespace vst3host {

class PlugFrame {
  public:
    // Without `withRunLoop` the frame answers no IRunLoop.
    explicit PlugFrame(bool withRunLoop = true);
    ~PlugFrame();
    PlugFrame(const PlugFrame&) = delete;
    PlugFrame& operator=(const PlugFrame&) = delete;

    vst3::IPlugFrame* iface() { return reinterpret_cast<vst3::IPlugFrame*>(&frame_); }

    // What resizeView answers; with `resizeCallsOnSize` a successful resize
    // calls the view's onSize with the rectangle first, as hosts do.
    vst3::tresult resizeResult = vst3::kResultOk;
    bool resizeCallsOnSize = false;
    // What registerTimer answers.
    vst3::tresult registerResult = vst3::kResultOk;

    // References held by others on the frame and on the run loop.
    int32_t frameRefs() const { return frameRefs_; }
    int32_t loopRefs() const { return loopRefs_; }

    // "resizeView 0 0 600 450", "registerTimer 16", "unregisterTimer", in order.
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // Registered timer handlers (each holds one reference taken at register).
    const std::vector<vst3::ITimerHandler*>& timers() const { return timers_; }
    // Calls onTimer on every handler registered now.
    void fire();

    // Table slots of both faces.
    static vst3::tresult query(void* self, const char* iid, void** obj);
    static uint32_t addRefFrame(void* self);
    static uint32_t releaseFrame(void* self);
    static uint32_t addRefLoop(void* self);
    static uint32_t releaseLoop(void* self);
    static vst3::tresult resizeView(void* self, void* view, vst3::ViewRect* rect);
    static vst3::tresult registerEventHandler(void* self, void* handler, int fd);
    static vst3::tresult unregisterEventHandler(void* self, void* handler);
    static vst3::tresult registerTimer(void* self, void* handler, uint64_t ms);
    static vst3::tresult unregisterTimer(void* self, void* handler);

  private:
    struct Face {
        const void* vtbl;
        PlugFrame* owner;
    };
    static PlugFrame* of(void* self) { return static_cast<Face*>(self)->owner; }

    Face frame_;
    Face loop_;
    bool withRunLoop_;
    int32_t frameRefs_ = 0;
    int32_t loopRefs_ = 0;
    std::vector<std::string> calls_;
    std::vector<vst3::ITimerHandler*> timers_;
};

}  // namespace vst3host
