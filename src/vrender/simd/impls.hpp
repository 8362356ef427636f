// The kernels of each instruction set, gathered into records by the
// selection table (kernels.cpp).
#pragma once

#include <cstdint>

namespace vrender::simd {

// The five kernels that every set declares, listed once so that their signatures agree with each
// other and with the record slots they fill. They take raw pointers and no buffer sizes, so the
// caller must bound count: dst has 4 bytes per pixel, covers 1. The list ends in a semicolon, so
// the macro is used without one.
#define VRENDER_SIMD_KERNELS                                                                       \
    void FillRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,               \
                  std::uint8_t a, int count);                                                      \
    void BlendSolidHspanRGBA(std::uint8_t* dst, const std::uint8_t* covers, int count,             \
                             std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,       \
                             bool premulSrc);                                                      \
    void BlendHlineRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,         \
                        std::uint8_t a, std::uint8_t cover, int count, bool premulSrc);            \
    void BlendSolidHspanPlainRGBA(std::uint8_t* dst, const std::uint8_t* covers, int count,        \
                                  std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a); \
    void BlendHlinePlainRGBA(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,    \
                             std::uint8_t a, std::uint8_t cover, int count);

namespace generic {
// This set has a function for each slot of a record; the other records borrow from it where they
// have none of their own.
VRENDER_SIMD_KERNELS
void BlendColorHspanRGBA(std::uint8_t* dst, const std::uint8_t* srcColors,
                         const std::uint8_t* covers, int count, bool premulSrc);
void CopyMask1U8(std::uint8_t* dst, const std::uint8_t* src, int count);
void Rgb24ToGrayU8(std::uint8_t* dst, const std::uint8_t* rgb, int count);
void PremultiplyRGBA(std::uint8_t* dst, int count);
void DemultiplyRGBA(std::uint8_t* dst, int count);
bool CompSrcOverHspanRGBA(std::uint8_t* dst, const std::uint8_t* src, double inverse, int count);
}  // namespace generic

namespace sse2 {
// Only the shared five: the SSE2 record takes its other six functions from generic.
VRENDER_SIMD_KERNELS
}  // namespace sse2

namespace sse41 {
VRENDER_SIMD_KERNELS
void BlendColorHspanRGBA(std::uint8_t* dst, const std::uint8_t* srcColors,
                         const std::uint8_t* covers, int count, bool premulSrc);
// The AVX2 record uses this one too, as well as the function after it.
void PremultiplyRGBA(std::uint8_t* dst, int count);
bool CompSrcOverHspanRGBA(std::uint8_t* dst, const std::uint8_t* src, double inverse, int count);
}  // namespace sse41

namespace avx2 {
// The row and colour runs of this set forward to sse41, so it needs SSE4.1 at run time as well.
VRENDER_SIMD_KERNELS
void BlendColorHspanRGBA(std::uint8_t* dst, const std::uint8_t* srcColors,
                         const std::uint8_t* covers, int count, bool premulSrc);
}  // namespace avx2

#undef VRENDER_SIMD_KERNELS

}  // namespace vrender::simd
