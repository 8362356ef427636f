// The process call: the host's parameter events go into the process context,
// and the framework's block runner cuts the block into stretches at their
// times exactly as in the other formats. The editor's gestures leave through
// the output list; nothing here calls the host.
#include <algorithm>
#include <cmath>
#include <optional>

#include "clap/instance.hpp"
#include "framework/param/registry.hpp"
#include "framework/process/context.hpp"

namespace clap {

namespace {

const EventParamValue* paramValue(const EventHeader* h) {
    if (h == nullptr || h->space_id != kCoreEventSpace || h->type != kEventParamValue ||
        h->size < sizeof(EventParamValue)) {
        return nullptr;
    }
    return reinterpret_cast<const EventParamValue*>(h);
}

// The input channel, or silence where the host gives none.
float* channelOf(const AudioBuffer* buffers, uint32_t count, uint32_t c, float* fallback) {
    if (buffers == nullptr || count == 0 || buffers[0].data32 == nullptr) return fallback;
    const AudioBuffer& b = buffers[0];
    if (b.channel_count == 0) return fallback;
    float* ch = b.data32[std::min(c, b.channel_count - 1)];
    return ch != nullptr ? ch : fallback;
}

}  // namespace

void Instance::collectEvents(const InputEvents* in, framework::process::Context& ctx) {
    if (in == nullptr || in->size == nullptr || in->get == nullptr) return;
    const uint32_t n = in->size(in);
    const framework::param::Snapshot& params = params_->Lookup();
    for (uint32_t i = 0; i < n; ++i) {
        const EventParamValue* e = paramValue(in->get(in, i));
        if (e == nullptr || !std::isfinite(e->value)) continue;
        framework::param::Parameter* p = params.Get(e->param_id);
        if (p == nullptr || (p->Flags & framework::param::IsProgramChange) != 0) continue;
        ctx.AddParameterChange({e->param_id, p->Normalize(e->value), e->header.time});
    }
}

// The whole block in the context, the split left to the shared runner.
void Instance::mapChannels(const clap::Process& p) {
    framework::process::Context& ctx = *ctx_;
    const size_t frames = p.frames_count;
    ctx.Input.clear();  // within the capacity reserved at activation
    ctx.Output.clear();
    for (uint32_t c = 0; c < 2; ++c) {
        ctx.Input.emplace_back(channelOf(p.audio_inputs, p.audio_inputs_count, c, silence_.data()),
                               frames);
    }
    const AudioBuffer& out = p.audio_outputs[0];
    for (uint32_t c = 0; c < std::min<uint32_t>(out.channel_count, 2); ++c) {
        ctx.Output.emplace_back(out.data32[c] != nullptr ? out.data32[c] : discard_.data(), frames);
    }
    ctx.SetNumSamples(static_cast<int64_t>(frames));
}

int32_t Instance::Process(const clap::Process& p) {
    if (!processing_ || !ctx_) return kProcessError;
    const uint32_t frames = p.frames_count;
    if (frames > maxFrames_ || p.audio_outputs == nullptr || p.audio_outputs_count == 0 ||
        p.audio_outputs[0].data32 == nullptr) {
        return kProcessError;
    }
    framework::process::Context& ctx = *ctx_;
    ctx.ResetParameterChanges();
    collectEvents(p.in_events, ctx);
    sendEdits(p.out_events, 0);
    mapChannels(p);
    runner_.Run(ctx);
    // Outputs beyond the effect's two channels are silent.
    const AudioBuffer& out = p.audio_outputs[0];
    for (uint32_t c = 2; c < out.channel_count; ++c) {
        if (out.data32[c] != nullptr) std::fill_n(out.data32[c], frames, 0.0f);
    }
    return kProcessContinue;
}

void Instance::applyHostValue(const EventParamValue& e, bool audioThread) {
    const framework::param::Parameter* p = listed(e.param_id);
    if (p == nullptr || !std::isfinite(e.value)) return;
    // The rule a change inside a block follows too.
    const std::optional<double> value = framework::process::ApplyParameterChange(
        &params_->Lookup(), {p->ID, p->Normalize(e.value), 0});
    if (!value) return;
    if (audioThread) {
        if (automation_ != nullptr) automation_->AutomationParameterChanged(p->ID, *value);
    } else if (controller_ != nullptr) {
        controller_->ControllerParameterChanged(p->ID, *value);
    }
}

void Instance::Flush(const InputEvents* in, const OutputEvents* out) {
    if (active_ ? !onAudioThread() : !onMainThread()) return;
    if (in != nullptr && in->size != nullptr && in->get != nullptr) {
        const uint32_t n = in->size(in);
        for (uint32_t i = 0; i < n; ++i) {
            if (const EventParamValue* e = paramValue(in->get(in, i))) applyHostValue(*e, active_);
        }
    }
    sendEdits(out, 0);
}

void Instance::sendEdits(const OutputEvents* out, uint32_t time) {
    if (out == nullptr || out->try_push == nullptr) return;
    while (const Edit* e = outbox_.front()) {
        bool pushed;
        if (e->kind == Edit::value) {
            EventParamValue v{};
            v.header = {sizeof v, time, kCoreEventSpace, kEventParamValue, 0};
            v.param_id = e->id;
            v.note_id = -1;
            v.port_index = -1;
            v.channel = -1;
            v.key = -1;
            v.value = e->plain;
            pushed = out->try_push(out, &v.header);
        } else {
            EventParamGesture g{};
            const uint16_t type =
                e->kind == Edit::begin ? kEventParamGestureBegin : kEventParamGestureEnd;
            g.header = {sizeof g, time, kCoreEventSpace, type, 0};
            g.param_id = e->id;
            pushed = out->try_push(out, &g.header);
        }
        if (!pushed) return;  // the rest waits for the next call
        outbox_.pop();
    }
}

}  // namespace clap
