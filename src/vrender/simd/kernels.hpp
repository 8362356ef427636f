// Processor-specific kernels for the hot pixel runs of 32-bit RGBA images.
//
// One implementation record is chosen at the first kernel call from the
// processor's features and kept for the life of the process. Every kernel
// writes exactly the bytes of the generic rule, so pictures never depend on
// the processor.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "vrender/simd/features.hpp"

namespace vrender::simd {

// Raw kernels: dst holds at least count pixels (4 bytes each). Colours are
// given as the bytes of R, G, B, A.
using FillFn = void (*)(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                        std::uint8_t a, int count);
using CopyMaskFn = void (*)(std::uint8_t* dst, const std::uint8_t* src, int count);
using GrayFn = void (*)(std::uint8_t* dst, const std::uint8_t* rgb, int count);
using BlendSolidHspanFn = void (*)(std::uint8_t* dst, const std::uint8_t* covers, int count,
                                   std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                                   bool premulSrc);
using BlendHlineFn = void (*)(std::uint8_t* dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                              std::uint8_t a, std::uint8_t cover, int count, bool premulSrc);
// covers may be null: every pixel then has coverage 255.
using BlendColorHspanFn = void (*)(std::uint8_t* dst, const std::uint8_t* srcColors,
                                   const std::uint8_t* covers, int count, bool premulSrc);
// The same runs of a plain colour into plain pixels: premultiply, blend and
// demultiply each pixel (over an opaque pixel a lerp of the colours).
using BlendSolidHspanPlainFn = void (*)(std::uint8_t* dst, const std::uint8_t* covers, int count,
                                        std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a);
using BlendHlinePlainFn = void (*)(std::uint8_t* dst, std::uint8_t r, std::uint8_t g,
                                   std::uint8_t b, std::uint8_t a, std::uint8_t cover, int count);
using PixelsFn = void (*)(std::uint8_t* dst, int count);
// Source-over of one plain colour (R, G, B, A at src) onto plain pixels, with
// inverse = 1 - A/255; false when the kernel declines the run.
using CompSrcOverFn = bool (*)(std::uint8_t* dst, const std::uint8_t* src, double inverse,
                               int count);

struct implementation {
    const char* name;
    FillFn fillRGBA;
    CopyMaskFn copyMask1U8;
    GrayFn rgb24ToGrayU8;
    BlendSolidHspanFn blendSolidHspanRGBA;
    BlendHlineFn blendHlineRGBA;
    BlendColorHspanFn blendColorHspanRGBA;
    BlendSolidHspanPlainFn blendSolidHspanPlainRGBA;
    BlendHlinePlainFn blendHlinePlainRGBA;
    PixelsFn premultiplyRGBA;
    PixelsFn demultiplyRGBA;
    CompSrcOverFn compSrcOverHspanRGBA;
};

// The record the selection table gives for a feature set.
const implementation& Select(const Features& f);
namespace detail {
extern std::atomic<const implementation*> active;
const implementation& ChooseActive();
}  // namespace detail

// The active record, chosen on first use from DetectFeatures(); after that
// one load, without a lock.
inline const implementation& Active() {
    const implementation* a = detail::active.load(std::memory_order_acquire);
    return a != nullptr ? *a : detail::ChooseActive();
}
// The generic record, and every record this processor can run.
const implementation& Generic();
std::vector<const implementation*> Available();

// Entry points of the active record. Each returns at once on a count <= 0 or a
// destination shorter than one pixel and never touches more than
// dst.size() / 4 pixels.
void FillRGBA(std::span<std::uint8_t> dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
              std::uint8_t a, int count);
void BlendSolidHspanRGBA(std::span<std::uint8_t> dst, std::span<const std::uint8_t> covers,
                         std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                         bool premulSrc);
void BlendHlineRGBA(std::span<std::uint8_t> dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                    std::uint8_t a, std::uint8_t cover, int count, bool premulSrc);
void BlendColorHspanRGBA(std::span<std::uint8_t> dst, std::span<const std::uint8_t> srcColors,
                         std::span<const std::uint8_t> covers, int count, bool premulSrc);
void BlendSolidHspanPlainRGBA(std::span<std::uint8_t> dst, std::span<const std::uint8_t> covers,
                              std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
void BlendHlinePlainRGBA(std::span<std::uint8_t> dst, std::uint8_t r, std::uint8_t g,
                         std::uint8_t b, std::uint8_t a, std::uint8_t cover, int count);
void PremultiplyRGBA(std::span<std::uint8_t> dst, int count);
void DemultiplyRGBA(std::span<std::uint8_t> dst, int count);
void CopyMask1U8(std::span<std::uint8_t> dst, std::span<const std::uint8_t> src, int count);
void Rgb24ToGrayU8(std::span<std::uint8_t> dst, std::span<const std::uint8_t> rgb, int count);
bool CompSrcOverPlainStraightHspanRGBA(std::span<std::uint8_t> dst, const std::uint8_t src[4],
                                       double inverse, int count);

}  // namespace vrender::simd
