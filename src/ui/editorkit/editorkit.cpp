#include "ui/editorkit/editorkit.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/effect/editor_events.hpp"

namespace ui::editorkit {

// One editor view. `gen` rises on every attach and remove; each step that
// calls out checks it afterwards, so a removal triggered from inside the call
// (by the host or by an event) is noticed and the rest of the step skipped.
class view : public framework::effect::EditorView,
             public framework::effect::ScalableEditor,
             public framework::effect::EditorInput,
             public framework::effect::EditorEventSource {
  public:
    view(framework::effect::EditorContext ctx, std::shared_ptr<Content> content, Options opts)
        : ctx_(std::move(ctx)), content_(std::move(content)), opts_(std::move(opts)) {
        size_ = target_ = content_->LogicalSize();
    }
    ~view() override { Remove(); }

    bool SupportsPlatform(std::string_view platform) override;
    EditorSize InitialSize() override { return target_; }
    common::Error Attach(std::string_view platform, uintptr_t parent) override;
    void Remove() override;
    common::Error Resize(EditorSize size) override;
    common::Error SetScaleFactor(float factor) override;
    bool OnWheel(float distance) override;
    bool OnKey(framework::effect::EditorKey key, bool down) override;
    void OnFocus(bool focused) override;
    int EventDescriptor() override { return win_ ? win_->ConnectionFd() : -1; }
    void HandleEvents() override {
        if (win_) tick();
    }

  protected:
    virtual bool resizable() const { return false; }

    const Options& options() const { return opts_; }

  private:
    friend class Kit;

    bool handleEvent(native::Window* from, native::Event e);
    void tick();
    void flush();
    void endTracked();

    framework::effect::EditorContext ctx_;
    std::shared_ptr<Content> content_;
    Options opts_;
    Kit kit_{this};
    std::shared_ptr<native::Window> win_;
    framework::effect::TimerStop stop_;
    uint64_t gen_ = 0;
    bool dirty_ = false;
    double scale_ = 1;
    EditorSize size_;
    EditorSize target_;
    // Shared so that a content still painting keeps its pixels when a removal
    // inside Paint makes the view forget the frame.
    std::shared_ptr<Frame> frame_;
    std::vector<ParamDrag*> tracked_;
    native::Point pointer_;
};

class resizableView final : public view, public framework::effect::ResizableEditor {
  public:
    using view::view;

    EditorSize ConstrainSize(EditorSize proposed) override {
        const EditorSize s = options().Constrain(proposed);
        return {std::max(s.Width, 1), std::max(s.Height, 1)};
    }

