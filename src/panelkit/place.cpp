/*
 * Converts the opener and list from units to pixels, then picks a side by comparing the list's
 * height with the room below and above. The height is cut only when neither side holds the whole
 * list, and the horizontal position is settled last.
 */
#include "panelkit/place.hpp"

#include <algorithm>
#include <cmath>

#include "panelkit/panel.hpp"

namespace panelkit {

listPlace placeList(rect opener, double w, double h, double scale, ui::native::Rect screen) {
    const double s = scale;
    const int top = int(std::lround(opener.y * s));
    const int bottom = int(std::lround((opener.y + opener.h) * s));
    const int gap = std::max(1, int(std::lround(2 * s)));
    const int width = int(std::ceil(w * s));
    int height = int(std::ceil(h * s));
    listPlace out{{int(std::lround(opener.x * s)), bottom + gap, width, height}, h};
    if (screen.Width <= 0 || screen.Height <= 0) return out;

    const int below = screen.Y + screen.Height - (bottom + gap);
    const int above = top - gap - screen.Y;
    if (height > below && height <= above) {
        out.pixels.Y = top - gap - height;
    } else if (height > below) {
        const bool down = below >= above;
        const int room = down ? below : above;
        const int rows = int(std::round((h - 2 * listMargin) / listRow));
        const int fit = int(std::floor((room / s - 2 * listMargin) / listRow));
        // At 1.5 pixels per unit, 100 pixels of room are 66.7 units; less the margins that leaves
        // 58.7, so two rows fit and the height becomes 2 * 24 + 8 = 56 units, or 84 pixels.
        out.height = std::clamp(fit, 1, std::max(1, rows)) * listRow + 2 * listMargin;
        height = int(std::ceil(out.height * s - 1e-9));
        out.pixels.Height = height;
        out.pixels.Y = down ? bottom + gap : top - gap - height;
    }
    // The outer max lets the left edge win when the list is wider than the screen.
    out.pixels.X = std::max(screen.X, std::min(out.pixels.X, screen.X + screen.Width - width));
    return out;
}

}  // namespace panelkit
