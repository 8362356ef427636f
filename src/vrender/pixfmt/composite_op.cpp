/*
 * Combines one source pixel with one destination pixel by a numbered compositing operator, working
 * on doubles so that the rules need no integer rounding. ApplyCompOp settles the operator and the
 * early exits, then hands a per-channel rule and a result alpha to one small lambda that fills
 * out. Its return value tells the caller whether out holds anything to store. StoreUnit is the
 * last step, turning each result into a byte and absorbing values that left [0, 1]. Nothing is
 * kept between calls.
 */
#include "vrender/pixfmt/composite_op.hpp"

#include <algorithm>
#include <cmath>

namespace vrender::pixfmt {
namespace {

// Result alpha of the separable blend modes.
double unionAlpha(double sa, double da) {
    // Two half-transparent shapes give 0.5 + 0.5 - 0.25 = 0.75.
    return sa + da - sa * da;
}

// Sca*(1 - Da) + Dca*(1 - Sa): the parts of each shape outside the other.
double outside(double sc, double sa, double dc, double da) {
    return sc * (1 - da) + dc * (1 - sa);
}

// Divides by da, so the caller must deal with da <= 0 first. The last two branches meet without a
// step: at m = 0.25 both the polynomial and sqrt(m) - m give 0.25.
double softLight(double sc, double sa, double dc, double da) {
    double m = dc / da;
    double rest = outside(sc, sa, dc, da);
    if (2 * sc <= sa) return dc * (sa + (2 * sc - sa) * (1 - m)) + rest;
    if (4 * dc <= da) {
        return dc * sa + da * (2 * sc - sa) * (4 * m * (4 * m + 1) * (m - 1) + 7 * m) + rest;
    }
    return dc * sa + da * (2 * sc - sa) * (std::sqrt(m) - m) + rest;
}

}  // namespace

std::uint8_t StoreUnit(double v) {
    // Sums such as 0.8 + 0.7 under CompOpPlus exceed 1, and converting an out-of-range double to a
    // byte is undefined, so the clamp has to come before the cast.
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(std::floor(255 * v + 0.5));
}

bool ApplyCompOp(int op, const double s[4], const double d[4], double out[4]) {
    const double sa = s[3], da = d[3];
    // Negative numbers fall back to source-over too, so past this line op is always a listed
    // operator.
    if (op < 0 || op > CompOpExclusion) op = CompOpSrcOver;
    // Relies on the enum's order: from CompOpPlus on, an empty source changes nothing. Several
    // earlier operators do act on one; CompOpSrcIn, for example, yields zero.
    if (op >= CompOpPlus && sa <= 0) return false;
    // Per-channel rule f(sc, dc) and the result alpha.
    auto each = [&](auto f, double alpha) {
        for (int i = 0; i < 3; ++i) out[i] = f(s[i], d[i]);
        out[3] = alpha;
        return true;
    };
    switch (op) {
        case CompOpClear:
            return each([](double, double) { return 0.0; }, 0);
        case CompOpSrc:
            return each([](double sc, double) { return sc; }, sa);
        case CompOpDst:
            // Counts as a write even though the values are the destination's own, so the caller
            // stores them again.
            return each([](double, double dc) { return dc; }, da);
        case CompOpSrcOver:
            if (sa <= 0) return false;
            return each([&](double sc, double dc) { return sc + dc * (1 - sa); },
                        sa + da * (1 - sa));
        case CompOpDstOver:
            // An opaque destination hides whatever is put beneath it.
            if (da >= 1) return false;
            return each([&](double sc, double dc) { return dc + sc * (1 - da); },
                        da + sa * (1 - da));
        case CompOpSrcIn:
            return each([&](double sc, double) { return sc * da; }, sa * da);
        case CompOpDstIn:
            return each([&](double, double dc) { return dc * sa; }, sa * da);
        case CompOpSrcOut:
            return each([&](double sc, double) { return sc * (1 - da); }, sa * (1 - da));
        case CompOpDstOut:
            return each([&](double, double dc) { return dc * (1 - sa); }, da * (1 - sa));
        case CompOpSrcAtop:
            return each([&](double sc, double dc) { return sc * da + dc * (1 - sa); }, da);
        case CompOpDstAtop:
            return each([&](double sc, double dc) { return dc * sa + sc * (1 - da); }, sa);
        case CompOpXor:
            // Two opaque shapes cancel out: alpha is 1 + 1 - 2 = 0.
            return each([&](double sc, double dc) { return sc * (1 - da) + dc * (1 - sa); },
                        sa + da - 2 * sa * da);
        case CompOpPlus:
            return each([](double sc, double dc) { return sc + dc; }, unionAlpha(sa, da));
        case CompOpMultiply:
            return each([&](double sc, double dc) { return sc * dc + outside(sc, sa, dc, da); },
                        unionAlpha(sa, da));
        case CompOpScreen:
            return each([](double sc, double dc) { return sc + dc - sc * dc; }, unionAlpha(sa, da));
        case CompOpOverlay:
            return each(
                [&](double sc, double dc) {
                    double rest = outside(sc, sa, dc, da);
                    // The destination picks the branch here, while in CompOpHardLight the source
                    // does. At 2 * dc == da both formulas reduce to sc * da + rest, so there is no
                    // jump.
                    if (2 * dc <= da) return 2 * sc * dc + rest;
                    return sa * da - 2 * (da - dc) * (sa - sc) + rest;
                },
                unionAlpha(sa, da));
        case CompOpDarken:
            return each(
                [&](double sc, double dc) {
                    // Each colour is multiplied by the other's alpha, which makes premultiplied
                    // values comparable without a division.
                    return std::min(sc * da, dc * sa) + outside(sc, sa, dc, da);
                },
                unionAlpha(sa, da));
        case CompOpLighten:
            return each(
                [&](double sc, double dc) {
                    return std::max(sc * da, dc * sa) + outside(sc, sa, dc, da);
                },
                unionAlpha(sa, da));
        case CompOpColorDodge:
            // With no destination alpha, dc / da would divide by zero; the source is taken
            // unchanged.
            if (da <= 0) return each([](double sc, double) { return sc; }, sa);
            return each(
                [&](double sc, double dc) {
                    // sc < sa keeps the divisor positive. With both opaque, sc = 0.5 and dc = 0.25
                    // give 0.25 / 0.5 = 0.5.
                    if (sc < sa) {
                        return std::min(1.0, (dc / da) * sa / (sa - sc)) * sa * da +
                               outside(sc, sa, dc, da);
                    }
                    if (dc > 0) return sa * da + outside(sc, sa, dc, da);
                    return sc * (1 - da);
                },
                unionAlpha(sa, da));
        case CompOpColorBurn:
            if (da <= 0) return each([](double sc, double) { return sc; }, sa);
            return each(
                [&](double sc, double dc) {
                    // sc is a divisor, so zero takes the branches below. With both opaque, sc =
                    // 0.5 and dc = 0.75 give 1 - 0.25 / 0.5 = 0.5.
                    if (sc > 0) {
                        return (1 - std::min(1.0, (1 - dc / da) * sa / sc)) * sa * da +
                               outside(sc, sa, dc, da);
                    }
                    if (dc > da) return dc * (1 - sa) + sa * da;
                    return dc * (1 - sa);
                },
                unionAlpha(sa, da));
        case CompOpHardLight:
            return each(
                [&](double sc, double dc) {
                    double rest = outside(sc, sa, dc, da);
                    if (2 * sc <= sa) return 2 * sc * dc + rest;
                    return sa * da - 2 * (da - dc) * (sa - sc) + rest;
                },
                unionAlpha(sa, da));
        case CompOpSoftLight:
            if (da <= 0) return each([](double sc, double) { return sc; }, sa);
            return each([&](double sc, double dc) { return softLight(sc, sa, dc, da); },
                        unionAlpha(sa, da));
        case CompOpDifference:
            // With both opaque this is the absolute difference: 0.75 and 0.25 give 1 - 0.5 = 0.5.
            return each(
                [&](double sc, double dc) { return sc + dc - 2 * std::min(sc * da, dc * sa); },
                unionAlpha(sa, da));
        case CompOpExclusion:
        default:
            return each(
                [&](double sc, double dc) {
                    return sc * da + dc * sa - 2 * sc * dc + outside(sc, sa, dc, da);
                },
                unionAlpha(sa, da));
    }
}

}  // namespace vrender::pixfmt
