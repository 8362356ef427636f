// IMidiMapping: MIDI controllers assigned to parameters.
#pragma once

#include "vst3/base.hpp"

namespace vst3 {

// A count, not a controller: valid numbers run from 0 to 129, beyond the 127 of plain MIDI.
inline constexpr int16_t kCountCtrlNumber = 130;

struct IMidiMappingVtbl {
    VST3_FUNKNOWN_SLOTS;
    // The id is meaningful only when the call returns kResultTrue.
    tresult (*getMidiControllerAssignment)(void* self, int32_t busIndex, int16_t channel,
                                           int16_t midiControllerNumber, ParamID* id);
};
struct IMidiMapping {
    const IMidiMappingVtbl* lpVtbl;
};

inline constexpr Uid kIMidiMappingIid = MakeUid(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);

}  // namespace vst3
