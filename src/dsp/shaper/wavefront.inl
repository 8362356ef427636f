// The stereo pipeline as a wavefront, shared by the per-instruction-set files.
//
// Stages in pipeline order: the upsampler's stages 0..U-1, the waveshaping
// stage, the downsampler's stages 0..U-1. At step s stage g works on sample
// s - g, so every stage of a step is independent of the others; stages run
// last to first so each reads what its predecessor made in the step before.
// Every value is computed exactly as the plain per-sample code computes it.
//
// Before including, a file defines in an unnamed namespace a struct V with the
// lane type V::T and the operations used below. Everything here has internal
// linkage so no function built for one instruction set is shared with another.

namespace dsp::shaper {
namespace {

#define MORVANE_INLINE inline __attribute__((always_inline))

// y = a (x - previousOutput) + previousInput, rounded to float.
template <class V>
MORVANE_INLINE typename V::T stage(StageLanes& st, typename V::T x) {
    const typename V::T y =
        V::toFloat(V::add(V::mul(V::load(st.coefficient), V::sub(x, V::load(st.previousOutput))),
                          V::load(st.previousInput)));
    V::store(st.previousInput, x);
    V::store(st.previousOutput, y);
    return y;
}

// The same for a chain's last stage: with an odd count the chain-1 lanes have
// no section there and pass x through.
template <class V>
MORVANE_INLINE typename V::T lastStage(StageLanes& st, typename V::T x, bool odd) {
    typename V::T y =
        V::toFloat(V::add(V::mul(V::load(st.coefficient), V::sub(x, V::load(st.previousOutput))),
                          V::load(st.previousInput)));
    y = V::keepChain1(y, x, odd);
    V::store(st.previousInput, x);
    V::store(st.previousOutput, y);
    return y;
}

template <class V>
MORVANE_INLINE typename V::T publishedTanh(typename V::T x) {
    const typename V::T a = V::abs(x);
    const typename V::T p = V::add(
        V::set(1.0397137987815832),
        V::mul(
            a,
            V::add(V::set(0.5495375817049513),
                   V::mul(a, V::add(V::set(2.1318413910407057),
                                    V::mul(a, V::add(V::set(-1.4606006922712824),
                                                     V::mul(V::set(0.9199635834677016), a))))))));
    const typename V::T r = V::div(V::mul(x, p), V::add(V::set(1), V::mul(p, a)));
    return V::toFloat(V::select(V::atLeast(a, 64), V::unitWithSignOf(x), r));
}

template <class V>
MORVANE_INLINE typename V::T retainedTanh(typename V::T x) {
    const typename V::T one = V::set(1);
    const typename V::T t = V::toFloat(V::mul(V::set(2.885390043258667), x));
    const typename V::T m = V::roundEven(t);
    const typename V::T f = V::sub(t, m);
    const typename V::T p = V::add(
        one,
        V::mul(
            f,
            V::add(V::set(0.6931183338165283),
                   V::mul(f, V::add(V::set(0.24023962020874023),
                                    V::mul(f, V::add(V::set(0.05595384165644646),
                                                     V::mul(f, V::set(0.0096054058521986)))))))));
    const typename V::T e = V::toFloat(V::mul(p, V::pow2(m)));
    typename V::T r = V::toFloat(V::div(V::sub(e, one), V::add(one, e)));
    r = V::select(V::atLeast(V::abs(x), 32), V::unitWithSignOf(x), r);
    return V::select(V::isNaN(x), x, r);
}

MORVANE_INLINE __m128d toFloat2(__m128d v) {
    return _mm_cvtps_pd(_mm_cvtpd_ps(v));
}

// Values that stay in registers for a whole run: the low-pass of both
// channels and the wire from the waveshaping stage to the downsampler.
template <class V>
struct Wires {
    explicit Wires(const Lanes& l)
        : shaped(V::load(l.shaped)),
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

