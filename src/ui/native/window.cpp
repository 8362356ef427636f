/*
 * Guards a platform backend behind one closed_ flag: while the window is open, calls are forwarded
 * to backend_, and afterwards they return an error or an empty value. Events travel the other way,
 * from the backend through backendAccess to deliver and the handler. A backend must be set before
 * the forwarding methods are used, since they check closed_ but not the pointer.
 */
#include "ui/native/window.hpp"

#include "ui/native/window_p.hpp"
#include "ui/native/x11_window_p.hpp"

namespace ui::native {

// The owner is a plain pointer that does not keep the owning window alive.
Window::Window(native::Handler handler, Window* owner)
    : handler_(std::move(handler)), owner_(owner) {}

Window::~Window() {
    // Also covers a window that never got a backend, or that was already closed.
    if (!closed_ && backend_) {
        closed_ = true;
        backend_->close();
    }
}

bool Window::deliver(const Event& e) {
    if (closed_ || !handler_) return false;
    return handler_(*this, e);
}

common::Error Window::Resize(native::Size size) {
    if (closed_) return ErrWindowClosed;
    if (size.Width <= 0 || size.Height <= 0) return ErrInvalidSize;
    return backend_->resize(size);
}

native::Size Window::BackingSize() const {
    if (closed_) return {};
    const native::Size s = backend_->size();
    const double scale = backend_->backingScale();
    // Adding 0.5 before the cast rounds to the nearest pixel: 101 at scale 1.5 is 151.5 and
    // becomes 152.
    return {int32_t(s.Width * scale + 0.5), int32_t(s.Height * scale + 0.5)};
}

bool Window::Capture() {
    return !closed_ && backend_->capture();
}

void Window::ReleaseCapture() {
    if (!closed_) backend_->releaseCapture();
}

void Window::Focus() {
    if (!closed_) backend_->focus();
}

common::Error Window::SetClipboardText(std::string_view text) {
    if (closed_) return ErrWindowClosed;
    return backend_->setClipboardText(text);
}

void Window::RequestClipboardText() {
    if (!closed_) backend_->requestClipboardText();
}

common::Result<std::shared_ptr<Window>> Window::OpenPopup(const PopupOptions& options) {
    if (closed_) return {nullptr, ErrWindowClosed};
    if (options.Size.Width <= 0 || options.Size.Height <= 0) return {nullptr, ErrInvalidPopupSize};
    return backend_->openPopup(*this, options);
}

Rect Window::ScreenArea() {
    return closed_ ? Rect{} : backend_->screenArea();
}

common::Error Window::Present(const Image& image, Rect rect) {
    if (closed_) return ErrWindowClosed;
    return backend_->present(image, rect);
}

int Window::Pump(int limit) {
    return closed_ ? 0 : backend_->pump(limit);
}

int Window::ConnectionFd() const {
    return closed_ ? -1 : backend_->connectionFd();
}

native::Size Window::GetSize() const {
    return closed_ ? native::Size{} : backend_->size();
}

bool Window::Alive() {
    return !closed_ && backend_->alive();
}

void Window::Close() {
    if (closed_) return;
    // Set before the backend closes, so deliver drops events raised meanwhile and a nested Close
    // returns at once.
    closed_ = true;
    backend_->close();
}

common::Result<std::shared_ptr<Window>> Open(std::string_view platform, uint64_t parent,
                                             const Options& options) {
    // Checked before the platform, so a zero parent gives ErrInvalidParent even for an unknown
    // platform.
    if (parent == 0 || options.Size.Width <= 0 || options.Size.Height <= 0) {
        return {nullptr, ErrInvalidParent};
    }
    if (platform != PlatformX11) return {nullptr, ErrUnsupported};
    return x11Open(uint32_t(parent), options);
}

}  // namespace ui::native
