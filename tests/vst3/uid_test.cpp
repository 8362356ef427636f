// Interface IDs in the Linux byte order and their comparison and text forms.
#include <gtest/gtest.h>

#include <cstring>

#include "vst3/base.hpp"
#include "vst3/component.hpp"

namespace {

TEST(Uid, EachWordIsStoredMostSignificantByteFirst) {
    const vst3::Uid u = vst3::MakeUid(0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10);
    // The first word, 0x01020304, must give bytes 1, 2, 3, 4, so byte i holds i + 1 throughout.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(u.bytes[i], i + 1) << i;
    const uint8_t component[16] = {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01,
                                   0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
    EXPECT_TRUE(vst3::SameUid(component, vst3::kIComponentIid));
}

TEST(Uid, ComparesBothHalvesAtAnyAlignment) {
    // An 8-byte aligned buffer makes buf + 1 certainly misaligned; the 17th byte makes room for
    // that shift.
    alignas(8) char buf[17];
    const vst3::Uid u = vst3::kIComponentIid;
    std::memcpy(buf + 1, u.bytes, 16);
    EXPECT_TRUE(vst3::SameUid(buf + 1, u));
    for (int i = 0; i < 16; ++i) {
        char other[16];
        std::memcpy(other, u.bytes, 16);
        // Flipping one bit in each byte in turn shows that no position is left out of the
        // comparison.
        other[i] ^= 0x80;
        EXPECT_FALSE(vst3::SameUid(other, u)) << i;
    }
}

TEST(Uid, FormatsAs32UpperCaseHexDigits) {
    // 32 digits and the terminating zero.
    char out[33];
    vst3::FormatUid(vst3::kFUnknownIid.bytes, out);
    EXPECT_STREQ(out, "0000000000000000C000000000000046");
}

}  // namespace
