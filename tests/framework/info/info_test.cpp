// Class IDs derived from ID texts, checked against digests computed
// independently of this code.
#include "framework/info/info.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string hex(const framework::info::ClassID& id) {
    std::string out;
    char b[3];
    for (uint8_t v : id) {
        std::snprintf(b, sizeof b, "%02x", v);
        out += b;
    }
    return out;
}

TEST(ClassID, IsTheDigestWithVersionAndVariantBits) {
    struct Case {
        const char* id;
        const char* want;
    };
    const Case cases[] = {
        // MD5 d8c1735d893df28b6419225eb85b88fb: byte 6 f2 -> 42, byte 8 64 -> a4.
        {"com.ostrel.morvane", "d8c1735d893d428ba419225eb85b88fb"},
        // MD5 3d7df7449c4e7dc67f8432f0d8c07c1a: byte 6 7d -> 4d, byte 8 7f -> bf.
        {"com.ostrel.morvane.retained", "3d7df7449c4e4dc6bf8432f0d8c07c1a"},
        // A digest that already carries both marks is returned unchanged.
        {"probe-89", "1ec4c5dedcf14147ad54e0da961a0803"},
    };
    for (const Case& c : cases) {
        framework::info::Info info;
        info.ID = c.id;
        EXPECT_EQ(hex(info.generateDeterministicUID()), c.want) << c.id;
    }
}

TEST(ClassID, DependsOnTheIDTextAlone) {
    framework::info::Info a{"x.y", "A", "1", "V1", "Fx"};
    framework::info::Info b{"x.y", "B", "2", "V2", "Fx|Delay"};
    EXPECT_EQ(a.generateDeterministicUID(), b.generateDeterministicUID());
}

TEST(ValidateUID, RefusesAnEmptyID) {
    framework::info::Info info;
    EXPECT_EQ(info.ValidateUID().message(), "plugin ID cannot be empty");
    EXPECT_TRUE(info.ValidateUID().Is(framework::info::ErrEmptyID));
    info.ID.push_back('a');  // not = "a": GCC 12 at -O3 warns falsely (-Wrestrict)
    EXPECT_TRUE(info.ValidateUID().ok());
}

}  // namespace
