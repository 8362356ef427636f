/*
 * Runs the upsample, tanh, optional low-pass and downsample chain over blocks, either sample by
 * sample through the channel objects or through a vectorised kernel working on Lanes.
 * Pipeline::Run packs the channels' state into lanes_ once and leaves it there between calls, so
 * while held_ is non-zero the lanes are current and the channel objects' histories are stale.
 * Release() writes the state back and must come before anyone reads, resets or resizes those
 * objects. Input that does not fit the lanes falls back to the plain path.
 */
#include "dsp/shaper/pipeline.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "dsp/shaper/lanes.hpp"
#include "dsp/shaper/tanh.hpp"

namespace dsp::shaper {
namespace {

Path detect() {
    // This runs during static initialisation, where the CPU feature data may not be set up yet.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? Path::avx2 : Path::sse2;
}

const Path kBest = detect();

void runPlain(Shape shape, std::span<const Channel> channels, const float* const* in,
              float* const* out, int frames) {
    for (size_t c = 0; c < channels.size(); ++c) {
        for (int i = 0; i < frames; ++i) {
            out[c][i] = ProcessSample(shape, channels[c], in[c][i]);
        }
    }
}

// Copies the channels' state into lane order. Lane % 2 picks the channel and lane / 2 the chain,
// so stage j = 1, lane 2 is section 3 of the left channel. With 5 sections there are 3 stages, and
// stage 2, lane 2 would be section 5, which does not exist and is filled with zeros.
void pack(Lanes& l, std::span<const Channel> channels, bool retained) {
    const int n = channels[0].up->stages.size();
    l.stages = (n + 1) / 2;
    l.oddCount = n % 2 == 1;
    // A bit mask, not a number: read as a double it is a NaN, so it must only be used in bitwise
    // operations.
    const double pass = std::bit_cast<double>(~uint64_t{0});
    for (int lane = 0; lane < 4; ++lane) l.chain1Pass[lane] = l.oddCount && lane >= 2 ? pass : 0;
    for (int j = 0; j < l.stages; ++j) {
        for (int lane = 0; lane < 4; ++lane) {
            const size_t c = static_cast<size_t>(lane % 2);
            const int index = 2 * j + lane / 2;
            const bool real = c < channels.size() && index < n;
            const resample::allpassStage32 none{};
            const auto& up = real ? channels[c].up->stages[index] : none;
            const auto& down = real ? channels[c].down->stages[index] : none;
            l.up[j].coefficient[lane] = up.coefficient;
            l.up[j].previousInput[lane] = up.previousInput;
            l.up[j].previousOutput[lane] = up.previousOutput;
            l.down[j].coefficient[lane] = down.coefficient;
            l.down[j].previousInput[lane] = down.previousInput;
            l.down[j].previousOutput[lane] = down.previousOutput;
        }
    }
    for (size_t c = 0; c < 2; ++c) {
        const biquad::Section none{};
        // The low-pass pointer is followed only for the retained shape; otherwise the lanes get a
        // zero section.
        const biquad::Section& s = retained && c < channels.size() ? *channels[c].lowpass : none;
        l.B0[c] = s.coefficients.B0;
        l.B1[c] = s.coefficients.B1;
        l.B2[c] = s.coefficients.B2;
        l.A1[c] = s.coefficients.A1;
        l.A2[c] = s.coefficients.A2;
        l.d0[c] = s.d0;
        l.d1[c] = s.d1;
    }
}

// The inverse of pack() for the histories only. Coefficients are not copied back, so a change made
// in the lanes alone is lost at the next pack().
void unpack(const Lanes& l, std::span<const Channel> channels, bool retained) {
    const int n = channels[0].up->stages.size();
    for (int j = 0; j < l.stages; ++j) {
        for (int lane = 0; lane < 4; ++lane) {
            const size_t c = static_cast<size_t>(lane % 2);
            const int index = 2 * j + lane / 2;
            if (c >= channels.size() || index >= n) continue;
            auto& up = channels[c].up->stages[index];
            auto& down = channels[c].down->stages[index];
            up.previousInput = static_cast<float>(l.up[j].previousInput[lane]);
            up.previousOutput = static_cast<float>(l.up[j].previousOutput[lane]);
            down.previousInput = static_cast<float>(l.down[j].previousInput[lane]);
            down.previousOutput = static_cast<float>(l.down[j].previousOutput[lane]);
        }
    }
    if (!retained) return;
    for (size_t c = 0; c < channels.size(); ++c) {
        channels[c].lowpass->d0 = l.d0[c];
        channels[c].lowpass->d1 = l.d1[c];
    }
}

// The vectorised low-pass is first order only.
bool firstOrder(std::span<const Channel> channels) {
    for (const Channel& c : channels) {
        if (c.lowpass->coefficients.B2 != 0 || c.lowpass->coefficients.A2 != 0) return false;
    }
    return true;
}

// Requires one or two channels with the same section count in every up and down chain, because
// pack() takes the count from the first upsampler and uses it for all. The limit is 2 * kMaxStages
// = 32 sections, two per stage.
bool lanesFit(std::span<const Channel> channels, bool retained) {
    if (channels.empty() || channels.size() > 2) return false;
    if (retained && !firstOrder(channels)) return false;
    const int n = channels[0].up->stages.size();
    if (n < 1 || n > 2 * kMaxStages) return false;
    for (const Channel& c : channels) {
        if (c.up->stages.size() != n || c.down->stages.size() != n) return false;
    }
    return true;
}

}  // namespace

bool Supported(Path path) {
    switch (path) {
        case Path::plain:
        case Path::sse2:
            return true;
        case Path::avx2:
            return kBest == Path::avx2;
    }
    return false;
}

Path BestPath() {
    return kBest;
}

const char* Name(Path path) {
    switch (path) {
        case Path::plain:
            return "plain";
        case Path::sse2:
            return "sse2";
        case Path::avx2:
            return "avx2";
    }
    return "unknown";
}

// The reference path for one sample. Upsampling gives two values, and the low-pass must see the
// earlier one first because its state runs at the doubled rate. The published shape returns before
// lowpass is touched.
float ProcessSample(Shape shape, const Channel& channel, float x) {
    const auto [first, second] = channel.up->ProcessSample(x);
    if (shape == Shape::published) {
        return channel.down->ProcessSample(publishedTanh(first), publishedTanh(second));
    }
    biquad::Section& lowpass = *channel.lowpass;
    const float a = static_cast<float>(lowpass.ProcessSample(retainedTanh(first)));
    const float b = static_cast<float>(lowpass.ProcessSample(retainedTanh(second)));
    return channel.down->ProcessSample(a, b);
}

void Run(Path path, Shape shape, std::span<const Channel> channels, const float* const* in,
         float* const* out, int frames) {
    // A temporary pipeline holds nothing between calls, so the channel objects are up to date on
    // return, at the price of packing and unpacking each time.
    Pipeline pipeline;
    pipeline.Run(path, shape, channels, in, out, frames);
    pipeline.Release();
}

void Pipeline::Run(Path path, Shape shape, std::span<const Channel> channels,
                   const float* const* in, float* const* out, int frames) {
    if (frames <= 0) return;
    const bool retained = shape == Shape::retained;
    // Channels laid out already were found to fit when they were, and keep
    // their section count while held (a new count needs Release first).
    const bool same = held_ != 0 && held_ == channels.size() && retained == retained_ &&
                      channels_[0].up == channels[0].up &&
                      (held_ < 2 || channels_[1].up == channels[1].up);
    if (path == Path::plain || !Supported(path) || (!same && !lanesFit(channels, retained))) {
        // The plain path works on the channel objects, so state held in the lanes has to go back
        // to them first.
        Release();
        runPlain(shape, channels, in, out, frames);
        return;
    }
    if (!same) {
        // Writes back the earlier channels before pack() overwrites the lanes; the new set may
        // include some of the same objects.
        Release();
        pack(lanes_, channels, retained);
        held_ = channels.size();
        retained_ = retained;
        // Kept so that Release() knows where to write; the objects pointed to must outlive the
        // hold.
        for (size_t c = 0; c < held_; ++c) channels_[c] = channels[c];
    }
    const float* const laneIn[2] = {in[0], channels.size() > 1 ? in[1] : nullptr};
    float* const laneOut[2] = {out[0], channels.size() > 1 ? out[1] : nullptr};
    if (path == Path::avx2) {
        runWavefrontAVX2(lanes_, retained, laneIn, laneOut, frames);
    } else {
        runWavefrontSSE2(lanes_, retained, laneIn, laneOut, frames);
    }
}

// Changes the coefficients of held lanes while the histories stay. The count must equal the one
// packed, since the loop reads one or two values per held stage: 3 coefficients fill stage 0 with
// values 0 and 1, and stage 1 with value 2 and a 0. The channel objects need the same update
// separately, as the next pack() reads from them. With nothing held there is nothing to do.
void Pipeline::UpdateCoefficients(std::span<const double> coefficients) {
    if (held_ == 0) return;
    // As pack() lays them out: [chain 0 left, right, chain 1 left, right],
    // 0 where a channel or (with an odd count) chain 1's last section is
    // absent.
    const size_t n = coefficients.size();
    const bool stereo = held_ > 1;
    for (int j = 0; j < lanes_.stages; ++j) {
        const size_t index = 2 * static_cast<size_t>(j);
        const double a0 = coefficients[index];
        const double a1 = index + 1 < n ? coefficients[index + 1] : 0;
        const double lanes[4] = {a0, stereo ? a0 : 0, a1, stereo ? a1 : 0};
        std::copy_n(lanes, 4, lanes_.up[j].coefficient);
        std::copy_n(lanes, 4, lanes_.down[j].coefficient);
    }
}

void Pipeline::Release() {
    // Makes repeated calls harmless: a second unpack() would overwrite newer state in the channel
    // objects with old lane values.
    if (held_ == 0) return;
    unpack(lanes_, {channels_, held_}, retained_);
    held_ = 0;
}

}  // namespace dsp::shaper
