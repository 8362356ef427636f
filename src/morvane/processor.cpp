/*
 * Runs the audio of both saturator variants. Each ProcessAudio call first lets updateFilters turn
 * the two parameters into filter coefficients, then checks the input and passes it to
 * processPublished or processRetained, which drive the shared pipeline_. Parameter notifications
 * only flip the atomic transitionReset_, which the next updateFilters reads. Initialize has to
 * succeed before any audio is filtered, because it creates the up- and downsamplers.
 */
#include "morvane/processor.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "common/format.hpp"
#include "common/fpmode.hpp"
#include "dsp/hilbert/designer.hpp"
#include "dsp/lowpass/lowpass.hpp"
#include "dsp/shaper/bound.hpp"
#include "framework/param/builder.hpp"
#include "framework/process/context.hpp"

namespace morvane {
namespace {

// A first-order design fits in one section, so element 0 is the whole filter.
const dsp::biquad::Coefficients kLowpass = dsp::lowpass::Butterworth(1, 0.475, 1).at(0);

framework::param::ParameterPtr control(uint32_t id, const char* name, const char* shortName,
                                       double min, double max, double defaultValue) {
    return framework::param::New(id, name)
        .ShortName(shortName)
        .Range(min, max)
        .Default(defaultValue)
        .Formatter(formatControl, nullptr)
        .Build();
}

}  // namespace

const dsp::biquad::Coefficients& lowpassCoefficients() {
    return kLowpass;
}

processor::processor(kind mode)
    : mode_(mode),
      buses_(framework::bus::NewBuilder()
                 .WithAudioInput("Input", 2)
                 .WithAudioOutput("Output", 2)
                 .MustBuild()) {
    const bool published = mode == kind::published;
    auto count = control(countID, "Number of Coeffs", "CoefCnt", 1, 32, published ? 16 : 4);
    auto transition = control(transitionID, "Transition", "Transit", 0, 1, published ? 0.01 : 0.5);
    // These raw pointers rely on params_ keeping the parameters alive. The order matters: index 0
    // is read as the count and index 1 as the transition, here and in the editor.
    controls_[0] = count.get();
    controls_[1] = transition.get();
    common::MustOk(params_.Add({count, transition}));
}

std::unique_ptr<processor> newProcessor(kind mode) {
    return std::make_unique<processor>(mode);
}

common::Error processor::Initialize(double sampleRate, int32_t) {
    // Written as a negated comparison so that NaN fails too. The rate is only checked: the filters
    // are designed relative to it and do not depend on its value.
    if (!(sampleRate > 0) || !std::isfinite(sampleRate)) {
        return common::Errorf("Morvane: invalid sample rate %g", sampleRate);
    }
    for (channel& ch : channels_) {
        if (!ch.up) {
            auto up = dsp::resample::NewAllpassUpsampler2x32(maxCoefficients, 0.25);
            if (up.err) return up.err;
            auto down = dsp::resample::NewAllpassDownsampler2x32(maxCoefficients, 0.25);
            if (down.err) return down.err;
            // Both are stored only after both were created, so testing `up` alone tells whether a
            // channel is ready. A later Initialize keeps them and just resets their state.
            ch.up = std::move(up.value);
            ch.down = std::move(down.value);
        }
    }
    clearAudio();
    // No count is 0, so this forces updateFilters to design and set the coefficients anew.
    order_ = 0;
    return updateFilters();
}

void processor::clearAudio() {
    pipeline_.Discard();
    for (channel& ch : channels_) {
        ch.up->Reset();
        ch.down->Reset();
        ch.lowpass = dsp::biquad::Section{kLowpass};
    }
    // Only the first 16 places hold finished results; clearing them makes the next 16 output
    // samples silent. Samples pending behind them are dropped by setting position_ to 0.
    for (auto& stream : stream_) std::fill_n(stream, publishedBlock, 0.0f);
    position_ = 0;
}

int coefficientCount(double normalized) {
    const float n = static_cast<float>(normalized);
    const float c = static_cast<float>(1 + 31 * static_cast<double>(n));
    // The clamp keeps the count within coefficientScratch_: a normalised 1.5 gives 47.5, rounds to
    // 48 and ends as 32.
    return std::clamp(static_cast<int>(std::nearbyint(c)), 1, maxCoefficients);
}

common::Error processor::updateFilters() {
    const int count = coefficientCount(controls_[0]->GetNormalized());

    const double b = static_cast<float>(controls_[1]->GetNormalized());
    double bandwidth;
    // The per-sample variant spans 0.0001 to 0.4999, so its default of 0.5 gives 0.25. The block
    // variant spans 0.001 to 0.499 unless a count edit holds it at 0.01.
    if (mode_ == kind::retained) {
        bandwidth = 0.0001 + 0.4998 * b;
    } else if (transitionReset_.load()) {
        bandwidth = 0.01;
    } else {
        bandwidth = 0.001 + 0.498 * b;
    }

    // This runs on every audio call, so unchanged settings must cost nothing. Exact comparison
    // works because equal parameters give the same bits.
    if (count == order_ && bandwidth == transition_) return {};
    const std::span<double> coefficients(coefficientScratch_, static_cast<size_t>(count));
    // On an error order_ and transition_ keep their old values, so the next call tries again.
    if (common::Error err = designer_.DesignTo(coefficients, bandwidth)) {
        return err;
    }
    // A new count restarts the sections from silence, so the vectorised
    // path lays them out afresh; new coefficients for the same count keep
    // its state.
    if (count == order_) {
        pipeline_.UpdateCoefficients(coefficients);
    } else {
        pipeline_.Release();
    }
    for (channel& ch : channels_) {
        if (!ch.up) continue;  // not initialised yet
        if (common::Error err = ch.up->setCoefficients(coefficients)) return err;
        if (common::Error err = ch.down->setCoefficients(coefficients)) return err;
    }
    // Recorded only after every ready filter has accepted the coefficients.
    order_ = count;
    transition_ = bandwidth;
    return {};
}

void processor::ProcessAudio(framework::process::Context& ctx) {
    const common::AudioFloatMode floatMode;
    (void)updateFilters();
    const int channels =
        static_cast<int>(std::min<size_t>({2, ctx.Input.size(), ctx.Output.size()}));
    // Starts at the maximum so the loop below can narrow it to the shortest buffer: inputs of 512
    // and outputs of 512 and 480 samples give 480 frames.
    size_t frames = channels == 0 ? 0 : SIZE_MAX;
    const float* in[2] = {nullptr, nullptr};
    float* out[2] = {nullptr, nullptr};
    for (int c = 0; c < channels; ++c) {
        frames = std::min({frames, ctx.Input[c].size(), ctx.Output[c].size()});
        in[c] = ctx.Input[c].data();
        out[c] = ctx.Output[c].data();
    }
    bool bounded = true;
    for (int c = 0; c < channels; ++c) {
        bounded = bounded && dsp::shaper::WithinBound(in[c], static_cast<int>(frames));
    }
    if (!bounded && channels_[0].up) {
        // NaN, an infinity or a value no audio reaches (a fault upstream):
        // none of it enters the filters, the call is silent, and the effect
        // starts again from silence, as freshly set up.
        clearAudio();
        for (int c = 0; c < channels; ++c) std::fill_n(out[c], frames, 0.0f);
    } else if (frames > 0 && channels_[0].up) {
        if (mode_ == kind::published) {
            processPublished(in, out, channels, static_cast<int>(frames));
        } else {
            processRetained(in, out, channels, static_cast<int>(frames));
        }
    }
    // Silences what processing did not cover: the tail of a buffer longer than `frames`, and all
    // of an output beyond the processed channels. With 480 frames, a 512-sample output is zeroed
    // from 480 on.
    for (size_t c = 0; c < ctx.Output.size(); ++c) {
        const std::span<float> o = ctx.Output[c];
        const size_t from = static_cast<int>(c) < channels ? std::min(frames, o.size()) : 0;
        std::fill(o.begin() + static_cast<std::ptrdiff_t>(from), o.end(), 0.0f);
    }
}

void processor::processRetained(const float* const in[2], float* const out[2], int channels,
                                int frames) {
    dsp::shaper::Channel lanes[2];
    for (int c = 0; c < channels; ++c) {
        // The low-pass belongs to this variant only; the block variant passes null in its place.
        lanes[c] = {channels_[c].up.get(), channels_[c].down.get(), &channels_[c].lowpass};
    }
    // Input goes straight to output without the block stream, which is why this variant reports no
    // latency.
    pipeline_.Run(path_, dsp::shaper::Shape::retained, {lanes, static_cast<size_t>(channels)}, in,
                  out, frames);
}

// Each input sample is collected into the current block and leaves 16 samples
// later from the previous block's results. A channel's stream holds those
// results at [0, 16) and the current block's samples from 16 on. A chunk of
// input joins them there and every block it completes is processed in place,
// so the chunk's sample k leaves from stream position position_ + k, 16
// places before its own. Afterwards the last completed block's results and
// the samples still pending move to the front.
void processor::processPublished(const float* const in[2], float* const out[2], int channels,
                                 int frames) {
    dsp::shaper::Channel lanes[2];
    float* blocks[2] = {stream_[0] + publishedBlock, stream_[1] + publishedBlock};
    for (int c = 0; c < channels; ++c) {
        lanes[c] = {channels_[c].up.get(), channels_[c].down.get(), nullptr};
    }
    for (int done = 0; done < frames;) {
        const int n = std::min(kChunk, frames - done);
        const int total = position_ + n;
        // Rounds down to whole blocks. With position_ 5 and 30 new samples, total is 35 and full
        // is 32, which leaves 3 samples pending.
        const int full = total / publishedBlock * publishedBlock;
        for (int c = 0; c < channels; ++c) std::copy_n(in[c] + done, n, blocks[c] + position_);
        pipeline_.Run(path_, dsp::shaper::Shape::published, {lanes, static_cast<size_t>(channels)},
                      blocks, blocks, full);
        for (int c = 0; c < channels; ++c) {
            // Has to follow Run, which puts the results in place, and precede the move below,
            // which overwrites the front of the stream.
            std::copy_n(stream_[c] + position_, n, out[c] + done);
            // In the same example places 32 to 50 move to the front: 16 results and 3 pending
            // samples. The ranges may overlap, which a forward copy to a lower address allows.
            // Without a completed block everything is already in place.
            if (full > 0) std::copy(stream_[c] + full, blocks[c] + total, stream_[c]);
        }
        position_ = total - full;
        done += n;
    }
}

void processor::parameterChanged(uint32_t id, double normalized) {
    if (mode_ != kind::published) return;
    if (id != countID && id != transitionID) return;
    // Also turns away NaN, for which both comparisons are false.
    if (!(normalized >= 0 && normalized <= 1)) return;
    // A count edit starts the hold on the transition and a transition edit ends it. The flag is
    // atomic because notifications may come from a thread other than the audio one.
    transitionReset_.store(id == countID);
}

framework::effect::FactoryProgramList processor::FactoryPrograms() {
    // The single program is only a name to list: ApplyFactoryProgram does nothing.
    return framework::effect::FactoryProgramList{0, "Factory Programs", programID, {"Init"}, 0};
}

}  // namespace morvane
