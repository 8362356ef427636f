// What an effect's editor offers the host's view, and the context it receives.
//
// A format's view (for VST3, the plug view bridge) drives an EditorView from
// the host's calls; ResizableEditor, ScalableEditor and EditorInput are
// optional capabilities discovered with dynamic_cast on each call that needs them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/error.hpp"
#include "framework/effect/editor_parameters.hpp"

namespace framework::effect {

// A size in pixels.
struct EditorSize {
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const EditorSize&) const = default;
};

// A key the host delivered through onKeyDown/onKeyUp, passed on unchanged.
struct EditorKey {
    char16_t Character = 0;
    int16_t Code = 0;
    int16_t Modifiers = 0;
};

// A platform type of the host's parent window ("X11EmbedWindowID").
using EditorPlatform = std::string;

class EditorView {
  public:
    virtual ~EditorView() = default;
    virtual bool SupportsPlatform(std::string_view platform) = 0;
    virtual EditorSize InitialSize() = 0;
    // `parent` is the host's native window (an X window id on Linux).
    virtual common::Error Attach(std::string_view platform, uintptr_t parent) = 0;
    virtual void Remove() = 0;
    // The host chose a new size (onSize).
    virtual common::Error Resize(EditorSize size) = 0;
};

class ResizableEditor {
  public:
    virtual ~ResizableEditor() = default;
    // An acceptable size near `proposed`.
    virtual EditorSize ConstrainSize(EditorSize proposed) = 0;
};

class ScalableEditor {
  public:
    virtual ~ScalableEditor() = default;
    virtual common::Error SetScaleFactor(float factor) = 0;
};

class EditorInput {
  public:
    virtual ~EditorInput() = default;
    // Each answers whether the editor used the input.
    virtual bool OnWheel(float distance) = 0;
    virtual bool OnKey(EditorKey key, bool down) = 0;
    virtual void OnFocus(bool focused) = 0;
};

// Ends a timer started through the context; a second call does nothing.
using TimerStop = std::function<void()>;

// What the editor receives: parameter access and the host services of its
// view. The callables are bound to one view; a missing one makes its method
// fail with "not implemented".
struct EditorContext {
    EditorParameters Parameters;
    std::function<common::Error(EditorSize)> resize;
    std::function<common::Result<TimerStop>(std::chrono::nanoseconds, std::function<void()>)>
        startTimer;
    std::function<common::Error()> markDirty;

    // Asks the host to give the view `size`; the size changes only when the
    // host answers with onSize.
    common::Error RequestResize(EditorSize size) const;
    // Calls `tick` every `interval` on the UI thread until the returned stop runs.
    common::Result<TimerStop> StartTimer(std::chrono::nanoseconds interval,
                                         std::function<void()> tick) const;
    // Asks the host to mark the project dirty.
    common::Error MarkDirty() const;
};

// An effect's processor offers its editor through EditorProvider (processor.hpp).

}  // namespace framework::effect
