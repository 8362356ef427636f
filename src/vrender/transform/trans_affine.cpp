/*
 * Composes, inverts and measures affine maps held as six coefficients. The editing methods work in
 * place and return the object, so calls chain in the order in which the steps apply to a point.
 * Since new coefficients depend on old ones, values still to be read are protected by temporaries,
 * and the order of assignments matters. Inversion goes through the reciprocal of the determinant,
 * which must not be zero.
 */
#include "vrender/transform/trans_affine.hpp"

#include <cmath>

namespace vrender::transform {

namespace {
bool near(double a, double b, double eps) {
    return std::fabs(a - b) <= eps;
}
}  // namespace

TransAffine TransAffine::Rotation(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {c, s, -s, c, 0, 0};
}

TransAffine TransAffine::Skewing(double ax, double ay) {
    return {1, std::tan(ay), std::tan(ax), 1, 0, 0};
}

TransAffine& TransAffine::Multiply(const TransAffine& m) {
    // Held back because the SHY, SY and TY lines below still read the old SX, SHX and TX.
    const double t0 = SX * m.SX + SHY * m.SHX;
    const double t2 = SHX * m.SX + SY * m.SHX;
    const double t4 = TX * m.SX + TY * m.SHX + m.TX;
    SHY = SX * m.SHY + SHY * m.SY;
    SY = SHX * m.SHY + SY * m.SY;
    TY = TX * m.SHY + TY * m.SY + m.TY;
    SX = t0;
    SHX = t2;
    TX = t4;
    return *this;
}

TransAffine& TransAffine::Premultiply(const TransAffine& m) {
    // Works on a copy, so m stays untouched and this object is not changed while Multiply reads
    // it.
    TransAffine t = m;
    *this = t.Multiply(*this);
    return *this;
}

TransAffine& TransAffine::Invert() {
    const double d = DeterminantReciprocal();
    const double t0 = SY * d;
    SY = SX * d;
    SHY = -SHY * d;
    SHX = -SHX * d;
    // Uses the already inverted SHX, while TX must keep its old value until TY is done. For x' =
    // 2x + 6 with SY = 2, d is 0.25, t0 is 0.5 and t4 is -3.
    const double t4 = -TX * t0 - TY * SHX;
    TY = -TX * SHY - TY * SY;
    SX = t0;
    TX = t4;
    return *this;
}

// Scales the output, so an earlier translation grows too: TX = 3 scaled by 2 becomes 6.
TransAffine& TransAffine::Scale(double sx, double sy) {
    SX *= sx;
    SHX *= sx;
    TX *= sx;
    SHY *= sy;
    SY *= sy;
    TY *= sy;
    return *this;
}

TransAffine& TransAffine::Rotate(double a) {
    // The same result as Multiply(Rotation(a)), with the zero translation terms left out.
    const double ca = std::cos(a), sa = std::sin(a);
    const double t0 = SX * ca - SHY * sa;
    const double t2 = SHX * ca - SY * sa;
    const double t4 = TX * ca - TY * sa;
    SHY = SX * sa + SHY * ca;
    SY = SHX * sa + SY * ca;
    TY = TX * sa + TY * ca;
    SX = t0;
    SHX = t2;
    TX = t4;
    return *this;
}

void TransAffine::InverseTransform(double* x, double* y) const {
    // Computed anew on each call; for many points, one inverted copy used with Transform avoids
    // the repeated division.
    const double d = DeterminantReciprocal();
    const double a = (*x - TX) * d;
    const double b = (*y - TY) * d;
    *x = a * SY - b * SHX;
    *y = b * SX - a * SHY;
}

double TransAffine::GetScale() const {
    // Measures the image of the unit diagonal vector: scales 3 and 4 give sqrt(4.5 + 8), about
    // 3.54.
    const double x = 0.7071067811865476 * SX + 0.7071067811865476 * SHX;
    const double y = 0.7071067811865476 * SHY + 0.7071067811865476 * SY;
    return std::sqrt(x * x + y * y);
}

double TransAffine::GetRotation() const {
    // Subtracting the transformed origin cancels the translation, leaving the direction of the x
    // axis.
    double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
    Transform(&x1, &y1);
    Transform(&x2, &y2);
    return std::atan2(y2 - y1, x2 - x1);
}

bool TransAffine::IsValid(double epsilon) const {
    return std::fabs(SX) > epsilon && std::fabs(SY) > epsilon;
}

bool TransAffine::IsIdentity(double epsilon) const {
    return near(SX, 1, epsilon) && near(SHY, 0, epsilon) && near(SHX, 0, epsilon) &&
           near(SY, 1, epsilon) && near(TX, 0, epsilon) && near(TY, 0, epsilon);
}

bool TransAffine::IsEqual(const TransAffine& m, double epsilon) const {
    return near(SX, m.SX, epsilon) && near(SHY, m.SHY, epsilon) && near(SHX, m.SHX, epsilon) &&
           near(SY, m.SY, epsilon) && near(TX, m.TX, epsilon) && near(TY, m.TY, epsilon);
}

}  // namespace vrender::transform
