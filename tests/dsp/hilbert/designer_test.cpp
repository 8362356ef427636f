/*
 * Tests the coefficient design in its three forms: returning a vector, filling a destination, and
 * through a Designer that is reused. The forms must agree exactly with each other and with a plain
 * evaluation of the series kept here as reference. Other tests check the refusals and the general
 * shape of the results, such as their range and order.
 */
#include "dsp/hilbert/designer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace dsp::hilbert {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The count is checked before the transition, so a count of 0 with a NaN transition reports the
// count. Both ends of (0, 0.5) are excluded.
TEST(DesignCoefficients, RejectsBadInputWithItsMessageAndLeavesDestinationAlone) {
    struct Case {
        int count;
        double transition;
        const char* message;
    };
    const Case cases[] = {
        {0, 0.1, "hilbert: number of coefficients must be >= 1: 0"},
        {-3, 0.1, "hilbert: number of coefficients must be >= 1: -3"},
        {0, kNaN, "hilbert: number of coefficients must be >= 1: 0"},
        {4, 0, "hilbert: transition must be finite and in (0, 0.5): 0"},
        {4, 0.5, "hilbert: transition must be finite and in (0, 0.5): 0.5"},
        {4, -0.1, "hilbert: transition must be finite and in (0, 0.5): -0.1"},
        {4, kNaN, "hilbert: transition must be finite and in (0, 0.5): NaN"},
        {4, kInf, "hilbert: transition must be finite and in (0, 0.5): +Inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto designed = DesignCoefficients(c.count, c.transition);
        EXPECT_EQ(designed.err.message(), c.message);
        EXPECT_TRUE(designed.value.empty());
        // A negative count cannot be the size of a destination, so those cases are checked through
        // the returned vector only.
        if (c.count >= 0) {
            // The 7.0 is a marker: if it is still there after the call, nothing was written before
            // the refusal.
            std::vector<double> dst(static_cast<size_t>(c.count), 7.0);
            EXPECT_EQ(DesignCoefficientsTo(dst, c.transition).message(), c.message);
            EXPECT_EQ(dst, std::vector<double>(dst.size(), 7.0));
        }
    }
}

TEST(DesignCoefficients, CoefficientsLieInUnitIntervalAndRiseWithIndex) {
    for (int count : {1, 2, 7, 16, 32}) {
        for (double t : {0.0001, 0.01, 0.1, 0.25, 0.49}) {
            SCOPED_TRACE(testing::Message() << "count " << count << " transition " << t);
            auto designed = DesignCoefficients(count, t);
            ASSERT_TRUE(designed.ok()) << designed.err.message();
            ASSERT_EQ(designed.value.size(), static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) {
                EXPECT_GT(designed.value[i], 0);
                EXPECT_LT(designed.value[i], 1);
                if (i > 0) {
                    EXPECT_GT(designed.value[i], designed.value[i - 1]) << "index " << i;
                }
            }
        }
    }
}

TEST(DesignCoefficients, EveryCoefficientFallsAsTheTransitionGrows) {
    // The values must stay in rising order, because each design is compared with the one before
    // it.
    const double transitions[] = {0.0001, 0.001, 0.01, 0.05, 0.1, 0.2, 0.3, 0.4, 0.49};
    for (int count : {1, 4, 16, 32}) {
        std::vector<double> previous;
        for (double t : transitions) {
            auto designed = DesignCoefficients(count, t);
            ASSERT_TRUE(designed.ok());
            // previous is empty at the first transition, so comparing starts with the second.
            for (size_t i = 0; i < previous.size(); ++i) {
                EXPECT_LT(designed.value[i], previous[i])
                    << "count " << count << " index " << i << " transition " << t;
            }
            previous = designed.value;
        }
    }
}

TEST(DesignCoefficients, EqualsDesignIntoDestinationBitForBit) {
    for (int count = 1; count <= 32; ++count) {
        for (double t : {0.0001, 0.01, 0.123, 0.49}) {
            auto designed = DesignCoefficients(count, t);
            std::vector<double> dst(static_cast<size_t>(count));
            ASSERT_TRUE(DesignCoefficientsTo(dst, t).ok());
            EXPECT_EQ(designed.value, dst) << "count " << count << " transition " << t;
        }
    }
}

// One designer through a run of redesigns (the count held while the
// transition moves, then changed, back and forth, and beyond what it keeps):
// each equal to a fresh design, and refused input changes nothing.
TEST(Designer, EqualsAFreshDesignThroughRedesigns) {
    struct Step {
        int count;
        double transition;
    };
    const Step steps[] = {{16, 0.01},   {16, 0.2},  {16, 0.0001}, {16, 0.49}, {5, 0.49},
                          {5, 0.0001},  {32, 0.3},  {32, 0.0001}, {1, 0.1},   {16, 0.01},
                          {33, 0.0001}, {33, 0.25}, {16, 0.005},  {8, 1e-7},  {8, 0.3}};
    // The same designer lives through all steps, so anything it keeps from one design could leak
    // into the next. DesignCoefficients supplies the fresh result to compare with.
    Designer designer;
    for (const Step& st : steps) {
        std::vector<double> dst(static_cast<size_t>(st.count));
        ASSERT_TRUE(designer.DesignTo(dst, st.transition).ok());
        EXPECT_EQ(dst, DesignCoefficients(st.count, st.transition).value)
            << "count " << st.count << " transition " << st.transition;
    }
    std::vector<double> dst(4, 7.0);
    EXPECT_EQ(designer.DesignTo(dst, 0.5).message(),
              "hilbert: transition must be finite and in (0, 0.5): 0.5");
    EXPECT_EQ(dst, std::vector<double>(4, 7.0));
}

// Every count at transitions across the whole range (the designer stops a
// series once its sum cannot change, which must never show).
TEST(Designer, EqualsAFreshDesignForEveryCountAcrossTransitions) {
    // The fixed seed gives the same transitions on every run with a given library, so a failure
    // can be repeated.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> anywhere(1e-6, 0.4999999);
    std::vector<double> transitions = {0.0001, 0.001, 0.00598, 0.01, 0.1, 0.25, 0.4999};
    for (int i = 0; i < 60; ++i) transitions.push_back(anywhere(rng));
    for (int count = 1; count <= 32; ++count) {
        // One designer per count: the count stays fixed while 67 transitions, 7 chosen and 60
        // random, pass through it.
        Designer designer;
        for (double t : transitions) {
            std::vector<double> dst(static_cast<size_t>(count));
            ASSERT_TRUE(designer.DesignTo(dst, t).ok());
            EXPECT_EQ(dst, DesignCoefficients(count, t).value) << "count " << count << " t " << t;
        }
    }
}

// The series written out term by term, each power computed on the spot: the
// designer's shared power table must not change a single bit.
std::vector<double> directDesign(int n, double t) {
    // The results are compared exactly, so the grouping of the operations from here on matters: a
    // rearranged but mathematically equal expression can round differently and fail the test.
    const double pi = 3.141592653589793;
    const double r = std::tan(pi * (1 - 2 * t) * 0.25);
    const double k = r * r;
    const double s = std::pow(1 - k * k, 0.25);
    const double e = 0.5 * (1 - s) / (1 + s);
    const double e4 = e * e * e * e;
    // Evaluates e + 2e^5 + 15e^9 + 150e^13 from the inside out. For t = 0.25, r is about 0.4142, k
    // about 0.1716 and q about 0.00187. A smaller t brings k closer to 1 and makes q larger.
    const double q = e * (1 + e4 * (2 + e4 * (15 + 150 * e4)));
    const int order = 2 * n + 1;
    std::vector<double> out;
    for (int c = 1; c <= n; ++c) {
        double num = 0;
        // The exponents of q are 0, 2, 6, 12 and so on with alternating signs, so the terms soon
        // shrink. The loop has no fixed length: it ends after adding the first term of at most
        // 1e-100.
        for (int m = 0;; ++m) {
            const double term = ((m % 2) ? -1.0 : 1.0) * std::pow(q, m * (m + 1)) *
                                std::sin(static_cast<double>(c * (2 * m + 1)) * pi / order);
            num += term;
            if (std::fabs(term) <= 1e-100) break;
        }
        double den = 0;
        // Here the exponents are the squares 1, 4, 9, and m starts at 1; the constant part, 0.5,
        // is added afterwards in b.
        for (int m = 1;; ++m) {
            const double term = ((m % 2) ? -1.0 : 1.0) * std::pow(q, m * m) *
                                std::cos(static_cast<double>(c * 2 * m) * pi / order);
            den += term;
            if (std::fabs(term) <= 1e-100) break;
        }
        const double a = std::pow(q, 0.25) * num;
        const double b = 0.5 + den;
        const double w = (a * a) / (b * b);
        const double x = std::sqrt((1 - w * k) * (1 - w / k)) / (1 + w);
        // Maps x between 0 and 1 to a coefficient between 0 and 1, reversing the order. With n = 1
        // and t = 0.25, w is about 0.129 and x about 0.435, which gives about 0.393.
        out.push_back((1 - x) / (1 + x));
    }
    return out;
}

TEST(DesignCoefficients, MatchesTheSeriesEvaluatedTermByTerm) {
    for (int count : {1, 2, 5, 16, 31, 32}) {
        // At 1e-300, 1 - 2 * t rounds to exactly 1. That is the far end of the range, where q is
        // largest and the series take the most terms.
        for (double t : {1e-300, 0.0001, 0.01, 0.25, 0.49}) {
            EXPECT_EQ(DesignCoefficients(count, t).value, directDesign(count, t))
                << "count " << count << " transition " << t;
        }
    }
}

}  // namespace
}  // namespace dsp::hilbert
