// The panel's drawing surface: shapes and text in logical units, scaled to
// the pixels of an RGBA frame. Used only on the painting thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "fontstore/font.hpp"
#include "panelkit/text.hpp"
#include "panelkit/theme.hpp"

namespace vrender {
class Context;
class Image;
}  // namespace vrender

namespace panelkit {

// An RGBA frame (R, G, B, A bytes, not premultiplied); the caller owns the pixels.
using Image = fontstore::Image;

// A rectangle in logical units; a point is inside when x <= px < x + w and
// y <= py < y + h.
struct rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool inside(double px, double py) const {
        return x <= px && px < x + w && y <= py && py < y + h;
    }
};

// The part of a that also lies in b (empty, w or h 0, when none).
rect intersect(rect a, rect b);

struct point {
    double x = 0, y = 0;
};

// The polyline `arc` strokes: n + 3 points, n = ceil(|to - from| * radius / 1.5),
// evenly spaced in angle, the last exactly at `to`.
void arcPoints(double x, double y, double radius, double from, double to, std::vector<point>& out);

enum textAlign : int { alignLeft = 0, alignCenter = 1, alignRight = 2 };

class canvas {
  public:
    canvas();
    ~canvas();
    canvas(const canvas&) = delete;
    canvas& operator=(const canvas&) = delete;

    // Prepares a paint into `image` at `scale` pixels per unit. A new scale
    // drops the faces built for the old one; a new image gets a new drawing
    // context.
    void target(const Image& image, double scale);

    // The whole image in the ink, opaque, without blending.
    void clear(RGBA ink);
    void fill(RGBA ink, rect r);
    void round(RGBA ink, rect r, double radius);
    // A one-unit border in `border` around a rounded rectangle of `ink`.
    void box(RGBA ink, RGBA border, rect r, double radius);
    void disc(RGBA ink, double x, double y, double radius);
    // An open polyline stroked `width` units wide.
    void line(std::span<const point> points, RGBA ink, double width);
    // A circular arc from angle `from` to `to` (radians; with y down, rising
    // angles turn clockwise), stroked as a polyline of one segment per 1.5
    // units of arc length.
    void arc(RGBA ink, double x, double y, double radius, double from, double to, double width);
    // A string with its baseline at y; x is its left end, middle or right end.
    void text(bool bold, textAlign align, RGBA ink, std::string_view s, double x, double y,
              double size);
    // `text` that touches no pixel outside `clip`.
    void text(rect clip, bool bold, textAlign align, RGBA ink, std::string_view s, double x,
              double y, double size);

    double scale() const { return scale_; }
    // Faces built at the current scale.
    std::size_t faceCount() const { return faces_ ? faces_->size() : 0; }

  private:
    fontstore::Face& face(bool bold, double size);
    // Draws into `target`, whose pixel (0, 0) is the image's (left, top).
    void drawText(const Image& target, int left, int top, bool bold, textAlign align, RGBA ink,
                  std::string_view s, double x, double y, double size);
    void shapeColor(RGBA ink);

    std::optional<Image> img_;
    std::unique_ptr<vrender::Image> vimg_;
    std::unique_ptr<vrender::Context> ctx_;
    double scale_ = 0;
    std::optional<std::map<faceKey, std::unique_ptr<fontstore::Face>>> faces_;
    std::vector<point> points_;  // arc scratch, kept between paints
};

}  // namespace panelkit
