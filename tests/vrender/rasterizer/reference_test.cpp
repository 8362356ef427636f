// The rasterizer against exact geometry: for random polygons (self-crossing
// ones too) each pixel's coverage is the magnitude of the winding-weighted
// area of the polygon inside the pixel, times 256, rounded towards zero and
// capped at 255. Vertices lie on the 1/256 grid; where an edge crosses a
// row or column boundary the crossing is itself rounded to the grid, so a
// pixel may be off by one unit for the final rounding plus one for each
// rounded crossing: an edge enters and leaves a pixel, so two per edge.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "vrender/rasterizer/rasterizer_scanline_aa.hpp"
#include "vrender/support/coverage.hpp"

namespace vrender::rasterizer {
namespace {

using vrender_test::Polygon;

// Signed area of the polygon clipped to the pixel square at (px, py): the
// integral of the winding number over the square, the box being convex.
double clippedArea(const Polygon& poly, int px, int py) {
    Polygon cur = poly;
    for (int edge = 0; edge < 4 && !cur.empty(); ++edge) {
        auto inside = [&](std::pair<double, double> p) {
            switch (edge) {
                case 0:
                    return p.first >= px;
                case 1:
                    return p.first <= px + 1;
                case 2:
                    return p.second >= py;
                default:
                    return p.second <= py + 1;
            }
        };
        auto cross = [&](std::pair<double, double> a, std::pair<double, double> b) {
            double t;
            if (edge < 2) {
                double x = edge == 0 ? px : px + 1;
                t = (x - a.first) / (b.first - a.first);
            } else {
                double y = edge == 2 ? py : py + 1;
                t = (y - a.second) / (b.second - a.second);
            }
            return std::pair{a.first + t * (b.first - a.first),
                             a.second + t * (b.second - a.second)};
        };
        Polygon next;
        for (std::size_t i = 0; i < cur.size(); ++i) {
            auto a = cur[i], b = cur[(i + 1) % cur.size()];
            bool ia = inside(a), ib = inside(b);
            if (ia) next.push_back(a);
            if (ia != ib) next.push_back(cross(a, b));
        }
        cur = std::move(next);
    }
    double area = 0;
    for (std::size_t i = 0; i < cur.size(); ++i) {
        auto a = cur[i], b = cur[(i + 1) % cur.size()];
        area += a.first * b.second - b.first * a.second;
    }
    return area / 2;
}

// Edges of the polygon that touch the pixel square (Liang-Barsky).
int edgesThrough(const Polygon& poly, int px, int py) {
    int n = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        auto a = poly[i], b = poly[(i + 1) % poly.size()];
        double t0 = 0, t1 = 1;
        double dx = b.first - a.first, dy = b.second - a.second;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.first - px, px + 1 - a.first, a.second - py, py + 1 - a.second};
        bool hit = true;
        for (int k = 0; k < 4 && hit; ++k) {
            if (p[k] == 0) {
                hit = q[k] >= 0;
            } else {
                double t = q[k] / p[k];
                if (p[k] < 0)
                    t0 = std::max(t0, t);
                else
                    t1 = std::min(t1, t);
                hit = t0 <= t1;
            }
        }
        n += hit;
    }
    return n;
}

TEST(RasterizerReference, RandomPolygonsMatchTheirExactAreaPerPixel) {
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
        std::mt19937 rng(seed);
        auto coord = [&](int range) { return static_cast<int>(rng() % (range * 256)) / 256.0 - 3; };
        Polygon poly(3 + rng() % 6);
        for (auto& p : poly) p = {coord(24), coord(18)};

        RasterizerScanlineAA ras;
        vrender_test::AddPolygons(ras, {poly});
        vrender_test::Coverage cov = vrender_test::Sweep(ras);
        for (int y = -4; y < 17; ++y) {
            for (int x = -4; x < 23; ++x) {
                double exact = std::min(255.0, std::fabs(clippedArea(poly, x, y)) * 256);
                auto it = cov.find({x, y});
                int got = it == cov.end() ? 0 : it->second;
                ASSERT_LE(std::fabs(got - exact), 1.0 + 2 * edgesThrough(poly, x, y))
                    << "seed " << seed << " pixel (" << x << "," << y << ") exact " << exact;
            }
        }
    }
}

}  // namespace
}  // namespace vrender::rasterizer
