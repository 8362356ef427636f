// The VST3 process call: the host's block is read into the process context
// (channels, transport, note events, parameter changes) and run through the
// block runner, which splits it at the changes' offsets. What only VST3 adds
// comes in through the runner's hooks: the factory programs' change, the
// host-call trace and the output notes of each stretch.
#include <algorithm>

#include "bridge/host.hpp"
#include "framework/process/block.hpp"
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

void collectParameterChanges(Context& ctx, vst3::IParameterChanges* changes) {
    if (changes == nullptr) return;
    const int32_t queues = bridge::getParameterChangeCount(changes);
    for (int32_t i = 0; i < queues; ++i) {
        vst3::IParamValueQueue* q = bridge::getParameterData(changes, i);
        if (q == nullptr) continue;
        const vst3::ParamID id = bridge::getParameterId(q);
        const int32_t points = bridge::getPointCount(q);
        for (int32_t j = 0; j < points; ++j) {
            int32_t offset = 0;
            double value = 0;
            if (bridge::getPoint(q, j, &offset, &value) != vst3::kResultOk) continue;
            ctx.AddParameterChange({id, value, offset});
        }
    }
}

// What VST3 adds to a block: changes are traced, a program change loads its
// program, and each stretch's output notes go to the host's list.
class vst3Hooks {
  public:
    vst3Hooks(componentImpl& c, processState& s, const vst3::ProcessData& data)
        : c_(c),
          s_(s),
          programs_(c.programs.get()),
          programID_(programs_ != nullptr ? programs_->list().ParameterID : 0),
          outputEvents_(static_cast<vst3::IEventList*>(data.outputEvents)),
          plain_(programs_ == nullptr && c.hostCallObserver == nullptr),
          notesOut_(outputEvents_ != nullptr && s.noteOutputBus.has_value()) {}

    bool TakeChange(const ParameterChange& change) {
        if (plain_) return false;
        c_.trace("IAudioProcessor.process.parameter", change.ParamID, change.SampleOffset, 0,
                 change.Value);
        if (programs_ == nullptr || change.ParamID != programID_) return false;
        // A program change loads the program; it is no ordinary value.
        if (auto index = programs_->index(change.Value)) programs_->applyIndex(*index);
        return true;
    }
    void StretchDone(Context&, int64_t start) {
        if (notesOut_) sendOutputNotes(s_, outputEvents_, start);
    }

  private:
    componentImpl& c_;
    processState& s_;
    factoryPrograms* programs_;
    uint32_t programID_;
    vst3::IEventList* outputEvents_;
    bool plain_;     // neither traced nor programs: every change is ordinary
    bool notesOut_;  // the bus's live active flag is read per stretch
};

// What the host hears from an instance that does not process the block.
void silenceOutputs(const vst3::ProcessData& data) {
    if (data.symbolicSampleSize != vst3::kSample32 || data.numSamples <= 0) return;
    if (data.outputs == nullptr) return;
    const auto n = static_cast<size_t>(data.numSamples);
    for (int32_t i = 0; i < data.numOutputs; ++i) silenceBus(data.outputs[i], n);
}

}  // namespace

common::Error Process(componentImpl& c, const vst3::ProcessData* data) {
    if (data == nullptr) return errNilProcessData;
    if (!c.isProcessing()) {
        // Nothing runs, but the host plays what is in its buffers.
        silenceOutputs(*data);
        return {};
    }
    processState* s = c.audioState();
    if (s == nullptr) {
        silenceOutputs(*data);
        return errNoProcessConfig;
    }
    Context* ctx = &s->ctx;
    c.trace("IAudioProcessor.process", data->numSamples, data->numInputs, data->numOutputs);
    if (data->symbolicSampleSize != vst3::kSample32) return errSampleSize;

    prepareProcessContext(c, *ctx);
    ctx->SetNumSamples(data->numSamples);
    updateTransport(ctx->Transport, data->processContext);
    mapAudioBuffers(*ctx, *data);
    collectInputEvents(static_cast<vst3::IEventList*>(data->inputEvents), s->blocks.Events());
    collectParameterChanges(*ctx,
                            static_cast<vst3::IParameterChanges*>(data->inputParameterChanges));
    if (c.programs) c.programs->applyPending(ctx->GetParameterChanges());
    s->blocks.Run(*ctx, vst3Hooks(c, *s, *data));
    silenceUnmappedOutputs(*ctx, *data);
    return {};
}

vst3::tresult GoAudioProcess(Handle h, vst3::ProcessData* data) noexcept {
    return entryResult("GoAudioProcess", h,
                       [&](componentWrapper& w) { return resultOf(Process(*w.component, data)); });
}

}  // namespace plugin
