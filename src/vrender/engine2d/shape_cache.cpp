/*
 * Looks shapes up by the exact bits of their radii and computes the offsets on a miss. Each of the
 * two tables is filled in rotation, so a hit doesn't protect a slot from being replaced. The
 * returned pointers lead into the slots, so use them before another lookup can overwrite them.
 */
#include "vrender/engine2d/shape_cache.hpp"

#include <bit>
#include <cmath>

#include "vrender/shapes/ellipse.hpp"

namespace vrender::engine2d {

const ShapeCache::Offsets* ShapeCache::Ellipse(double rx, double ry, bool cw) {
    if (!std::isfinite(rx) || !std::isfinite(ry)) return nullptr;
    Key key;
    key.bits[0] = std::bit_cast<std::uint64_t>(rx);
    key.bits[1] = std::bit_cast<std::uint64_t>(ry);
    key.bits[2] = cw;
    for (EllipseSlot& s : ellipses_) {
        if (s.used && s.key == key) return &s.offsets;
    }
    const shapes::Ellipse e(0, cw, 0, 0, rx, ry);
    // Checked before a slot is taken, so a refused ellipse evicts nothing.
    if (e.NumSteps() > kMostVertices) return nullptr;
    EllipseSlot& s = ellipses_[static_cast<std::size_t>(nextEllipse_)];
    // With 8 slots, the ninth distinct ellipse replaces the first.
    nextEllipse_ = (nextEllipse_ + 1) % kSlots;
    s.key = key;
    s.used = true;
    s.offsets.resize(e.NumSteps());
    for (unsigned i = 0; i < e.NumSteps(); ++i) e.Offset(i, &s.offsets[i].X, &s.offsets[i].Y);
    return &s.offsets;
}

const std::array<ShapeCache::Offsets, 4>* ShapeCache::RoundedRectCorners(shapes::RoundedRect& rr) {
    Key key;
    for (unsigned i = 0; i < 8; ++i) {
        const double r = rr.Radius(i);
        if (!std::isfinite(r)) return nullptr;
        key.bits[i] = std::bit_cast<std::uint64_t>(r);
    }
    const double scale = rr.ApproximationScale();
    if (!std::isfinite(scale)) return nullptr;
    key.bits[8] = std::bit_cast<std::uint64_t>(scale);
    for (CornersSlot& s : corners_) {
        if (s.used && s.key == key) return &s.corners;
    }
    CornersSlot& s = corners_[static_cast<std::size_t>(nextCorners_)];
    // The offsets are overwritten before their total is known, so the old key must stop matching
    // first. A refusal then leaves the slot empty and next in turn.
    s.used = false;
    std::size_t total = 0;
    for (unsigned i = 0; i < 4; ++i) {
        rr.CornerOffsets(i, &s.corners[i]);
        total += s.corners[i].size();
    }
    if (total > kMostVertices) return nullptr;
    nextCorners_ = (nextCorners_ + 1) % kSlots;
    s.key = key;
    s.used = true;
    return &s.corners;
}

}  // namespace vrender::engine2d
