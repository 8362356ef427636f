/*
 * Keeps a block's parameter changes in storage sized by the constructor, and builds the per-bus
 * views. Changes that find no room go to mergeParameterChange, which overwrites the parameter's
 * latest entry or counts a loss. The marks in latest_ locate that entry and hold only while their
 * round is the current one. Resetting and sorting both start a new round, which voids all marks at
 * once.
 */
#include "framework/process/context.hpp"

#include <algorithm>

#include "framework/process/stable_sort.hpp"

namespace framework::process {

BusBuffers& MultiBusContext::AddBus(const bus::Info& info) {
    infos_.push_back(std::make_unique<bus::Info>(info));
    auto& list = info.Direction == bus::DirectionInput ? InputBuses : OutputBuses;
    // The returned reference holds until the next bus of this direction is added, which may move
    // the list. BusInfo points to a heap copy that stays put.
    BusBuffers& view = list.emplace_back();
    view.BusInfo = infos_.back().get();
    view.Channels.reserve(static_cast<size_t>(std::max(info.ChannelCount, 0)));
    return view;
}

namespace {

// The room all parameters share: one change per sample, within bounds.
int64_t sharedChangeCapacity(int32_t maxBlockSize) {
    // A block size of 64 gives 128, 512 gives 512 and 20000 gives 16384.
    return std::max(minParameterChanges, std::min<int64_t>(maxBlockSize, maxParameterChanges));
}

const param::Snapshot* registeredParameters(const param::Registry* registry) {
    return registry != nullptr ? &registry->Lookup() : nullptr;
}

size_t changeCapacity(int32_t maxBlockSize, const param::Snapshot* registered) {
    const int32_t parameters = registered != nullptr ? registered->Count() : 0;
    return static_cast<size_t>(sharedChangeCapacity(maxBlockSize) + parameters);
}

}  // namespace

// latest_ and paramChanges_ are both sized from the one snapshot in registered_, so that member
// must stay declared before them.
Context::Context(int32_t maxBlockSize, param::Registry* registry, bool scratchBuffers)
    : workBuffer_(scratchBuffers ? static_cast<size_t>(std::max(maxBlockSize, 0)) : 0),
      tempBuffer_(workBuffer_.size()),
      params_(registry),
      registered_(registeredParameters(registry)),
      latest_(registered_ != nullptr ? static_cast<size_t>(registered_->Count()) : 0),
      paramChanges_(changeCapacity(maxBlockSize, registered_)),
      sortScratch_(StableSortScratch(paramChanges_.size())),
      sharedCapacity_(sharedChangeCapacity(maxBlockSize)) {
    sampleIn_.reserve(maxScratchChannels);
    sampleOut_.reserve(maxScratchChannels);
    eventScratch_.reserve(eventScratchCapacity);
    dispatchScratch_.reserve(eventScratchCapacity);
}

int64_t Context::channelLength() const {
    if (!Input.empty() && !Input.front().empty()) return static_cast<int64_t>(Input.front().size());
    if (!Output.empty()) return static_cast<int64_t>(Output.front().size());
    return 0;
}

void Context::mergeParameterChange(const ParameterChange& change, latestChange* latest) {
    // No mark means an ID unknown at creation. A stale one can get here after a sort, when a
    // parameter's next change counts as its first again but the list is full.
    if (latest == nullptr || latest->round != round_) {
        ++droppedCount_;
        return;
    }
    ParameterChange& old = paramChanges_[latest->entry];
    old.Value = change.Value;
    // The entry keeps its place but takes the new offset, so the list may be out of order until
    // sorted.
    old.SampleOffset = change.SampleOffset;
    ++coalescedCount_;
}

void Context::newRound() {
    if (++round_ != 0) return;
    // After 2^32 rounds an old mark could pass for a current one.
    for (latestChange& l : latest_) l = {};
    // Cleared marks hold round 0, so the count skips it; otherwise they would all pass for
    // current.
    round_ = 1;
}

void Context::ResetParameterChanges() {
    changeCount_ = 0;
    sharedCount_ = 0;
    coalescedCount_ = 0;
    droppedCount_ = 0;
    newRound();
}

void Context::SortParameterChanges() {
    // The entries move: a change added after the sort must not merge into
    // an entry that now holds another parameter's change.
    newRound();
    const size_t n = static_cast<size_t>(changeCount_);
    StableSort(std::span<ParameterChange>(paramChanges_.data(), n),
               std::span<ParameterChange>(sortScratch_),
               [](const ParameterChange& a, const ParameterChange& b) {
                   return a.SampleOffset < b.SampleOffset;
               });
}

std::optional<double> Context::ApplyParameterChange(const ParameterChange& change) const {
    // The audio thread's lookup: no lock.
    return process::ApplyParameterChange(params_ != nullptr ? &params_->Lookup() : nullptr, change);
}

std::unique_ptr<Context> NewContext(int32_t maxBlockSize, param::Registry* registry,
                                    bool scratchBuffers) {
    return std::make_unique<Context>(maxBlockSize, registry, scratchBuffers);
}

std::unique_ptr<MultiBusContext> NewMultiBusContext(Context& context,
                                                    const bus::Configuration* config) {
    return std::make_unique<MultiBusContext>(context, config);
}

}  // namespace framework::process
