#include "vst3/errors.hpp"

#include <gtest/gtest.h>

#include "common/format.hpp"

namespace vst3 {
namespace {

TEST(NumberedErrors, TextsByCode) {
    struct Case {
        int32_t code;
        const char* text;
    } cases[] = {{-1, "not implemented"}, {-2, "invalid argument"}, {-3, "nil stream"},
                 {-4, "short read"},      {-5, "invalid length"},   {-6, "stream failure"},
                 {-7, "short write"},     {-9, "unknown error"},    {-8, "unknown error"},
                 {0, "unknown error"},    {1, "unknown error"}};
    for (const Case& c : cases) {
        const common::Error err = ErrorFromCode(c.code);
        EXPECT_EQ(err.message(), c.text) << c.code;
        const bool known = c.code <= -1 && c.code >= -7;
        EXPECT_EQ(ErrorCode(err), known ? c.code : 0) << c.code;
    }
}

TEST(NumberedErrors, CodeSurvivesWrapping) {
    const common::Error wrapped = common::Errorf("set component state: %w", ErrShortWrite);
    EXPECT_EQ(ErrorCode(wrapped), -7);
    EXPECT_EQ(ErrorCode(common::Error::New("plain")), 0);
    EXPECT_EQ(ErrorCode(common::Error{}), 0);
}

}  // namespace
}  // namespace vst3
