#include "framework/process/context.hpp"

#include <algorithm>

#include "framework/process/stable_sort.hpp"

namespace framework::process {

BusBuffers& MultiBusContext::AddBus(const bus::Info& info) {
    infos_.push_back(std::make_unique<bus::Info>(info));
    auto& list = info.Direction == bus::DirectionInput ? InputBuses : OutputBuses;
    BusBuffers& view = list.emplace_back();
    view.BusInfo = infos_.back().get();
    view.Channels.reserve(static_cast<size_t>(std::max(info.ChannelCount, 0)));
    return view;
}

namespace {

size_t changeCapacity(int32_t maxBlockSize) {
    return static_cast<size_t>(
        std::max(minParameterChanges, std::min<int64_t>(maxBlockSize, maxParameterChanges)));
}

}  // namespace

Context::Context(int32_t maxBlockSize, param::Registry* registry, bool scratchBuffers)
    : workBuffer_(scratchBuffers ? static_cast<size_t>(std::max(maxBlockSize, 0)) : 0),
      tempBuffer_(workBuffer_.size()),
      params_(registry),
      paramChanges_(changeCapacity(maxBlockSize)),
      sortScratch_(StableSortScratch(paramChanges_.size())) {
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

void Context::mergeParameterChange(const ParameterChange& change) {
    for (int64_t i = changeCount_ - 1; i >= 0; --i) {
        ParameterChange& old = paramChanges_[static_cast<size_t>(i)];
        if (old.ParamID == change.ParamID) {
            old.Value = change.Value;
            old.SampleOffset = change.SampleOffset;
            ++coalescedCount_;
            return;
        }
    }
    ++droppedCount_;
}

void Context::ResetParameterChanges() {
    changeCount_ = 0;
    coalescedCount_ = 0;
    droppedCount_ = 0;
}

void Context::SortParameterChanges() {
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
