/*
 * Runs one processor behind LV2 ports. Create checks the rate, initialises the processor and
 * builds the context and the control list, so that Run can work on storage that already exists.
 * Connect only records the host's pointers; each Run first turns moved control values into
 * parameter changes, then reports the latency and processes the audio. RestoreSection and Run
 * share the adopt_ flag, which makes the next Run take over the port values after a restore.
 */
#include "lv2/effect.hpp"

#include <algorithm>
#include <cmath>

#include "common/format.hpp"
#include "framework/param/registry.hpp"
#include "framework/state/io.hpp"

namespace lv2 {
namespace {

// The processor is told its host blocks are at most this long; it works
// through any length in pieces of its own.
constexpr int32_t kMaxBlock = 4096;

}  // namespace

// The cast leaves stateful_ null for a processor without custom state, and HasSection, SaveSection
// and RestoreSection go by that.
Effect::Effect(std::unique_ptr<framework::effect::Processor> proc, double sampleRate)
    : proc_(std::move(proc)), rate_(sampleRate) {
    stateful_ = dynamic_cast<framework::effect::StatefulProcessor*>(proc_.get());
}

common::Result<std::unique_ptr<Effect>> Effect::Create(const Class& cls, double sampleRate) {
    // Written as !(rate > 0) so that NaN is refused as well as zero and negatives; isfinite then
    // catches infinity.
    if (!(sampleRate > 0) || !std::isfinite(sampleRate)) return {nullptr, errSampleRate};
    std::unique_ptr<framework::effect::Processor> proc = cls.Plugin->CreateProcessor();
    if (!proc) return {nullptr, common::Errorf("lv2: class %q makes no processor", cls.Info.ID)};
    std::unique_ptr<Effect> e(new Effect(std::move(proc), sampleRate));
    if (common::Error err = e->proc_->Initialize(sampleRate, kMaxBlock)) return {nullptr, err};
    framework::param::Registry* reg = e->proc_->GetParameters();
    e->ctx_ = framework::process::NewContext(kMaxBlock, reg);
    e->params_ = reg != nullptr ? &reg->Lookup() : nullptr;
    e->ctx_->SampleRate = sampleRate;
    // Sized once here; Run only overwrites the two entries of each.
    e->ctx_->Input.assign(2, {});
    e->ctx_->Output.assign(2, {});
    e->automation_ = dynamic_cast<framework::effect::AutomationParameterProcessor*>(e->proc_.get());
    for (const Port& p : cls.Ports) {
        if (p.Kind != PortKind::controlIn) continue;
        framework::param::Parameter* param = reg != nullptr ? reg->Get(p.ParamID) : nullptr;
        // A missing parameter fails creation rather than being skipped, since a gap would shift
        // the later controls away from their port numbers.
        if (param == nullptr) return {nullptr, common::Errorf("lv2: no parameter %v", p.ParamID)};
        // last starts at the parameter's current plain value, so a port that already holds that
        // value causes no change in the first run.
        e->controls_.push_back({nullptr, static_cast<float>(param->GetPlain()), param});
    }
    return {std::move(e), {}};
}

// With 3 controls, ports 4 to 6 reach controls_[0] to [2], port 7 is the latency output, and
// anything higher is ignored. The subtractions cannot wrap, as smaller numbers were handled by the
// earlier branches.
void Effect::Connect(uint32_t port, void* data) noexcept {
    if (port < 2) {
        in_[port] = static_cast<const float*>(data);
    } else if (port < audioPorts) {
        out_[port - 2] = static_cast<float*>(data);
    } else if (port - audioPorts < controls_.size()) {
        controls_[port - audioPorts].port = static_cast<const float*>(data);
    } else if (port - audioPorts == controls_.size()) {
        latency_ = static_cast<float*>(data);
    }
}

common::Error Effect::Activate() {
    // As a VST3 processing setup: the filters start from silence.
    if (common::Error err = proc_->Initialize(rate_, kMaxBlock)) return err;
    return proc_->SetActive(true);
}

void Effect::Deactivate() {
    (void)proc_->SetActive(false);
}

void Effect::applyControls() noexcept {
    // A restore never runs beside run, so no read-modify-write is needed.
    const bool adopt = adopt_.load(std::memory_order_acquire);
    // Cleared before the loop, so adoption lasts for one run.
    if (adopt) adopt_.store(false, std::memory_order_relaxed);
    for (control& c : controls_) {
        if (c.port == nullptr) continue;
        const float v = *c.port;
        // Not finite: ignored, as a VST3 point that is not finite.
        if (!std::isfinite(v) || (v == c.last && !adopt)) continue;
        // Recorded before the change is applied, so a value that ApplyParameterChange turns down
        // is not tried again until the port moves or a restore is adopted.
        c.last = v;
        const framework::process::ParameterChange change{
            c.param->ID, c.param->Normalize(static_cast<double>(v)), 0};
        if (adopt) {
            c.param->SetNormalized(change.Value);  // the value, without the change rules
            continue;
        }
        const std::optional<double> applied =
            framework::process::ApplyParameterChange(params_, change);
        if (applied && automation_ != nullptr) {
            automation_->AutomationParameterChanged(change.ParamID, *applied);
        }
    }
}

void Effect::Run(uint32_t frames) noexcept {
    applyControls();
    // Read after the controls, so a latency that they change is reported in the same run.
    if (latency_ != nullptr) *latency_ = static_cast<float>(proc_->GetLatencySamples());
    framework::process::Context& ctx = *ctx_;
    if (in_[0] == nullptr || in_[1] == nullptr || out_[0] == nullptr || out_[1] == nullptr) {
        // A host that left audio unconnected gets silence where it can; the
        // changes still apply.
        for (float* o : out_) {
            if (o != nullptr) std::fill_n(o, frames, 0.0f);
        }
        // The processor is still called, with empty spans, so the null pointers are never read.
        frames = 0;
    }
    for (int c = 0; c < 2; ++c) {
        // The processor only reads its input spans.
        ctx.Input[c] = {const_cast<float*>(in_[c]), frames};
        ctx.Output[c] = {out_[c], frames};
    }
    ctx.SetNumSamples(frames);
    proc_->ProcessAudio(ctx);
}

common::Result<std::vector<uint8_t>> Effect::SaveSection() const {
    if (stateful_ == nullptr) return {};
    framework::state::BufferWriter w;
    if (common::Error err = stateful_->SaveCustomState(w)) return {{}, err};
    return {w.Take(), {}};
}

common::Error Effect::RestoreSection(const std::vector<uint8_t>& bytes) {
    if (stateful_ != nullptr) {
        framework::state::BytesReader r(bytes);
        // A failed load returns before the flag is set, so the next run treats the ports as usual.
        if (common::Error err = stateful_->LoadCustomState(r)) return err;
    }
    // Release pairs with the acquire in applyControls: a run that sees the flag also sees the
    // loaded state.
    adopt_.store(true, std::memory_order_release);
    return {};
}

}  // namespace lv2
