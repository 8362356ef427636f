/*
 * Holds the vector pixel kernels to the results of the generic ones, byte for byte. It starts with
 * the rounded byte product they rest on, then checks which implementation is selected for a set of
 * processor features. The main test builds seeded random input, runs each kernel in the generic
 * and in every other available implementation on copies of the same buffer, and compares the
 * buffers. The last tests call the public entry points, which take spans, and check that lengths
 * and counts are respected.
 */
#include "vrender/simd/kernels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "vrender/color/rgba8.hpp"
#include "vrender/simd/lanes_sse2.hpp"

namespace vrender::simd {
namespace {

TEST(KernelLanes, Mul255IsTheRoundedProductForEveryPair) {
    for (int x = 0; x < 256; ++x) {
        // Each store tests eight values of y, so 32 rounds cover 0..255 for every x.
        for (int y = 0; y < 256; y += 8) {
            // _mm_store_si128 requires an address aligned to 16 bytes.
            alignas(16) std::int16_t out[8];
            // _mm_setr_epi16 puts its first argument in the lowest lane, so out[k] belongs to y +
            // k; _mm_set_epi16 would reverse the order.
            _mm_store_si128(
                reinterpret_cast<__m128i*>(out),
                lanes::Mul255(_mm_set1_epi16(static_cast<short>(x)),
                              _mm_setr_epi16(y, y + 1, y + 2, y + 3, y + 4, y + 5, y + 6, y + 7)));
            for (int k = 0; k < 8; ++k)
                ASSERT_EQ(out[k], color::RGBA8Multiply(x, y + k)) << x << " * " << y + k;
        }
    }
}

TEST(KernelSelection, FirstMatchingRowOfTheTableWins) {
    auto feats = [](bool sse2, bool ssse3, bool sse41, bool avx2, bool force) {
        Features f;
        f.HasSSE2 = sse2;
        f.HasSSSE3 = ssse3;
        f.HasSSE41 = sse41;
        f.HasAVX2 = avx2;
        f.ForceGeneric = force;
        return f;
    };
    struct Case {
        Features f;
        std::string want;
    };
    // The force switch beats every feature. The sse41 row also needs SSSE3: without it, SSE4.1
    // falls back to sse2, and SSSE3 without SSE4.1 does so too.
    const Case cases[] = {
        {feats(true, true, true, true, true), "generic"},
        {feats(true, true, true, true, false), "avx2"},
        {feats(false, false, false, false, false), "generic"},
        {feats(true, true, true, false, false), "sse41"},
        {feats(true, false, true, false, false), "sse2"},
        {feats(true, true, false, false, false), "sse2"},
    };
    for (const Case& c : cases) EXPECT_EQ(Select(c.f).name, c.want);
}

TEST(KernelSelection, ActiveRecordFollowsTheFeaturesAndTheForceSwitch) {
    const char* env = std::getenv("MORVANE_VRENDER_GENERIC");
    // The switch counts as on when the variable is set, not empty and does not begin with '0'. The
    // null test must come first, as getenv returns null for an unset variable.
    bool forced = env != nullptr && *env != '\0' && *env != '0';
    EXPECT_EQ(DetectFeatures().ForceGeneric, forced);
    EXPECT_STREQ(Active().name, Select(DetectFeatures()).name);
    if (forced) {
        EXPECT_STREQ(Active().name, "generic");
    }
}

// Seeded random input for one kernel call, and how to print it.
struct Input {
    std::uint32_t seed;
    int count;
    int offset;  // bytes before the run, to vary its alignment
    std::uint8_t r, g, b, a, cover;
    bool premul;
    std::vector<std::uint8_t> dst, src, covers;

