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
template <class V>
MORVANE_INLINE typename V::T lastStage(StageLanes& st, typename V::T x, bool odd) {
    const typename V::T y = V::keepChain1(
        section<V>(st, x, V::load(st.previousInput), V::load(st.previousOutput)), x, odd);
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
    // rounded to float.
    MORVANE_INLINE __m128d lowpass(__m128d v) {
        const __m128d y = _mm_add_pd(_mm_mul_pd(B0, v), d0);
        d0 = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(B1, v), _mm_mul_pd(A1, y)), d1);
        d1 = _mm_sub_pd(_mm_mul_pd(B2, v), _mm_mul_pd(A2, y));
        return toFloat2(y);
    }

    // Stage i (0 to 3) where active(i).
    template <class Active>
    MORVANE_INLINE void run(T in, Active active) {
        const T one = V::set(1);
        if (active(3)) {
            const __m128d first = lowpass(V::chain0(v3));
            const __m128d second = lowpass(V::chain1(v3));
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

// Stage g (0..depth-1) on sample s - g, for g from hi down to lo.
template <class V, class W>
void partialStep(Lanes& l, W& w, const float* const in[2], float* const out[2], int s, int lo,
                 int hi, bool stereo) {
    const int last = l.stages - 1;
    const int downFrom = l.stages + W::kStages;
    for (int g = hi; g >= lo && g >= downFrom; --g) {
        const int j = g - downFrom;
        const typename V::T x = j == 0 ? w.shaped : V::load(l.down[j - 1].previousOutput);
        if (j == last) {
            V::storeOutput(out, s - g, lastStage<V>(l.down[j], x, l.oddCount), stereo);
        } else {
            stage<V>(l.down[j], x);
        }
    }
    const int from = l.stages;
    w.run(V::load(l.up[last].previousOutput),
          [=](int i) { return lo <= from + i && from + i <= hi; });
    for (int g = hi < last ? hi : last; g >= lo; --g) {
        const typename V::T x =
            g == 0 ? V::input(in, s, stereo) : V::load(l.up[g - 1].previousOutput);
        if (g == last) {
            lastStage<V>(l.up[g], x, l.oddCount);
        } else {
            stage<V>(l.up[g], x);
        }
    }
}

// Every stage busy, any number of stages: the sections' state in memory.
template <class V, class W>
void fullSteps(Lanes& l, W& w, const float* const in[2], float* const out[2], int s, int end,
               bool stereo) {
    const int last = l.stages - 1;
    const int depth = 2 * l.stages + W::kStages;
    const bool odd = l.oddCount;
    StageLanes* const down = l.down;
    StageLanes* const up = l.up;
    for (; s < end; ++s) {
        const typename V::T dx = last == 0 ? w.shaped : V::load(down[last - 1].previousOutput);
        V::storeOutput(out, s - depth + 1, lastStage<V>(down[last], dx, odd), stereo);
        for (int j = last - 1; j >= 1; --j) stage<V>(down[j], V::load(down[j - 1].previousOutput));
        if (last >= 1) stage<V>(down[0], w.shaped);
        w.run(V::load(up[last].previousOutput), [](int) { return true; });
        const typename V::T input = V::input(in, s, stereo);
        lastStage<V>(up[last], last == 0 ? input : V::load(up[last - 1].previousOutput), odd);
        for (int j = last - 1; j >= 1; --j) stage<V>(up[j], V::load(up[j - 1].previousOutput));
        if (last >= 1) stage<V>(up[0], input);
    }
}

// Every stage busy, S stages per chain: the sections' state stays in
// registers from the first full step to the last.
template <class V, class W, int S>
void fullSteps(Lanes& l, W& w, const float* const in[2], float* const out[2], int s, int end,
               bool stereo) {
    using T = typename V::T;
    constexpr int depth = 2 * S + W::kStages;
    const bool odd = l.oddCount;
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
        V::storeOutput(out, s - depth + 1, downOut[S - 1], stereo);
        w.run(upOut[S - 1], [](int) { return true; });
        const T input = V::input(in, s, stereo);
#pragma GCC unroll 16
        for (int j = S - 1; j >= 0; --j) {
            const T x = j == 0 ? input : upOut[j - 1];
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
}

template <class V, bool Retained>
void runWavefront(Lanes& l, const float* const in[2], float* const out[2], int frames) {
    using W = Shaping<V, Retained>;
    const int depth = 2 * l.stages + W::kStages;
    const bool stereo = in[1] != nullptr;
    const int steps = frames + depth - 1;
    W w(l);
    int s = 0;
    for (; s < steps && s < depth - 1; ++s) {
        partialStep<V>(l, w, in, out, s, s - frames + 1 > 0 ? s - frames + 1 : 0, s, stereo);
    }
    if (s < frames) {
        // A copy nothing outside sees, so it can live in registers.
        W steady = w;
        switch (l.stages) {
            case 1:
                fullSteps<V, W, 1>(l, steady, in, out, s, frames, stereo);
                break;
            case 2:
                fullSteps<V, W, 2>(l, steady, in, out, s, frames, stereo);
                break;
            default:
                fullSteps<V>(l, steady, in, out, s, frames, stereo);
        }
        w = steady;
        s = frames;
    }
    for (; s < steps; ++s) {
        partialStep<V>(l, w, in, out, s, s - frames + 1, depth - 1 < s ? depth - 1 : s, stereo);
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

}  // namespace
}  // namespace dsp::shaper
