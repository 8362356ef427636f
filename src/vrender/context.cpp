/*
 * Builds a drawing context over an image and turns each fill shape into a fresh engine path that
 * is drawn at once. The factories attach a new Engine2D to the image's pixels and only then set
 * colour and width, as attaching resets both. The fill methods share the engine's single path, so
 * they discard whatever BeginPath, MoveTo and LineTo had gathered.
 */
#include "vrender/context.hpp"

#include <utility>

namespace vrender {

Context::Context(std::unique_ptr<Engine2D> engine, Image* image, int width, int height)
    : engine2d_(std::move(engine)), image_(image), width_(width), height_(height) {}

std::unique_ptr<Context> NewContextForImage(Image* image) {
    return NewContextForImageWithOptions(image, ContextOptions{});
}

std::unique_ptr<Context> NewContextForImageWithOptions(Image* image, ContextOptions options) {
    if (image == nullptr) return nullptr;
    auto engine = std::make_unique<Engine2D>();
    // Set before Attach, which keeps this flag and builds the renderers from it.
    engine->SetHighPrecisionPlainBlend(options.HighPrecisionPlainBlend);
    engine->Attach(image->Data, image->Width(), image->Height(), image->Stride());
    auto ctx = std::make_unique<Context>(std::move(engine), image, image->Width(), image->Height());
    ctx->SetColor(Black);
    ctx->SetLineWidth(1);
    return ctx;
}

void Context::SetColor(Color c) {
    engine2d_->FillColor(c);
    engine2d_->LineColor(c);
}

void Context::SetLineWidth(double w) {
    // Cached for LineWidth(); a width set straight on Engine() does not show there.
    lineWidth_ = w;
    engine2d_->LineWidth(w);
}

void Context::FillRectangle(double x, double y, double w, double h) {
    engine2d_->ResetPath();
    engine2d_->MoveTo(x, y);
    engine2d_->LineTo(x + w, y);
    engine2d_->LineTo(x + w, y + h);
    engine2d_->LineTo(x, y + h);
    engine2d_->ClosePolygon();
    engine2d_->DrawPath(engine2d::FillOnly);
}

void Context::FillRoundedRectangle(double x, double y, double w, double h, double r) {
    engine2d_->ResetPath();
    engine2d_->AddRoundedRect(x, y, x + w, y + h, r);
    engine2d_->DrawPath(engine2d::FillOnly);
}

void Context::FillCircle(double cx, double cy, double r) {
    engine2d_->ResetPath();
    engine2d_->AddEllipse(cx, cy, r, r, engine2d::CCW);
    engine2d_->DrawPath(engine2d::FillOnly);
}

}  // namespace vrender
