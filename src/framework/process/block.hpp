// One host block through an effect, the same for every plug-in format: the
// block's parameter changes, sorted by offset, cut it into stretches; each
// group of changes at one offset is applied just before the stretch that
// starts there, and the effect is told of every value applied. Each stretch
// sees sub-spans of every channel, its own transport and its own note events.
//
// A format adapter fills the Context with the whole block (channels and bus
// views, sample count, rate, transport, changes in any order), hands over
// the block's note events, and calls Run. Everything Run touches is sized by
// Prepare at processing setup: Run allocates nothing and takes no lock.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "framework/effect/processor.hpp"
#include "framework/midi/events.hpp"
#include "framework/process/context.hpp"

namespace framework::process {

// `t` becomes the transport a stretch starting `start` samples into the
// block sees. Everything is read from `block`, not from the fresh copy.
// Sample positions stop at the largest one rather than overflow.
inline void StretchTransport(TransportInfo& t, const TransportInfo& block, int64_t start,
                             double sampleRate) {
    t = block;
    // Bar position and cycle stay as the block's: they describe the block.
    if (start <= 0 || !block.IsPlaying) return;
    const auto advance = [start](int64_t position) {
        int64_t moved = 0;
        return __builtin_add_overflow(position, start, &moved) ? std::numeric_limits<int64_t>::max()
                                                               : moved;
    };
    t.ProjectTimeSamples = advance(block.ProjectTimeSamples);
    if (block.HasContinuousTime) t.ContinuousTimeSamples = advance(block.ContinuousTimeSamples);
    const double samplesPerBeat = block.GetSamplesPerBeat(sampleRate);
    if (block.HasMusicalTime && samplesPerBeat > 0) {
        t.ProjectTimeMusic = block.ProjectTimeMusic + static_cast<double>(start) / samplesPerBeat;
    }
}

// Sub-spans [start, end) of the full views' channels into `stretch` (one view
// per full view) and the flat list `flat`.
void SliceBusBuffers(std::vector<BusBuffers>& stretch, const std::vector<BusBuffers>& full,
                     Channels& flat, int64_t start, int64_t end);
// SliceBusBuffers' result written over the last stretch's spans, when the
// lists already have the shape it needs (one span per full channel, every
// channel reaching `end`): the case from a block's second stretch on. False
// when they do not, with the lists left for SliceBusBuffers to rebuild.
inline bool ResliceBusBuffers(std::vector<BusBuffers>& stretch, const std::vector<BusBuffers>& full,
                              Channels& flat, int64_t start, int64_t end) {
    const auto s = static_cast<size_t>(start);
    const auto e = static_cast<size_t>(end);
    BusBuffers* view = stretch.data();
    const BusBuffers* bus = full.data();
    const BusBuffers* const busEnd = bus + std::min(full.size(), stretch.size());
    std::span<float>* out = flat.data();
    std::span<float>* const outEnd = out + flat.size();
    for (; bus != busEnd; ++bus, ++view) {
        const std::span<float>* channels = bus->Channels.data();
        const size_t n = bus->Channels.size();
        std::span<float>* dst = view->Channels.data();
        if (view->Channels.size() != n || static_cast<size_t>(outEnd - out) < n) return false;
        view->BusInfo = bus->BusInfo;
        for (size_t k = 0; k < n; ++k) {
            if (channels[k].size() < e) return false;
            const std::span<float> part(channels[k].data() + s, e - s);
            dst[k] = part;
            out[k] = part;
        }
        out += n;
    }
    return out == outEnd;
}
// Without bus views: the sub-spans of the full channels longer than `start`.
void SliceChannels(const Channels& full, Channels& flat, int64_t start, int64_t end);

// A block's note events as an adapter collects them: room for a number
// fixed at setup, the rest dropped and counted; sorted once per block.
class BlockEvents {
  public:
    // At setup: room for `capacity` events and their sort.
    void Reserve(size_t capacity);
    void Clear() {
        events_.clear();
        dropped_ = 0;
    }
    // Kept while there is room, else dropped.
    void Add(const midi::Event& e) {
        if (events_.size() < events_.capacity()) {
            events_.push_back(e);
        } else {
            ++dropped_;
        }
    }
    size_t Capacity() const { return events_.capacity(); }
    // Events this block could not keep.
    int64_t Dropped() const { return dropped_; }
    std::span<const midi::Event> Events() const { return events_; }
    // By offset, events at one offset in arrival order.
    void Sort() {
        if (events_.size() > 1) sortMany();
    }

  private:
    void sortMany();

    std::vector<midi::Event> events_, scratch_;
    int64_t dropped_ = 0;
};

// The events of [start, end) of an offset-sorted list into the context's
// input queue, offsets relative to `start`.
void PublishInputEvents(Context& ctx, std::span<const midi::Event> sorted, int64_t start,
                        int64_t end);

// What a format does around a block, with the defaults of one that adds
// nothing. Run calls a hooks object's members by name, so an adapter passes
// its own type with the same two members.
struct NoBlockHooks {
    // Before `change` is applied; true when the format took it itself (the
    // program change of a format with factory programs).
    bool TakeChange(const ParameterChange&) { return false; }
    // After the effect ran over the stretch starting `start` samples into the
    // block, with the stretch still in the context (to send its output).
    void StretchDone(Context&, int64_t /*start*/) {}
};

class BlockRunner {
  public:
    // At processing setup, after the context's bus views are added: the
    // effect to run, stretch lists shaped like the context's, and room for
    // `maxEvents` note events per block (the context's input queue and event
    // scratch too).
    void Prepare(effect::Processor& effect, Context& ctx, size_t maxEvents);

