#include "framework/process/block.hpp"

namespace framework::process {

namespace {

std::span<float> sub(std::span<float> channel, int64_t start, int64_t end) {
    const auto s = static_cast<size_t>(start);
    const size_t e = std::min(channel.size(), static_cast<size_t>(end));
    return channel.subspan(s, e - s);
}

// One stretch view per full view, with room for its channels.
std::vector<BusBuffers> stretchViews(const std::vector<BusBuffers>& full) {
    std::vector<BusBuffers> views(full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        views[i].BusInfo = full[i].BusInfo;
        views[i].Channels.reserve(full[i].Channels.capacity());
    }
    return views;
}

}  // namespace

void BlockRunner::Prepare(plugin::Processor& effect, const Context& ctx) {
    effect_ = &effect;
    automation_ = dynamic_cast<plugin::AutomationParameterProcessor*>(&effect);
    input_.clear();
    input_.reserve(ctx.Input.capacity());
    output_.clear();
    output_.reserve(ctx.Output.capacity());
    inputBuses_.clear();
    outputBuses_.clear();
    if (ctx.Buses) {
        inputBuses_ = stretchViews(ctx.Buses->InputBuses);
        outputBuses_ = stretchViews(ctx.Buses->OutputBuses);
    }
}

void SliceBusBuffers(std::vector<BusBuffers>& stretch, const std::vector<BusBuffers>& full,
                     Channels& flat, int64_t start, int64_t end) {
    flat.clear();
    for (size_t i = 0; i < full.size() && i < stretch.size(); ++i) {
        BusBuffers& view = stretch[i];
        view.BusInfo = full[i].BusInfo;
        view.Channels.clear();
        for (const std::span<float> channel : full[i].Channels) {
            if (static_cast<int64_t>(channel.size()) <= start) continue;
            const std::span<float> part = sub(channel, start, end);
            view.Channels.push_back(part);
            flat.push_back(part);
        }
    }
}

void SliceChannels(const Channels& full, Channels& flat, int64_t start, int64_t end) {
    flat.clear();
    for (std::span<float> channel : full) {
        if (static_cast<int64_t>(channel.size()) > start) flat.push_back(sub(channel, start, end));
    }
}

void PublishInputEvents(Context& ctx, const std::vector<midi::Event>& events, int64_t start,
                        int64_t end) {
    // A block without notes leaves the queue as the call's start cleared it.
    if (events.empty()) return;
    // The audio thread owns the queue during the call: no lock.
    midi::EventQueue& queue = ctx.Events().Input();
    queue.ClearUnlocked();
    for (const midi::Event& e : events) {
        if (e.Offset < start || e.Offset >= end) continue;
        queue.AddUnlocked(e.ShiftOffset(static_cast<int32_t>(-start)));
    }
}

}  // namespace framework::process
