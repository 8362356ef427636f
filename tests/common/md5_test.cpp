/*
 * Compares MD5 digests with known values, written as hex text so that a mismatch can be read in
 * the test output.
 */
#include "common/md5.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The high four bits come first, so the byte 0xd4 gives "d4" and 16 bytes give 32 characters.
std::string hex(const std::array<uint8_t, 16>& d) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (uint8_t b : d) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Padding adds at least 9 bytes, one marker and eight of length: 55 + 9 fills one 64-byte block
// exactly, while 56 spills into a second.
TEST(Md5, MatchesTheReferenceVectors) {
    struct Case {
        std::string in, want;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Lengths on both sides of the padding and block boundaries.
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
        {std::string(63, 'x'), "7dc2ca208106a2f703567bdff99d8981"},
        {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(common::Md5(c.in)), c.want) << c.in.size();
}

}  // namespace
