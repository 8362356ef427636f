// Compositing operators on normalised premultiplied values.
#pragma once

#include <cstdint>

namespace vrender::pixfmt {

enum CompOp : int {
    CompOpClear = 0,
    CompOpSrc,
    CompOpDst,
    CompOpSrcOver,
    CompOpDstOver,
    CompOpSrcIn,
    CompOpDstIn,
    CompOpSrcOut,
    CompOpDstOut,
    CompOpSrcAtop,
    CompOpDstAtop,
    CompOpXor,
    CompOpPlus,
    CompOpMultiply,
    CompOpScreen,
    CompOpOverlay,
    CompOpDarken,
    CompOpLighten,
    CompOpColorDodge,
    CompOpColorBurn,
    CompOpHardLight,
    CompOpSoftLight,
    CompOpDifference,
    CompOpExclusion,
};

// Source and destination as premultiplied colour (0..2) and alpha (3), all
// in [0, 1]. Writes the result into out; false when the operator leaves the
// destination as it is. Values above CompOpExclusion act as source-over.
bool ApplyCompOp(int op, const double s[4], const double d[4], double out[4]);

// A normalised value clamped to [0, 1] as a byte, rounded half up.
std::uint8_t StoreUnit(double v);

}  // namespace vrender::pixfmt
