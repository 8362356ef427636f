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

// `automation` is the processor as AutomationParameterProcessor, if it is one.
void applyParameterChanges(componentImpl& c, const Context& ctx,
                           AutomationParameterProcessor* automation,
                           std::span<const ParameterChange> group) {
    framework::param::Registry* reg = ctx.Params();
    for (const ParameterChange& change : group) {
        if (c.programs && change.ParamID == c.programs->list().ParameterID) {
            // A program change loads the program; it is no ordinary value.
            if (auto index = c.programs->index(change.Value)) c.programs->applyIndex(*index);
            continue;
        }
        // ApplyParameterChange's rule with one registry lookup for both steps.
        framework::param::Parameter* p =
            reg != nullptr ? reg->Lookup().Get(change.ParamID) : nullptr;
        if (p == nullptr || !std::isfinite(change.Value)) continue;
        const double value = std::clamp(change.Value, 0.0, 1.0);
        p->SetNormalized(value);
        if (automation != nullptr) automation->AutomationParameterChanged(change.ParamID, value);
    }
}

// One stretch [start, end) of the block over the full-block lists.
class stretchRunner {
  public:
    stretchRunner(componentImpl& c, Context& ctx, const vst3::ProcessData& data)
        : c_(c), ctx_(ctx), data_(data), fullSamples_(ctx.NumSamples()) {
        // The full-block lists step aside for the whole split; swapping moves
        // no channel and allocates nothing.
        std::swap(fullInput_, ctx_.Input);
        std::swap(fullOutput_, ctx_.Output);
    }
    ~stretchRunner() {
        std::swap(fullInput_, ctx_.Input);
        std::swap(fullOutput_, ctx_.Output);
        ctx_.SetNumSamples(fullSamples_);
    }
    stretchRunner(const stretchRunner&) = delete;
    stretchRunner& operator=(const stretchRunner&) = delete;

    void run(int64_t start, int64_t end) {
        ctx_.SetNumSamples(end - start < 1 ? 0 : end - start);
        const bool views = ctx_.Buses != nullptr;
        if (views) {
            sliceBusBuffers(c_.chunkInputBuses, ctx_.Buses->InputBuses, c_.chunkInput, start, end);
            sliceBusBuffers(c_.chunkOutputBuses, ctx_.Buses->OutputBuses, c_.chunkOutput, start,
                            end);
        } else {
            sliceChannels(fullInput_, c_.chunkInput, start, end);
            sliceChannels(fullOutput_, c_.chunkOutput, start, end);
        }
        // The stretch's lists and transport stand in for the block's until
        // scope exit, even when the effect fails.
        stretchScope scope(*this, views);
        publishInputEvents(ctx_, c_.blockEvents, start, end);
        advanceTransport(ctx_.Transport, start, ctx_.SampleRate);
        c_.processor->ProcessAudio(ctx_);
        sendOutputNotes(c_, ctx_, static_cast<vst3::IEventList*>(data_.outputEvents), start);
    }

  private:
    class stretchScope {
      public:
        stretchScope(stretchRunner& r, bool views)
            : r_(r), views_(views), transport_(r.ctx_.Transport) {
            swapLists();
        }
        ~stretchScope() {
            r_.ctx_.Transport = transport_;
            swapLists();
            r_.ctx_.SetNumSamples(r_.fullSamples_);
        }
        stretchScope(const stretchScope&) = delete;
        stretchScope& operator=(const stretchScope&) = delete;

      private:
        void swapLists() {
            Context& ctx = r_.ctx_;
            std::swap(ctx.Input, r_.c_.chunkInput);
            std::swap(ctx.Output, r_.c_.chunkOutput);
            if (views_) {
                std::swap(ctx.Buses->InputBuses, r_.c_.chunkInputBuses);
                std::swap(ctx.Buses->OutputBuses, r_.c_.chunkOutputBuses);
            }
        }
        stretchRunner& r_;
        bool views_;
        framework::process::TransportInfo transport_;
    };

    componentImpl& c_;
    Context& ctx_;
    const vst3::ProcessData& data_;
    int64_t fullSamples_;
    framework::process::Channels fullInput_, fullOutput_;
};

void processSampleAccurate(componentImpl& c, Context& ctx, const vst3::ProcessData& data) {
    const std::span<const ParameterChange> changes = ctx.GetParameterChanges();
    const int64_t n = ctx.NumSamples();
    auto* automation = dynamic_cast<AutomationParameterProcessor*>(c.processor.get());
    stretchRunner stretches(c, ctx, data);
    int64_t last = 0;
    size_t i = 0;
    while (i < changes.size()) {
        const int64_t offset = changes[i].SampleOffset;
        const int64_t o = std::min(offset, n);
        if (last < o) {
            stretches.run(last, o);
            last = o;
        }
        size_t end = i + 1;
        while (end < changes.size() && changes[end].SampleOffset == offset) ++end;
        const auto group = changes.subspan(i, end - i);
        for (const ParameterChange& change : group) {
            c.trace("IAudioProcessor.process.parameter", change.ParamID, change.SampleOffset, 0,
                    change.Value);
        }
        applyParameterChanges(c, ctx, automation, group);
        i = end;
    }
    if (last < n) stretches.run(last, n);
}

}  // namespace

common::Error Process(componentImpl& c, const vst3::ProcessData* data) {
    if (data == nullptr) return errNilProcessData;
    if (!c.isProcessing()) return {};
    Context* ctx = c.context();
    if (ctx == nullptr) return errNoProcessConfig;
    c.trace("IAudioProcessor.process", data->numSamples, data->numInputs, data->numOutputs);
    if (data->symbolicSampleSize != vst3::kSample32) return errSampleSize;

    prepareProcessContext(c, *ctx);
    ctx->SetNumSamples(data->numSamples);
    updateTransport(ctx->Transport, data->processContext);
    mapAudioBuffers(*ctx, *data);
    collectInputEvents(c, static_cast<vst3::IEventList*>(data->inputEvents), c.blockEvents);
    collectParameterChanges(c, *ctx,
                            static_cast<vst3::IParameterChanges*>(data->inputParameterChanges));
    if (c.programs) c.programs->applyPending(ctx->GetParameterChanges());

    if (ctx->HasParameterChanges()) {
        ctx->SortParameterChanges();
        processSampleAccurate(c, *ctx, *data);
    } else {
        publishInputEvents(*ctx, c.blockEvents, 0, ctx->NumSamples());
        c.processor->ProcessAudio(*ctx);
        sendOutputNotes(c, *ctx, static_cast<vst3::IEventList*>(data->outputEvents), 0);
    }
    return {};
}

vst3::tresult GoAudioProcess(Handle h, vst3::ProcessData* data) noexcept {
    return entryResult("GoAudioProcess", h,
                       [&](componentWrapper& w) { return resultOf(Process(*w.component, data)); });
}

}  // namespace plugin
