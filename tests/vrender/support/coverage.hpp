// Sweeps a rasterizer into a map of pixel coverages, for tests that check
// what the rasterizer produced pixel by pixel.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "vrender/rasterizer/rasterizer_scanline_aa.hpp"
#include "vrender/scanline/scanline_u8.hpp"

namespace vrender_test {

using Coverage = std::map<std::pair<int, int>, int>;  // (x, y) -> 1..255
using Polygon = std::vector<std::pair<double, double>>;

inline Coverage Sweep(vrender::rasterizer::RasterizerScanlineAA& ras) {
    Coverage out;
    vrender::scanline::ScanlineU8 sl;
    if (!ras.RewindScanlines()) return out;
    sl.Reset(ras.MinX(), ras.MaxX());
    while (ras.SweepScanline(sl)) {
        for (const auto& span : sl.Spans()) {
            for (int i = 0; i < span.Len; ++i) out[{span.X + i, sl.Y()}] = span.Covers[i];
        }
    }
    return out;
}

// Adds each polygon as move-to, line-tos and a close.
inline void AddPolygons(vrender::rasterizer::RasterizerScanlineAA& ras,
                        const std::vector<Polygon>& polys, bool close = true) {
    for (const Polygon& p : polys) {
        ras.MoveToD(p[0].first, p[0].second);
        for (std::size_t i = 1; i < p.size(); ++i) ras.LineToD(p[i].first, p[i].second);
        if (close) ras.ClosePolygon();
    }
}

inline Polygon Rect(double x1, double y1, double x2, double y2) {
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

}  // namespace vrender_test
