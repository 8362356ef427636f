/*
 * Turns logical coordinates into pixels by multiplying with the scale given to target(), which has
 * to run before anything is drawn; until then the drawing calls do nothing. Shapes go through a
 * vrender context bound to the current image, while text is drawn straight into the same pixels by
 * cached font faces. Later calls paint over earlier ones, which box() relies on.
 */
#include "panelkit/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "vrender/context.hpp"

namespace panelkit {

namespace {

// Shapes ignore the ink's alpha; text passes it on in drawText.
vrender::Color opaque(RGBA ink) {
    return vrender::Color{ink.R, ink.G, ink.B, 255};
}

bool sameImage(const Image& a, const Image& b) {
    return a.Pix == b.Pix && a.Width == b.Width && a.Height == b.Height && a.Stride == b.Stride;
}

}  // namespace

void arcPoints(double x, double y, double radius, double from, double to, std::vector<point>& out) {
    // For radius 24 and a sweep of 4.712 the arc is 113.1 units long, so n is 76 and 79 points
    // form 78 segments. The extra two segments keep the division valid for a zero sweep.
    const int n = static_cast<int>(std::ceil(std::abs(to - from) * radius / 1.5));
    const double step = (to - from) / (n + 2);
    out.clear();
    for (int i = 0; i <= n + 2; ++i) {
        const double angle = i == n + 2 ? to : from + i * step;
        out.push_back({x + std::cos(angle) * radius, y + std::sin(angle) * radius});
    }
}

rect intersect(rect a, rect b) {
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

canvas::canvas() = default;
canvas::~canvas() = default;

void canvas::target(const Image& image, double scale) {
    // Faces are rasterised for one scale but keyed by logical size, so keeping them across a scale
    // change would return glyphs of the wrong pixel size.
    if (!faces_ || scale != scale_) faces_.emplace();
    if (!img_ || !sameImage(*img_, image)) {
        // The context points at the old vimg_, so it has to go before that image is replaced.
        ctx_.reset();
        const std::size_t bytes = std::size_t(std::abs(image.Stride)) * std::max(image.Height, 0);
        vimg_ = std::make_unique<vrender::Image>(vrender::NewImage(
            std::span<std::uint8_t>(image.Pix, bytes), image.Width, image.Height, image.Stride));
        ctx_ = vrender::NewContextForImage(vimg_.get());
    }
    img_ = image;
    scale_ = scale;
}

void canvas::shapeColor(RGBA ink) {
    ctx_->SetColor(opaque(ink));
}

void canvas::clear(RGBA ink) {
    if (ctx_) ctx_->Clear(opaque(ink));
}

void canvas::fill(RGBA ink, rect r) {
    if (!ctx_) return;
    shapeColor(ink);
    const double s = scale_;
    ctx_->FillRectangle(r.x * s, r.y * s, r.w * s, r.h * s);
}

void canvas::round(RGBA ink, rect r, double radius) {
    if (!ctx_) return;
    shapeColor(ink);
    const double s = scale_;
    ctx_->FillRoundedRectangle(r.x * s, r.y * s, r.w * s, r.h * s, radius * s);
}

void canvas::box(RGBA ink, RGBA border, rect r, double radius) {
    // The border is a full rounded shape that the inset body then covers, leaving one unit
    // visible; the inner radius is one less so the corners stay concentric.
    round(border, r, radius);
    round(ink, {r.x + 1, r.y + 1, r.w - 2, r.h - 2}, radius - 1);
}

void canvas::disc(RGBA ink, double x, double y, double radius) {
    if (!ctx_) return;
    shapeColor(ink);
    const double s = scale_;
    ctx_->FillCircle(x * s, y * s, radius * s);
}

void canvas::line(std::span<const point> points, RGBA ink, double width) {
    if (!ctx_ || points.empty()) return;
    const double s = scale_;
    ctx_->SetStrokeColor(opaque(ink));
    ctx_->SetLineWidth(width * s);
    ctx_->BeginPath();
    ctx_->MoveTo(points[0].x * s, points[0].y * s);
    for (std::size_t i = 1; i < points.size(); ++i) ctx_->LineTo(points[i].x * s, points[i].y * s);
    ctx_->Stroke();
}

void canvas::arc(RGBA ink, double x, double y, double radius, double from, double to,
                 double width) {
    arcPoints(x, y, radius, from, to, points_);
    line(points_, ink, width);
}

fontstore::Face& canvas::face(bool bold, double size) {
    if (!faces_) faces_.emplace();
    // A missing key yields a null entry that is filled here. The returned reference ends with the
    // map, that is, at the next change of scale.
    auto& f = (*faces_)[faceKey{size, bold}];
    if (f == nullptr) f = newFace(bold, size * scale_);
    return *f;
}

void canvas::text(bool bold, textAlign align, RGBA ink, std::string_view s, double x, double y,
                  double size) {
    if (!img_) return;
    drawText(*img_, 0, 0, bold, align, ink, s, x, y, size);
}

void canvas::text(rect clip, bool bold, textAlign align, RGBA ink, std::string_view s, double x,
                  double y, double size) {
    if (!img_) return;
    const Image& img = *img_;
    // Clip edges are rounded to whole pixels and clamped to the image, so the sub-image below
    // cannot reach past the frame.
    const auto px = [&](double v, int hi) {
        return std::clamp(static_cast<int>(std::lround(v * scale_)), 0, hi);
    };
    const int left = px(clip.x, img.Width), right = px(clip.x + clip.w, img.Width);
    const int top = px(clip.y, img.Height), bottom = px(clip.y + clip.h, img.Height);
    if (right <= left || bottom <= top) return;
    // A view into the same pixels: with a stride of 800, top 10 and left 5 start 8020 bytes in.
    // The stride stays that of the full image, so rows still line up.
    const Image part{img.Pix + std::ptrdiff_t(top) * img.Stride + std::ptrdiff_t(left) * 4,
                     right - left, bottom - top, img.Stride};
    drawText(part, left, top, bold, align, ink, s, x, y, size);
}

void canvas::drawText(const Image& target, int left, int top, bool bold, textAlign align, RGBA ink,
                      std::string_view s, double x, double y, double size) {
    fontstore::Face& f = face(bold, size);
    // The pen counts 1/64 pixels. At scale 2, x = 50.3 gives 6438; centring a string measured at
    // 640 gives 6118, which rounds to 6144, exactly pixel 96.
    auto pen = static_cast<std::int32_t>(std::llround(x * scale_ * 64));
    if (align == alignCenter) pen -= f.Measure(s) / 2;
    if (align == alignRight) pen -= f.Measure(s);
    pen = (pen + 32) & ~63;
    const auto baseline = static_cast<std::int32_t>(std::lround(y * scale_));
    // left and top are whole pixels, so clipped text lands on the same pixels as unclipped text.
    f.Draw(target, pen - left * 64, (baseline - top) * 64,
           fontstore::Ink{ink.R, ink.G, ink.B, ink.A}, s);
}

}  // namespace panelkit