  protected:
    bool resizable() const override { return true; }
};

bool view::SupportsPlatform(std::string_view platform) {
    if (platform != native::PlatformX11) return false;
    return opts_.Platforms.empty() || std::find(opts_.Platforms.begin(), opts_.Platforms.end(),
                                                platform) != opts_.Platforms.end();
}

common::Error view::Attach(std::string_view platform, uintptr_t parent) {
    if (!SupportsPlatform(platform) || parent == 0 || win_) return ErrInvalidAttachment;
    const uint64_t gen = ++gen_;

    native::Options wo;
    wo.Size = {size_.Width, size_.Height};
    wo.Title = opts_.Title;
    wo.Input = opts_.Input;
    wo.Background = opts_.Background;
    wo.Handler = [this](native::Window& w, const native::Event& e) { return handleEvent(&w, e); };
    auto [win, err] = native::Open(platform, parent, wo);
    if (err) return err;
    win_ = std::move(win);

    auto [stop, terr] = ctx_.StartTimer(opts_.Tick, [this] { tick(); });
    if (gen_ != gen) {
        if (stop) stop();
        return ErrRemovedDuringTimer;
    }
    if (terr) {
        Remove();
        return terr;
    }
    stop_ = std::move(stop);

    // A scale factor that arrived before attaching: ask the host for the size.
    if (target_ != size_) {
        const EditorSize wanted = target_;
        if (ctx_.RequestResize(wanted) && gen_ == gen && target_ == wanted) target_ = size_;
    }
    if (gen_ != gen) return ErrRemovedDuringAttach;

    if (win_ && !win_->Closed() && win_->Alive()) {
        if (auto* a = dynamic_cast<Attacher*>(content_.get())) {
            a->Attached(kit_);
            if (gen_ != gen) return ErrRemovedDuringAttach;
        }
        dirty_ = true;
        flush();
        return {};
    }
    Remove();
    return ErrParentDestroyed;
}

void view::Remove() {
    if (!win_) return;
    ++gen_;
    const std::shared_ptr<native::Window> win = std::move(win_);
    win_.reset();
    const framework::effect::TimerStop stop = std::move(stop_);
    stop_ = nullptr;
    frame_.reset();
    if (stop) stop();
    if (!win->Closed()) win->Close();
    endTracked();
    if (auto* a = dynamic_cast<Attacher*>(content_.get())) a->Detached(kit_);
}

common::Error view::Resize(EditorSize size) {
    if (size.Width <= 0 || size.Height <= 0) return ErrInvalidSize;
    if (!resizable() && size != target_) return ErrFixedSize;
    if (win_) {
        if (common::Error err = win_->Resize({size.Width, size.Height})) return err;
    }
    size_ = size;
    if (resizable()) target_ = size;
    dirty_ = true;
    flush();
    return {};
}

common::Error view::SetScaleFactor(float factor) {
    const double f = factor;
    if (!opts_.Scalable) return f == 1 ? common::Error{} : ErrScalingUnsupported;
    if (std::isnan(f) || f < opts_.MinScale || f > opts_.MaxScale) return ErrScaleOutOfRange;

    const uint64_t gen = gen_;
    const EditorSize oldTarget = target_;
    const double oldScale = scale_;
    const EditorSize logical = content_->LogicalSize();
    // Rounded to nearest, halves away from zero.
    target_ = {int32_t(std::lround(logical.Width * f)), int32_t(std::lround(logical.Height * f))};
    scale_ = f;
    if (win_ && target_ != size_) {
        const EditorSize wanted = target_;
        if (common::Error err = ctx_.RequestResize(wanted)) {
            if (gen_ == gen && target_ == wanted && scale_ == f) {
                target_ = oldTarget;
                scale_ = oldScale;
            }
            return err;
        }
    }
    return {};
}

bool view::OnWheel(float distance) {
    if (!win_) return false;
    native::Event e;
    e.Kind = native::EventWheel;
    e.X = pointer_.X;
    e.Y = pointer_.Y;
    e.WheelY = distance;
    const std::shared_ptr<native::Window> win = win_;
    return handleEvent(win.get(), e);
}

bool view::OnKey(framework::effect::EditorKey key, bool down) {
    auto* keys = dynamic_cast<HostKeys*>(content_.get());
    if (keys == nullptr || !win_) return false;
    const bool used = keys->HostKey(kit_, key, down);
    flush();
    return used;
}

void view::OnFocus(bool focused) {
    if (!win_) return;
    native::Event e;
    e.Kind = focused ? native::EventFocusIn : native::EventFocusOut;
    const std::shared_ptr<native::Window> win = win_;
    handleEvent(win.get(), e);
}

bool view::handleEvent(native::Window* from, native::Event e) {
    if (!win_ || from != win_.get()) return false;
    const uint64_t gen = gen_;
    if (e.Kind >= native::EventPointerDown && e.Kind <= native::EventWheel) {
        pointer_ = {int(e.X), int(e.Y)};
    }
    if (size_.Width > 0 && size_.Height > 0) {
        const EditorSize logical = content_->LogicalSize();
        e.X = e.X * logical.Width / size_.Width;
        e.Y = e.Y * logical.Height / size_.Height;
    }
    switch (e.Kind) {
        case native::EventFocusOut:
        case native::EventCaptureLost:
            endTracked();
            break;
        case native::EventDestroyed:
            content_->Event(kit_, e);
            if (gen_ == gen) Remove();
            return true;
        case native::EventBackingChanged:
            dirty_ = true;
            break;
        default:
            break;
    }
    const bool used = content_->Event(kit_, e);
    if (gen_ == gen) flush();
    return used;
}

void view::tick() {
    // The window must outlive a pump that removes the view from inside.
    const std::shared_ptr<native::Window> win = win_;
    if (!win) return;
    const uint64_t gen = gen_;
    if (!win->Closed()) win->Pump(pumpBatch);
    if (gen_ != gen) return;
    if (auto* t = dynamic_cast<Ticker*>(content_.get())) {
        t->Tick(kit_);
        if (gen_ != gen) return;
    }
    flush();
}

void view::flush() {
    if (!dirty_ || !win_) return;
    dirty_ = false;
    const std::shared_ptr<native::Window> win = win_;
    const native::Size px = opts_.BackingResolution ? win->BackingSize() : win->GetSize();
    if (px.Width <= 0 || px.Height <= 0) return;

    if (!frame_) frame_ = std::make_shared<Frame>();
    const std::shared_ptr<Frame> frame = frame_;
    Image& img = frame->RGBA;
    if (img.Width != px.Width || img.Height != px.Height) {
        img.Width = px.Width;
        img.Height = px.Height;
        img.Stride = px.Width * 4;
        img.Pix.assign(size_t(img.Stride) * size_t(img.Height), 0);
    }
    frame->Logical = content_->LogicalSize();
    frame->ScaleX = double(px.Width) / frame->Logical.Width;
    frame->ScaleY = double(px.Height) / frame->Logical.Height;

    const uint64_t gen = gen_;
    content_->Paint(*frame);
    if (gen_ != gen) return;
    if (!win->Closed()) (void)win->Present(img.View());
}

void view::endTracked() {
    const std::vector<ParamDrag*> drags = tracked_;
    for (ParamDrag* d : drags) {
        if (!d->Active()) continue;
        d->End();
        if (win_) win_->ReleaseCapture();
    }
}

void Kit::Invalidate() {
    v_->dirty_ = true;
}

bool Kit::Capture() {
    return v_->win_ && v_->win_->Capture();
}

void Kit::ReleaseCapture() {
    if (v_->win_) v_->win_->ReleaseCapture();
}

void Kit::Track(ParamDrag* drag) {
    if (drag == nullptr) return;
    auto& t = v_->tracked_;
    if (std::find(t.begin(), t.end(), drag) == t.end()) t.push_back(drag);
}

native::Window* Kit::Window() const {
    return v_->win_.get();
}

std::unique_ptr<framework::effect::EditorView> New(framework::effect::EditorContext context,
                                                   std::shared_ptr<Content> content,
                                                   Options options) {
    if (options.Tick <= std::chrono::nanoseconds::zero()) options.Tick = defaultTick;
    if (options.MinScale <= 0) options.MinScale = defaultMinScale;
    if (options.MaxScale <= 0) options.MaxScale = defaultMaxScale;
    if (options.Constrain) {
        return std::make_unique<resizableView>(std::move(context), std::move(content),
                                               std::move(options));
    }
    return std::make_unique<view>(std::move(context), std::move(content), std::move(options));
}

}  // namespace ui::editorkit
