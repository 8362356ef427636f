/*
 * Connects a Panel to the editor kit. The kit's attach, tick, paint and event callbacks are passed
 * on to the panel, which calls back through the Window interface to repaint, capture the pointer,
 * use the clipboard or show its popup list. Keys can arrive from the native window or from the
 * plug-in host; host keys are first translated to native events, and are dropped while the native
 * window delivers keys itself. The popup is a second native window whose events and painting are
 * converted to list units here.
 */
#include "panelkit/view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/format.hpp"
#include "panelkit/place.hpp"
#include "panelkit/theme.hpp"
#include "ui/editorkit/editorkit.hpp"

namespace panelkit {

namespace native = ui::native;
namespace editorkit = ui::editorkit;

namespace {

void logLine(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

class editor final : public editorkit::Content,
                     public editorkit::Attacher,
                     public editorkit::Ticker,
                     public editorkit::HostKeys,
                     public Window {
  public:
    explicit editor(std::unique_ptr<Panel> panel) : panel_(std::move(panel)) {}
    // The popup's handler holds a pointer to this editor, so the popup must not outlive it.
    ~editor() override { CloseList(); }

    editorkit::EditorSize LogicalSize() override {
        return {panel_->layout().Width, panel_->layout().Height};
    }

    void Attached(editorkit::Kit& kit) override {
        kit_ = &kit;
        nativeKeys_ = false;
        // The drag lives as long as the panel, so it is registered once and not again on a later
        // attachment.
        if (!tracked_) {
            kit.Track(&panel_->drag());
            tracked_ = true;
        }
        // Comes after kit_ is set, because the panel may call back into this window while
        // attaching.
        panel_->Attach(this);
    }

    void Detached(editorkit::Kit&) override {
        // The panel detaches while kit_ is still set, so that what it asks of the window still
        // gets there. Once kit_ is null, those requests do nothing.
        panel_->Detach();
        CloseList();
        kit_ = nullptr;
    }

    void Paint(editorkit::Frame& frame) override {
        // The smaller of the two scales is used below, so the whole layout stays inside the image
        // when they differ.
        editorkit::Image& img = frame.RGBA;
        panel_->Paint({img.Pix.data(), img.Width, img.Height, img.Stride},
                      std::min(frame.ScaleX, frame.ScaleY));
    }

    void Tick(editorkit::Kit&) override { panel_->Tick(); }

    bool Event(editorkit::Kit&, const native::Event& e) override {
        // A key press seen here shows that the native window has the keyboard, and HostKey then
        // ignores the host's copy, which would otherwise act twice. Losing the focus lets host
        // keys in again.
        if (e.Kind == native::EventKeyDown || e.Kind == native::EventFocusOut) {
            nativeKeys_ = e.Kind == native::EventKeyDown;
        }
        const bool used = panel_->Event(e);
        // A key equivalent counts as native input only when the panel used it; an unused one
        // leaves the flag as it was.
        if (e.Kind == native::EventKeyEquivalent) nativeKeys_ = nativeKeys_ || used;
        return used;
    }

    bool HostKey(editorkit::Kit&, framework::effect::EditorKey key, bool down) override {
        if (nativeKeys_) return false;
        // Key releases matter only to a layout's Input handler; without one they are left to the
        // host.
        if (!down && !panel_->layout().Input) return false;
        native::Event e = hostEvent(key);
        if (!down) e.Kind = native::EventKeyUp;
        return panel_->Event(e);
    }

    // The panel's window.
    void Invalidate() override {
        if (kit_ != nullptr) kit_->Invalidate();
    }
    bool Capture() override {
        native::Window* w = window();
        return w != nullptr && w->Capture();
    }
    void ReleaseCapture() override {
        if (native::Window* w = window()) w->ReleaseCapture();
    }
    void Focus() override {
        if (native::Window* w = window()) w->Focus();
    }
    void RequestClipboardText() override {
        if (native::Window* w = window()) w->RequestClipboardText();
    }
    void SetClipboardText(std::string_view text) override {
        native::Window* w = window();
        const common::Error err =
            w != nullptr ? w->SetClipboardText(text) : common::Error(native::ErrWindowClosed);
        if (err) logLine(common::Sprintf("panelkit: copy: %v", err));
    }

    std::optional<rect> OpenList(rect opener, double w, double h) override;
    void InvalidateList() override;
    void CloseList() override {
        // The member is emptied before closing, so a nested call finds nothing to close and the
        // handler ignores late events. The local pointer keeps the window alive until Close
        // returns.
        std::shared_ptr<native::Window> p = std::move(popup_);
        popup_.reset();
        if (p && !p->Closed()) p->Close();
    }

  private:
    // Gives null when detached or when the window is closed, so callers need a single check.
    native::Window* window() const {
        native::Window* w = kit_ != nullptr ? kit_->Window() : nullptr;
        return w != nullptr && !w->Closed() ? w : nullptr;
    }

    double scale() const {
        native::Window* w = kit_ != nullptr ? kit_->Window() : nullptr;
        if (w == nullptr) return 1;
        const int width = panel_->layout().Width > 0 ? panel_->layout().Width : 1;
        // Pixels per layout unit, taken from the width alone: a 900 pixel window for a 600 unit
        // layout gives 1.5.
        return double(w->GetSize().Width) / width;
    }

    std::unique_ptr<Panel> panel_;
    editorkit::Kit* kit_ = nullptr;
    bool tracked_ = false;
    std::shared_ptr<native::Window> popup_;
    editorkit::Image frame_;
    bool nativeKeys_ = false;
};

std::optional<rect> editor::OpenList(rect opener, double w, double h) {
    if (popup_) CloseList();
    native::Window* owner = window();
    if (owner == nullptr) return std::nullopt;
    const double s = scale();
    const listPlace place = placeList(opener, w, h, s, owner->ScreenArea());
    native::PopupOptions o;
    o.At = {place.pixels.X, place.pixels.Y};
    o.Size = {place.pixels.Width, place.pixels.Height};
    o.Title = panel_->layout().Title;
    o.Handler = [this](native::Window& from, const native::Event& e) {
        // Events are dropped until popup_ holds the new window, which happens only after OpenPopup
        // returns, and again once the list is closed.
        if (popup_.get() != &from) return false;
        native::Event scaled = e;
        // The scale is read anew for each event, since the editor may have been resized after the
        // list opened.
        const double s = scale();
        scaled.X /= s;
        scaled.Y /= s;
        return panel_->ListEvent(scaled);
    };
    auto [popup, err] = owner->OpenPopup(o);
    if (err) {
        logLine(common::Sprintf("panelkit: open a list: %v", err));
        return std::nullopt;
    }
    popup_ = std::move(popup);
    // The width is given back unrounded, and the height is the whole rows that placeList granted.
    return rect{place.pixels.X / s, place.pixels.Y / s, w, place.height};
}

void editor::InvalidateList() {
    const auto& l = panel_->openedList();
    // Needs both the popup and the panel's list. While OpenList runs the panel has yet to learn
    // the position, so there is nothing to paint.
    if (!popup_ || !l) return;
    const native::Size px = popup_->BackingSize();
    if (px.Width <= 0 || px.Height <= 0) return;
    // The pixel buffer is kept between paints and allocated anew only when the backing size
    // changes.
    if (frame_.Width != px.Width || frame_.Height != px.Height) {
        frame_.Width = px.Width;
        frame_.Height = px.Height;
        frame_.Stride = px.Width * 4;
        frame_.Pix.assign(std::size_t(frame_.Stride) * std::size_t(frame_.Height), 0);
    }
    // The scale comes from the backing pixels, which may be denser than the window's own: 400
    // pixels for a 200 unit list paint at 2.
    panel_->PaintList({frame_.Pix.data(), frame_.Width, frame_.Height, frame_.Stride},
                      px.Width / l->width);
    if (!popup_->Closed()) (void)popup_->Present(frame_.View());
}

native::Key hostKey(int16_t code) {
    // Codes 4 and 19 both act as Enter. A code without a case becomes KeyNone, though it may still
    // carry a character.
    switch (code) {
        case 1:
            return native::KeyBackspace;
        case 2:
            return native::KeyTab;
        case 4:
            return native::KeyEnter;
        case 6:
            return native::KeyEscape;
        case 7:
            return native::KeySpace;
        case 9:
            return native::KeyEnd;
        case 10:
            return native::KeyHome;
        case 11:
            return native::KeyLeft;
        case 12:
            return native::KeyUp;
        case 13:
            return native::KeyRight;
        case 14:
            return native::KeyDown;
        case 15:
            return native::KeyPageUp;
        case 16:
            return native::KeyPageDown;
        case 19:
            return native::KeyEnter;
        case 22:
            return native::KeyDelete;
        default:
            return native::KeyNone;
    }
}

// The character of a host key: the host's own for code 0, the keypad's and
// the ASCII key codes' characters otherwise (a host character wins).
char32_t hostCharacter(framework::effect::EditorKey key) {
    const int code = key.Code;
    char32_t mapped = 0;
    if (code == 0) return key.Character;
    // Each range maps by its distance from the first code: 26 gives '2' and 147 gives 'c'.
    if (code >= 24 && code <= 33) mapped = U'0' + char32_t(code - 24);
    if (code == 35) mapped = U'+';
    if (code == 37) mapped = U'-';
    if (code == 38) mapped = U'.';
    if (code >= 128 && code <= 137) mapped = U'0' + char32_t(code - 128);
    if (code >= 145 && code <= 170) mapped = U'a' + char32_t(code - 145);
    // A code outside these ranges yields no character, even if the host sent one along.
    if (mapped == 0) return 0;
    return key.Character != 0 ? key.Character : mapped;
}

}  // namespace

// Builds a key press from a host key. Text goes into Rune, while a letter pressed with control
// goes into RawKey, so that a shortcut is not typed as text.
native::Event hostEvent(framework::effect::EditorKey key) {
    native::Event e;
    e.Kind = native::EventKeyDown;
    e.Key = hostKey(key.Code);
    e.RawKey = noRawKey;
    const int mods = key.Modifiers;
    if (mods & 1) e.Mods |= native::ModShift;
    if (mods & 2) e.Mods |= native::ModAlt;
    // Either of two host modifier bits counts as control.
    if (mods & (4 | 8)) e.Mods |= native::ModControl;
    const char32_t ch = hostCharacter(key);
    // Space carries its character whatever the modifiers and even when the host sends none.
    if (key.Code == 7) {
        e.Rune = U' ';
    } else if (ch >= 32 && (e.Mods & ~native::ModShift) == 0) {
        e.Rune = ch;
    } else if ((mods & (4 | 8)) != 0 && ch != 0) {
        // The host may send a shortcut's letter as upper case, lower case or a control character;
        // all three end as the lower-case letter. For C, 67 + 32, 99 and 'a' + 3 - 1 all give 99.
        if (ch >= 'A' && ch <= 'Z') e.RawKey = ch + 32;
        if (ch >= 'a' && ch <= 'z') e.RawKey = ch;
        if (ch >= 1 && ch <= 26) e.RawKey = 'a' + ch - 1;
    }
    return e;
}

std::unique_ptr<framework::effect::EditorView> NewView(
    const framework::effect::EditorContext& context, std::unique_ptr<Panel> panel) {
    if (!panel) return nullptr;
    editorkit::Options o;
    // The title is read here because the panel is moved away at the end.
    o.Title = panel->layout().Title;
    o.Input = native::InputKeyboard | native::InputKeyEquivalents;
    o.Scalable = true;
    o.BackingResolution = true;
    // A host that stretches the window sees the panel's own background past its edge.
    o.Background =
        uint32_t(colorBackground.R) << 16 | uint32_t(colorBackground.G) << 8 | colorBackground.B;
    return editorkit::New(context, std::make_shared<editor>(std::move(panel)), std::move(o));
}

std::unique_ptr<framework::effect::EditorView> NewEditor(
    const framework::effect::EditorContext& context, const Source& source, Layout layout) {
    // Source supplies the parameters that the controls describe, while their edits go through the
    // host's parameters.
    auto [panel, err] =
        Panel::New(editorkit::HostParams(context.Parameters), source, std::move(layout));
    // A layout that cannot be built is logged and yields no view.
    if (err) {
        logLine(err.message());
        return nullptr;
    }
    return NewView(context, std::move(panel));
}

}  // namespace panelkit
