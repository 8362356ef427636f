// Basic VST3 types for Linux x86-64: result codes, 16-byte IDs and the
// FUnknown / IPluginBase slots every interface table starts with.
//
// Every interface is a plain record whose first member is a pointer to its
// function table; each slot takes the interface pointer as its first argument.
#pragma once

#include <cstdint>
#include <cstring>

namespace vst3 {

using tresult = int32_t;
using TBool = uint8_t;
using TChar = char16_t;
using String128 = TChar[128];
using FIDString = const char*;
using TUID = char[16];
using ParamID = uint32_t;
using ParamValue = double;
using SpeakerArrangement = uint64_t;
using MediaType = int32_t;
using BusDirection = int32_t;
using UnitID = int32_t;
using ProgramListID = int32_t;

inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kNoInterface = -1;

// An interface or class ID. On Linux each of the four 32-bit words of the
// standard's notation is stored most significant byte first.
struct Uid {
    uint8_t bytes[16];

    const char* data() const { return reinterpret_cast<const char*>(bytes); }
};

constexpr Uid MakeUid(uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4) {
    Uid u{};
    const uint32_t words[4] = {l1, l2, l3, l4};
    for (int w = 0; w < 4; ++w) {
        for (int b = 0; b < 4; ++b) {
            u.bytes[w * 4 + b] = static_cast<uint8_t>(words[w] >> (24 - 8 * b));
        }
    }
    return u;
}

// Compares two 16-byte IDs as two 8-byte halves (the host's buffers need not
// be aligned).
inline bool SameUid(const void* a, const void* b) {
    uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 8);
    std::memcpy(&a1, static_cast<const char*>(a) + 8, 8);
    std::memcpy(&b0, b, 8);
    std::memcpy(&b1, static_cast<const char*>(b) + 8, 8);
    return a0 == b0 && a1 == b1;
}

inline bool SameUid(const void* a, const Uid& b) {
    return SameUid(a, b.bytes);
}

// The 32 upper-case hexadecimal digits of an ID, bytes in stored order.
void FormatUid(const void* uid, char out[33]);

// The slots of FUnknown and IPluginBase, spelled out in each table in the
// standard's order.
#define VST3_FUNKNOWN_SLOTS                                                     \
    ::vst3::tresult (*queryInterface)(void* self, const char* iid, void** obj); \
    uint32_t (*addRef)(void* self);                                             \
    uint32_t (*release)(void* self)

#define VST3_PLUGINBASE_SLOTS                                 \
    ::vst3::tresult (*initialize)(void* self, void* context); \
    ::vst3::tresult (*terminate)(void* self)

struct FUnknownVtbl {
    VST3_FUNKNOWN_SLOTS;
};
struct FUnknown {
    const FUnknownVtbl* lpVtbl;
};

struct IPluginBaseVtbl {
    VST3_FUNKNOWN_SLOTS;
    VST3_PLUGINBASE_SLOTS;
};

inline constexpr Uid kFUnknownIid = MakeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
inline constexpr Uid kIPluginBaseIid = MakeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

}  // namespace vst3