    // The block's note events, collected by the adapter before Run in any
    // order with offsets within the block.
    BlockEvents& Events() { return events_; }

    // One host block, as the file comment says; the context's lists, count
    // and transport are the whole block's again when it returns, even when
    // the effect fails.
    template <class Hooks = NoBlockHooks>
    void Run(Context& ctx, Hooks&& hooks = {});

  private:
    template <class Hooks>
    class split;

    effect::Processor* effect_ = nullptr;
    effect::AutomationParameterProcessor* automation_ = nullptr;  // the effect, if it is one
    // The stretch lists, swapped with the context's whole-block lists while
    // a block runs (which moves no channel).
    Channels input_, output_;
    std::vector<BusBuffers> inputBuses_, outputBuses_;
    BlockEvents events_;
};

// The stretches of one block. For the whole split the stretch lists stand in
// the context and the block's lists wait in the runner; each stretch
// rewrites its sub-spans and its transport from the block's.
template <class Hooks>
class BlockRunner::split {
  public:
    split(BlockRunner& r, Context& ctx, Hooks& hooks)
        : r_(r),
          ctx_(ctx),
          hooks_(hooks),
          fullSamples_(ctx.NumSamples()),
          transport_(ctx.Transport),
          views_(ctx.Buses != nullptr),
          notes_(!r.events_.Events().empty()) {
        swapLists();
    }
    ~split() {
        ctx_.Transport = transport_;
        swapLists();
        ctx_.SetNumSamples(fullSamples_);
    }
    split(const split&) = delete;
    split& operator=(const split&) = delete;

    void run(int64_t start, int64_t end) {
        ctx_.SetNumSamples(end - start < 1 ? 0 : end - start);
        if (views_) {
            MultiBusContext& b = *ctx_.Buses;
            if (!ResliceBusBuffers(b.InputBuses, r_.inputBuses_, ctx_.Input, start, end)) {
                SliceBusBuffers(b.InputBuses, r_.inputBuses_, ctx_.Input, start, end);
            }
            if (!ResliceBusBuffers(b.OutputBuses, r_.outputBuses_, ctx_.Output, start, end)) {
                SliceBusBuffers(b.OutputBuses, r_.outputBuses_, ctx_.Output, start, end);
            }
        } else {
            SliceChannels(r_.input_, ctx_.Input, start, end);
            SliceChannels(r_.output_, ctx_.Output, start, end);
        }
        // Each stretch's adjustment is measured from the block's transport.
        StretchTransport(ctx_.Transport, transport_, start, ctx_.SampleRate);
        if (notes_) PublishInputEvents(ctx_, r_.events_.Events(), start, end);
        r_.effect_->ProcessAudio(ctx_);
        hooks_.StretchDone(ctx_, start);
    }

  private:
    void swapLists() {
        std::swap(ctx_.Input, r_.input_);
        std::swap(ctx_.Output, r_.output_);
        if (views_) {
            std::swap(ctx_.Buses->InputBuses, r_.inputBuses_);
            std::swap(ctx_.Buses->OutputBuses, r_.outputBuses_);
        }
    }

    BlockRunner& r_;
    Context& ctx_;
    Hooks& hooks_;
    int64_t fullSamples_;
    TransportInfo transport_;
    bool views_;
    bool notes_;
};

template <class Hooks>
void BlockRunner::Run(Context& ctx, Hooks&& hooks) {
    events_.Sort();
    if (!ctx.HasParameterChanges()) {
        PublishInputEvents(ctx, events_.Events(), 0, ctx.NumSamples());
        effect_->ProcessAudio(ctx);
        hooks.StretchDone(ctx, 0);
        return;
    }
    // Changes in offset order: the stretch up to a change's offset runs
    // before it is applied, so every change at one offset lands just before
    // the stretch that starts there. Offsets at or past the block's end apply
    // after its last stretch; negative ones before its first.
    ctx.SortParameterChanges();
    const std::span<const ParameterChange> changes = ctx.GetParameterChanges();
    const int64_t n = ctx.NumSamples();
    const param::Snapshot* params = ctx.Params() != nullptr ? &ctx.Params()->Lookup() : nullptr;
    effect::AutomationParameterProcessor* const automation = automation_;
    split<std::remove_reference_t<Hooks>> stretches(*this, ctx, hooks);
    int64_t last = 0;
    for (const ParameterChange& change : changes) {
        const int64_t o = std::min(change.SampleOffset, n);
        if (last < o) {
            stretches.run(last, o);
            last = o;
        }
        if (hooks.TakeChange(change)) continue;
        const std::optional<double> value = ApplyParameterChange(params, change);
        if (value && automation != nullptr) {
            automation->AutomationParameterChanged(change.ParamID, *value);
        }
    }
    if (last < n) stretches.run(last, n);
}

}  // namespace framework::process
