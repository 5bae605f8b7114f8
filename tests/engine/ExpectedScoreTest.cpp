/*
 * Checks the two numeric helpers under the evaluation: ExpectedScore, which turns a rating
 * difference into a score, and RoundHalf, which rounds to half points. Fixed values, the normal
 * distribution and symmetry pin down the single score. One test then compares the sum formed by
 * EvaluateWithRating with single calls, bit for bit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Classic.h"

namespace {

using pavona::ExpectedScore;
using pavona::RoundHalf;

// Serves both helpers: d is a rating difference for ExpectedScore and the plain argument for
// RoundHalf.
struct ScoreCase {
    double d;
    double score;
};

// The difference is added to the first rating, which keeps fractions such as 749.9. The tolerance
// is half a unit of the fifth decimal.
TEST(ExpectedScore, WorkedValues) {
    const ScoreCase cases[] = {
        {0, 0.50000},     {1, 0.50141},      {10, 0.51410},   {50, 0.57016},   {100, 0.63816},
        {200, 0.76025},   {300, 0.85558},    {400, 0.92135},  {500, 0.96145},  {600, 0.98305},
        {700, 0.99334},   {749, 0.99596},    {-100, 0.36184}, {-200, 0.23975}, {-749, 0.00404},
        {749.9, 0.99599}, {-749.9, 0.00401},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ExpectedScore(1800 + c.d, 1800), c.score, 5e-6) << c.d;
    }
}

// The score jumps at a difference of 750: just inside it is still about 0.996, at the edge exactly
// 1.
TEST(ExpectedScore, WindowEdgesAreExact) {
    EXPECT_EQ(ExpectedScore(1800, 1800), 0.5);
    EXPECT_EQ(ExpectedScore(2550, 1800), 1.0);
    EXPECT_EQ(ExpectedScore(1050, 1800), 0.0);
    EXPECT_EQ(ExpectedScore(9999, -999), 1.0);
    EXPECT_EQ(ExpectedScore(-999, 9999), 0.0);
    EXPECT_LT(ExpectedScore(2549.999, 1800), 0.996);
    EXPECT_GT(ExpectedScore(1050.001, 1800), 0.004);
}

TEST(ExpectedScore, StaysCloseToTheNormalDistributionInsideTheWindow) {
    const double sigma = 200.0 * std::sqrt(2.0);
    double previous = 0;
    // The step 0.25 is exact in binary, so d gathers no error and stays inside the window. Strict
    // growth also rules out flat spots between neighbouring steps.
    for (double d = -749.75; d < 750; d += 0.25) {
        const double score = ExpectedScore(2000 + d, 2000);
        const double phi = 0.5 * std::erfc(-d / sigma / std::sqrt(2.0));
        ASSERT_NEAR(score, phi, 3.4e-6) << d;
        ASSERT_GT(score, previous) << d;
        previous = score;
    }
}

// The range runs past 750 on both sides, so the exact 1 and 0 outside the window are covered too.
TEST(ExpectedScore, BothSidesAddUpToOne) {
    for (int d = -760; d <= 760; ++d) {
        const auto g = static_cast<std::int16_t>(2000 + d);
        ASSERT_NEAR(ExpectedScore(2000, g) + ExpectedScore(g, 2000), 1.0, 1e-12) << d;
    }
}

TEST(ExpectedScore, UsesTheFractionOfTheRating) {
    EXPECT_GT(ExpectedScore(1952.97, 1800), ExpectedScore(1952, 1800));
    EXPECT_LT(ExpectedScore(1952.97, 1800), ExpectedScore(1953, 1800));
}

TEST(ExpectedScore, EvaluationSumsTheSameValuesInPlaceOrder) {
    // The evaluation works the opponents side by side; the sum must be exactly the one of the
    // single expected scores added place by place.
    pavona::CalcState s;
    const int ratings[] = {400,  2799, 1800, 1333, 2550, 1049, 2222, -999, 1950, 1801,
                           1799, 2600, 1000, 1551, 1552, 2048, 1700, 9999, 1234, 2345};
    for (int i = 0; i < 20; ++i) {
        // The ratings go to places 1 to 10 and 21 to 30; the gap between them must not disturb the
        // order of the sum.
        s.Gegner[static_cast<std::size_t>(i + (i > 9 ? 11 : 1))] =
            static_cast<std::int16_t>(ratings[i]);
    }
    for (double dwzAlt : {1800.0, 1801.37, 0.0, 2549.5}) {
        s.DwzAlt = dwzAlt;
        s.PunkteManuell = true;
        // With 20 games the divisor is 40, so the evaluation gets through without a division
        // error.
        s.EKoeff = 20;
        pavona::EvaluateWithRating(s, true);
        double sum = 0;
        for (int i = 1; i <= 30; ++i) {
            if (s.Gegner[i] != 0) {
                // Each addition is rounded back to double. Another order or rounding could change
                // the last bits, and the comparison below is exact.
                sum = static_cast<double>(static_cast<long double>(sum) +
                                          ExpectedScore(dwzAlt, s.Gegner[i]));
            }
        }
        EXPECT_EQ(s.Ewert, sum) << dwzAlt;
        EXPECT_EQ(s.Runden, 20);
    }
}

// A quarter lies midway between a half and a whole number and goes to the whole one: 1.25 falls to
// 1, 1.75 rises to 2.
TEST(RoundHalf, GoesToTheNearestHalfAndQuartersToTheWholeNumber) {
    const ScoreCase cases[] = {
        {0, 0},      {0.25, 0},   {0.75, 1},   {1.25, 1},  {1.75, 2},   {2.25, 2},
        {2.75, 3},   {2.5, 2.5},  {2.3, 2.5},  {2.2, 2.0}, {2.76, 3},   {3.24, 3},
        {3.26, 3.5}, {14.75, 15}, {15.25, 15}, {0.2, 0},   {0.26, 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalf(c.d), c.score) << c.d;
    }
}

}  // namespace
