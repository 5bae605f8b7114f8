/*
 * Runs pavona::Evaluate with false, the path for a player without an old rating. It finds a
 * provisional rating at which the expected score meets the points, writes it into DwzAlt and
 * evaluates from there into DwzNeu. Where no such rating can be computed, DwzNeu becomes
 * kNoFirstRating and most other fields stay as they were. The states therefore start with marks in
 * the result fields and in DwzAlt, which is an output here.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/Classic.h"
#include "engine/Errors.h"
#include "tests/engine/StateHelpers.h"

namespace {

using pavona::CalcState;
using pavona::kNoFirstRating;
using pavona::testing::MarkResults;
using pavona::testing::SetOpponents;

// The marks are fractions that binary holds exactly, so a test can use EXPECT_EQ to prove that a
// field was left alone.
CalcState FirstRatingState(std::initializer_list<int> opponents, double points, bool byHand) {
    CalcState s;
    SetOpponents(s, opponents);
    s.EKoeff = 15;
    s.Punkte = points;
    s.PunkteManuell = byHand;
    s.DwzAlt = -7.5;
    MarkResults(s);
    return s;
}

struct FirstCase {
    std::vector<int> opponents;
    double points;
    bool byHand;
    double provisional;
    double ewert;
    double dwzNeu;
    double ratingTolerance;  // half a unit of the last digit printed
    double ewertTolerance;
};

// In the last case the provisional rating leaves 1.5 - 1.49992 = 0.00008 points open. With E 15
// and two games that adds 800 * 0.00008 / 17, about 0.004, so DwzNeu ends slightly above DwzAlt.
TEST(FirstRating, WorkedExamples) {
    const FirstCase cases[] = {
        {{1700, 1750, 1800, 1850, 1900}, 3.5, true, 1952.970, 3.500, 1952.970, 5e-4, 5e-4},
        {{1700, 1750, 1800, 1850, 1900}, 0, false, 1800, 2.5, 1800, 1e-9, 1e-12},
        {{1650}, 0, false, 1650, 0.5, 1650, 1e-9, 1e-12},
        {{1500, 2100}, 1.5, true, 2110.865, 1.49992, 2110.868, 5e-4, 5e-6},
    };
    for (const auto& c : cases) {
        CalcState s = FirstRatingState({}, c.points, c.byHand);
        for (std::size_t i = 0; i < c.opponents.size(); ++i) {
            // Places count from 1, so the vector index is shifted by one.
            s.Gegner[i + 1] = static_cast<std::int16_t>(c.opponents[i]);
        }
        pavona::Evaluate(s, false);
        const double games = static_cast<double>(c.opponents.size());
        EXPECT_EQ(s.Punkte, c.byHand ? c.points : games / 2);
        EXPECT_NEAR(s.DwzAlt, c.provisional, c.ratingTolerance) << c.opponents[0];
        EXPECT_NEAR(s.Ewert, c.ewert, c.ewertTolerance) << c.opponents[0];
        EXPECT_NEAR(s.DwzNeu, c.dwzNeu, c.ratingTolerance) << c.opponents[0];
        // This path stores one performance in both fields, unlike the path with an old rating,
        // where they usually differ.
        EXPECT_EQ(s.Leistung, s.LeistungLinear);
        EXPECT_NEAR(s.Differenz, s.DwzNeu - s.DwzAlt, 1e-12);
        EXPECT_EQ(s.Runden, static_cast<int>(c.opponents.size()));
    }
}

struct NoRatingCase {
    std::vector<int> opponents;
    double points;
    bool byHand;
    double niveau;  // -2.25: kept from before
};

// With all or no points the expected score has no finite rating to meet. The games are still
// counted and averaged before the check, so Runden, Calcs and, given opponents, Niveau do change.
TEST(FirstRating, MarksWhatCannotBeComputedAndWritesNothingElse) {
    const NoRatingCase cases[] = {
        {{}, 0, false, -2.25},            // no games
        {{1700, 1800}, 2.0, true, 1750},  // every game won
        {{1700, 1800}, 0, true, 1750},    // no point
        {{1700, 1800}, 3.0, true, 1750},  // more points than games (opponents removed later)
        {{1700}, 2.5, true, 1700},
        {{}, 1.0, true, -2.25},  // points by hand, every opponent removed
        {{}, 0.5, true, -2.25},
    };
    for (const auto& c : cases) {
        CalcState s = FirstRatingState({}, c.points, c.byHand);
        for (std::size_t i = 0; i < c.opponents.size(); ++i) {
            s.Gegner[i + 1] = static_cast<std::int16_t>(c.opponents[i]);
        }
        pavona::Evaluate(s, false);
        EXPECT_EQ(s.DwzNeu, kNoFirstRating) << c.points;
        EXPECT_EQ(s.Runden, static_cast<int>(c.opponents.size()));
        EXPECT_EQ(s.Niveau, c.niveau);
        // Points above the number of games are kept as entered and not cut down.
        EXPECT_EQ(s.Punkte, c.points);
        EXPECT_EQ(s.Ewert, -1.25);
        EXPECT_EQ(s.LeistungLinear, -3.25);
        EXPECT_EQ(s.Leistung, -4.25);
        EXPECT_EQ(s.Differenz, -6.25);
        EXPECT_EQ(s.DwzAlt, -7.5);
        EXPECT_EQ(s.Calcs, 1);
    }
}

// Odd numbers of games give a half, such as 3 / 2 = 1.5, and 30 fills the last place.
TEST(FirstRating, DefaultPointsAreHalfTheGames) {
    for (int games : {1, 2, 3, 7, 30}) {
        CalcState s = FirstRatingState({}, 0, false);
        for (int i = 1; i <= games; ++i) {
            s.Gegner[i] = static_cast<std::int16_t>(1500 + 10 * i);
        }
        pavona::Evaluate(s, false);
        EXPECT_EQ(s.Punkte, games / 2.0) << games;  // 1.5 stays, RoundHalf keeps halves
        EXPECT_NE(s.DwzNeu, kNoFirstRating);
    }
}

// DwzAlt carries the provisional rating from one step to the next, so the order of calls matters.
TEST(FirstRating, SwitchesPathsWithTheOldRatingText) {
    CalcState s = FirstRatingState({1700, 1750, 1800, 1850, 1900}, 3.5, true);
    s.JKoeff = 15;
    s.TIndex = 10;
    pavona::Evaluate(s, false);
    const double provisional = s.DwzAlt;
    EXPECT_NEAR(provisional, 1952.97, 0.005);

    // Leaving the empty field derives E from the provisional rating.
    pavona::CalcEKoeff(s);
    EXPECT_EQ(s.EKoeff, 30);

    // An old rating typed in: the ordinary evaluation with the performance steps.
    s.DwzAlt = 1800;
    // E has to be derived again for 1800 before the evaluation. With the 30 from above, the result
    // would be 1800 + 800 / 35 = 1822.86.
    pavona::CalcEKoeff(s);
    pavona::Evaluate(s, true);
    EXPECT_EQ(s.EKoeff, 25);
    EXPECT_NEAR(s.DwzNeu, 54800.0 / 30, 1e-9);
    // Both paths reach the same performance to the last bit, as it depends on opponents and points
    // alone.
    EXPECT_EQ(s.Leistung, provisional);
    EXPECT_NE(s.Leistung, s.LeistungLinear);
}

// The opponent at 400 is far outside the window and counts exactly 1. The other three must then
// give 2.5 together, 0.833 each, which needs a lead of about 273.6 over 3000. The search has to
// travel that far from the average of 2350.
TEST(FirstRating, WidelySpreadOpponentsGetARating) {
    CalcState s = FirstRatingState({400, 3000, 3000, 3000}, 3.5, true);
    pavona::Evaluate(s, false);
    EXPECT_NEAR(s.DwzAlt, 3273.628, 0.0005);
    EXPECT_NEAR(s.Ewert, 3.5, 1e-6);
    EXPECT_NEAR(s.DwzNeu, s.DwzAlt, 1e-3);
}

}  // namespace
