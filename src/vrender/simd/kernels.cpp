/*
 * Routes pixel runs given as spans to one kernel set that suits the processor. Each set is a
 * constant record of function pointers; ChooseActive picks one through Select and publishes it in
 * an atomic pointer, and the choice then stays for the process. The public functions clamp the
 * pixel count to what the buffers hold, because the kernels get bare pointers. Runs with nothing
 * to do return before they reach a kernel.
 */
#include "vrender/simd/kernels.hpp"

#include <algorithm>
#include <mutex>

#include "vrender/simd/impls.hpp"

namespace vrender::simd {
namespace {

// Entries match the record's fields by position. Some neighbours share a signature, such as
// PremultiplyRGBA and DemultiplyRGBA, so swapping them would still compile.
constexpr implementation kGeneric{
    "generic",
    generic::FillRGBA,
    generic::CopyMask1U8,
    generic::Rgb24ToGrayU8,
    generic::BlendSolidHspanRGBA,
    generic::BlendHlineRGBA,
    generic::BlendColorHspanRGBA,
    generic::BlendSolidHspanPlainRGBA,
    generic::BlendHlinePlainRGBA,
    generic::PremultiplyRGBA,
    generic::DemultiplyRGBA,
    generic::CompSrcOverHspanRGBA,
};

#if defined(__x86_64__)
// Built for 64-bit x86 only; other targets have just the generic record.
constexpr implementation kSSE2{
    "sse2",
    sse2::FillRGBA,
    generic::CopyMask1U8,
    generic::Rgb24ToGrayU8,
    sse2::BlendSolidHspanRGBA,
    sse2::BlendHlineRGBA,
    generic::BlendColorHspanRGBA,
    sse2::BlendSolidHspanPlainRGBA,
    sse2::BlendHlinePlainRGBA,
    generic::PremultiplyRGBA,
    generic::DemultiplyRGBA,
    generic::CompSrcOverHspanRGBA,
};

constexpr implementation kSSE41{
    "sse41",
    sse2::FillRGBA,
    generic::CopyMask1U8,
    generic::Rgb24ToGrayU8,
    sse41::BlendSolidHspanRGBA,
    sse41::BlendHlineRGBA,
    sse41::BlendColorHspanRGBA,
    sse41::BlendSolidHspanPlainRGBA,
    sse41::BlendHlinePlainRGBA,
    sse41::PremultiplyRGBA,
    generic::DemultiplyRGBA,
    sse41::CompSrcOverHspanRGBA,
};

constexpr implementation kAVX2{
    "avx2",
    avx2::FillRGBA,
    generic::CopyMask1U8,
    generic::Rgb24ToGrayU8,
    avx2::BlendSolidHspanRGBA,
    avx2::BlendHlineRGBA,
    avx2::BlendColorHspanRGBA,
    avx2::BlendSolidHspanPlainRGBA,
    avx2::BlendHlinePlainRGBA,
    sse41::PremultiplyRGBA,
    generic::DemultiplyRGBA,
    sse41::CompSrcOverHspanRGBA,
};
#endif

std::once_flag chooseOnce;

// Gives the whole pixels that both count and dst allow: 5 asked of a 10-byte dst gives 2. The
// count must not be negative, as the cast would make it huge and the result would be all of dst.
int pixels(std::span<std::uint8_t> dst, int count) {
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), dst.size() / 4));
}

}  // namespace

const implementation& Select(const Features& f) {
    // The force flag wins over every feature; after it the sets are tried from the widest down.
    if (f.ForceGeneric) return kGeneric;
#if defined(__x86_64__)
    if (f.HasAVX2) return kAVX2;
    if (!f.HasSSE2) return kGeneric;
    // The SSE4.1 set needs both flags; with only one of them the choice falls to SSE2.
    if (f.HasSSSE3 && f.HasSSE41) return kSSE41;
    return kSSE2;
#else
    return kGeneric;
#endif
}

namespace detail {

// Null until ChooseActive has run, then the address of a constant record that lives as long as the
// process.
std::atomic<const implementation*> active{nullptr};

const implementation& ChooseActive() {
    // One thread chooses while others wait, so the load below does not see null. A later
    // SetForceGeneric changes nothing here.
    std::call_once(chooseOnce,
                   [] { active.store(&Select(DetectFeatures()), std::memory_order_release); });
    return *active.load(std::memory_order_acquire);
}

}  // namespace detail

const implementation& Generic() {
    return kGeneric;
}

