/*
 * Prints IDs as text and pins the binary layout of the interface records at compile time. The
 * assertions are why most of these headers are included: a changed field or packing breaks the
 * build here instead of corrupting data exchanged with the host.
 */
#include <cstddef>

#include "vst3/audio.hpp"
#include "vst3/base.hpp"
#include "vst3/component.hpp"
#include "vst3/controller.hpp"
#include "vst3/events.hpp"
#include "vst3/factory.hpp"
#include "vst3/units.hpp"

namespace vst3 {

void FormatUid(const void* uid, char out[33]) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto* b = static_cast<const uint8_t*>(uid);
    for (int i = 0; i < 16; ++i) {
        // High half first: byte 0x7A becomes '7' then 'A'. The last digit lands at index 31,
        // leaving 32 for the terminator.
        out[2 * i] = kHex[b[i] >> 4];
        out[2 * i + 1] = kHex[b[i] & 15];
    }
    out[32] = 0;
}

// The host reads these records by offset: pin the standard's layout.
static_assert(sizeof(PFactoryInfo) == 452);
// 16 + 4 + 32 + 64 bytes, with no padding.
static_assert(sizeof(PClassInfo) == 116);
static_assert(offsetof(PClassInfo, name) == 52);
static_assert(sizeof(BusInfo) == 276);
static_assert(offsetof(BusInfo, busType) == 268);
static_assert(sizeof(ProcessSetup) == 24);
static_assert(sizeof(AudioBusBuffers) == 24);
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16);
// 20 bytes of counts, 4 of padding and seven 8-byte pointers.
static_assert(sizeof(ProcessData) == 80);
static_assert(offsetof(ProcessData, inputs) == 24);
static_assert(offsetof(ProcessData, processContext) == 72);
static_assert(offsetof(ProcessContext, tempo) == 72);
static_assert(offsetof(ProcessContext, samplesToNextClock) == 104);
static_assert(sizeof(ProcessContext) == 112);
static_assert(sizeof(Event) == 48);
static_assert(offsetof(Event, type) == 18);
static_assert(offsetof(Event, noteOn) == 24);
static_assert(sizeof(NoteOnEvent) == 20);
static_assert(sizeof(NoteOffEvent) == 16);
static_assert(sizeof(ParameterInfo) == 792);
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(sizeof(UnitInfo) == 268);
static_assert(sizeof(ProgramListInfo) == 264);

}  // namespace vst3
