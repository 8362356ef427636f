// The vertices of the ellipses and rounded rectangles drawn last, as offsets
// from their centres: the editor draws the same controls every frame, so a
// shape drawn again, wherever it is, skips its sines and cosines. A vertex is
// then its centre plus the offset, exactly as the shape computes it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vrender/basics/point.hpp"
#include "vrender/shapes/rounded_rect.hpp"

namespace vrender::engine2d {

class ShapeCache {
  public:
    using Offsets = std::vector<basics::PointD>;

    // The offsets of the ellipse of radii rx, ry (steps from its size, scale 1),
    // or null for radii not worth keeping (not finite, or too many steps).
    const Offsets* Ellipse(double rx, double ry, bool cw);
    // The four corners' offsets of rr (radii normalised), or null as above.
    const std::array<Offsets, 4>* RoundedRectCorners(shapes::RoundedRect& rr);

  private:
    static constexpr int kSlots = 8;
    static constexpr std::size_t kMostVertices = 4096;

    // Radii and flags compared bit for bit (-0 and 0 give offsets of other
    // signs).
    struct Key {
        std::array<std::uint64_t, 9> bits{};
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct EllipseSlot {
        Key key;
        bool used = false;
        Offsets offsets;
    };
    struct CornersSlot {
        Key key;
        bool used = false;
        std::array<Offsets, 4> corners;
    };

    std::array<EllipseSlot, kSlots> ellipses_;
    std::array<CornersSlot, kSlots> corners_;
    int nextEllipse_ = 0;
    int nextCorners_ = 0;
};

}  // namespace vrender::engine2d
