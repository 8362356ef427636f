// The LV2 UI of a class: the effect's own editor embedded in the host's
// ui:parent window. It talks to the plug-in only through the host: edits go
// out as port writes, and the port events the host sends in are the values
// it shows. The editor's parameters live in a processor of the UI's own that
// never processes audio; its timers run from the host's idle calls.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/error.hpp"
#include "framework/effect/editor.hpp"
#include "framework/effect/editor_parameters.hpp"
#include "framework/effect/processor.hpp"
#include "lv2/classes.hpp"

namespace lv2 {

inline constinit const common::Error errNoEditor{"lv2 ui: the class offers no editor"};

// What the UI needs of its host.
struct UIHost {
    // Writes a control input's plain value (the host's write_function).
    std::function<void(uint32_t port, float value)> Write;
    // Asks the host for a new size (ui:resize); null when it offers none.
    std::function<bool(int32_t width, int32_t height)> Resize;
    uintptr_t Parent = 0;  // the ui:parent X window
    float Scale = 1;       // the ui:scaleFactor option, where given
};

class UI final : private framework::effect::EditorParameters::Target {
  public:
    static common::Result<std::unique_ptr<UI>> Create(const Class& cls, UIHost host);
    ~UI() override;
    UI(const UI&) = delete;
    UI& operator=(const UI&) = delete;

    // The editor's own X window, a child of the parent.
    uintptr_t Widget() const { return widget_; }
    // A value the host reports for a port.
    void PortEvent(uint32_t port, float value);
    // The host's idle call: runs the timers that are due. Non-zero once the
    // editor's window is gone.
    int Idle();

  private:
    struct timer {
        std::chrono::nanoseconds interval;
        std::chrono::steady_clock::time_point next;
        std::function<void()> tick;
        bool stopped = false;
    };

    UI(const Class& cls, UIHost host, std::unique_ptr<framework::effect::Processor> proc);
    common::Error open();
    const Port* portOf(uint32_t id) const;

    std::pair<double, bool> Normalized(uint32_t id) const override;
    common::Error BeginEdit(uint32_t id) const override;
    common::Error PerformEdit(uint32_t id, double normalized) const override;
    common::Error EndEdit(uint32_t id) const override;

    Class cls_;
    UIHost host_;
    std::unique_ptr<framework::effect::Processor> proc_;
    std::unique_ptr<framework::effect::EditorView> view_;
    std::vector<std::shared_ptr<timer>> timers_;
    uintptr_t widget_ = 0;
};

}  // namespace lv2
