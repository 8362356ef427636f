// Editors whose answers a test scripts and whose calls it reads back: one
// with no optional capability, one with all of them.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/format.hpp"
#include "framework/effect/editor.hpp"

namespace viewtest {

// Lets a test decide what an editor answers and read back what it was asked. Test and editor share
// one script through a shared_ptr: the test sets the answers, the editor reads them at call time
// and appends a line to the call log. The script outlives the editor, so the log, the timer stop
// and the copied context remain usable after the view is gone. The full editor inherits the plain
// one and adds the optional interfaces on top.
struct Script {
    framework::effect::EditorSize initial{300, 158};
    bool supports = true;
    common::Error attachErr;
    // Attach starts a timer with this interval (none when 0) and fails when that fails.
    std::chrono::nanoseconds timer{0};
    common::Error resizeErr;
    framework::effect::EditorSize constrained{0, 0};  // 0 by 0: the proposal unchanged
    common::Error scaleErr;
    bool inputUsed = true;

    std::vector<std::string> calls;
    int ticks = 0;
    std::function<void()> onTick;
    common::Error timerErr;  // what the timer start in Attach answered
    framework::effect::TimerStop stop;
    framework::effect::EditorContext ctx;
};

class plainEditor : public framework::effect::EditorView {
  public:
    plainEditor(std::shared_ptr<Script> s, const framework::effect::EditorContext& ctx)
        : s_(std::move(s)) {
        s_->ctx = ctx;
    }
    bool SupportsPlatform(std::string_view p) override {
        return s_->supports && p == "X11EmbedWindowID";
    }
    framework::effect::EditorSize InitialSize() override { return s_->initial; }
    common::Error Attach(std::string_view p, uintptr_t parent) override {
        s_->calls.push_back(common::Sprintf("Attach %s %d", p, uint64_t(parent)));
        if (s_->timer.count() != 0) {
            // The callback captures this, so it must not run once the editor is destroyed.
            auto [stop, err] = s_->ctx.StartTimer(s_->timer, [this] { tick(); });
            s_->timerErr = err;
            // Returns before the stop is stored, so a failed start leaves the script's stop as it
            // was.
            if (err) return err;
            s_->stop = stop;
        }
        // Answered last, so a scripted failure can leave a started timer behind, which the caller
        // has to stop.
        return s_->attachErr;
    }
    void Remove() override { s_->calls.push_back("Remove"); }
    common::Error Resize(framework::effect::EditorSize size) override {
        s_->calls.push_back(common::Sprintf("Resize %d %d", size.Width, size.Height));
        return s_->resizeErr;
    }

  protected:
    // Touches the editor after the script's tick, as a real editor would.
    void tick() {
        s_->ticks++;
        if (s_->onTick) s_->onTick();
        // Reads s_ through this, so the editor must still exist here even if onTick released the
        // view.
        s_->calls.push_back("ticked");
    }

    std::shared_ptr<Script> s_;
};

class fullEditor : public plainEditor,
                   public framework::effect::ResizableEditor,
                   public framework::effect::ScalableEditor,
                   public framework::effect::EditorInput {
  public:
    using plainEditor::plainEditor;
    framework::effect::EditorSize ConstrainSize(framework::effect::EditorSize p) override {
        s_->calls.push_back(common::Sprintf("ConstrainSize %d %d", p.Width, p.Height));
        // Only the width selects the echo, so a scripted {-1, 5} is returned as it stands.
        return s_->constrained.Width == 0 ? p : s_->constrained;
    }
    common::Error SetScaleFactor(float f) override {
        s_->calls.push_back(common::Sprintf("SetScaleFactor %v", f));
        return s_->scaleErr;
    }
    bool OnWheel(float d) override {
        s_->calls.push_back(common::Sprintf("OnWheel %v", d));
        return s_->inputUsed;
    }
    bool OnKey(framework::effect::EditorKey k, bool down) override {
        // The character is cast to int so that it is logged as a number: u'a' gives 97.
        s_->calls.push_back(common::Sprintf("OnKey %d %d %d %s", int(k.Character), k.Code,
                                            k.Modifiers, down ? "down" : "up"));
        return s_->inputUsed;
    }
    void OnFocus(bool focused) override {
        s_->calls.push_back(common::Sprintf("OnFocus %v", focused));
    }
};

}  // namespace viewtest
