// The backend side of a native window: the operations a platform backend
// gives a window, and what a backend may do to the window it backs. Only
// this layer's backends and its tests include this header.
#pragma once

#include <memory>
#include <string_view>

#include "ui/native/window.hpp"

namespace ui::native {

// The operations a platform backend gives a window.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual common::Error present(const Image& image, Rect rect) = 0;
    virtual int pump(int limit) = 0;
    virtual native::Size size() const = 0;
    virtual double backingScale() const = 0;
    virtual common::Error resize(native::Size size) = 0;
    virtual bool alive() = 0;
    virtual void close() = 0;
    virtual bool capture() = 0;
    virtual void releaseCapture() = 0;
    virtual void focus() = 0;
    virtual common::Error setClipboardText(std::string_view text) = 0;
    virtual void requestClipboardText() = 0;
    virtual common::Result<std::shared_ptr<Window>> openPopup(Window& owner,
                                                              const PopupOptions& options) = 0;
    virtual Rect screenArea() = 0;
    // The connection's descriptor for a host loop to watch; -1 without one.
    virtual int connectionFd() const { return -1; }
};

// What a backend does to its platform-neutral window.
struct backendAccess {
    static Backend* backend(const Window& w) { return w.backend_.get(); }
    static void setBackend(Window& w, std::unique_ptr<Backend> b) { w.backend_ = std::move(b); }
    static void markClosed(Window& w) { w.closed_ = true; }
    // Hands an event to the window's handler; false when closed or without handler.
    static bool deliver(Window& w, const Event& e) { return w.deliver(e); }
};

}  // namespace ui::native
