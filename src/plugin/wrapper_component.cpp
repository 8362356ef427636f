// Runtime entries of IComponent.
#include "plugin/component.hpp"
#include "plugin/entries.hpp"
#include "plugin/helpers.hpp"
#include "plugin/text.hpp"

namespace plugin {

vst3::tresult GoComponentInitialize(Handle h, void* context) noexcept {
    return entryResult("GoComponentInitialize", h, [&](componentWrapper& w) {
        // The context stays an untyped pointer here; this entry neither checks it for null nor
        // takes a reference to it.
        return resultOf(w.component->Initialize(context));
    });
}

vst3::tresult GoComponentTerminate(Handle h) noexcept {
    return entryResult("GoComponentTerminate", h,
                       [&](componentWrapper& w) { return resultOf(w.component->Terminate()); });
}

vst3::tresult GoComponentSetIoMode(Handle h, int32_t mode) noexcept {
    return entryResult("GoComponentSetIoMode", h,
                       [&](componentWrapper& w) { return resultOf(w.component->SetIOMode(mode)); });
}

int32_t GoComponentGetBusCount(Handle h, int32_t type, int32_t dir) noexcept {
    return entryValue<int32_t>("GoComponentGetBusCount", h, 0, 0, [&](componentWrapper& w) {
        // Type and direction are passed on unchecked, so the answer for an unknown pair comes from
        // the component.
        return w.component->GetBusCount(type, dir);
    });
}

vst3::tresult GoComponentGetBusInfo(Handle h, int32_t type, int32_t dir, int32_t index,
                                    vst3::BusInfo* bus) noexcept {
    return entryResult("GoComponentGetBusInfo", h, [&](componentWrapper& w) {
        auto info = w.component->GetBusInfo(type, dir, index);
        // The record is filled only after both tests pass, so a failing call leaves the host's
        // memory as it was.
        if (info.err || bus == nullptr) return vst3::kResultFalse;
        bus->mediaType = info.value.MediaType;
        bus->direction = info.value.Direction;
        bus->channelCount = info.value.ChannelCount;
        // 128 is the size of the name field in units, terminator included: an ASCII name of 200
        // letters is cut to its first 127.
        putUTF16(bus->name, 128, info.value.Name);
        bus->busType = info.value.BusType;
        // The field is assigned whole, not or-ed, so bits that were in it before are lost and a
        // bus that is inactive by default reports 0.
        bus->flags = info.value.DefaultActive() ? vst3::kDefaultActive : 0;
        return vst3::kResultOk;
    });
}

vst3::tresult GoComponentActivateBus(Handle h, int32_t type, int32_t dir, int32_t index,
                                     int32_t state) noexcept {
    return entryResult("GoComponentActivateBus", h, [&](componentWrapper& w) {
        // A nonzero state activates the bus and 0 deactivates it; whether the index exists is
        // decided in ActivateBus.
        return resultOf(w.component->ActivateBus(type, dir, index, state != 0));
    });
}

vst3::tresult GoComponentSetActive(Handle h, int32_t state) noexcept {
    return entryResult("GoComponentSetActive", h, [&](componentWrapper& w) {
        return resultOf(w.component->SetActive(state != 0));
    });
}

}  // namespace plugin
