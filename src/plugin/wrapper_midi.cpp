// Runtime entries of IMidiMapping.
#include "framework/param/registry.hpp"
#include "plugin/component.hpp"
#include "plugin/entries.hpp"
#include "plugin/helpers.hpp"
#include "vst3/controller.hpp"
#include "vst3/midi.hpp"

namespace plugin {

int32_t GoHasMIDIControllerMapping(Handle h) noexcept {
    return entryValue<int32_t>("GoHasMIDIControllerMapping", h, 0, 0, [&](componentWrapper& w) {
        // The mapping is optional and is found by a cast on the processor object. A null processor
        // also casts to null and so counts as having no mapping.
        return dynamic_cast<MIDIControllerMapper*>(w.component->processor.get()) != nullptr ? 1 : 0;
    });
}

vst3::tresult GoGetMIDIControllerAssignment(Handle h, int32_t busIndex, int32_t channel,
                                            int32_t controller, uint32_t* id) noexcept {
    return entryResult("GoGetMIDIControllerAssignment", h, [&](componentWrapper& w) {
        Processor* p = w.component->processor.get();
        auto* mapper = dynamic_cast<MIDIControllerMapper*>(p);
        if (id == nullptr || mapper == nullptr) return vst3::kResultFalse;
        framework::bus::Configuration* config = p->GetBuses();
        // The index must name an existing event input: with one such bus only 0 passes, and with
        // none every index is refused.
        if (config == nullptr || busIndex < 0 ||
            busIndex >= config->GetBusCount(framework::bus::MediaTypeEvent,
                                            framework::bus::DirectionInput)) {
            return vst3::kResultFalse;
        }
        // The unsigned casts let one comparison cover both ends of the range: channel -1 becomes
        // 65535 and fails the test against 16.
        const auto ch = static_cast<uint16_t>(channel);
        const auto ctrl = static_cast<uint16_t>(controller);
        if (ch >= 16 || ctrl >= static_cast<uint16_t>(vst3::kCountCtrlNumber)) {
            return vst3::kResultFalse;
        }
        const std::optional<uint32_t> param = mapper->MIDIControllerAssignment(
            busIndex, static_cast<int16_t>(ch), static_cast<int16_t>(ctrl));
        framework::param::Registry* reg = p->GetParameters();
        // The mapper's answer is checked against the registry before the host sees it. No
        // assignment, kNoParamId and an id that is not registered all give kResultFalse and leave
        // *id untouched.
        if (!param || reg == nullptr || *param == vst3::kNoParamId || reg->Get(*param) == nullptr) {
            return vst3::kResultFalse;
        }
        *id = *param;
        return vst3::kResultOk;
    });
}

}  // namespace plugin
