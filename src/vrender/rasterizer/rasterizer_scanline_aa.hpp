// The anti-aliased scanline rasterizer: polygons in, rows of exact 8-bit
// coverage out. It never clips: the scanline and base renderer cut what
// lies outside the image.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "vrender/basics/path_cmd.hpp"
#include "vrender/rasterizer/cells.hpp"
#include "vrender/rasterizer/constants.hpp"

namespace vrender::rasterizer {

// Device pixels to 24.8 subpixel integers, rounding half away from zero.
// Values that do not fit (and NaN, as the most negative) saturate; the cell
// store then clamps them to +-coordLimit.
struct IntConv {
    static int Upscale(double v) {
        const double t = v * PolySubpixelScale;
        if (!(t > -4e18 && t < 4e18)) return t > 0 ? 2147483647 : -2147483647 - 1;  // and NaN
        // Truncate, then step away from zero when the dropped fraction (exact:
        // t and its truncation are within 1 of each other) is a half or more;
        // without branches, as fractions come at random.
        long long i = static_cast<long long>(t);
        const double f = t - static_cast<double>(i);
        i += static_cast<long long>(f >= 0.5) - static_cast<long long>(f <= -0.5);
        if (i < -2147483648LL) return -2147483647 - 1;
        if (i > 2147483647LL) return 2147483647;
        return static_cast<int>(i);
    }
    // The same by the library's rounding.
    static int UpscaleByRound(double v) {
        double t = std::round(v * PolySubpixelScale);
        if (!(t >= -2147483648.0)) return -2147483647 - 1;
        if (t >= 2147483647.0) return 2147483647;
        return static_cast<int>(t);
    }
    static int Downscale(int v) { return v / PolySubpixelScale; }
    static int Xi(int v) { return v; }
    static int Yi(int v) { return v; }
};

// The clipper that clips nothing: edges go straight to the cell store.
class RasterizerSlNoClip {
  public:
    void ResetClipping() {}
    void ClipBox(int, int, int, int) {}
    void MoveTo(int x, int y) {
        x1_ = x;
        y1_ = y;
    }
    template <class Sink>
    void LineTo(Sink& sink, int x, int y) {
        sink.Line(x1_, y1_, x, y);
        x1_ = x;
        y1_ = y;
    }

  private:
    int x1_ = 0;
    int y1_ = 0;
};

template <class Coord, class Conv, class Clip>
class RasterizerScanlineAABase {
  public:
    RasterizerScanlineAABase() {
        for (int i = 0; i < AAScale; ++i)
            gamma_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }

    void Reset() {
        outline_.Reset();
        status_ = StatusInitial;
    }

    void ClipBox(double x1, double y1, double x2, double y2) {
        Reset();
        clipper_.ClipBox(Conv::Upscale(x1), Conv::Upscale(y1), Conv::Upscale(x2),
                         Conv::Upscale(y2));
    }

    void FillingRule(rasterizer::FillingRule rule) { fillingRule_ = rule; }
    rasterizer::FillingRule GetFillingRule() const { return fillingRule_; }
    void AutoClose(bool on) { autoClose_ = on; }

    // The coverage-to-alpha table (identity when created).
    std::array<std::uint8_t, 256>& Gamma() { return gamma_; }
    const std::array<std::uint8_t, 256>& Gamma() const { return gamma_; }
    void SetGamma(const std::array<std::uint8_t, 256>& table) { gamma_ = table; }

    // Integer forms: the coordinates are already subpixel units.
    void MoveTo(Coord x, Coord y) { moveTo(static_cast<int>(x), static_cast<int>(y)); }
    void LineTo(Coord x, Coord y) { lineTo(static_cast<int>(x), static_cast<int>(y)); }
    void MoveToD(double x, double y) { moveTo(Conv::Upscale(x), Conv::Upscale(y)); }
    void LineToD(double x, double y) { lineTo(Conv::Upscale(x), Conv::Upscale(y)); }

    void ClosePolygon() {
        if (status_ == StatusMoveTo || status_ == StatusLineTo) {
            clipper_.LineTo(outline_, startX_, startY_);
            status_ = StatusClosed;
        }
    }

