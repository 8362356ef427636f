// The stereo pipeline as a wavefront, shared by the per-instruction-set files.
//
// Stages in pipeline order: the upsampler's stages 0..U-1, the waveshaping
// stages, the downsampler's stages 0..U-1. At step s stage g works on sample
// s - g, so every stage of a step is independent of the others; stages run
// last to first so each reads what its predecessor made in the step before.
// The waveshaping is cut into several stages: one tanh is a long chain of
// dependent operations, and in pieces those of consecutive samples run side
// by side; the low-pass's serial recurrence then no longer waits on a whole
// tanh. Every value is computed exactly as the plain per-sample code computes
// it.
//
// Before including, a file defines in an unnamed namespace a struct V with the
// lane type V::T and the operations used below. Everything here has internal
// linkage so no function built for one instruction set is shared with another.

#include <type_traits>

namespace dsp::shaper {
namespace {

#define MORVANE_INLINE inline __attribute__((always_inline))
#define MORVANE_LAMBDA_INLINE __attribute__((always_inline))

// y = a (x - previousOutput) + previousInput, rounded to float.
template <class V>
MORVANE_INLINE typename V::T section(const StageLanes& st, typename V::T x,
                                     typename V::T previousInput, typename V::T previousOutput) {
    return V::toFloat(
        V::add(V::mul(V::load(st.coefficient), V::sub(x, previousOutput)), previousInput));
}

template <class V>
MORVANE_INLINE typename V::T stage(StageLanes& st, typename V::T x) {
    const typename V::T y =
        section<V>(st, x, V::load(st.previousInput), V::load(st.previousOutput));
    V::store(st.previousInput, x);
    V::store(st.previousOutput, y);
    return y;
}

// The same for a chain's last stage: with an odd count the chain-1 lanes have
// no section there and pass x through.
// `pass` is Lanes::chain1Pass, loaded.
template <class V>
MORVANE_INLINE typename V::T lastStage(StageLanes& st, typename V::T x, typename V::T pass) {
    const typename V::T y = V::select(
        pass, x, section<V>(st, x, V::load(st.previousInput), V::load(st.previousOutput)));
    V::store(st.previousInput, x);
    V::store(st.previousOutput, y);
    return y;
}

MORVANE_INLINE __m128d toFloat2(__m128d v) {
    return _mm_cvtps_pd(_mm_cvtpd_ps(v));
}

// The rational tanh in two stages: the polynomial, then the quotient.
template <class V>
struct PublishedShaping {
    using T = typename V::T;
    static constexpr int kStages = 2;

    explicit PublishedShaping(const Lanes& l) : shaped(V::load(l.shaped)), x(shaped), p(shaped) {}
    void save(Lanes& l) const { V::store(l.shaped, shaped); }

    // Stage i (0 or 1) where active(i).
    template <class Active>
    MORVANE_INLINE void run(T in, Active active) {
        if (active(1)) {
            const T a = V::abs(x);
            const T r = V::div(V::mul(x, p), V::add(V::set(1), V::mul(p, a)));
            shaped =
                V::swapChains(V::toFloat(V::select(V::atLeast(a, 64), V::unitWithSignOf(x), r)));
        }
        if (active(0)) {
            const T a = V::abs(in);
            x = in;
            p = V::add(
                V::set(1.0397137987815832),
                V::mul(a,
                       V::add(V::set(0.5495375817049513),
                              V::mul(a, V::add(V::set(2.1318413910407057),
                                               V::mul(a, V::add(V::set(-1.4606006922712824),
                                                                V::mul(V::set(0.9199635834677016),
                                                                       a))))))));
        }
    }

    // The downsampler's input, chains swapped: it feeds `second` to chain 0.
    T shaped;
    T x, p;  // stage 0 -> 1
};

// The exponential tanh in three stages (t = m + f; e = p(f) 2^m; the quotient
// and the limits), then the low-pass of both channels, first sample then
// second.
template <class V>
struct RetainedShaping {
    using T = typename V::T;
    static constexpr int kStages = 4;

    explicit RetainedShaping(const Lanes& l)
        : shaped(V::load(l.shaped)),
          x1(shaped),
          m1(shaped),
          f1(shaped),
          x2(shaped),
          e2(shaped),
          v3(shaped),
          B0(_mm_load_pd(l.B0)),
          B1(_mm_load_pd(l.B1)),
          B2(_mm_load_pd(l.B2)),
          A1(_mm_load_pd(l.A1)),
          A2(_mm_load_pd(l.A2)),
          d0(_mm_load_pd(l.d0)),
          d1(_mm_load_pd(l.d1)) {}

