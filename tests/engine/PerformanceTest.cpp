/*
 * Pins CalcLeistung, the search for the rating at which the expected scores against the opponents
 * add up to the points made. The tests build a CalcState with PerformanceState, run the function
 * and read Leistung, often with the intermediate values recorded in LeistungSteps. They cover the
 * regular ten correction steps, scores of nothing or everything, which take no steps, and the
 * bisection that takes over when a step leaves the logarithm's domain. ScoreSumAt recomputes the
 * score sum apart from the recorded steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "engine/Classic.h"
#include "engine/Errors.h"
#include "tests/engine/StateHelpers.h"

namespace {

using pavona::CalcState;
using pavona::LeistungSteps;
using pavona::testing::SetOpponents;

// What the callers prepare: games counted and the average set for the current opponents.
CalcState PerformanceState(std::initializer_list<int> opponents, double points) {
    CalcState s;
    SetOpponents(s, opponents);
    double sum = 0;
    for (int r : opponents) {
        sum += r;
    }
    // Runden must be set before Niveau divides by it, and the list must not be empty: 0 / 0 would
    // make Niveau NaN.
    s.Runden = static_cast<std::int16_t>(opponents.size());
    s.Niveau = sum / s.Runden;
    s.Punkte = points;
    s.Leistung = -99;  // never read
    return s;
}

double ScoreSumAt(const CalcState& s, double r) {
    double sum = 0;
    for (int i = 1; i <= 30; ++i) {
        // A place holding 0 is empty and must not count as an opponent rated 0.
        if (s.Gegner[i] != 0) {
            sum += pavona::ExpectedScore(r, s.Gegner[i]);
        }
    }
    return sum;
}

struct StepRow {
    int step;
    double sum, q, delta, leistung;
};

TEST(CalcLeistung, WorkedCorrectionSteps) {
    CalcState s = PerformanceState({1700, 1750, 1800, 1850, 1900}, 3.5);
    LeistungSteps steps;
    pavona::CalcLeistung(s, &steps);
    EXPECT_EQ(steps.start, 1947);
    EXPECT_EQ(steps.stepsRun, 10);
    EXPECT_FALSE(steps.bisected);
    // Step 1 from 1947: q = (3.5 - 3.464227) / 5 + 0.5 = 0.507155 and delta = 400 * log10(q / (1 -
    // q)) = 4.9718, which gives 1951.9718. The next step starts from there.
    const StepRow rows[] = {
        {1, 3.464227, 0.507155, 4.971846, 1951.971846},
        {2, 3.494045, 0.501191, 0.827636, 1952.799482},
        {3, 3.498983, 0.500203, 0.141356, 1952.940837},
        {4, 3.499826, 0.500035, 0.024245, 1952.965082},
        {5, 3.499970, 0.500006, 0.004161, 1952.969243},
        {10, 3.500000, 0.500000, 0.000001, 1952.970105},
    };
    for (const auto& r : rows) {
        const auto i = static_cast<std::size_t>(r.step - 1);
        EXPECT_NEAR(steps.sum[i], r.sum, 5e-7) << r.step;
        EXPECT_NEAR(steps.q[i], r.q, 5e-7) << r.step;
        EXPECT_NEAR(steps.delta[i], r.delta, 5e-7) << r.step;
        EXPECT_NEAR(steps.leistung[i], r.leistung, 5e-7) << r.step;
    }
    EXPECT_LT(std::fabs(steps.delta[9]), 1e-6);
    EXPECT_EQ(s.Leistung, steps.leistung[9]);
    // The performance stays unrounded.
    EXPECT_NE(s.Leistung, std::nearbyint(s.Leistung));
}

TEST(CalcLeistung, AllOrNothingIsNiveauPlusMinus677WithoutSteps) {
    // Both lists average 1800, so the far wider spread of the second must not change the result.
    for (auto opponents : {std::initializer_list<int>{1700, 1750, 1800, 1850, 1900},
                           std::initializer_list<int>{400, 3200, 1800, 1800, 1800}}) {
        CalcState s = PerformanceState(opponents, 5);
        LeistungSteps steps;
        pavona::CalcLeistung(s, &steps);
        EXPECT_EQ(s.Leistung, 2477);
        EXPECT_EQ(steps.stepsRun, 0);

        s.Punkte = 0;
        pavona::CalcLeistung(s);
        EXPECT_EQ(s.Leistung, 1123);
    }
}

TEST(CalcLeistung, HalfAPointAgainstOneOpponentIsTheOpponent) {
    CalcState s = PerformanceState({1650}, 0.5);
    LeistungSteps steps;
    pavona::CalcLeistung(s, &steps);
    EXPECT_EQ(steps.start, 1650);
    for (double delta : steps.delta) {
        EXPECT_EQ(delta, 0);
    }
    EXPECT_EQ(s.Leistung, 1650);
}

TEST(CalcLeistung, MorePointsThanGamesCountAsAllWon) {
    CalcState s = PerformanceState({1700, 1900}, 3.0);
    pavona::CalcLeistung(s);
    EXPECT_EQ(s.Leistung, 1800 + 677);
}

struct SpreadCase {
    std::initializer_list<int> opponents;
    double points;
    double leistung;
};

TEST(CalcLeistung, StepsOutOfTheLogarithmsDomainHandOverToTheScoreSum) {
    // In the first case the game against 400 yields practically a full point, which leaves 2.5 of
    // 3 against the 3000s, hence a rating well above them.
    const SpreadCase cases[] = {
        {{400, 3000, 3000, 3000}, 3.5, 3273.628},
        {{400,  400,  400,  400,  400,  400,  400,  400,  3000, 3000, 3000, 3000, 3000, 3000, 3000,
          3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000},
         26.0,
         3256.951},
    };
    for (const auto& c : cases) {
        CalcState s = PerformanceState(c.opponents, c.points);
        LeistungSteps steps;
        pavona::CalcLeistung(s, &steps);
        EXPECT_TRUE(steps.bisected) << c.points;
        EXPECT_NEAR(s.Leistung, c.leistung, 5e-4) << c.points;
        EXPECT_NEAR(ScoreSumAt(s, s.Leistung), c.points, 1e-6) << c.points;
        // The score sum crosses the points within a millionth of a rating point.
        EXPECT_LT(ScoreSumAt(s, s.Leistung - 1e-6), c.points);
        EXPECT_GT(ScoreSumAt(s, s.Leistung + 1e-6), c.points);
    }
}

TEST(CalcLeistung, StepsInsideTheDomainStayAsTheyAreEvenFarFromTheTarget) {
    // Every q stays inside 0..1, so the ten steps stand, though they end far from the rating
    // at which the expected scores add up to the half point.
    CalcState s = PerformanceState({400, 3000, 3000, 3000}, 0.5);
    LeistungSteps steps;
    pavona::CalcLeistung(s, &steps);
    EXPECT_FALSE(steps.bisected);
    EXPECT_EQ(steps.stepsRun, 10);
    // The start is 2012 and the score sum there about 1, so q = (0.5 - 1) / 4 + 0.5 = 0.375 and
    // delta about -88.7; ten such steps take off some 887 points.
    EXPECT_NEAR(s.Leistung, 1124.605, 5e-4);
}

TEST(CalcLeistung, TheFirstSpreadCaseLeavesTheDomainAtTheFirstStep) {
    // Start 2688, score sum about 1.405, q about 1.024.
    CalcState s = PerformanceState({400, 3000, 3000, 3000}, 3.5);
    EXPECT_EQ(s.Niveau, 2350);
    LeistungSteps steps;
    pavona::CalcLeistung(s, &steps);
    EXPECT_EQ(steps.start, 2688);
    // Only completed steps count, so a first q above 1 leaves this at 0.
    EXPECT_EQ(steps.stepsRun, 0);
    EXPECT_NEAR(ScoreSumAt(s, 2688), 1.405, 5e-4);
    EXPECT_NEAR((3.5 - ScoreSumAt(s, 2688)) / 4 + 0.5, 1.024, 5e-4);
}

TEST(CalcLeistung, NegativePointsAreAnInvalidOperation) {
    CalcState s = PerformanceState({1700, 1900}, -0.5);
    EXPECT_THROW(pavona::CalcLeistung(s), pavona::InvalidOpError);
    // The error comes before Leistung is written, so the preset -99 survives.
    EXPECT_EQ(s.Leistung, -99);
}

}  // namespace
