// The same drawing primitives over our context and over Cairo, so both draw
// identical scenes at identical sizes. Coordinates are logical units times
// the painter's scale, as the editor's canvas draws them.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "vrender/context.hpp"

namespace bench_vrender {

struct Ink {
    std::uint8_t r, g, b;
};

using Points = std::vector<std::pair<double, double>>;

// An arc as the canvas strokes it: one segment per 1.5 units of length.
inline Points ArcPoints(double x, double y, double r, double from, double to) {
    // For the dial's track, 1.5 * pi * 24 / 1.5 is about 75.4, so n is 76. The loop then makes 79
    // points, or 78 segments of about 1.45 units.
    const int n = static_cast<int>(std::ceil(std::fabs(to - from) * r / 1.5));
    Points pts;
    // The last i is n + 2, so the final point falls on the angle to. An arc of no length has n = 0
    // and still gives three equal points, with a divisor of 2 rather than 0.
    for (int i = 0; i < n + 3; ++i) {
        const double a = from + i * (to - from) / (n + 2);
        pts.push_back({x + std::cos(a) * r, y + std::sin(a) * r});
    }
    return pts;
}

// Draws through vrender into an RGBA buffer it owns. Its drawing calls match CairoPainter's, which
// lets DrawFrame take either.
class OurPainter {
  public:
    OurPainter(int w, int h, double scale)
        : w_(w),
          h_(h),
          s_(scale),
          px_(static_cast<size_t>(w) * h * 4),
          image_(vrender::NewImage(px_, w, h, w * 4)),
          ctx_(vrender::NewContextForImage(&image_)) {}

    void clear(Ink c) { ctx_->Clear(col(c)); }
    void fill(Ink c, double x, double y, double w, double h) {
        ctx_->SetColor(col(c));
        ctx_->FillRectangle(x * s_, y * s_, w * s_, h * s_);
    }
    void round(Ink c, double x, double y, double w, double h, double r) {
        ctx_->SetColor(col(c));
        ctx_->FillRoundedRectangle(x * s_, y * s_, w * s_, h * s_, r * s_);
    }
    void disc(Ink c, double x, double y, double r) {
        ctx_->SetColor(col(c));
        ctx_->FillCircle(x * s_, y * s_, r * s_);
    }
    // pts must hold at least one point, because pts[0] starts the path.
    void line(const Points& pts, Ink c, double width) {
        ctx_->SetStrokeColor(col(c));
        ctx_->SetLineWidth(width * s_);
        ctx_->BeginPath();
        ctx_->MoveTo(pts[0].first * s_, pts[0].second * s_);
        for (size_t i = 1; i < pts.size(); ++i) ctx_->LineTo(pts[i].first * s_, pts[i].second * s_);
        ctx_->Stroke();
    }
    // Opaque RGBA bytes as Cairo's native ARGB words, for writing pictures.
    void exportTo(std::uint32_t* argb) const {
        // argb needs room for width * height words. Rows have no padding, so one index runs
        // through the whole picture.
        for (size_t i = 0; i < px_.size() / 4; ++i) {
            const std::uint8_t* p = &px_[i * 4];
            // Background {29, 29, 31} becomes 0xFF1D1D1F. Cairo's words are premultiplied by
            // alpha, which changes nothing at alpha 255.
            argb[i] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 |
                      std::uint32_t{p[1]} << 8 | p[2];
        }
    }
    int width() const { return w_; }
    int height() const { return h_; }

  private:
    static vrender::Color col(Ink c) { return {c.r, c.g, c.b, 255}; }

    int w_, h_;
    double s_;
    // Keep px_, image_ and ctx_ in this order: members are initialised as declared, and the last
    // two are each built from the one before.
    std::vector<std::uint8_t> px_;
    vrender::Image image_;
    std::unique_ptr<vrender::Context> ctx_;
};

// Owns a Cairo surface and its context; copying is deleted because two copies would destroy the
// same pair twice.
class CairoPainter {
  public:
    CairoPainter(int w, int h, double scale)
        : s_(scale),
          surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
          cr_(cairo_create(surface_)) {
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    }
    ~CairoPainter() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    CairoPainter(const CairoPainter&) = delete;
    CairoPainter& operator=(const CairoPainter&) = delete;

