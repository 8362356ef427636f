// The X11 backend of a native window: one connection per top-level window,
// shared by the popups it owns. Private to this layer and its tests.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ui/native/pixfmt/pixfmt.hpp"
#include "ui/native/window.hpp"
#include "ui/native/window_p.hpp"
#include "ui/native/x11_keymap_p.hpp"

namespace ui::native {

class x11Window;

inline constexpr uint32_t x11BaseEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION |
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;
inline constexpr uint32_t x11InputEvents =
    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_ENTER_WINDOW |
    XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_POINTER_MOTION;
inline constexpr uint32_t x11PopupEvents =
    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
    XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_EXPOSURE;
inline constexpr uint32_t x11SizeMask = XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
inline constexpr size_t x11EchoLimit = 8;
inline constexpr size_t maxClipboardBytes = 65536;

struct x11HeldKey {
    bool forwarded = false;
    bool down = false;
    xcb_window_t target = 0;
    xcb_window_t child = 0;
    uint32_t mask = 0;
};

struct x11KeyID {
    bool press = false;
    uint8_t code = 0;
    uint32_t time = 0;
    bool operator==(const x11KeyID&) const = default;
};

struct x11Atoms {
    xcb_atom_t embed = 0;      // _XEMBED
    xcb_atom_t embedInfo = 0;  // _XEMBED_INFO
    xcb_atom_t clipboard = 0;  // CLIPBOARD
    xcb_atom_t utf8 = 0;       // UTF8_STRING
    xcb_atom_t paste = 0;      // TARNEL_NATIVE_PASTE
    xcb_atom_t wmName = XCB_ATOM_WM_NAME;
};

// One X connection with what this layer learnt about it.
struct x11Display {
    xcb_connection_t* conn = nullptr;
    const xcb_screen_t* screen = nullptr;
    pixfmt::Visual visual;
    xcb_visualid_t visualID = 0;
    uint8_t depth = 0;
    xcb_colormap_t colormap = 0;
    size_t putBudget = 0;  // bytes of image data one PutImage may carry
    x11Keymap keymap;
    x11Atoms atoms;
    std::unordered_map<xcb_window_t, x11Window*> windows;
    std::map<int, xcb_cursor_t> cursors;
    uint32_t font = 0;
    std::map<uint32_t, uint32_t> colors;
    std::array<x11HeldKey, 256> keys{};
    x11KeyID lastKey;
    std::deque<x11KeyID> echoes;
    std::thread drain;  // passive mode: discards every event

    ~x11Display() { disconnect(); }
    void resetKeys();
    // Closes the connection (ending the drain task first); idempotent.
    void disconnect();
};

// Rows per PutImage request for each strip of `rows` rows of `stride` bytes.
std::vector<int> x11Strips(int rows, size_t stride, size_t budget);

class x11Window final : public Backend {
  public:
    std::shared_ptr<x11Display> d;
    Window* w = nullptr;
    xcb_window_t id = 0;
    xcb_gcontext_t gc = 0;
    int width = 0;
    int height = 0;
    InputMask input = 0;
    bool dead = false;
    bool passive = false;
    bool popup = false;
    std::vector<std::shared_ptr<Window>> popups;
    std::vector<uint8_t> frame;
    bool frameOK = false;
    xcb_window_t embedder = 0;
    xcb_window_t pasteRequestor = 0;
    xcb_atom_t pasteTarget = 0;

    common::Error present(const Image& image, Rect rect) override;
    int pump(int limit) override;
    native::Size size() const override { return {width, height}; }
    double backingScale() const override { return 1; }
    common::Error resize(native::Size size) override;
    bool alive() override;
    void close() override;
    bool capture() override;
    void releaseCapture() override;
    void focus() override;
    common::Error setClipboardText(std::string_view text) override;
    void requestClipboardText() override;
    common::Result<std::shared_ptr<Window>> openPopup(Window& owner,
                                                      const PopupOptions& options) override;
    Rect screenArea() override;
    int connectionFd() const override;

    // Handles one event of the connection.
    void dispatch(const xcb_generic_event_t* ev);
    // A Window or Drawable error marks the window dead; others are returned as is.
    common::Error passiveError(xcb_generic_error_t* err);

  private:
    bool connected() const { return d && d->conn != nullptr; }
    // Sends rows y0..y1-1 of the frame; checked requests report the first error.
    common::Error sendRows(xcb_drawable_t to, int y0, int y1, bool checked);
    bool presentPassive();
    void dispatchTo(x11Window* xw, const xcb_generic_event_t* ev);
    void handleKey(const xcb_key_press_event_t* ev);
    bool findKeyTarget(x11HeldKey& held);
    void forwardKey(const xcb_key_press_event_t* ev, const x11HeldKey& held, bool press);
    void handleSelectionNotify(const xcb_selection_notify_event_t* ev);
    void finishPaste(Event e);
    void closePopup();
    // The connection broke: this window and its popups are gone for good.
    void connectionLost();
};

// The X11 backend of a window this layer opened.
inline x11Window* x11Of(const Window& w) {
    return static_cast<x11Window*>(backendAccess::backend(w));
}

common::Result<std::shared_ptr<Window>> x11Open(uint32_t parent, const Options& options);

// Event fields shared by pointer, crossing and key events.
Modifiers x11Mods(uint32_t state);
uint32_t x11Buttons(uint32_t state);

}  // namespace ui::native
