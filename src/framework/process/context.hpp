// The per-call process context an effect's ProcessAudio sees: channel spans of
// the current stretch, sample count and rate, transport, the block's parameter
// changes and note events. Everything is sized when the context is created so
// the audio thread allocates nothing while processing.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/bus/bus.hpp"
#include "framework/midi/queue.hpp"
#include "framework/param/registry.hpp"

namespace framework::process {

constexpr int64_t minParameterChanges = 128;
constexpr int64_t maxParameterChanges = 16384;
constexpr size_t eventScratchCapacity = 64;
constexpr size_t maxScratchChannels = 32;

// One automation point.
struct ParameterChange {
    uint32_t ParamID = 0;
    double Value = 0;          // normalised
    int64_t SampleOffset = 0;  // within the host's block
};

// The host's transport for the current stretch; all zero when the host gives none.
struct TransportInfo {
    bool IsPlaying = false;
    bool IsRecording = false;
    bool IsCycling = false;
    double Tempo = 0;
    int32_t TimeSigNumerator = 0;
    int32_t TimeSigDenominator = 0;
    double ProjectTimeMusic = 0;
    double BarPositionMusic = 0;
    double CycleStartMusic = 0;
    double CycleEndMusic = 0;
    int64_t ProjectTimeSamples = 0;
    int64_t ContinuousTimeSamples = 0;
    int32_t SamplesToNextClock = 0;
    bool HasTempo = false;
    bool HasTimeSignature = false;
    bool HasMusicalTime = false;
    bool HasBarPosition = false;
    bool HasCycle = false;
    bool HasContinuousTime = false;

    // 0 without a positive tempo.
    double GetSamplesPerBeat(double sampleRate) const {
        if (!HasTempo || !(Tempo > 0)) return 0;
        return 60 / Tempo * sampleRate;
    }
};

using Channels = std::vector<std::span<float>>;

// One bus's channels for the current stretch.
struct BusBuffers {
    std::vector<std::span<float>> Channels;
    const bus::Info* BusInfo = nullptr;
};

class Context;

// Per-bus views of a context, for effects with a bus configuration.
class MultiBusContext {
  public:
    MultiBusContext(Context& context, const bus::Configuration* config)
        : context_(&context), BusConfig(config) {}
    MultiBusContext(const MultiBusContext&) = delete;
    MultiBusContext& operator=(const MultiBusContext&) = delete;

    Context& context() const { return *context_; }

    // Appends a view of the given direction over a copy of `info` that this
    // context keeps, with room for the bus's channels.
    BusBuffers& AddBus(const bus::Info& info);

  private:
    Context* context_;
    std::vector<std::unique_ptr<bus::Info>> infos_;

  public:
    std::vector<BusBuffers> InputBuses;
    std::vector<BusBuffers> OutputBuses;
    const bus::Configuration* BusConfig;
};

class Context {
  public:
    // Without `scratchBuffers`, WorkBuffer and TempBuffer stay empty.
    Context(int32_t maxBlockSize, param::Registry* registry, bool scratchBuffers = true);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Channels Input;  // the main input bus first
    Channels Output;
    double SampleRate = 0;
    std::unique_ptr<MultiBusContext> Buses;  // present with a bus configuration
    TransportInfo Transport;

    // The set count; else the first input channel's length if it has one,
    // else the first output channel's length; else 0.
    int64_t NumSamples() const { return hasNumSamples_ ? numSamples_ : channelLength(); }
    // Negative counts become 0.
    void SetNumSamples(int64_t n) {
        numSamples_ = n < 0 ? 0 : n;
        hasNumSamples_ = true;
    }

    // Stores the change. The list keeps room for one change per registered
    // parameter besides the shared room, so a parameter's first change of a
    // block is always kept, however many points another one sends. A later
    // change that finds the shared room full is merged into the latest entry
    // of its parameter (coalesced): the last value of every parameter
    // survives. A change of an ID the registry did not hold at creation has
    // only the shared room and is lost (dropped) when it is full.
    void AddParameterChange(const ParameterChange& change) {
        latestChange* latest = latestOf(change.ParamID);
        const bool first = latest != nullptr && latest->round != round_;
        const bool room = changeCount_ < static_cast<int64_t>(paramChanges_.size());
        if (room && (first || sharedCount_ < sharedCapacity_)) {
            if (!first) ++sharedCount_;
            if (latest != nullptr) *latest = {round_, static_cast<uint32_t>(changeCount_)};
            // Field by field: a change just assembled from host cells is
            // not read back through one wide load, which would stall.
            ParameterChange& slot = paramChanges_[static_cast<size_t>(changeCount_++)];
            slot.ParamID = change.ParamID;
            slot.Value = change.Value;
            slot.SampleOffset = change.SampleOffset;
        } else {
            mergeParameterChange(change, latest);
        }
    }
    std::span<const ParameterChange> GetParameterChanges() const {
        return {paramChanges_.data(), static_cast<size_t>(changeCount_)};
    }
    bool HasParameterChanges() const { return changeCount_ > 0; }
    void ResetParameterChanges();
    // Stable by sample offset, without allocating.
    void SortParameterChanges();
    // ApplyParameterChange below, over this context's registry.
    std::optional<double> ApplyParameterChange(const ParameterChange& change) const;
    int64_t CoalescedParameterChanges() const { return coalescedCount_; }
    int64_t DroppedParameterChanges() const { return droppedCount_; }
    // The shared room plus one entry per registered parameter.
    size_t ParameterChangeCapacity() const { return paramChanges_.size(); }

