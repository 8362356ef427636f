/*
 * Cuts a host block's channels and note events into stretches and sets up the storage for it.
 * BlockRunner::Prepare shapes the runner's lists like the context's, because Run swaps the two
 * while a block is split. The slicing functions refill the lists for one stretch, and
 * PublishInputEvents hands over that stretch's notes. It searches by offset, so the notes must be
 * sorted first.
 */
#include "framework/process/block.hpp"

#include "framework/process/stable_sort.hpp"

namespace framework::process {

namespace {

// `start` must lie below the channel's length and not past `end`, or `e - s` wraps around. A
// channel of 100 samples cut to [64, 128) gives 36.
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
        // Room follows the capacity, not the current size, so refilling a view with up to that
        // many channels does not allocate.
        views[i].Channels.reserve(full[i].Channels.capacity());
    }
    return views;
}

}  // namespace

void BlockEvents::Reserve(size_t capacity) {
    events_.clear();
    events_.reserve(capacity);
    scratch_.resize(StableSortScratch(capacity));
    dropped_ = 0;
}

void BlockEvents::sortMany() {
    StableSort(std::span<midi::Event>(events_), std::span<midi::Event>(scratch_),
               [](const midi::Event& a, const midi::Event& b) { return a.Offset < b.Offset; });
}

void BlockRunner::Prepare(effect::Processor& effect, Context& ctx, size_t maxEvents) {
    effect_ = &effect;
    events_.Reserve(maxEvents);
    // An effect may copy its input queue into the event scratch.
    ctx.Events().Input().Reserve(maxEvents);
    if (ctx.EventScratch().capacity() < maxEvents) ctx.EventScratch().reserve(maxEvents);
    // Null when the effect lacks the interface; Run then applies changes without telling it.
    automation_ = dynamic_cast<effect::AutomationParameterProcessor*>(&effect);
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
            // A channel ending at or before `start` has no samples here and is left out, so a view
            // can hold fewer channels than its bus.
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

void PublishInputEvents(Context& ctx, std::span<const midi::Event> sorted, int64_t start,
                        int64_t end) {
    // A block without notes leaves the queue as the call's start cleared it.
    if (sorted.empty()) return;
    // The audio thread owns the queue during the call: no lock. In offset
    // order every event lands at the queue's end, within its reserved room.
    midi::EventQueue& queue = ctx.Events().Input();
    queue.ClearUnlocked();
    auto e = std::lower_bound(sorted.begin(), sorted.end(), start,
                              [](const midi::Event& x, int64_t s) { return x.Offset < s; });
    // For [64, 128), events at 64 and 127 enter as 0 and 63; one at 128 is not taken.
    for (; e != sorted.end() && e->Offset < end; ++e) {
        queue.AddUnlocked(e->ShiftOffset(static_cast<int32_t>(-start)));
    }
}

}  // namespace framework::process
