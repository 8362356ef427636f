// The process call and its sample-accurate splitting: the block's parameter
// changes, sorted by offset, cut it into stretches; each group of changes at
// one offset is applied just before the stretch that starts there.
#include <algorithm>
#include <cmath>
#include <utility>

#include "bridge/host.hpp"
#include "framework/param/registry.hpp"
#include "plugin/component.hpp"
#include "plugin/entries.hpp"
#include "plugin/helpers.hpp"
#include "plugin/midi_output.hpp"
#include "plugin/process_call.hpp"
#include "plugin/programs.hpp"

namespace plugin {

namespace {

using framework::process::Context;
using framework::process::ParameterChange;

void prepareProcessContext(componentImpl& c, Context& ctx) {
    ctx.SampleRate = c.sampleRate();
    ctx.ResetParameterChanges();
    // The queues are the audio thread's during the call: no lock.
    ctx.Events().ClearAllUnlocked();
    ctx.Input.clear();
    ctx.Output.clear();
    if (ctx.Buses) {
        for (auto& view : ctx.Buses->InputBuses) view.Channels.clear();
        for (auto& view : ctx.Buses->OutputBuses) view.Channels.clear();
    }
}

void collectParameterChanges(componentImpl& c, Context& ctx, vst3::IParameterChanges* changes) {
    if (changes == nullptr) return;
    const int32_t queues = bridge::getParameterChangeCount(changes);
    for (int32_t i = 0; i < queues; ++i) {
        vst3::IParamValueQueue* q = bridge::getParameterData(changes, i);
        if (q == nullptr) continue;
        const vst3::ParamID id = bridge::getParameterId(q);
        const int32_t points = bridge::getPointCount(q);
        for (int32_t j = 0; j < points; ++j) {
            if (bridge::getPoint(q, j, &c.cSampleOffset, &c.cValue) != vst3::kResultOk) continue;
            ctx.AddParameterChange({id, c.cValue, c.cSampleOffset});
        }
    }
}

// What applying a block's changes needs, looked up once per block.
struct changeTargets {
    changeTargets(componentImpl& c, const Context& ctx)
        : programs(c.programs.get()),
          programID(programs != nullptr ? programs->list().ParameterID : 0),
          params(ctx.Params() != nullptr ? &ctx.Params()->Lookup() : nullptr),
          automation(c.automation) {}

    factoryPrograms* programs;
    uint32_t programID;
    const framework::param::Snapshot* params;
    AutomationParameterProcessor* automation;  // the processor, if it is one
};

void applyParameterChange(const changeTargets& t, const ParameterChange& change) {
    if (t.programs != nullptr && change.ParamID == t.programID) {
        // A program change loads the program; it is no ordinary value.
        if (auto index = t.programs->index(change.Value)) t.programs->applyIndex(*index);
        return;
    }
    // ApplyParameterChange's rule with one lookup for both steps.
    framework::param::Parameter* p = t.params != nullptr ? t.params->Get(change.ParamID) : nullptr;
    if (p == nullptr || !std::isfinite(change.Value)) return;
    const double value = std::clamp(change.Value, 0.0, 1.0);
    p->SetNormalized(value);
    if (t.automation != nullptr) t.automation->AutomationParameterChanged(change.ParamID, value);
}

// The stretches of one block. For the whole split the stretch lists stand in
// the context and the block's lists wait in the component's chunk storage
// (swapped once, which moves no channel); each stretch rewrites its sub-spans
// and its transport from the block's. Everything is put back at scope exit,
// even when the effect fails.
class blockSplit {
  public:
    blockSplit(componentImpl& c, processState& s, const vst3::ProcessData& data)
        : c_(c),
          s_(s),
          ctx_(*s.ctx),
          outputEvents_(static_cast<vst3::IEventList*>(data.outputEvents)),
          fullSamples_(ctx_.NumSamples()),
          transport_(ctx_.Transport),
          views_(ctx_.Buses != nullptr),
          notesOut_(outputEvents_ != nullptr && s.noteOutputBus.has_value()) {
        swapLists();
    }
    ~blockSplit() {
        ctx_.Transport = transport_;
        swapLists();
        ctx_.SetNumSamples(fullSamples_);
    }
    blockSplit(const blockSplit&) = delete;
    blockSplit& operator=(const blockSplit&) = delete;

