// A native child window inside the host's window, with its only backend (X11).
//
// Nothing runs by itself: the owner pumps the window's events (Pump), presents
// frames (Present) and closes it (Close), all on the thread that drives the editor.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/error.hpp"
#include "ui/native/event.hpp"
#include "ui/native/pixfmt/pixfmt.hpp"

namespace ui::native {

inline constinit const common::Error ErrInvalidParent{"native: invalid parent or size"};
inline constinit const common::Error ErrUnsupported{"native: unsupported"};
inline constinit const common::Error ErrParentGone{"native: parent window is gone"};
inline constinit const common::Error ErrNotInputOutput{
    "native: X11 parent is not an InputOutput window"};
inline constinit const common::Error ErrScreenNotFound{"native: X11 parent's screen not found"};
inline constinit const common::Error ErrVisualNotFound{"native: X11 parent visual not found"};
inline constinit const common::Error ErrNotTrueColor{"native: X11 visual is not TrueColor"};
inline constinit const common::Error ErrNoPixmapFormat{"native: X11 depth has no pixmap format"};
inline constinit const common::Error ErrWindowClosed{"native: window closed"};
inline constinit const common::Error ErrInvalidSize{"native: invalid size"};
inline constinit const common::Error ErrRowTooLarge{"native: X11 frame row exceeds request size"};
inline constinit const common::Error ErrClipboardText{"native: clipboard text empty or too long"};
inline constinit const common::Error ErrClipboardRefused{"native: clipboard ownership refused"};
inline constinit const common::Error ErrInvalidPopupSize{"native: invalid popup size"};
inline constinit const common::Error ErrPopupGrab{"native: popup could not grab input"};

inline constexpr std::string_view PlatformX11 = "X11EmbedWindowID";

using Image = pixfmt::Image;

class Window;

// Gets the window an event belongs to and the event; answers whether it used it.
using Handler = std::function<bool(Window&, const Event&)>;

struct Options {
    native::Size Size;
    std::string Title;
    InputMask Input = 0;
    native::Handler Handler;
    bool X11Passive = false;
    // The colour (0xRRGGBB) the server fills the window with where no frame
    // is shown, for instance when a host stretches the window past the frame.
    uint32_t Background = 0;
};

struct PopupOptions {
    Point At;  // in the owner window's pixels
    bool AtPointer = false;
    native::Size Size;
    std::string Title;
    native::Handler Handler;
};

// A platform backend (window_p.hpp); only backends and this layer see it.
class Backend;
struct backendAccess;

class Window : public std::enable_shared_from_this<Window> {
  public:
    Window(native::Handler handler, Window* owner);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    common::Error Resize(native::Size size);
    native::Size BackingSize() const;
    bool Capture();
    void ReleaseCapture();
    void Focus();
    common::Error SetClipboardText(std::string_view text);
    void RequestClipboardText();
    common::Result<std::shared_ptr<Window>> OpenPopup(const PopupOptions& options);
    // The screen the window is on, in the window's pixel coordinates (its
    // origin is minus the window's position on the screen); empty when closed
    // or unknown.
    Rect ScreenArea();

    // The backend's operations as the editor kit uses them; each does nothing
    // (or reports ErrWindowClosed) once the window is closed.
    common::Error Present(const Image& image, Rect rect);
    common::Error Present(const Image& image) {
        return Present(image, Rect{0, 0, image.Width, image.Height});
    }
    int Pump(int limit);
    // The window-system connection's descriptor (readable when events arrive); -1 when closed.
    int ConnectionFd() const;
    native::Size GetSize() const;
    bool Alive();
    // Marks the window closed, then closes the backend; a second call does nothing.
    void Close();

    bool Closed() const { return closed_; }
    Window* Owner() const { return owner_; }

  private:
    friend struct backendAccess;

    // Delivers an event to the handler; false when closed or without handler.
    bool deliver(const Event& e);

    std::unique_ptr<Backend> backend_;
    native::Handler handler_;
    Window* owner_ = nullptr;
    bool closed_ = false;
};

// Opens a child window of `parent` (the host's X window id) for `platform`.
common::Result<std::shared_ptr<Window>> Open(std::string_view platform, uint64_t parent,
                                             const Options& options);

}  // namespace ui::native
