// Gradient spans: each pixel's distance along a gradient function picks an
// entry of a colour table.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "vrender/color/rgba8.hpp"

namespace vrender::span {

// Gradient distances are counted in sixteenths of a pixel.
inline constexpr int GradientSubpixelShift = 4;
inline constexpr int GradientSubpixelScale = 1 << GradientSubpixelShift;
inline constexpr int GradientSubpixelMask = GradientSubpixelScale - 1;

// Integer square root by table: within about 0.2 % of the true root.
unsigned FastSqrt(std::uint32_t v);

// Distance along x.
struct GradientLinearX {
    static int Calculate(int x, int, int) { return x; }
};

// Distance from the origin. Squares that pass 32 bits saturate, so points
// far out take the last colour instead of wrapping round to the first.
struct GradientRadial {
    static int Calculate(int x, int y, int) {
        // Widening to 64 bits before multiplying keeps the squares from overflowing int. A
        // saturated sum gives a root of 65504, the largest distance returned, which is 4094
        // pixels.
        std::uint64_t d = static_cast<std::uint64_t>(static_cast<std::int64_t>(x) * x) +
                          static_cast<std::uint64_t>(static_cast<std::int64_t>(y) * y);
        return static_cast<int>(
            FastSqrt(static_cast<std::uint32_t>(std::min<std::uint64_t>(d, 0xFFFFFFFFu))));
    }
};

class GradientPrebuiltColorRGBA8 {
  public:
    explicit GradientPrebuiltColorRGBA8(std::size_t size = 256) : table_(size) {}
    std::size_t Size() const { return table_.size(); }
    // The index is not checked; Generate clamps it before calling.
    const color::RGBA8& ColorAt(std::size_t i) const { return table_[i]; }
    std::vector<color::RGBA8>& Table() { return table_; }

  private:
    std::vector<color::RGBA8> table_;
};

// Generate steps the interpolator along a row, turns each position into a distance and maps the
// range d1..d2 onto the colour table. Interpolator and colours are held by pointer, so both must
// outlive this object, and each Generate call restarts the interpolator through Begin.
template <class Color, class Interpolator, class GradientFunction, class ColorFunction>
class SpanGradient {
  public:
    // d1, d2: the gradient's start and end distance in pixels.
    SpanGradient(Interpolator& inter, const ColorFunction& colors, double d1, double d2)
        : interpolator_(&inter), colorFunction_(&colors) {
        SetD1(d1);
        SetD2(d2);
    }

    void SetD1(double d) { d1_ = iround(d * GradientSubpixelScale); }
    void SetD2(double d) { d2_ = iround(d * GradientSubpixelScale); }
    int D1() const { return d1_; }
    int D2() const { return d2_; }
    void SetColorFunction(const ColorFunction& colors) { colorFunction_ = &colors; }
    Interpolator& GetInterpolator() { return *interpolator_; }

    void Prepare() {}

    void Generate(Color* span, int x, int y, int len) {
        // At least 1, so equal or reversed distances cannot divide by zero; they give a hard step
        // from the first colour to the last just after d1.
        const int dd = std::max(1, d2_ - d1_);
        const long long size = static_cast<long long>(colorFunction_->Size());
        // The half-pixel offset samples at pixel centres.
        interpolator_->Begin(x + 0.5, y + 0.5, len);
        for (int i = 0; i < len; ++i) {
            int ix, iy;
            interpolator_->Coordinates(&ix, &iy);
            // Brings the interpolator's finer coordinates to sixteenths of a pixel, the unit of
            // d1_ and d2_; with 8 fractional bits the shift is 4.
            ix >>= kDownscaleShift;
            iy >>= kDownscaleShift;
            long long d = GradientFunction::Calculate(ix, iy, d2_);
            // With d1_ = 0, d2_ = 1600 and 256 colours, a distance of 800 picks entry 128.
            // Distance 1600 gives 256, which the clamp below lowers to 255, so pixels outside the
            // range repeat the end colours. The table needs at least one entry.
            long long index = (d - d1_) * size / dd;
            if (index < 0) index = 0;
            if (index >= size) index = size - 1;
            span[i] = colorFunction_->ColorAt(static_cast<std::size_t>(index));
            interpolator_->Next();
        }
    }

  private:
    static constexpr int kDownscaleShift = Interpolator::SubpixelShift > GradientSubpixelShift
                                               ? Interpolator::SubpixelShift - GradientSubpixelShift
                                               : 0;
    // The cast truncates towards zero, so the half is added with the sign of v: 2.5 becomes 3 and
    // -2.5 becomes -3.
    static int iround(double v) { return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5); }

    Interpolator* interpolator_;
    const ColorFunction* colorFunction_;
    int d1_ = 0;
    int d2_ = 0;
};

template <class Interpolator>
using LinearGradientRGBA8 =
    SpanGradient<color::RGBA8, Interpolator, GradientLinearX, GradientPrebuiltColorRGBA8>;
template <class Interpolator>
using RadialGradientRGBA8 =
    SpanGradient<color::RGBA8, Interpolator, GradientRadial, GradientPrebuiltColorRGBA8>;

// The returned span generator keeps the addresses of inter and table, so neither may be a
// temporary that ends before the generator is used.
template <class Interpolator>
LinearGradientRGBA8<Interpolator> NewLinearGradientFromLUT(Interpolator& inter,
                                                           const GradientPrebuiltColorRGBA8& table,
                                                           double d1, double d2) {
    return LinearGradientRGBA8<Interpolator>(inter, table, d1, d2);
}

template <class Interpolator>
RadialGradientRGBA8<Interpolator> NewRadialGradientFromLUT(Interpolator& inter,
                                                           const GradientPrebuiltColorRGBA8& table,
                                                           double d1, double d2) {
    return RadialGradientRGBA8<Interpolator>(inter, table, d1, d2);
}

}  // namespace vrender::span
