// The CLAP process call's own cost per host block, apart from the effect's:
// an instance of the adapter over a processor that does nothing, driven
// through the plug-in's process entry at host blocks of 32 and 512 samples,
// with and without 8 automation points per block; the saturator through the
// whole call for scale; and the overhead's share of the saturator's DSP,
// timed side by side in one loop. One iteration is one block.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../support/overhead_share.hpp"
#include "clap/instance.hpp"
#include "framework/param/builder.hpp"
#include "host/idle_effect.hpp"
#include "host/stereo_effect.hpp"
#include "morvane/processor.hpp"
#include "tools/host/clap/events.hpp"
#include "tools/host/clap/host.hpp"

namespace {

using testhost::IdleProcessor;

// `points` automation points per block, alternating between the two
// parameters at distinct times spread over the block.
void automate(claphost::InputList& events, uint32_t block, int points) {
    for (int i = 0; i < points; ++i) {
        events.AddValue(static_cast<uint32_t>(i) * block / static_cast<uint32_t>(points),
                        static_cast<clap::Id>(i % 2), (i % 4) / 3.0);
    }
}

// One instance, active and processing, with a block of stereo audio.
struct Rig {
    Rig(std::unique_ptr<framework::effect::Processor> p, uint32_t block, int points)
        : inst(new clap::Instance(host.get(), nullptr, std::move(p))),
          l(block, 0.25f),
          r(block, -0.25f),
          ol(block),
          orr(block) {
        const clap::Plugin* plugin = inst->plugin();
        plugin->init(plugin);
        plugin->activate(plugin, 48000, 1, block);
        claphost::Host::AudioScope audio;
        plugin->start_processing(plugin);
        automate(events, block, points);
        process.frames_count = block;
        process.steady_time = -1;
        process.audio_inputs = &input;
        process.audio_outputs = &output;
        process.audio_inputs_count = 1;
        process.audio_outputs_count = 1;
        process.in_events = events.get();
        process.out_events = out.get();
    }
    ~Rig() { inst->plugin()->destroy(inst->plugin()); }
    int32_t run() { return inst->plugin()->process(inst->plugin(), &process); }

    claphost::Host host{false};
    clap::Instance* inst;
    std::vector<float> l, r, ol, orr;
    float* in[2] = {l.data(), r.data()};
    float* outs[2] = {ol.data(), orr.data()};
    clap::AudioBuffer input{in, nullptr, 2, 0, 0};
    clap::AudioBuffer output{outs, nullptr, 2, 0, 0};
    claphost::InputList events;
    claphost::OutputList out;
    clap::Process process{};
};

std::unique_ptr<framework::effect::Processor> saturator() {
    return morvane::newProcessor(morvane::kind::published);
}

void runCall(benchmark::State& state, bool idle) {
    const auto block = static_cast<uint32_t>(state.range(0));
    Rig rig(idle ? std::make_unique<IdleProcessor>() : saturator(), block,
            static_cast<int>(state.range(1)));
    claphost::Host::AudioScope audio;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rig.run());
        benchmark::ClobberMemory();
    }
}

// The process call around an effect that does nothing: the adapter's own cost.
void BM_ClapProcessCallOverhead(benchmark::State& state) {
    runCall(state, true);
}

// The saturator through the whole call.
void BM_ClapSaturatorProcessCall(benchmark::State& state) {
    runCall(state, false);
}

// The saturator's DSP for one block without any adapter: its ProcessAudio
// over the stretches the points make, each change set and told to it by hand.
class saturatorDSP {
  public:
    saturatorDSP(uint32_t block, int points)
        : p_(morvane::newProcessor(morvane::kind::published)),
          ctx_(framework::process::NewContext(static_cast<int32_t>(block), p_->GetParameters())),
          in_(block, 0.25f),
          out_(block),
          block_(block),
          points_(points) {
        (void)p_->Initialize(48000, static_cast<int32_t>(block));
        ctx_->Input.resize(2);
        ctx_->Output.resize(2);
    }

    void run() {
        uint32_t from = 0;
        for (int i = 0; i < points_; ++i) {
            const uint32_t at = static_cast<uint32_t>(i) * block_ / static_cast<uint32_t>(points_);
            if (from < at) runSpan(from, at);
            from = at;
            const double v = (i % 4) / 3.0;
            p_->GetParameters()->Lookup().Get(static_cast<uint32_t>(i % 2))->SetNormalized(v);
            p_->AutomationParameterChanged(static_cast<uint32_t>(i % 2), v);
        }
        runSpan(from, block_);
    }

  private:
    void runSpan(uint32_t from, uint32_t to) {
        for (size_t c = 0; c < 2; ++c) {
            ctx_->Input[c] = std::span<float>(in_).subspan(from, to - from);
            ctx_->Output[c] = std::span<float>(out_).subspan(from, to - from);
        }
        ctx_->SetNumSamples(to - from);
        p_->ProcessAudio(*ctx_);
    }

    std::unique_ptr<morvane::processor> p_;
    std::unique_ptr<framework::process::Context> ctx_;
    std::vector<float> in_, out_;
    uint32_t block_;
    int points_;
};

// The overhead's share of the DSP, timed side by side.
void BM_ClapOverheadShare(benchmark::State& state) {
    const auto block = static_cast<uint32_t>(state.range(0));
    const auto points = static_cast<int>(state.range(1));
    Rig rig(std::make_unique<IdleProcessor>(), block, points);
    saturatorDSP dsp(block, points);
    claphost::Host::AudioScope audio;
    benchsupport::OverheadShare(
        state, [&] { benchmark::DoNotOptimize(rig.run()); }, [&] { dsp.run(); });
}

BENCHMARK(BM_ClapProcessCallOverhead)->Apply(benchsupport::BlocksAndPoints);
BENCHMARK(BM_ClapSaturatorProcessCall)->Apply(benchsupport::BlocksAndPoints);
BENCHMARK(BM_ClapOverheadShare)->Apply(benchsupport::BlocksAndPoints);

}  // namespace

BENCHMARK_MAIN();