    // The bytes are cast to int because a stream prints std::uint8_t as a character. Seed and
    // count together determine the whole input, so they suffice to rebuild it.
    std::string describe(const implementation& impl, const char* kernel) const {
        std::ostringstream os;
        os << impl.name << "." << kernel << " differs from generic; reproduce with seed=" << seed
           << " count=" << count << " offset=" << offset << " colour=(" << int(r) << "," << int(g)
           << "," << int(b) << "," << int(a) << ") cover=" << int(cover) << " premul=" << premul;
        return os.str();
    }
};

// Covers hold every value 0..255 in random order, then runs of 0 and 255 (some
// long, as inside a shape) so the vectors' whole-group shortcuts are taken as
// well.
Input makeInput(std::uint32_t seed, int count) {
    // Everything random is drawn from this one generator, so adding or moving a draw changes all
    // later values of the same seed.
    std::mt19937 rng(seed);
    Input in;
    in.seed = seed;
    in.count = count;
    // Alphas at the ends and around the middle, where rounding and shortcuts matter. About half
    // the seeds pick from this list, and 255 fills three of its eight places, so opaque colours
    // come up often.
    const std::uint8_t alphas[] = {0, 1, 127, 128, 254, 255, 255, 255};
    in.r = std::uint8_t(rng());
    in.g = std::uint8_t(rng());
    in.b = std::uint8_t(rng());
    in.a = rng() % 2 ? alphas[rng() % 8] : std::uint8_t(rng());
    in.cover = rng() % 3 == 0 ? 255 : std::uint8_t(rng());
    in.premul = rng() % 4 == 0;
    in.offset = static_cast<int>(seed % 32);
    // The offset is at most 31, so the 48 spare bytes leave at least 17 after the run to show a
    // write past its end.
    in.dst.resize(4 * static_cast<std::size_t>(count) + 48);
    for (auto& v : in.dst) v = std::uint8_t(rng());
    in.src.resize(4 * static_cast<std::size_t>(count));
    for (auto& v : in.src) v = std::uint8_t(rng());
    for (int i = 0; i < count; ++i) {
        // About one source pixel in five becomes fully transparent or fully opaque, values that
        // random bytes rarely hit.
        if (rng() % 5 == 0) in.src[4 * i + 3] = rng() % 2 ? 0 : 255;
    }
    std::vector<std::uint8_t> all(256);
    std::iota(all.begin(), all.end(), 0);
    std::shuffle(all.begin(), all.end(), rng);
    in.covers.reserve(count);
    // Blocks are appended whole and may overshoot, so the list is cut to count afterwards. A count
    // of 0 never enters the loop.
    while (static_cast<int>(in.covers.size()) < count) {
        switch (rng() % 4) {
            case 0:
                in.covers.insert(in.covers.end(), all.begin(), all.end());
                break;
            case 1:
                in.covers.insert(in.covers.end(), 1 + rng() % 20, 255);
                break;
            case 2:
                // 30 to 149 full covers in a row, long enough to fill several vector groups at any
                // starting position.
                in.covers.insert(in.covers.end(), 30 + rng() % 120, 255);
                break;
            default:
                in.covers.insert(in.covers.end(), 1 + rng() % 20, 0);
        }
    }
    in.covers.resize(count);
    return in;
}

using Kernel = void (*)(const implementation&, Input&, std::uint8_t* dst);

struct KernelCase {
    const char* name;
    Kernel run;
};

// Each lambda fits one kernel's own parameters to the common Kernel signature. Since none captures
// anything, they convert to plain function pointers. A kernel is compared only if it has an entry
// here, and its name appears in the failure message.
const KernelCase kKernels[] = {
    {"fillRGBA", [](const implementation& k, Input& in,
                    std::uint8_t* d) { k.fillRGBA(d, in.r, in.g, in.b, in.a, in.count); }},
    {"blendSolidHspanRGBA",
     [](const implementation& k, Input& in, std::uint8_t* d) {
         k.blendSolidHspanRGBA(d, in.covers.data(), in.count, in.r, in.g, in.b, in.a, in.premul);
     }},
    {"blendHlineRGBA",
     [](const implementation& k, Input& in, std::uint8_t* d) {
         k.blendHlineRGBA(d, in.r, in.g, in.b, in.a, in.cover, in.count, in.premul);
     }},
    {"blendColorHspanRGBA",
     [](const implementation& k, Input& in, std::uint8_t* d) {
         k.blendColorHspanRGBA(d, in.src.data(), in.covers.data(), in.count, in.premul);
     }},
    {"blendColorHspanRGBA without covers",
     [](const implementation& k, Input& in, std::uint8_t* d) {
         // A null covers pointer is a separate path of the kernel, so it gets its own entry.
         k.blendColorHspanRGBA(d, in.src.data(), nullptr, in.count, in.premul);
     }},
    {"blendSolidHspanPlainRGBA",
     [](const implementation& k, Input& in, std::uint8_t* d) {
         k.blendSolidHspanPlainRGBA(d, in.covers.data(), in.count, in.r, in.g, in.b, in.a);
     }},
    {"blendHlinePlainRGBA",
     [](const implementation& k, Input& in, std::uint8_t* d) {
         k.blendHlinePlainRGBA(d, in.r, in.g, in.b, in.a, in.cover, in.count);
     }},
    {"premultiplyRGBA",
     [](const implementation& k, Input& in, std::uint8_t* d) { k.premultiplyRGBA(d, in.count); }},
    {"demultiplyRGBA",
     [](const implementation& k, Input& in, std::uint8_t* d) { k.demultiplyRGBA(d, in.count); }},
};

// Every vector kernel against the generic one: all 256 coverages, many
// colours, alignments and tail lengths, over random pixels and over opaque
// ones with a few translucent; the bytes around the run must stay as they
// were.
TEST(Kernels, EveryVectorKernelGivesTheGenericBytes) {
    const implementation& ref = Generic();
    for (const implementation* impl : Available()) {
        // The generic implementation is recognised by address, which avoids comparing it with
        // itself.
        if (impl == &ref) continue;
        for (const KernelCase& kc : kKernels) {
            for (std::uint32_t seed = 1; seed <= 600; ++seed) {
                // Every third seed gives 256 to 296 pixels, room for a full set of cover values.
                // The others give 0 to 36 pixels, which brings in empty runs and every short tail.
                int count =
                    seed % 3 == 0 ? 256 + static_cast<int>(seed % 41) : static_cast<int>(seed % 37);
                Input in = makeInput(seed, count);
                if (seed % 2 == 0) {
                    std::mt19937 rng(seed);
                    for (std::size_t i = 3; i < in.dst.size(); i += 4)
                        in.dst[i] = rng() % 64 == 0 ? std::uint8_t(rng()) : 255;
                }
                // The kernels write in place, so each implementation gets its own copy of the same
                // starting bytes.
                std::vector<std::uint8_t> want = in.dst, got = in.dst;
                kc.run(ref, in, want.data() + in.offset);
                kc.run(*impl, in, got.data() + in.offset);
                ASSERT_EQ(got, want) << in.describe(*impl, kc.name);
            }
        }
    }
}

TEST(Kernels, EntryPointsStayInsideTheDestination) {
    // 64 covers and 256 colour bytes are enough for the 64 pixels requested below, so only the
    // destination can limit the run.
    std::vector<std::uint8_t> covers(64, 200);
    std::vector<std::uint8_t> colors(256, 255);
    for (int len : {0, 3, 4, 7, 13, 30}) {
        std::vector<std::uint8_t> buf(130, 0x5A);
        std::span<std::uint8_t> dst(buf.data(), static_cast<std::size_t>(len));
        FillRGBA(dst, 1, 2, 3, 4, 64);
        // This entry point takes no count: the number of covers stands for it, and the shorter
        // destination has to cut it.
        BlendSolidHspanRGBA(dst, covers, 9, 9, 9, 200, false);
        BlendHlineRGBA(dst, 9, 9, 9, 200, 100, 64, false);
        BlendColorHspanRGBA(dst, colors, covers, 64, false);
        BlendSolidHspanPlainRGBA(dst, covers, 9, 9, 9, 200);
        BlendHlinePlainRGBA(dst, 9, 9, 9, 200, 100, 64);
        PremultiplyRGBA(dst, 64);
        DemultiplyRGBA(dst, 64);
        // Only whole pixels may be written, so the length is rounded down to a multiple of 4: 13
        // bytes hold three pixels and byte 12 must stay as it was, while 3 bytes hold none.
        for (std::size_t i = static_cast<std::size_t>(len / 4) * 4; i < buf.size(); ++i) {
            ASSERT_EQ(buf[i], 0x5A) << "dst of " << len << " bytes, byte " << i;
        }
    }
}

TEST(Kernels, NonPositiveCountsDoNothing) {
    std::vector<std::uint8_t> buf(16, 7);
    FillRGBA(buf, 1, 2, 3, 4, 0);
    // Read as an unsigned number, -5 would be a huge count, so negative values have to be caught
    // before any such conversion.
    FillRGBA(buf, 1, 2, 3, 4, -5);
    BlendHlineRGBA(buf, 1, 2, 3, 255, 255, -1, false);
    // With no count to pass, the empty cover span is what makes this a run of zero pixels.
    BlendSolidHspanRGBA(buf, {}, 1, 2, 3, 255, false);
    BlendHlinePlainRGBA(buf, 1, 2, 3, 255, 255, -1);
    BlendSolidHspanPlainRGBA(buf, {}, 1, 2, 3, 255);
    EXPECT_EQ(buf, std::vector<std::uint8_t>(16, 7));
}

}  // namespace
}  // namespace vrender::simd