    void AddInputEvent(const midi::Event& e) { eventBuffer_.AddInputEvent(e); }
    std::vector<midi::Event>& AppendOutputEvents(std::vector<midi::Event>& dst) const {
        return eventBuffer_.AppendOutputEvents(dst);
    }
    void ClearInputEvents() { eventBuffer_.ClearInput(); }
    void ClearOutputEvents() { eventBuffer_.ClearOutput(); }
    void ClearAllEvents() { eventBuffer_.ClearAll(); }
    void ReserveOutputEvents(size_t n) { eventBuffer_.ReserveOutputEvents(n); }
    midi::EventBuffer& Events() { return eventBuffer_; }

    // Scratch storage for effects, sized at creation.
    std::span<float> WorkBuffer() { return workBuffer_; }
    std::span<float> TempBuffer() { return tempBuffer_; }
    std::vector<float>& SampleIn() { return sampleIn_; }
    std::vector<float>& SampleOut() { return sampleOut_; }
    std::vector<midi::Event>& EventScratch() { return eventScratch_; }
    std::vector<midi::Event>& DispatchScratch() { return dispatchScratch_; }
    param::Registry* Params() const { return params_; }

  private:
    // Where a registered parameter's latest change of the block is: valid
    // while `round` is the context's current one, so a new block forgets
    // every parameter's entry in one step.
    struct latestChange {
        uint32_t round = 0;
        uint32_t entry = 0;
    };
    latestChange* latestOf(uint32_t id) {
        const int32_t i = registered_ != nullptr ? registered_->IndexOf(id) : -1;
        return i >= 0 && static_cast<size_t>(i) < latest_.size() ? &latest_[static_cast<size_t>(i)]
                                                                 : nullptr;
    }
    void mergeParameterChange(const ParameterChange& change, latestChange* latest);
    // Forgets every parameter's latest entry.
    void newRound();
    int64_t channelLength() const;

    int64_t numSamples_ = 0;
    bool hasNumSamples_ = false;
    std::vector<float> workBuffer_;
    std::vector<float> tempBuffer_;
    std::vector<float> sampleIn_;
    std::vector<float> sampleOut_;
    param::Registry* params_;
    // The registry's parameters when the context was made, by position.
    const param::Snapshot* registered_ = nullptr;
    std::vector<latestChange> latest_;
    uint32_t round_ = 1;
    std::vector<ParameterChange> paramChanges_;
    std::vector<ParameterChange> sortScratch_;
    int64_t changeCount_ = 0;
    // Entries beyond each parameter's first, and the room they share.
    int64_t sharedCount_ = 0;
    int64_t sharedCapacity_ = 0;
    int64_t coalescedCount_ = 0;
    int64_t droppedCount_ = 0;
    midi::EventBuffer eventBuffer_;
    std::vector<midi::Event> eventScratch_;
    std::vector<midi::Event> dispatchScratch_;
};

// The rule every applied change follows: the registered parameter takes the
// value, clamped to 0..1; unknown IDs (or no registry) and non-finite values
// change nothing. The value taken, if any.
inline std::optional<double> ApplyParameterChange(const param::Snapshot* params,
                                                  const ParameterChange& change) {
    param::Parameter* p = params != nullptr ? params->Get(change.ParamID) : nullptr;
    if (p == nullptr || !std::isfinite(change.Value)) return std::nullopt;
    const double value = param::Parameter::Clamp(change.Value);
    p->SetNormalized(value);
    return value;
}

std::unique_ptr<Context> NewContext(int32_t maxBlockSize, param::Registry* registry,
                                    bool scratchBuffers = true);
std::unique_ptr<MultiBusContext> NewMultiBusContext(Context& context,
                                                    const bus::Configuration* config);

}  // namespace framework::process