    void save(Lanes& l) const {
        V::store(l.shaped, shaped);
        _mm_store_pd(l.d0, d0);
        _mm_store_pd(l.d1, d1);
    }

    // y = B0 v + d0; d0 = B1 v - A1 y + d1; d1 = B2 v - A2 y; passes y on
    // rounded to float. The low-pass is first order (B2 = A2 = 0, which the
    // caller checks), so d1 is a zero, or NaN only once y is NaN for good.
    // Adding a zero to B1 v - A1 y changes no bit unless that difference is
    // -0, which needs v = -0, and the exponential tanh never gives -0 (for
    // x near 0 it gives +0). So d1 is only computed for a step's second
    // sample, as the state it leaves.
    template <bool Last>
    MORVANE_INLINE __m128d lowpass(__m128d v) {
        const __m128d y = _mm_add_pd(_mm_mul_pd(B0, v), d0);
        d0 = _mm_sub_pd(_mm_mul_pd(B1, v), _mm_mul_pd(A1, y));
        if constexpr (Last) d1 = _mm_sub_pd(_mm_mul_pd(B2, v), _mm_mul_pd(A2, y));
        return toFloat2(y);
    }

    // Stage i (0 to 3) where active(i).
    template <class Active>
    MORVANE_INLINE void run(T in, Active active) {
        const T one = V::set(1);
        if (active(3)) {
            const __m128d first = lowpass<false>(V::chain0(v3));
            const __m128d second = lowpass<true>(V::chain1(v3));
            shaped = V::swapChains(V::join(first, second));
        }
        if (active(2)) {
            const T r = V::toFloat(V::div(V::sub(e2, one), V::add(one, e2)));
            v3 = V::select(V::isNaN(x2), x2,
                           V::select(V::atLeast(V::abs(x2), 32), V::unitWithSignOf(x2), r));
        }
        if (active(1)) {
            const T f = f1;
            const T p = V::add(
                one,
                V::mul(
                    f,
                    V::add(
                        V::set(0.6931183338165283),
                        V::mul(f,
                               V::add(V::set(0.24023962020874023),
                                      V::mul(f, V::add(V::set(0.05595384165644646),
                                                       V::mul(f, V::set(0.0096054058521986)))))))));
            x2 = x1;
            e2 = V::toFloat(V::mul(p, V::pow2(m1)));
        }
        if (active(0)) {
            const T t = V::toFloat(V::mul(V::set(2.885390043258667), in));
            x1 = in;
            m1 = V::roundEven(t);
            f1 = V::sub(t, m1);
        }
    }

