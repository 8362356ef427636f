// The vector renderer's face: colours and the drawing-engine wrapper that
// the context (context.hpp) draws through.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "vrender/engine2d/engine2d.hpp"

namespace vrender {

struct Color {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 0;

    // The engine's packed form (engine2d::PackColor).
    constexpr std::uint32_t Packed() const { return engine2d::PackColor({R, G, B, A}); }
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color Black{0, 0, 0, 255};
inline constexpr Color White{255, 255, 255, 255};

using engine2d::Direction;
using engine2d::DrawPathFlag;

// A thin wrapper over the engine that remembers what it was attached to.
class Engine2D {
  public:
    Engine2D();

    void Attach(std::span<std::uint8_t> buf, int width, int height, int stride);
    void SetHighPrecisionPlainBlend(bool on) { impl_->SetHighPrecisionPlainBlend(on); }
    // Fills the whole image with c and empties the path.
    void ClearAll(Color c);
    void ClipBox(double x1, double y1, double x2, double y2) { impl_->ClipBox(x1, y1, x2, y2); }
    void ResetPath() { impl_->ResetPath(); }
    void MoveTo(double x, double y) { impl_->MoveTo(x, y); }
    void LineTo(double x, double y) { impl_->LineTo(x, y); }
    void ClosePolygon() { impl_->ClosePolygon(); }
    void AddEllipse(double cx, double cy, double rx, double ry, Direction dir) {
        impl_->AddEllipse(dir, cx, cy, rx, ry);
    }
    void AddRoundedRect(double x1, double y1, double x2, double y2, double r) {
        impl_->AddRoundedRect(x1, y1, x2, y2, r);
    }
    void FillColor(Color c) { impl_->FillColor({c.R, c.G, c.B, c.A}); }
    void LineColor(Color c) { impl_->LineColor({c.R, c.G, c.B, c.A}); }
    void LineWidth(double w) { impl_->LineWidth(w); }
    void DrawPath(int flag) { impl_->DrawPath(flag); }

    engine2d::Engine2D& Impl() { return *impl_; }
    std::span<std::uint8_t> AttachedBuffer() const { return attachedBuffer_; }
    int AttachedWidth() const { return attachedWidth_; }
    int AttachedHeight() const { return attachedHeight_; }
    int AttachedStride() const { return attachedStride_; }

  private:
    std::unique_ptr<engine2d::Engine2D> impl_;
    std::span<std::uint8_t> attachedBuffer_;
    int attachedWidth_ = 0;
    int attachedHeight_ = 0;
    int attachedStride_ = 0;
};

}  // namespace vrender
