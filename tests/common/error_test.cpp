/*
 * Pins down how errors behave: the empty success value, the text and identity of wrapped errors,
 * joins, and the exception thrown when a call that must succeed fails. ErrBase and ErrOther are
 * the known errors that the tests look for with Is after wrapping or joining.
 */
#include "common/error.hpp"

#include <gtest/gtest.h>

#include "common/format.hpp"

namespace {

constinit const common::Error ErrBase{"test: base"};
constinit const common::Error ErrOther{"test: other"};

TEST(Error, SuccessIsEmpty) {
    common::Error ok;
    EXPECT_TRUE(ok.ok());
    EXPECT_FALSE(ok);
    EXPECT_EQ(ok.message(), "");
}

TEST(Error, WrappedBaseStaysIdentifiableThroughLayers) {
    // %w inserts the text of the wrapped error and also keeps it findable by Is, here through two
    // layers.
    const auto inner = common::Errorf("%q: min %v, max %v: %w", "gain", 1.0, 0.5, ErrBase);
    const auto outer = common::Errorf("set component state: %w", inner);
    EXPECT_EQ(outer.message(), "set component state: \"gain\": min 1, max 0.5: test: base");
    EXPECT_TRUE(outer.Is(ErrBase));
    EXPECT_TRUE(outer.Is(inner));
    EXPECT_FALSE(outer.Is(ErrOther));
    // Same text is not the same error.
    EXPECT_FALSE(common::Error::New("test: base").Is(ErrBase));
}

TEST(Error, JoinPrintsOnePerLineAndMatchesEveryMember) {
    const auto a = common::Errorf("first: %w", ErrBase);
    // The empty member adds no blank line, so three members print as two lines.
    const auto joined = common::Join({a, common::Error{}, ErrOther});
    EXPECT_EQ(joined.message(), "first: test: base\ntest: other");
    EXPECT_TRUE(joined.Is(ErrBase));
    EXPECT_TRUE(joined.Is(ErrOther));
    EXPECT_TRUE(common::Join({common::Error{}, common::Error{}}).ok());
    EXPECT_TRUE(common::Join({ErrOther}).SameAs(ErrOther));
}

TEST(Error, PanicCarriesMessageAndTrace) {
    try {
        common::MustOk(common::Errorf("boom %d", 7));
        // Reached only if MustOk returns instead of throwing.
        FAIL();
    } catch (const common::Panic& p) {
        EXPECT_STREQ(p.what(), "boom 7");
        EXPECT_FALSE(p.trace().empty());
    }
}

}  // namespace
