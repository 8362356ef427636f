// The saturator processor: a tanh waveshaper at twice the host rate, in the
// block variant (16-sample blocks, rational tanh, 16 samples latency) or the
// per-sample variant (exponential tanh and a low-pass at the doubled rate).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "common/error.hpp"
#include "dsp/biquad/section.hpp"
#include "dsp/hilbert/designer.hpp"
#include "dsp/resample/allpass2x.hpp"
#include "dsp/shaper/pipeline.hpp"
#include "framework/bus/bus.hpp"
#include "framework/effect/processor.hpp"
#include "framework/param/registry.hpp"
#include "morvane/product.hpp"

namespace morvane {

inline constexpr int maxCoefficients = 32;
inline constexpr int publishedBlock = 16;
inline constexpr uint32_t countID = 0;
inline constexpr uint32_t transitionID = 1;
inline constexpr uint32_t programID = 2;

constinit inline const common::Error errCustomState{"Morvane: invalid custom state"};

// The coefficient count "Number of Coeffs" stands for, 1 to 32, from its
// normalised value: the value rounded to float, 1 + 31 n rounded to float,
// then the nearest integer, ties to even. The two float round trips decide
// on which side of a half a value falls (a plain value a hair above 8.5 in
// double can come out at exactly 8.5 in float, and so give 8, not 9), so
// everything that shows or uses the count must derive it through the same
// steps, or the editor could show a count the filters do not run.
int coefficientCount(double normalized);

// The value text of both parameters: at most four significant digits.
std::string formatControl(double plain);

// The first-order low-pass at 0.475 of the doubled rate, shared by all instances.
const dsp::biquad::Coefficients& lowpassCoefficients();

class processor : public framework::effect::Processor,
                  public framework::effect::FactoryProgramProvider,
                  public framework::effect::ControllerParameterProcessor,
                  public framework::effect::AutomationParameterProcessor,
                  public framework::effect::StatefulProcessor,
                  public framework::effect::EditorProvider {
  public:
    explicit processor(kind mode);

    framework::param::Registry* GetParameters() override { return &params_; }
    framework::bus::Configuration* GetBuses() override { return &buses_; }
    common::Error Initialize(double sampleRate, int32_t maxBlockSize) override;
    common::Error SetActive(bool) override { return {}; }
    int32_t GetLatencySamples() override { return mode_ == kind::published ? publishedBlock : 0; }
    int32_t GetTailSamples() override { return 0; }
    void ProcessAudio(framework::process::Context& ctx) override;

    framework::effect::FactoryProgramList FactoryPrograms() override;
    void ApplyFactoryProgram(int32_t) override {}

    void ControllerParameterChanged(uint32_t id, double normalized) override {
        parameterChanged(id, normalized);
    }
    void AutomationParameterChanged(uint32_t id, double normalized) override {
        parameterChanged(id, normalized);
    }

    common::Error SaveCustomState(framework::state::Writer& w) override;
    common::Error LoadCustomState(framework::state::Reader& r) override;

    // The editor of editor.cpp.
    std::unique_ptr<framework::effect::EditorView> CreateEditor(
        const framework::effect::EditorContext& ctx) override;

    kind mode() const { return mode_; }
    // "Number of Coeffs" and "Transition".
    const framework::param::Parameter* const* controls() const { return controls_; }
    bool transitionReset() const { return transitionReset_.load(); }
    // The coefficient count and transition bandwidth in force (0 before Initialize).
    int order() const { return order_; }
    double transition() const { return transition_; }

    // Which implementation of the audio path runs; all give the same bits.
    void setPath(dsp::shaper::Path path) {
        pipeline_.Release();
        path_ = path;
    }
    dsp::shaper::Path path() const { return path_; }

  private:
    struct channel {
        std::unique_ptr<dsp::resample::AllpassUpsampler2x32> up;
        std::unique_ptr<dsp::resample::AllpassDownsampler2x32> down;
        dsp::biquad::Section lowpass;
        float pending[publishedBlock] = {};
        float output[publishedBlock] = {};
    };

    // Host frames handled per pass of the block pipeline.
    static constexpr int kChunk = 512;

    common::Error updateFilters();
    // Filters, low-passes and the block delay line back to silence.
    void clearAudio();
    void processPublished(const float* const in[2], float* const out[2], int channels, int frames);
    void processRetained(const float* const in[2], float* const out[2], int channels, int frames);
    void parameterChanged(uint32_t id, double normalized);

    kind mode_;
    framework::param::Registry params_;
    framework::bus::Configuration buses_;
    framework::param::Parameter* controls_[2] = {nullptr, nullptr};
    std::atomic<bool> transitionReset_{false};
    channel channels_[2];
    double coefficientScratch_[maxCoefficients] = {};
    dsp::hilbert::Designer designer_;
    int order_ = 0;
    double transition_ = 0;
    int position_ = 0;
    dsp::shaper::Path path_ = dsp::shaper::BestPath();
    // The channels' sections as the vectorised path keeps them between calls.
    dsp::shaper::Pipeline pipeline_;
    // The pending samples of the current block followed by one chunk of input.
    float stream_[2][publishedBlock + kChunk] = {};
};

std::unique_ptr<processor> newProcessor(kind mode);

}  // namespace morvane