    T shaped;
    T x1, m1, f1;  // stage 0 -> 1: the input, m and f of t = m + f
    T x2, e2;      // stage 1 -> 2: the input, e ~ exp(2x)
    T v3;          // stage 2 -> 3: the tanh
    __m128d B0, B1, B2, A1, A2, d0, d1;
};

template <class V, bool Retained>
using Shaping = std::conditional_t<Retained, RetainedShaping<V>, PublishedShaping<V>>;

// Stage G alone (0..depth-1) on sample s - G, its state in memory: the
// upsampler's sections 0..S-1, the waveshaping stages, the downsampler's.
template <class V, class W, int S, int G>
MORVANE_INLINE void stageAt(Lanes& l, W& w, const float* const in[2], float* const out[2], int s,
                            bool stereo) {
    constexpr int downFrom = S + W::kStages;
    if constexpr (G >= downFrom) {
        constexpr int j = G - downFrom;
        typename V::T x = w.shaped;
        if constexpr (j > 0) x = V::load(l.down[j - 1].previousOutput);
        if constexpr (j == S - 1) {
            V::storeOutput(out, s - G, lastStage<V>(l.down[j], x, V::load(l.chain1Pass)), stereo);
        } else {
            stage<V>(l.down[j], x);
        }
    } else if constexpr (G >= S) {
        w.run(V::load(l.up[S - 1].previousOutput), [](int i) { return i == G - S; });
    } else {
        typename V::T x;
        if constexpr (G == 0) {
            x = V::input(in, s, stereo);
        } else {
            x = V::load(l.up[G - 1].previousOutput);
        }
        if constexpr (G == S - 1) {
            lastStage<V>(l.up[G], x, V::load(l.chain1Pass));
        } else {
            stage<V>(l.up[G], x);
        }
    }
}

// One step of the pipeline filling or draining: stages hi down to lo (the
// ones whose sample lies within the call), entered at hi, with no test for
// the stages outside.
template <class V, class W, int S>
void partialStep(Lanes& l, W& w, const float* const in[2], float* const out[2], int s, int lo,
                 int hi, bool stereo) {
    constexpr int depth = 2 * S + W::kStages;
    static_assert(depth <= 36, "more stages than the cases below");
    switch (hi) {
#define MORVANE_STAGE(g)                                   \
    case g:                                                \
        if constexpr (g < depth) {                         \
            stageAt<V, W, S, g>(l, w, in, out, s, stereo); \
            if (lo == g) return;                           \
        }                                                  \
        [[fallthrough]];
        MORVANE_STAGE(35)
        MORVANE_STAGE(34)
        MORVANE_STAGE(33)
        MORVANE_STAGE(32)
        MORVANE_STAGE(31)
        MORVANE_STAGE(30)
        MORVANE_STAGE(29)
        MORVANE_STAGE(28)
        MORVANE_STAGE(27)
        MORVANE_STAGE(26)
        MORVANE_STAGE(25)
        MORVANE_STAGE(24)
        MORVANE_STAGE(23)
        MORVANE_STAGE(22)
        MORVANE_STAGE(21)
        MORVANE_STAGE(20)
        MORVANE_STAGE(19)
        MORVANE_STAGE(18)
        MORVANE_STAGE(17)
        MORVANE_STAGE(16)
        MORVANE_STAGE(15)
        MORVANE_STAGE(14)
        MORVANE_STAGE(13)
        MORVANE_STAGE(12)
        MORVANE_STAGE(11)
        MORVANE_STAGE(10)
        MORVANE_STAGE(9)
        MORVANE_STAGE(8)
        MORVANE_STAGE(7)
        MORVANE_STAGE(6)
        MORVANE_STAGE(5)
        MORVANE_STAGE(4)
        MORVANE_STAGE(3)
        MORVANE_STAGE(2)
        MORVANE_STAGE(1)
        MORVANE_STAGE(0)
#undef MORVANE_STAGE
        default:
            break;
    }
}

// Stages G down to Lo of step s, all within the call: the filling and
// draining steps of a call at least as long as the pipeline is deep, laid
// out at compile time (no entry switch, no test per stage).
template <class V, class W, int S, int G, int Lo>
MORVANE_INLINE void stagesDown(Lanes& l, W& w, const float* const in[2], float* const out[2],
                               int s, bool stereo) {
    stageAt<V, W, S, G>(l, w, in, out, s, stereo);
    if constexpr (G > Lo) stagesDown<V, W, S, G - 1, Lo>(l, w, in, out, s, stereo);
}

// Filling steps K to depth - 2 (step K runs stages K down to 0).
template <class V, class W, int S, int K>
MORVANE_INLINE void fillSteps(Lanes& l, W& w, const float* const in[2], float* const out[2],
                              bool stereo) {
    constexpr int depth = 2 * S + W::kStages;
    if constexpr (K < depth - 1) {
        stagesDown<V, W, S, K, 0>(l, w, in, out, K, stereo);
        fillSteps<V, W, S, K + 1>(l, w, in, out, stereo);
    }
}

// Draining steps K to depth - 1 (the K-th after the last sample runs stages
// depth - 1 down to K).
template <class V, class W, int S, int K>
MORVANE_INLINE void drainSteps(Lanes& l, W& w, const float* const in[2], float* const out[2],
                               int frames, bool stereo) {
    constexpr int depth = 2 * S + W::kStages;
    if constexpr (K < depth) {
        stagesDown<V, W, S, depth - 1, K>(l, w, in, out, frames - 1 + K, stereo);
        drainSteps<V, W, S, K + 1>(l, w, in, out, frames, stereo);
    }
}

// Pipelines up to this depth fill and drain through the laid-out steps.
inline constexpr int kLaidOutDepth = 20;

// Every stage busy, S stages per chain: the sections' state stays in
// registers from the first full step to the last.
template <class V, class W, int S>
W registerSteps(Lanes& l, W w, const float* const in[2], float* const out[2], int s, int end,
                bool stereo) {
    using T = typename V::T;
    constexpr int depth = 2 * S + W::kStages;
    const bool odd = l.oddCount;
    // Mono runs as stereo, the second lanes reading and writing the first
    // channel's buffers (its outputs are stored first, so the first
    // channel's stand): no test per sample.
    const float* const input[2] = {in[0], stereo ? in[1] : in[0]};
    float* const output[2] = {out[0], stereo ? out[1] : out[0]};
    T upIn[S], upOut[S], downIn[S], downOut[S];
#pragma GCC unroll 16
    for (int j = 0; j < S; ++j) {
        upIn[j] = V::load(l.up[j].previousInput);
        upOut[j] = V::load(l.up[j].previousOutput);
        downIn[j] = V::load(l.down[j].previousInput);
        downOut[j] = V::load(l.down[j].previousOutput);
    }
    for (; s < end; ++s) {
#pragma GCC unroll 16
        for (int j = S - 1; j >= 0; --j) {
            const T x = j == 0 ? w.shaped : downOut[j - 1];
            T y = section<V>(l.down[j], x, downIn[j], downOut[j]);
            if (j == S - 1) y = V::keepChain1(y, x, odd);
            downIn[j] = x;
            downOut[j] = y;
        }
        V::storeOutput(output, s - depth + 1, downOut[S - 1], true);
        w.run(upOut[S - 1], [](int) { return true; });
        const T sample = V::input(input, s, true);
#pragma GCC unroll 16
        for (int j = S - 1; j >= 0; --j) {
            const T x = j == 0 ? sample : upOut[j - 1];
            T y = section<V>(l.up[j], x, upIn[j], upOut[j]);
            if (j == S - 1) y = V::keepChain1(y, x, odd);
            upIn[j] = x;
            upOut[j] = y;
        }
    }
#pragma GCC unroll 16
    for (int j = 0; j < S; ++j) {
        V::store(l.up[j].previousInput, upIn[j]);
        V::store(l.up[j].previousOutput, upOut[j]);
        V::store(l.down[j].previousInput, downIn[j]);
        V::store(l.down[j].previousOutput, downOut[j]);
    }
    return w;
}

// Every stage busy, more stages than registers: each chain's outputs of the
// last two steps in two rows that swap roles every step. A stage reads its
// predecessor's output of the step before (its input, which is also the
// next stage's subtrahend, so loaded once) and of the step before that (its
// previous input), and its own of the step before; it writes only its own
// entry of the current row. So a section costs one load, its three
// operations, the rounding and one store. The sections' state goes into the
// rows at the start and back at the end.
template <class V, class W, int S>
W rowSteps(Lanes& l, W w, const float* const in[2], float* const out[2], int s, int end,
           bool stereo) {
    using T = typename V::T;
    constexpr int depth = 2 * S + W::kStages;
    const bool odd = l.oddCount;
    // Mono as stereo, as in registerSteps.
    const float* const input[2] = {in[0], stereo ? in[1] : in[0]};
    float* const output[2] = {out[0], stereo ? out[1] : out[0]};
    StageLanes* const up = l.up;
    StageLanes* const down = l.down;
    // [0] is the up chain, [1] the down chain; `last` holds the outputs of
    // step s - 1, `older` those of step s - 2 until this step replaces them.
    // In memory on purpose: there are more than the registers hold.
    double(*last)[kMaxStages][4] = l.rows[0];
    double(*older)[kMaxStages][4] = l.rows[1];
#pragma GCC unroll 16
    for (int j = 0; j < S; ++j) {
        V::store(last[0][j], V::load(up[j].previousOutput));
        V::store(last[1][j], V::load(down[j].previousOutput));
        if (j > 0) {
            V::store(older[0][j - 1], V::load(up[j].previousInput));
            V::store(older[1][j - 1], V::load(down[j].previousInput));
        }
    }
    T upFirstIn = V::load(up[0].previousInput);
    T downFirstIn = V::load(down[0].previousInput);
    using Row = double(*)[kMaxStages][4];
    const auto step = [&](int s, Row last, Row older) MORVANE_LAMBDA_INLINE {
        T prevOut = V::load(last[1][S - 1]);
#pragma GCC unroll 16
        for (int j = S - 1; j >= 0; --j) {
            const T x = j == 0 ? w.shaped : V::load(last[1][j - 1]);
            const T previousInput = j == 0 ? downFirstIn : V::load(older[1][j - 1]);
            T y = section<V>(down[j], x, previousInput, prevOut);
            if (j == S - 1) {
                y = V::keepChain1(y, x, odd);
                V::storeOutput(output, s - depth + 1, y, true);
            }
            if (j == 0) downFirstIn = x;
            V::store(older[1][j], y);
            prevOut = x;
        }
        w.run(V::load(last[0][S - 1]), [](int) { return true; });
        const T sample = V::input(input, s, true);
        prevOut = V::load(last[0][S - 1]);
#pragma GCC unroll 16
        for (int j = S - 1; j >= 0; --j) {
            const T x = j == 0 ? sample : V::load(last[0][j - 1]);
            const T previousInput = j == 0 ? upFirstIn : V::load(older[0][j - 1]);
            T y = section<V>(up[j], x, previousInput, prevOut);
            if (j == S - 1) y = V::keepChain1(y, x, odd);
            if (j == 0) upFirstIn = x;
            V::store(older[0][j], y);
            prevOut = x;
        }
    };
    // Two steps per pass, so the rows' roles are fixed in the code.
    for (; s + 2 <= end; s += 2) {
        step(s, l.rows[0], l.rows[1]);
        step(s + 1, l.rows[1], l.rows[0]);
    }
    if (s < end) {
        step(s, l.rows[0], l.rows[1]);
        last = l.rows[1];
        older = l.rows[0];
    }
#pragma GCC unroll 16
    for (int j = 0; j < S; ++j) {
        V::store(up[j].previousOutput, V::load(last[0][j]));
        V::store(down[j].previousOutput, V::load(last[1][j]));
        if (j > 0) {
            V::store(up[j].previousInput, V::load(older[0][j - 1]));
            V::store(down[j].previousInput, V::load(older[1][j - 1]));
        }
    }
    V::store(up[0].previousInput, upFirstIn);
    V::store(down[0].previousInput, downFirstIn);
    return w;
}

// The whole call with S stages per chain: the pipeline fills, runs full and
// drains.
template <class V, class W, int S>
void runStages(Lanes& l, W& w, const float* const in[2], float* const out[2], int frames,
               bool stereo) {
    constexpr int depth = 2 * S + W::kStages;
    const int steps = frames + depth - 1;
    const auto partial = [&](int s) {
        const int lo = s - frames + 1 > 0 ? s - frames + 1 : 0;
        const int hi = s < depth - 1 ? s : depth - 1;
        partialStep<V, W, S>(l, w, in, out, s, lo, hi, stereo);
    };
    // Two sections per chain fit the registers beside the rational tanh's
    // stages, not beside the exponential one's.
    const auto steadySteps = [&](W steady, int from) {
        if constexpr (S <= 2 && !std::is_same_v<W, RetainedShaping<V>>) {
            return registerSteps<V, W, S>(l, steady, in, out, from, frames, stereo);
        } else {
            return rowSteps<V, W, S>(l, steady, in, out, from, frames, stereo);
        }
    };
    if constexpr (depth <= kLaidOutDepth) {
        if (frames >= depth - 1) {
            // The whole call on a copy nothing outside sees, so the
            // waveshaping stages live in registers throughout.
            W local = w;
            fillSteps<V, W, S, 0>(l, local, in, out, stereo);
            if (frames > depth - 1) local = steadySteps(local, depth - 1);
            drainSteps<V, W, S, 1>(l, local, in, out, frames, stereo);
            w = local;
            return;
        }
    }
    int s = 0;
    for (; s < depth - 1; ++s) partial(s);
    if (s < frames) {
        // A copy nothing outside sees, so it can live in registers.
        W steady = w;
        steady = steadySteps(steady, s);
        w = steady;
        s = frames;
    }
    for (; s < steps; ++s) partial(s);
}

template <class V, bool Retained>
void runWavefront(Lanes& l, const float* const in[2], float* const out[2], int frames) {
    using W = Shaping<V, Retained>;
    const bool stereo = in[1] != nullptr;
    W w(l);
    switch (l.stages) {
#define MORVANE_STAGES(n)                                  \
    case n:                                                \
        runStages<V, W, n>(l, w, in, out, frames, stereo); \
        break;
        MORVANE_STAGES(1)
        MORVANE_STAGES(2)
        MORVANE_STAGES(3)
        MORVANE_STAGES(4)
        MORVANE_STAGES(5)
        MORVANE_STAGES(6)
        MORVANE_STAGES(7)
        MORVANE_STAGES(8)
        MORVANE_STAGES(9)
        MORVANE_STAGES(10)
        MORVANE_STAGES(11)
        MORVANE_STAGES(12)
        MORVANE_STAGES(13)
        MORVANE_STAGES(14)
        MORVANE_STAGES(15)
        MORVANE_STAGES(16)
#undef MORVANE_STAGES
    }
    w.save(l);
}

template <class V>
void runWavefront(Lanes& l, bool retained, const float* const in[2], float* const out[2],
                  int frames) {
    if (retained) {
        runWavefront<V, true>(l, in, out, frames);
    } else {
        runWavefront<V, false>(l, in, out, frames);
    }
}

#undef MORVANE_INLINE
#undef MORVANE_LAMBDA_INLINE

}  // namespace
}  // namespace dsp::shaper
