// 2-D affine transformations: x' = SX·x + SHX·y + TX, y' = SHY·x + SY·y + TY.
#pragma once

namespace vrender::transform {

// An absolute tolerance, applied alike to the translation and to the other coefficients.
inline constexpr double AffineEpsilon = 1e-14;

// Starts as the identity, and each chained edit applies after those before it, except Premultiply.
// Translate(5, 0).Scale(2) sends the origin to x = 10, while Scale(2).Translate(5, 0) sends it to
// x = 5.
class TransAffine {
  public:
    // The constructor and the braced returns rely on this order, in which SHY comes before SHX.
    double SX = 1, SHY = 0, SHX = 0, SY = 1, TX = 0, TY = 0;

    constexpr TransAffine() = default;
    constexpr TransAffine(double sx, double shy, double shx, double sy, double tx, double ty)
        : SX(sx), SHY(shy), SHX(shx), SY(sy), TX(tx), TY(ty) {}

    static TransAffine Translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static TransAffine Scaling(double s) { return {s, 0, 0, s, 0, 0}; }
    static TransAffine Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static TransAffine Rotation(double a);
    static TransAffine Skewing(double ax, double ay);

    TransAffine& Reset() { return *this = TransAffine(); }

    // this = this followed by m.
    TransAffine& Multiply(const TransAffine& m);
    // this = m followed by this.
    TransAffine& Premultiply(const TransAffine& m);
    TransAffine& Invert();
    // Applied last, so the offsets are added unscaled.
    TransAffine& Translate(double dx, double dy) {
        TX += dx;
        TY += dy;
        return *this;
    }
    TransAffine& Scale(double s) { return Scale(s, s); }
    TransAffine& Scale(double sx, double sy);
    TransAffine& Rotate(double a);

    void Transform(double* x, double* y) const {
        // The second row needs the x from before the first assignment.
        const double tmp = *x;
        *x = tmp * SX + *y * SHX + TX;
        *y = tmp * SHY + *y * SY + TY;
    }
    // Without the translation: for direction vectors.
    void Transform2x2(double* x, double* y) const {
        const double tmp = *x;
        *x = tmp * SX + *y * SHX;
        *y = tmp * SHY + *y * SY;
    }
    void InverseTransform(double* x, double* y) const;

    // The signed area factor: negative when the map mirrors, zero when it flattens the plane and
    // has no inverse.
    double Determinant() const { return SX * SY - SHY * SHX; }
    double DeterminantReciprocal() const { return 1.0 / Determinant(); }
    // The average scale factor, for approximation tolerances.
    double GetScale() const;
    double GetRotation() const;
    void GetTranslation(double* dx, double* dy) const {
        *dx = TX;
        *dy = TY;
    }
    bool IsValid(double epsilon = AffineEpsilon) const;
    bool IsIdentity(double epsilon = AffineEpsilon) const;
    bool IsEqual(const TransAffine& m, double epsilon = AffineEpsilon) const;

    // Compares the coefficients exactly; IsEqual is the one that allows for rounding.
    friend bool operator==(const TransAffine&, const TransAffine&) = default;
};

}  // namespace vrender::transform