std::vector<const implementation*> Available() {
    std::vector<const implementation*> out{&kGeneric};
#if defined(__x86_64__)
    // ForceGeneric is not looked at, so the list holds what the processor can run, whichever set
    // is active.
    Features f = DetectFeatures();
    if (f.HasSSE2) out.push_back(&kSSE2);
    if (f.HasSSE2 && f.HasSSSE3 && f.HasSSE41) out.push_back(&kSSE41);
    if (f.HasAVX2) out.push_back(&kAVX2);
#endif
    return out;
}

void FillRGBA(std::span<std::uint8_t> dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
              std::uint8_t a, int count) {
    // Fewer than 4 bytes hold no whole pixel.
    if (count <= 0 || dst.size() < 4) return;
    Active().fillRGBA(dst.data(), r, g, b, a, pixels(dst, count));
}

void BlendSolidHspanRGBA(std::span<std::uint8_t> dst, std::span<const std::uint8_t> covers,
                         std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                         bool premulSrc) {
    if (covers.empty() || dst.size() < 4) return;
    // The covers set the length here, and the cap at 1 << 30 makes it fit an int before the cast.
    // Ten covers over 32 bytes of dst give 8 pixels.
    int count = pixels(dst, static_cast<int>(std::min<std::size_t>(covers.size(), 1u << 30)));
    Active().blendSolidHspanRGBA(dst.data(), covers.data(), count, r, g, b, a, premulSrc);
}

void BlendHlineRGBA(std::span<std::uint8_t> dst, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                    std::uint8_t a, std::uint8_t cover, int count, bool premulSrc) {
    if (count <= 0 || dst.size() < 4) return;
    Active().blendHlineRGBA(dst.data(), r, g, b, a, cover, pixels(dst, count), premulSrc);
}

void BlendColorHspanRGBA(std::span<std::uint8_t> dst, std::span<const std::uint8_t> srcColors,
                         std::span<const std::uint8_t> covers, int count, bool premulSrc) {
    if (count <= 0 || dst.size() < 4) return;
    count = std::min(pixels(dst, count), static_cast<int>(srcColors.size() / 4));
    // Empty covers set no limit and go on as null, which stands for full cover.
    if (!covers.empty()) count = std::min(count, static_cast<int>(covers.size()));
    if (count <= 0) return;
    Active().blendColorHspanRGBA(dst.data(), srcColors.data(),
                                 covers.empty() ? nullptr : covers.data(), count, premulSrc);
}

void BlendSolidHspanPlainRGBA(std::span<std::uint8_t> dst, std::span<const std::uint8_t> covers,
                              std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (covers.empty() || dst.size() < 4) return;
    int count = pixels(dst, static_cast<int>(std::min<std::size_t>(covers.size(), 1u << 30)));
    Active().blendSolidHspanPlainRGBA(dst.data(), covers.data(), count, r, g, b, a);
}

void BlendHlinePlainRGBA(std::span<std::uint8_t> dst, std::uint8_t r, std::uint8_t g,
                         std::uint8_t b, std::uint8_t a, std::uint8_t cover, int count) {
    if (count <= 0 || dst.size() < 4) return;
    Active().blendHlinePlainRGBA(dst.data(), r, g, b, a, cover, pixels(dst, count));
}

void PremultiplyRGBA(std::span<std::uint8_t> dst, int count) {
    if (count <= 0 || dst.size() < 4) return;
    Active().premultiplyRGBA(dst.data(), pixels(dst, count));
}

void DemultiplyRGBA(std::span<std::uint8_t> dst, int count) {
    if (count <= 0 || dst.size() < 4) return;
    Active().demultiplyRGBA(dst.data(), pixels(dst, count));
}

void CopyMask1U8(std::span<std::uint8_t> dst, std::span<const std::uint8_t> src, int count) {
    // The shortest of the three decides; a negative count survives the min and is caught by the
    // next test.
    count = std::min({count, static_cast<int>(dst.size()), static_cast<int>(src.size())});
    if (count <= 0) return;
    Active().copyMask1U8(dst.data(), src.data(), count);
}

void Rgb24ToGrayU8(std::span<std::uint8_t> dst, std::span<const std::uint8_t> rgb, int count) {
    count = std::min({count, static_cast<int>(dst.size()), static_cast<int>(rgb.size() / 3)});
    if (count <= 0) return;
    Active().rgb24ToGrayU8(dst.data(), rgb.data(), count);
}

bool CompSrcOverPlainStraightHspanRGBA(std::span<std::uint8_t> dst, const std::uint8_t src[4],
                                       double inverse, int count) {
    // An empty run counts as done, so false can come only from a kernel. The parameter src is a
    // plain pointer despite its [4], so its length is not checked.
    if (count <= 0 || dst.size() < 4) return true;
    return Active().compSrcOverHspanRGBA(dst.data(), src, inverse, pixels(dst, count));
}

}  // namespace vrender::simd
