/*
 * Checks the fluent parameter builder: what it stores, what it refuses and how it words its
 * errors. Setters that refuse a value record an error and leave the earlier value alone, while
 * name, range and step rules are checked when TryBuild runs. TryBuild hands back the parameter
 * together with the joined errors, so the tests can inspect both after a failure.
 */
#include "framework/param/builder.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "framework/param/errors.hpp"

namespace framework::param {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Recorded errors come first, in call order, and build-time checks follow. That is why Range(1,
// 1), the first call in the chain, is reported on the last line, and why the two refused defaults
// stand on either side of the step count.
TEST(Builder, ReportsRecordedErrorsThenChecksOnePerLine) {
    const auto r = New(1, "").Range(1, 1).Default(kNaN).Steps(-1).Default(kInf).TryBuild();
    ASSERT_TRUE(r.value);
    EXPECT_EQ(r.err.message(),
              "default value NaN: invalid number\n"
              "step count -1: invalid step count\n"
              "default value +Inf: invalid number\n"
              "parameter name must not be empty\n"
              "\"\": min 1, max 1: parameter max must be greater than min");
    // The joined error must still match each of its causes; ErrNoOptions below shows that it does
    // not simply match everything.
    for (const common::Error& base :
         {ErrInvalidNumber, ErrInvalidStepCount, ErrMissingName, ErrInvalidRange}) {
        EXPECT_TRUE(r.err.Is(base)) << base.message();
    }
    EXPECT_FALSE(r.err.Is(ErrNoOptions));
}

// An empty expected text means the build must succeed, and the base error is then not looked at.
// The logarithmic and stepped case spans 0..2 in 2 steps, so it passes the span rule and only the
// logarithmic rule is left to report.
TEST(Builder, ValidationMessages) {
    struct Case {
        const char* what;
        Builder b;
        const char* want;
        const common::Error& base;
    } cases[] = {
        {"steps must span the range", New(1, "S").Range(0, 1e6).Steps(3),
         "\"S\": range 0..1e+06 does not span 3 steps: invalid step count", ErrInvalidStepCount},
        {"shortest forms of tiny bounds", New(1, "T").Range(1e-05, 0.0001), "", ErrInvalidRange},
        {"inverted range", New(1, "I \"q\"").Range(0.5, -2.25),
         "\"I \\\"q\\\"\": min 0.5, max -2.25: parameter max must be greater than min",
         ErrInvalidRange},
        {"logarithmic and stepped", New(1, "L").Range(0, 2).Steps(2).Logarithmic(3),
         "\"L\": logarithmic normalization requires a continuous parameter: invalid step count",
         ErrInvalidStepCount},
        {"logarithmic over an infinite span", New(1, "F").Range(0, kInf).Logarithmic(3),
         "\"F\": logarithmic normalization requires a finite range span: "
         "parameter max must be greater than min",
         ErrInvalidRange},
    };
    for (Case& c : cases) {
        const auto r = c.b.TryBuild();
        EXPECT_EQ(r.err.message(), c.want) << c.what;
        if (*c.want != 0) {
            EXPECT_TRUE(r.err.Is(c.base)) << c.what;
        }
    }
}

TEST(Builder, RefusedDefaultKeepsTheEarlierOne) {
    const auto nan = New(1, "N").Range(-1, 1).Default(kNaN).TryBuild();
    // With the NaN refused, the plain default stays 0, which lies halfway along -1..1.
    EXPECT_EQ(nan.value->DefaultValue, 0.5);  // Normalize(0)
    EXPECT_EQ(nan.value->GetNormalized(), 0.5);
    const auto kept = New(1, "K").Range(0, 4).Default(1).Default(kNaN).TryBuild();
    // Plain 1 on 0..4 is stored as 0.25; the NaN that follows must not reset it.
    EXPECT_EQ(kept.value->DefaultValue, 0.25);
    const auto steps = New(1, "S").Range(0, 4).Steps(4).Steps(-2).TryBuild();
    EXPECT_EQ(steps.value->StepCount, 4);
    EXPECT_EQ(steps.err.message(), "step count -2: invalid step count");
}

TEST(Builder, StepsSetEveryField) {
    const auto p = New(9, "Frequency")
                       .ShortName("Freq")
                       .Range(0, 8)
                       .Steps(8)
                       .Default(2)
                       .AddFlags(IsHidden | IsReadOnly)
                       .Unit("Hz")
                       .UnitID(3)
                       .Build();
    EXPECT_EQ(p->ID, 9u);
    EXPECT_EQ(p->Name, "Frequency");
    EXPECT_EQ(p->ShortName, "Freq");
    EXPECT_EQ(p->Unit, "Hz");
    EXPECT_EQ(p->StepCount, 8);
    EXPECT_EQ(p->DefaultValue, 0.25);
    // AddFlags adds to the CanAutomate flag that a new parameter already carries, it does not
    // replace it.
    EXPECT_EQ(p->Flags, CanAutomate | IsHidden | IsReadOnly);
    EXPECT_EQ(p->UnitID, 3);
}

}  // namespace
}  // namespace framework::param