    // One low-pass step for both channels: y = B0 v + d0; d0 = B1 v - A1 y + d1;
    // d1 = B2 v - A2 y; passes y on rounded to float.
    MORVANE_INLINE __m128d lowpass(__m128d v) {
        const __m128d y = _mm_add_pd(_mm_mul_pd(B0, v), d0);
        d0 = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(B1, v), _mm_mul_pd(A1, y)), d1);
        d1 = _mm_sub_pd(_mm_mul_pd(B2, v), _mm_mul_pd(A2, y));
        return toFloat2(y);
    }

    typename V::T shaped;
    __m128d B0, B1, B2, A1, A2, d0, d1;
};

template <class V, bool Retained>
MORVANE_INLINE void shape(Lanes& l, Wires<V>& w) {
    typename V::T v = V::load(l.up[l.stages - 1].previousOutput);
    if constexpr (Retained) {
        v = retainedTanh<V>(v);
        const __m128d first = w.lowpass(V::chain0(v));
        const __m128d second = w.lowpass(V::chain1(v));
        v = V::join(first, second);
    } else {
        v = publishedTanh<V>(v);
    }
    w.shaped = V::swapChains(v);
}

// Stage g (0..depth-1) on sample s - g, for g from hi down to lo.
template <class V, bool Retained>
void partialStep(Lanes& l, Wires<V>& w, const float* const in[2], float* const out[2], int s,
                 int lo, int hi, bool stereo) {
    const int last = l.stages - 1;
    const int shaper = l.stages;
    for (int g = hi; g >= lo && g > shaper; --g) {
        const int j = g - shaper - 1;
        const typename V::T x = j == 0 ? w.shaped : V::load(l.down[j - 1].previousOutput);
        if (j == last) {
            V::storeOutput(out, s - g, lastStage<V>(l.down[j], x, l.oddCount), stereo);
        } else {
            stage<V>(l.down[j], x);
        }
    }
    if (lo <= shaper && shaper <= hi) shape<V, Retained>(l, w);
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

// Every stage busy: the same work without bounds or per-stage tests.
template <class V, bool Retained>
MORVANE_INLINE void fullStep(Lanes& l, Wires<V>& w, const float* const in[2], float* const out[2],
                             int s, bool stereo) {
    const int last = l.stages - 1;
    StageLanes* const down = l.down;
    StageLanes* const up = l.up;
    const typename V::T dx = last == 0 ? w.shaped : V::load(down[last - 1].previousOutput);
    V::storeOutput(out, s - 2 * l.stages, lastStage<V>(down[last], dx, l.oddCount), stereo);
    for (int j = last - 1; j >= 1; --j) stage<V>(down[j], V::load(down[j - 1].previousOutput));
    if (last >= 1) stage<V>(down[0], w.shaped);
    shape<V, Retained>(l, w);
    const typename V::T input = V::input(in, s, stereo);
    lastStage<V>(up[last], last == 0 ? input : V::load(up[last - 1].previousOutput), l.oddCount);
    for (int j = last - 1; j >= 1; --j) stage<V>(up[j], V::load(up[j - 1].previousOutput));
    if (last >= 1) stage<V>(up[0], input);
}

template <class V, bool Retained>
void runWavefront(Lanes& l, const float* const in[2], float* const out[2], int frames) {
    const int depth = 2 * l.stages + 1;
    const bool stereo = in[1] != nullptr;
    const int steps = frames + depth - 1;
    Wires<V> w(l);
    int s = 0;
    for (; s < steps && s < depth - 1; ++s) {
        partialStep<V, Retained>(l, w, in, out, s, s - frames + 1 > 0 ? s - frames + 1 : 0, s,
                                 stereo);
    }
    {
        // A copy nothing outside this loop sees, so it can live in registers.
        Wires<V> steady = w;
        for (; s < frames; ++s) fullStep<V, Retained>(l, steady, in, out, s, stereo);
        w = steady;
    }
    for (; s < steps; ++s) {
        partialStep<V, Retained>(l, w, in, out, s, s - frames + 1, depth - 1 < s ? depth - 1 : s,
                                 stereo);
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
