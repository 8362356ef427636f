/*
 * Checks a single parameter: mapping between plain and normalised values, storing, formatting,
 * parsing and feeding a smoother. The stored value is normalised to 0..1, and the plain calls
 * convert on the way in and out, so most tests fix a range and follow one number through it.
 * Number parsing is tested on its own too, because the default text parser builds on the same
 * notation. The final test makes sure that reading and writing values stays off the heap.
 */
#include "framework/param/parameter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "alloc/counting_allocator.hpp"
#include "framework/param/builder.hpp"
#include "framework/param/errors.hpp"
#include "framework/param/smoother.hpp"

namespace framework::param {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Three steps over 0..3 make the plain values the whole numbers 0, 1, 2 and 3.
ParameterPtr stepped03() {
    return New(1, "Steps").Range(0, 3).Steps(3).Build();
}
ParameterPtr continuous(double lo, double hi) {
    return New(2, "Cont").Range(lo, hi).Build();
}

TEST(Parameter, NormalizeAndDenormalizeAtEndsAndSteps) {
    const auto st = stepped03();
    const auto co = continuous(-12, 12);
    const auto lg = New(3, "Log").Range(20, 20000).Logarithmic(9).Build();
    // The normalize flag picks the direction of the conversion. Only denormalising snaps to a
    // step: 0.5 becomes 1.5 and rounds to 2, 0.49 becomes 1.47 and rounds to 1, whereas plain 1.4
    // normalises to 1.4 / 3 unsnapped. The log curve lies far from linear, with its midpoint at
    // about 4820 on 20..20000.
    struct Case {
        const char* what;
        const Parameter& p;
        double in;
        bool normalize;
        double want;
    } cases[] = {
        {"stepped half step rounds away from zero", *st, 0.5, false, 2},
        {"stepped just below half rounds down", *st, 0.49, false, 1},
        {"stepped plain between steps stays between", *st, 1.4, true, 1.4 / 3},
        {"stepped below range clamps", *st, -1, true, 0},
        {"stepped above range clamps", *st, 5, true, 1},
        {"stepped top", *st, 1, false, 3},
        {"stepped NaN normalises to 0", *st, kNaN, true, 0},
        {"stepped NaN denormalises to min", *st, kNaN, false, 0},
        {"continuous bottom", *co, 0, false, -12},
        {"continuous top", *co, 1, false, 12},
        {"continuous middle", *co, 0.5, false, 0},
        {"continuous above 1 clamps", *co, 1.5, false, 12},
        {"continuous plain", *co, 6, true, 0.75},
        {"log bottom is min exactly", *lg, 0, false, 20},
        {"log top is max exactly", *lg, 1, false, 20000},
        {"log plain min", *lg, 20, true, 0},
        {"log plain max", *lg, 20000, true, 1},
        {"log curve", *lg, 0.5, false, std::expm1(0.5 * std::log1p(9.0)) / 9 * 19980 + 20},
    };
    for (const Case& c : cases) {
        const double got = c.normalize ? c.p.Normalize(c.in) : c.p.Denormalize(c.in);
        EXPECT_DOUBLE_EQ(got, c.want) << c.what;
    }
    for (int step = 0; step <= 3; ++step) {
        // Each step must survive the round trip exactly, even though 1/3 and 2/3 have no exact
        // binary form; rounding to the step absorbs the error.
        EXPECT_EQ(st->Denormalize(st->Normalize(step)), step) << "step " << step;
    }
    for (double plain : {20.0, 100.0, 1000.0, 19999.0}) {
        // Logarithm and exponential both round, so the tolerance is relative to the value.
        EXPECT_NEAR(lg->Denormalize(lg->Normalize(plain)), plain, plain * 1e-12) << plain;
    }
}

TEST(Parameter, SettersClampAndIgnoreNonFinite) {
    struct Case {
        double set;
        double want;
    } cases[] = {{1.7, 1}, {-0.2, 0}, {0.25, 0.25}, {kNaN, 0.6}, {kInf, 0.6}, {-kInf, 0.6}};
    const auto p = continuous(0, 1);
    for (const Case& c : cases) {
        // Starting again from 0.6 tells an ignored value, which leaves 0.6, from a clamped one,
        // which leaves 0 or 1.
        p->SetNormalized(0.6);
        p->SetNormalized(c.set);
        EXPECT_EQ(p->GetNormalized(), c.want) << "set " << c.set;
    }
    p->SetNormalized(0.6);
    // Non-finite plain values must be dropped before normalising: Normalize turns NaN into 0,
    // which would then be stored as if it were a real setting.
    p->SetPlain(kNaN);
    EXPECT_EQ(p->GetNormalized(), 0.6);
    p->SetPlain(-kInf);
    EXPECT_EQ(p->GetNormalized(), 0.6);
    p->SetPlain(0.3);
    EXPECT_DOUBLE_EQ(p->GetPlain(), 0.3);
}

TEST(Parameter, BuildStartsAtTheNormalisedDefault) {
    const auto p = New(4, "Gain").Range(-10, 10).Default(5).Build();
    // Plain 5 on -10..10 is (5 + 10) / 20.
    EXPECT_EQ(p->DefaultValue, 0.75);
    EXPECT_EQ(p->GetNormalized(), 0.75);
    // Without a ShortName call the full name serves for both.
    EXPECT_EQ(p->ShortName, "Gain");
    EXPECT_EQ(p->Flags, CanAutomate);
}

TEST(Parameter, SmootherReceivesPlainTargetsAboveItsThreshold) {
    auto s = std::make_shared<Smoother>(0, 0.5);
    const auto p = New(5, "Smooth").Range(0, 10).WithSmoother(s).Build();
    // Smoothing is switched off first, so that finding it on again later proves that a new target
    // was accepted.
    s->SetSmoothing(false);
    p->SetNormalized(0.02);  // plain 0.2, closer to 0 than the threshold
    EXPECT_EQ(s->Target(), 0);
    EXPECT_FALSE(s->Smoothing());
    // Plain 8 is well past the threshold, so the smoother takes it and starts moving.
    p->SetNormalized(0.8);
    EXPECT_EQ(s->Target(), 8);
    EXPECT_TRUE(s->Smoothing());
    // A NaN target is ignored and the last good one stays.
    s->SetTarget(kNaN);
    EXPECT_EQ(s->Target(), 8);
}

// Continuous values get two decimals, stepped ones none. 0.125 and 0.375 are exact in binary, so
// they are true ties and go to the even digit: 0.12 and 0.38. An infinite maximum is written with
// its sign.
TEST(Parameter, FormatsWithoutCustomFormatter) {
    const auto co = continuous(0, 1);
    const auto st = stepped03();
    const auto wide = continuous(-100, 100);
    const auto unbounded = continuous(0, kInf);
    struct Case {
        const Parameter& p;
        double normalized;
        const char* want;
    } cases[] = {
        {*co, 0.5, "0.50"},    {*co, 0.125, "0.12"},    {*co, 0.375, "0.38"},
        {*co, 0, "0.00"},      {*st, 1, "3"},           {*st, 0.5, "2"},
        {*wide, 0, "-100.00"}, {*wide, 0.999, "99.80"}, {*unbounded, 1, "+Inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.p.FormatValue(c.normalized), c.want) << c.normalized;
}

TEST(Parameter, CustomFormatterAndParserSeePlainValues) {
    // The parser captures this error by reference, so it has to be declared before the parameter
    // and outlive it.
    const common::Error errBad{"bad text"};
    const auto p = New(6, "Hz")
                       .Range(0, 100)
                       .Formatter([](double plain) { return std::to_string(int(plain)) + " Hz"; },
                                  [&](std::string_view t) -> common::Result<double> {
                                      // The parser answers in plain units; ParseValue then
                                      // normalises 50 on 0..100 to 0.5.
                                      if (t == "fifty") return {50, {}};
                                      return {0, errBad};
                                  })
                       .Build();
    EXPECT_EQ(p->FormatValue(0.25), "25 Hz");
    const auto ok = p->ParseValue("fifty");
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.value, 0.5);
    // "50" would pass as a number, but a custom parser's refusal is final and there is no fall
    // back to number parsing.
    EXPECT_TRUE(p->ParseValue("50").err.SameAs(errBad));  // passed on unchanged
}

// Text is read as a plain value and then normalised, so clamping applies: "11" gives 1 and "-Inf"
// gives 0. "NaN" parses and normalises to 0, while "1e400" is refused for overflow. Spaces are not
// trimmed, and hexadecimal 0x1p2 is 4, or 0.4 of the range.
TEST(Parameter, ParsesWithoutCustomParser) {
    const auto p = continuous(0, 10);
    struct Case {
        const char* text;
        bool ok;
        double want;  // normalised
    } cases[] = {
        {"5", true, 0.5},  {"2.5", true, 0.25},  {" 5", false, 0},  {"5 ", false, 0},
        {"", false, 0},    {"11", true, 1},      {"-Inf", true, 0}, {"1e400", false, 0},
        {"abc", false, 0}, {"0x1p2", true, 0.4}, {"NaN", true, 0},
    };
    for (const Case& c : cases) {
        const auto r = p->ParseValue(c.text);
        EXPECT_EQ(r.ok(), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_DOUBLE_EQ(r.value, c.want) << c.text;
        } else {
            EXPECT_TRUE(r.err.Is(ErrInvalidNumber)) << c.text;
        }
    }
    EXPECT_EQ(p->ParseValue(" 0.5").err.message(), "invalid number: \" 0.5\"");
}

// Hexadecimal needs its p exponent, so "0x1" fails while "0x1.8p1" is 1.5 * 2 = 3. Underflow
// quietly gives zero but overflow is an error. Infinity may carry a sign, NaN may not, and the
// whole text has to be used up.
TEST(ParseNumber, AcceptsOrdinaryFloatingPointNotation) {
    struct Case {
        const char* text;
        bool ok;
        double want;
    } cases[] = {
        {"0.5", true, 0.5},      {"+0.5", true, 0.5},   {"-2", true, -2},
        {".5", true, 0.5},       {"1.", true, 1},       {"1e3", true, 1000},
        {"1E-3", true, 0.001},   {"2.5e+2", true, 250}, {"0x1.8p1", true, 3},
        {"-0X.8P0", true, -0.5}, {"inf", true, kInf},   {"+Infinity", true, kInf},
        {"-INF", true, -kInf},   {"1e-400", true, 0},   {"-1e-400", true, -0.0},
        {"1e400", false, 0},     {"-1e400", false, 0},  {"0x1p99999", false, 0},
        {"0x1", false, 0},       {"0x", false, 0},      {".", false, 0},
        {"1e", false, 0},        {"1e+", false, 0},     {"1.2.3", false, 0},
        {"--1", false, 0},       {"+nan", false, 0},    {"nan(1)", false, 0},
        {"1_000", false, 0},     {"1,5", false, 0},     {"\t1", false, 0},
    };
    for (const Case& c : cases) {
        const auto r = ParseNumber(c.text);
        EXPECT_EQ(r.ok(), c.ok) << c.text;
        if (c.ok && r.ok()) {
            EXPECT_EQ(r.value, c.want) << c.text;
        }
    }
    // NaN compares unequal to itself, so it cannot go through the table above.
    EXPECT_TRUE(std::isnan(ParseNumber("nan").value));
    EXPECT_TRUE(ParseNumber("nan").ok());
}

TEST(Parameter, ValueAccessAllocatesNothing) {
    if (!testalloc::CountingAvailable()) GTEST_SKIP() << "allocation counting off";
    const auto p = stepped03();
    // Summing the results gives the calls a visible use, and the check at the end confirms that
    // real values came back.
    double sink = 0;
    const size_t n = testalloc::CountAllocations([&] {
        for (int i = 0; i < 100; ++i) {
            p->SetNormalized(i / 100.0);
            p->SetPlain(i % 4);
            sink += p->GetNormalized() + p->GetPlain() + p->Normalize(i) + p->Denormalize(0.3);
        }
    });
    EXPECT_EQ(n, 0u);
    EXPECT_GT(sink, 0);
}

}  // namespace
}  // namespace framework::param
