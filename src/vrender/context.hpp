// The drawing context the editor's canvas draws through: clear, fill
// rectangles, rounded rectangles and circles in one colour, stroke
// polylines. Coordinates are device pixels of the image, y downwards.
#pragma once

#include <memory>

#include "vrender/images.hpp"
#include "vrender/vrender.hpp"

namespace vrender {

struct ContextOptions {
    // Blend with the division form of the plain blender.
    bool HighPrecisionPlainBlend = false;
};

class Context {
  public:
    Context(std::unique_ptr<Engine2D> engine, Image* image, int width, int height);

    // The image size at creation.
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Clear(Color c) { engine2d_->ClearAll(c); }
    // Fills and strokes in c.
    void SetColor(Color c);
    void SetStrokeColor(Color c) { engine2d_->LineColor(c); }
    void SetLineWidth(double w);
    double LineWidth() const { return lineWidth_; }

    void BeginPath() { engine2d_->ResetPath(); }
    void MoveTo(double x, double y) { engine2d_->MoveTo(x, y); }
    void LineTo(double x, double y) { engine2d_->LineTo(x, y); }
    void Stroke() { engine2d_->DrawPath(engine2d::StrokeOnly); }

    void FillRectangle(double x, double y, double w, double h);
    void FillRoundedRectangle(double x, double y, double w, double h, double r);
    void FillCircle(double cx, double cy, double r);

    Engine2D& Engine() { return *engine2d_; }
    Image* GetImage() const { return image_; }

  private:
    std::unique_ptr<Engine2D> engine2d_;
    Image* image_;
    int width_;
    int height_;
    double lineWidth_ = 1;
};

// A context drawing into image (not owned; it must outlive the context), or
// none when there is no image.
std::unique_ptr<Context> NewContextForImage(Image* image);
std::unique_ptr<Context> NewContextForImageWithOptions(Image* image, ContextOptions options);

}  // namespace vrender