    void run(int64_t start, int64_t end) {
        ctx_.SetNumSamples(end - start < 1 ? 0 : end - start);
        if (views_) {
            framework::process::MultiBusContext& b = *ctx_.Buses;
            if (!resliceBusBuffers(b.InputBuses, s_.chunkInputBuses, ctx_.Input, start, end)) {
                sliceBusBuffers(b.InputBuses, s_.chunkInputBuses, ctx_.Input, start, end);
            }
            if (!resliceBusBuffers(b.OutputBuses, s_.chunkOutputBuses, ctx_.Output, start, end)) {
                sliceBusBuffers(b.OutputBuses, s_.chunkOutputBuses, ctx_.Output, start, end);
            }
        } else {
            sliceChannels(s_.chunkInput, ctx_.Input, start, end);
            sliceChannels(s_.chunkOutput, ctx_.Output, start, end);
        }
        // Each stretch's adjustment is measured from the block's transport.
        stretchTransport(ctx_.Transport, transport_, start, ctx_.SampleRate);
        if (!s_.blockEvents.empty()) publishInputEvents(ctx_, s_.blockEvents, start, end);
        c_.processor->ProcessAudio(ctx_);
        if (notesOut_) sendOutputNotes(s_, outputEvents_, start);
    }

  private:
    void swapLists() {
        std::swap(ctx_.Input, s_.chunkInput);
        std::swap(ctx_.Output, s_.chunkOutput);
        if (views_) {
            std::swap(ctx_.Buses->InputBuses, s_.chunkInputBuses);
            std::swap(ctx_.Buses->OutputBuses, s_.chunkOutputBuses);
        }
    }

    componentImpl& c_;
    processState& s_;
    Context& ctx_;
    vst3::IEventList* outputEvents_;
    int64_t fullSamples_;
    framework::process::TransportInfo transport_;
    bool views_;
    bool notesOut_;  // the bus's live active flag is read per stretch
};

// Changes in offset order: the stretch up to a change's offset runs before
// it is applied, so every change at one offset lands just before the
// stretch that starts there. Offsets at or past the block's end apply after
// its last stretch; negative ones before its first.
void processSampleAccurate(componentImpl& c, processState& s, const vst3::ProcessData& data) {
    Context& ctx = *s.ctx;
    const std::span<const ParameterChange> changes = ctx.GetParameterChanges();
    const int64_t n = ctx.NumSamples();
    const changeTargets targets(c, ctx);
    blockSplit stretches(c, s, data);
    int64_t last = 0;
    for (const ParameterChange& change : changes) {
        const int64_t o = std::min(change.SampleOffset, n);
        if (last < o) {
            stretches.run(last, o);
            last = o;
        }
        c.trace("IAudioProcessor.process.parameter", change.ParamID, change.SampleOffset, 0,
                change.Value);
        applyParameterChange(targets, change);
    }
    if (last < n) stretches.run(last, n);
}

// What the host hears from an instance that cannot process yet.
void silenceOutputs(const vst3::ProcessData& data) {
    if (data.symbolicSampleSize != vst3::kSample32 || data.numSamples <= 0) return;
    if (data.outputs == nullptr) return;
    const auto n = static_cast<size_t>(data.numSamples);
    for (int32_t i = 0; i < data.numOutputs; ++i) {
        const vst3::AudioBusBuffers& bus = data.outputs[i];
        float** channels = bridge::getChannelBuffers32(&bus);
        if (channels == nullptr) continue;
        for (int32_t ch = 0; ch < bus.numChannels; ++ch) {
            if (channels[ch] != nullptr) std::fill_n(channels[ch], n, 0.0f);
        }
    }
}

}  // namespace

common::Error Process(componentImpl& c, const vst3::ProcessData* data) {
    if (data == nullptr) return errNilProcessData;
    if (!c.isProcessing()) return {};
    processState* s = c.audioState();
    if (s == nullptr) {
        silenceOutputs(*data);
        return errNoProcessConfig;
    }
    Context* ctx = s->ctx.get();
    c.trace("IAudioProcessor.process", data->numSamples, data->numInputs, data->numOutputs);
    if (data->symbolicSampleSize != vst3::kSample32) return errSampleSize;

    prepareProcessContext(c, *ctx);
    ctx->SetNumSamples(data->numSamples);
    updateTransport(ctx->Transport, data->processContext);
    mapAudioBuffers(*ctx, *data);
    collectInputEvents(c, static_cast<vst3::IEventList*>(data->inputEvents), s->blockEvents);
    collectParameterChanges(c, *ctx,
                            static_cast<vst3::IParameterChanges*>(data->inputParameterChanges));
    if (c.programs) c.programs->applyPending(ctx->GetParameterChanges());

    if (ctx->HasParameterChanges()) {
        ctx->SortParameterChanges();
        processSampleAccurate(c, *s, *data);
    } else {
        publishInputEvents(*ctx, s->blockEvents, 0, ctx->NumSamples());
        c.processor->ProcessAudio(*ctx);
        sendOutputNotes(*s, static_cast<vst3::IEventList*>(data->outputEvents), 0);
    }
    return {};
}

vst3::tresult GoAudioProcess(Handle h, vst3::ProcessData* data) noexcept {
    return entryResult("GoAudioProcess", h,
                       [&](componentWrapper& w) { return resultOf(Process(*w.component, data)); });
}

}  // namespace plugin