    void clear(Ink c) {
        // SOURCE replaces the old pixels without blending. OVER is put back so that the soft edges
        // of later shapes blend with what lies beneath.
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        src(c);
        cairo_paint(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    }
    void fill(Ink c, double x, double y, double w, double h) {
        src(c);
        cairo_rectangle(cr_, x * s_, y * s_, w * s_, h * s_);
        cairo_fill(cr_);
    }
    void round(Ink c, double x, double y, double w, double h, double r) {
        x *= s_, y *= s_, w *= s_, h *= s_, r *= s_;
        // Limits the radius to half the shorter side so the corner arcs cannot overlap: a 20 by 8
        // box with radius 6 gets 4.
        r = std::min(r, std::min(w, h) / 2);
        const double pi = std::numbers::pi;
        src(c);
        cairo_new_sub_path(cr_);
        // With y pointing down, rising angles run clockwise on screen, from the top left corner
        // round to the bottom left. cairo_arc joins its start to the current point, which draws
        // the straight sides.
        cairo_arc(cr_, x + r, y + r, r, pi, 1.5 * pi);
        cairo_arc(cr_, x + w - r, y + r, r, 1.5 * pi, 2 * pi);
        cairo_arc(cr_, x + w - r, y + h - r, r, 0, 0.5 * pi);
        cairo_arc(cr_, x + r, y + h - r, r, 0.5 * pi, pi);
        cairo_close_path(cr_);
        cairo_fill(cr_);
    }
    void disc(Ink c, double x, double y, double r) {
        src(c);
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, x * s_, y * s_, r * s_, 0, 2 * std::numbers::pi);
        cairo_fill(cr_);
    }
    void line(const Points& pts, Ink c, double width) {
        src(c);
        cairo_set_line_width(cr_, width * s_);
        cairo_move_to(cr_, pts[0].first * s_, pts[0].second * s_);
        for (size_t i = 1; i < pts.size(); ++i)
            cairo_line_to(cr_, pts[i].first * s_, pts[i].second * s_);
        cairo_stroke(cr_);
    }
    cairo_surface_t* surface() { return surface_; }

  private:
    void src(Ink c) { cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

    double s_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Theme colours of the editor.
inline constexpr Ink Background{29, 29, 31}, Body{50, 50, 54}, Border{67, 67, 72},
    Track{60, 60, 65}, Accent{242, 169, 59}, Text{243, 241, 236}, Label{185, 182, 174};

// The saturator's editor frame without text: background, separator, the
// choice box with its chevron, and the dial at half its range.
template <class P>
void DrawFrame(P& p) {
    const double pi = std::numbers::pi;
    p.clear(Background);
    p.fill(Border, 14, 35, 272, 1);
    // Choice box (124, 81, 72, 24), radius 4, one-unit border.
    p.round(Border, 124, 81, 72, 24, 4);
    // The border is what stays visible around a body inset by one unit: 124 + 1, 72 - 2, and
    // radius 4 - 1.
    p.round(Body, 125, 82, 70, 22, 3);
    p.fill(Border, 124 + 72 - 25, 82, 1, 22);
    const double a = 124 + 72 - 14;
    p.line({{a - 4, 91}, {a, 95}, {a + 4, 91}}, Label, 1.5);
    // Dial at (250, 93), radius 24.
    const double x = 250, y = 93, r = 24, t0 = 3 * pi / 4;
    // Half of the 270 degree sweep gives t = 1.5 * pi, which points straight up.
    const double t = t0 + 1.5 * pi * 0.5;
    p.line(ArcPoints(x, y, r, t0, 9 * pi / 4), Track, r / 5);
    // Drawn after the track so that it covers the track's first half.
    p.line(ArcPoints(x, y, r, t0, t), Accent, r / 5);
    p.disc(Body, x, y, 0.72 * r);
    // The pointer runs from (250, 85.8) to (250, 78.12), and its width is max(2.0, 2.4) = 2.4.
    p.line({{x + std::cos(t) * 0.3 * r, y + std::sin(t) * 0.3 * r},
            {x + std::cos(t) * 0.62 * r, y + std::sin(t) * 0.62 * r}},
           Text, std::max(2.0, r / 10));
}

}  // namespace bench_vrender
