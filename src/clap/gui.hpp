// The embedded editor: the effect's editor view in an X11 child window of the
// host's, run entirely by the host's main loop (its timers, and its fd
// watching where the editor offers its connection). The editor's parameter
// gestures go to the instance, which tells the host through events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "clap/abi/ext.hpp"
#include "framework/effect/editor.hpp"
#include "framework/effect/editor_parameters.hpp"

namespace clap {

class Instance;

class Gui : public framework::effect::EditorParameters::Target {
  public:
    // Null when the effect has no editor or the host cannot run one (no
    // timer support: the editor has no thread of its own).
    static std::unique_ptr<Gui> Create(Instance& inst);
    ~Gui() override;
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    bool SetScale(double scale);
    void Size(uint32_t& width, uint32_t& height) const;
    bool CanResize() const;
    bool AdjustSize(uint32_t& width, uint32_t& height) const;
    bool SetSize(uint32_t width, uint32_t height);
    bool SetParent(unsigned long window);
    bool Show();
    bool Hide();
    void OnTimer(Id id);
    void OnFd(int fd, uint32_t flags);

    std::pair<double, bool> Normalized(uint32_t id) const override;
    common::Error BeginEdit(uint32_t id) const override;
    common::Error PerformEdit(uint32_t id, double normalized) const override;
    common::Error EndEdit(uint32_t id) const override;

  private:
    struct timer {
        Id id;
        std::shared_ptr<std::function<void()>> tick;
    };

    explicit Gui(Instance& inst) : inst_(inst) {}
    framework::effect::EditorContext context();
    common::Result<framework::effect::TimerStop> startTimer(std::chrono::nanoseconds interval,
                                                            std::function<void()> tick);
    common::Error requestResize(framework::effect::EditorSize size);
    void stopTimers();
    void watchConnection();
    void unwatchConnection();
    void forgetClosedConnection();

    Instance& inst_;
    std::unique_ptr<framework::effect::EditorView> view_;
    std::vector<timer> timers_;
    framework::effect::EditorSize size_;
    bool attached_ = false;
    int fd_ = -1;  // the editor's connection, watched by the host's loop
};

}  // namespace clap
