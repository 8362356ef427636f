#include "plugin/registry.hpp"

#include <array>
#include <atomic>
#include <mutex>

#include "plugin/wrapper.hpp"

namespace plugin {

namespace {

// The table grows by segments that are never moved or freed, so a reader on
// another thread never sees a table being replaced under it; a lookup is two
// bounds tests and two atomic loads.
constexpr Handle kSegmentSlots = 1024;
constexpr Handle kSegments = 1 << 16;

struct Segment {
    std::array<std::atomic<componentWrapper*>, kSegmentSlots> slots{};
};

std::array<std::atomic<Segment*>, kSegments> componentTable{};
std::mutex componentsMu;
Handle nextID = 1;

void storeComponent(Handle handle, componentWrapper* wrapper) {
    std::atomic<Segment*>& seg = componentTable[handle / kSegmentSlots];
    Segment* s = seg.load(std::memory_order_relaxed);
    if (s == nullptr) {
        s = new Segment;
        seg.store(s, std::memory_order_release);
    }
    s->slots[handle % kSegmentSlots].store(wrapper, std::memory_order_release);
}

// Segments live as long as the library: at unload or exit, the empty ones
// are freed. A segment still holding instances the host never released is
// kept, and with it the instances, as they were.
struct SegmentsRelease {
    ~SegmentsRelease() {
        for (auto& seg : componentTable) {
            Segment* s = seg.load(std::memory_order_acquire);
            if (s == nullptr) continue;
            bool empty = true;
            for (auto& slot : s->slots) empty = empty && slot.load() == nullptr;
            if (empty) delete seg.exchange(nullptr);
        }
    }
} segmentsRelease;

}  // namespace

Handle registerComponent(std::unique_ptr<componentWrapper> wrapper) {
    std::lock_guard lock(componentsMu);
    if (nextID >= kSegmentSlots * kSegments) return 0;
    const Handle handle = nextID++;
    wrapper->id = handle;
    storeComponent(handle, wrapper.release());
    return handle;
}

std::unique_ptr<componentWrapper> unregisterComponent(Handle handle) {
    std::lock_guard lock(componentsMu);
    if (handle == 0 || handle >= nextID) return nullptr;
    Segment* s = componentTable[handle / kSegmentSlots].load(std::memory_order_relaxed);
    if (s == nullptr) return nullptr;
    componentWrapper* w = s->slots[handle % kSegmentSlots].exchange(nullptr);
    return std::unique_ptr<componentWrapper>(w);
}

componentWrapper* lookupComponent(Handle handle) noexcept {
    if (handle == 0 || handle >= kSegmentSlots * kSegments) return nullptr;
    Segment* s = componentTable[handle / kSegmentSlots].load(std::memory_order_acquire);
    if (s == nullptr) return nullptr;
    return s->slots[handle % kSegmentSlots].load(std::memory_order_acquire);
}

}  // namespace plugin
