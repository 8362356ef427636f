// Maps the pixels of a span back through a transform, by exact integer
// walks between the transformed ends.
#pragma once

#include <cmath>

#include "vrender/transform/trans_affine.hpp"

namespace vrender::span {

// Walks from y1 to y2 in cnt equal integer steps, the remainder spread evenly.
class Dda2LineInterpolator {
  public:
    Dda2LineInterpolator() = default;
    // Both counts and ends are whole numbers: from 0 to 10 in 4 steps, the calls to Next give 2,
    // 5, 7, 10.
    Dda2LineInterpolator(int y1, int y2, int count)
        : cnt_(count <= 0 ? 1 : count),
          lft_((y2 - y1) / cnt_),
          rem_((y2 - y1) % cnt_),
          mod_(rem_),
          y_(y1) {
        // Integer division truncates towards zero, so a zero or negative remainder is moved into
        // 1..cnt_ and the step lowered by one. From 0 to -10 in 4 steps, -2 remainder -2 becomes
        // -3 remainder 2.
        if (mod_ <= 0) {
            mod_ += cnt_;
            rem_ += cnt_;
            --lft_;
        }
        mod_ -= cnt_;
    }

    void Next() {
        // Between calls mod_ stays in 1-cnt_..0; passing zero means a whole extra unit is due.
        mod_ += rem_;
        y_ += lft_;
        if (mod_ > 0) {
            mod_ -= cnt_;
            ++y_;
        }
    }
    int Y() const { return y_; }

  private:
    // Must be declared before lft_ and rem_, whose initialisers divide by it.
    int cnt_ = 1;
    int lft_ = 0;
    int rem_ = 0;
    int mod_ = 0;
    int y_ = 0;
};

template <class Transformer = transform::TransAffine>
class SpanInterpolatorLinear {
  public:
    static constexpr int SubpixelShift = 8;
    static constexpr int SubpixelScale = 1 << SubpixelShift;

    // Keeps only the address, so the transformer must outlive its use here.
    explicit SpanInterpolatorLinear(const Transformer& t) : transformer_(&t) {}
    void SetTransformer(const Transformer& t) { transformer_ = &t; }
    const Transformer& GetTransformer() const { return *transformer_; }

    // Transforms only the two ends. The far end is x + len, one past the last pixel, so it is
    // reached after len calls to Next.
    void Begin(double x, double y, int len) {
        double tx = x, ty = y;
        transformer_->Transform(&tx, &ty);
        int x1 = iround(tx * SubpixelScale), y1 = iround(ty * SubpixelScale);
        tx = x + len;
        ty = y;
        transformer_->Transform(&tx, &ty);
        int x2 = iround(tx * SubpixelScale), y2 = iround(ty * SubpixelScale);
        liX_ = Dda2LineInterpolator(x1, x2, len);
        liY_ = Dda2LineInterpolator(y1, y2, len);
    }

    void Next() {
        liX_.Next();
        liY_.Next();
    }

    // The current point in 1/256 pixel.
    void Coordinates(int* x, int* y) const {
        *x = liX_.Y();
        *y = liY_.Y();
    }

  private:
    // The cast truncates, so the half is added away from zero: -2.5 gives -3.
    static int iround(double v) { return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5); }

    const Transformer* transformer_;
    Dda2LineInterpolator liX_;
    Dda2LineInterpolator liY_;
};

}  // namespace vrender::span
