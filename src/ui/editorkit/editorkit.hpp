// The editor kit: turns drawable, event-driven content into the plug view's
// EditorView. It owns the native child window inside the host's window, runs
// the periodic tick (pump events, let the content animate, repaint when
// something changed), scales pointer positions from window pixels to the
// content's logical units, keeps size and content scale in step with the host
// and ends parameter gestures when focus or the window goes away.
//
// Everything runs on the host's UI thread; the content needs no locks.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/error.hpp"
#include "framework/effect/editor.hpp"
#include "ui/editorkit/controls.hpp"
#include "ui/native/event.hpp"
#include "ui/native/window.hpp"

namespace ui::editorkit {

inline constinit const common::Error ErrInvalidAttachment{"editorkit: invalid attachment"};
inline constinit const common::Error ErrRemovedDuringTimer{
    "editorkit: view removed during timer registration"};
inline constinit const common::Error ErrRemovedDuringAttach{
    "editorkit: view removed during attachment"};
inline constinit const common::Error ErrParentDestroyed{
    "editorkit: parent destroyed during attachment"};
inline constinit const common::Error ErrInvalidSize{"editorkit: invalid size"};
inline constinit const common::Error ErrFixedSize{"editorkit: the editor has a fixed size"};
inline constinit const common::Error ErrScalingUnsupported{
    "editorkit: content scaling not supported"};
inline constinit const common::Error ErrScaleOutOfRange{"editorkit: scale out of range"};

inline constexpr std::chrono::nanoseconds defaultTick{16'000'000};
inline constexpr double defaultMinScale = 0.5;
inline constexpr double defaultMaxScale = 8;
// Events taken from the window per tick, so a flood cannot stall the UI thread.
inline constexpr int pumpBatch = 256;

using framework::effect::EditorSize;

struct Options {
    // When not empty, a platform must also be listed here to be supported.
    std::vector<framework::effect::EditorPlatform> Platforms;
    std::string Title;
    native::InputMask Input = 0;
    // 0 or less: defaultTick.
    std::chrono::nanoseconds Tick{0};
    // Whether the host's content scale factor is honoured.
    bool Scalable = false;
    // 0 or less: defaultMinScale / defaultMaxScale.
    double MinScale = 0;
    double MaxScale = 0;
    // Present: the editor is resizable and this maps a proposed size to an acceptable one.
    std::function<EditorSize(EditorSize)> Constrain;
    // Paint at the window's backing size (device pixels) rather than its size.
    bool BackingResolution = false;
    // The colour (0xRRGGBB) of the window where the frame does not reach, as
    // when a host stretches the window past the view's size.
    uint32_t Background = 0;
};

// The pixels a content paints: R, G, B, A bytes, not premultiplied, rows top
// to bottom, `Stride` bytes apart. The kit owns them and reuses them while the
// size is unchanged, so a content paints every pixel it needs.
struct Image {
    std::vector<uint8_t> Pix;
    int Width = 0;
    int Height = 0;
    int Stride = 0;

    native::Image View() const { return {Pix.data(), Width, Height, Stride}; }
};

struct Frame {
    Image RGBA;
    // The content's logical size when painted.
    EditorSize Logical;
    // Image pixels per logical unit.
    double ScaleX = 0;
    double ScaleY = 0;
};

class view;

// The content's handle on its view.
class Kit {
  public:
    // A repaint is due at the next flush.
    void Invalidate();
    // Grabs the pointer for the open window; false without one.
    bool Capture();
    void ReleaseCapture();
    // Ends `drag` (if active) when focus or the window goes; added once.
    void Track(ParamDrag* drag);
    // The open window, or null.
    native::Window* Window() const;

  private:
    friend class view;
    explicit Kit(view* v) : v_(v) {}
    view* v_;
};

// What the kit draws and feeds with events.
class Content {
  public:
    virtual ~Content() = default;
    virtual EditorSize LogicalSize() = 0;
    virtual void Paint(Frame& frame) = 0;
    // Positions are in logical units. Answers whether the event was used.
    virtual bool Event(Kit& kit, const native::Event& event) = 0;
};

// Optional content capabilities, discovered when needed.
class Attacher {
  public:
    virtual ~Attacher() = default;
    virtual void Attached(Kit& kit) = 0;
    virtual void Detached(Kit& kit) = 0;
};

class Ticker {
  public:
    virtual ~Ticker() = default;
    virtual void Tick(Kit& kit) = 0;
};

class HostKeys {
  public:
    virtual ~HostKeys() = default;
    // A key the host delivered through the plug view; answers whether it was used.
    virtual bool HostKey(Kit& kit, framework::effect::EditorKey key, bool down) = 0;
};

// A fixed-size view, or a resizable one when `options.Constrain` is set.
std::unique_ptr<framework::effect::EditorView> New(framework::effect::EditorContext context,
                                                   std::shared_ptr<Content> content,
                                                   Options options);

}  // namespace ui::editorkit