    // A path command in device pixels, as the vertex pipeline delivers it.
    void AddVertex(unsigned cmd, double x, double y) {
        unsigned c = cmd & basics::PathCmdMask;
        if (c == basics::PathCmdMoveTo) {
            MoveToD(x, y);
        } else if (c >= basics::PathCmdLineTo && c <= basics::PathCmdUbspline) {
            LineToD(x, y);
        } else if (basics::IsClosed(cmd)) {
            ClosePolygon();
        }
    }

    // Adds every vertex of a source until it stops.
    template <class VertexSource>
    void AddPath(VertexSource& vs, unsigned pathID = 0) {
        double x = 0, y = 0;
        vs.Rewind(pathID);
        for (unsigned cmd; !basics::IsStop(cmd = vs.Vertex(&x, &y));) AddVertex(cmd, x, y);
    }

    int MinX() const { return outline_.MinX(); }
    int MinY() const { return outline_.MinY(); }
    int MaxX() const { return outline_.MaxX(); }
    int MaxY() const { return outline_.MaxY(); }
    const RasterizerCellsAASimple& Outline() const { return outline_; }

    bool RewindScanlines() {
        if (autoClose_) ClosePolygon();
        outline_.SortCells();
        if (outline_.TotalCells() == 0) return false;
        scanY_ = outline_.MinY();
        return true;
    }

    // Coverage of an accumulated area (cover * 512 - area), by the fill rule
    // and through the gamma table.
    std::uint8_t CalculateAlpha(long long area) const {
        long long c = area >> (PolySubpixelShift * 2 + 1 - AAShift);
        if (c < 0) c = -c;
        if (fillingRule_ == FillEvenOdd) {
            c &= AAMask2;
            if (c > AAScale) c = AAScale2 - c;
        }
        if (c > AAMask) c = AAMask;
        return gamma_[static_cast<std::size_t>(c)];
    }

    // Fills sl with the next row that has coverage; false when none is left.
    template <class Scanline>
    bool SweepScanline(Scanline& sl) {
        while (scanY_ <= outline_.MaxY()) {
            sl.ResetSpans();
            std::span<const CellAA> cells = outline_.ScanlineCellsView(scanY_);
            const CellAA* cur = cells.data();
            const CellAA* end = cur + cells.size();
            long long cover = 0;
            while (cur != end) {
                int x = cur->X;
                long long area = cur->Area;
                cover += cur->Cover;
                while (++cur != end && cur->X == x) {
                    area += cur->Area;
                    cover += cur->Cover;
                }
                if (area != 0) {
                    std::uint8_t alpha = CalculateAlpha((cover << (PolySubpixelShift + 1)) - area);
                    if (alpha != 0) sl.AddCell(x, alpha);
                    ++x;
                }
                if (cur != end && cur->X > x) {
                    std::uint8_t alpha = CalculateAlpha(cover << (PolySubpixelShift + 1));
                    if (alpha != 0) sl.AddSpan(x, cur->X - x, alpha);
                }
            }
            if (sl.NumSpans() != 0) {
                sl.Finalize(scanY_);
                ++scanY_;
                return true;
            }
            ++scanY_;
        }
        return false;
    }

  private:
    void moveTo(int x, int y) {
        if (outline_.Sorted()) Reset();
        if (autoClose_) ClosePolygon();
        startX_ = x;
        startY_ = y;
        clipper_.MoveTo(x, y);
        status_ = StatusMoveTo;
    }
    void lineTo(int x, int y) {
        clipper_.LineTo(outline_, x, y);
        status_ = StatusLineTo;
    }

    RasterizerCellsAASimple outline_;
    Clip clipper_;
    std::array<std::uint8_t, 256> gamma_{};
    rasterizer::FillingRule fillingRule_ = FillNonZero;
    bool autoClose_ = true;
    int startX_ = 0;
    int startY_ = 0;
    Status status_ = StatusInitial;
    int scanY_ = 0;
};

using RasterizerScanlineAA = RasterizerScanlineAABase<int, IntConv, RasterizerSlNoClip>;

}  // namespace vrender::rasterizer
