/*
 * Runs pavona::Evaluate for a player with an old rating and checks what it leaves in the shared
 * CalcState. The fixture fills the inputs and derives E; a test then changes single fields, calls
 * Evaluate with true and compares the results. The points are taken as given only while
 * PunkteManuell is set; otherwise the rounded expected score replaces them. Where a run may stop
 * early, MarkResults comes first, so a field that still holds its mark was not written.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/Classic.h"
#include "engine/Errors.h"
#include "tests/engine/StateHelpers.h"

namespace {

using pavona::CalcState;
using pavona::testing::MarkResults;
using pavona::testing::SetOpponents;

// Old rating 1800, J 15, tournament index 10 (E 25), five opponents 1700 to 1900.
class EvaluateWithOldRating : public ::testing::Test {
  protected:
    // CalcEKoeff depends on the rating, so it runs after the inputs are set. Evaluate uses the
    // stored E as it is, which lets a test overwrite EKoeff afterwards.
    void SetUp() override {
        s.DwzAlt = 1800;
        s.JKoeff = 15;
        s.TIndex = 10;
        pavona::CalcEKoeff(s);
        SetOpponents(s, {1700, 1750, 1800, 1850, 1900});
    }
    CalcState s;
};

// One point above expectation: the linear performance is 1800 + 800 * 1 / 5 = 1960, the new rating
// 1800 + 800 * 1 / (25 + 5) = 1826.667.
TEST_F(EvaluateWithOldRating, WorkedExampleWithPointsByHand) {
    s.Punkte = 3.5;
    s.PunkteManuell = true;
    pavona::Evaluate(s, true);
    EXPECT_EQ(s.EKoeff, 25);
    EXPECT_EQ(s.Runden, 5);
    EXPECT_NEAR(s.Ewert, 2.5, 1e-12);
    EXPECT_EQ(s.Punkte, 3.5);
    EXPECT_EQ(s.Niveau, 1800);
    EXPECT_NEAR(s.LeistungLinear, 1960, 1e-9);
    EXPECT_NEAR(s.Leistung, 1952.97, 0.005);
    EXPECT_NEAR(s.DwzNeu, 54800.0 / 30, 1e-9);
    EXPECT_NEAR(s.Differenz, 26.667, 0.0005);
    EXPECT_EQ(s.Calcs, 1);
}

TEST_F(EvaluateWithOldRating, WorkedExampleWithDefaultPoints) {
    s.Punkte = 3.5;  // left from earlier: replaced by the default
    pavona::Evaluate(s, true);
    EXPECT_EQ(s.Runden, 5);
    EXPECT_NEAR(s.Ewert, 2.5, 1e-12);
    EXPECT_EQ(s.Punkte, 2.5);
    EXPECT_EQ(s.Niveau, 1800);
    EXPECT_NEAR(s.LeistungLinear, 1800, 1e-9);
    EXPECT_NEAR(s.Leistung, 1800, 1e-9);
    EXPECT_NEAR(s.DwzNeu, 1800, 1e-9);
    EXPECT_NEAR(s.Differenz, 0, 1e-9);
}

TEST_F(EvaluateWithOldRating, BlockedDoesNothing) {
    MarkResults(s);
    s.CalcBlocked = true;
    s.Calcs = 7;
    // Whole states are compared, so even the counter has to stay at 7.
    const CalcState before = s;
    pavona::Evaluate(s, true);
    EXPECT_EQ(s, before);
}

TEST_F(EvaluateWithOldRating, NoOpponentKeepsTheLastResults) {
    pavona::Evaluate(s, true);
    const CalcState last = s;
    SetOpponents(s, {});
    pavona::Evaluate(s, true);
    CalcState expected = last;
    expected.Gegner = {};
    expected.Runden = 0;
    expected.Ewert = 0;
    expected.Calcs = 2;
    EXPECT_EQ(s, expected);
}

// A place holding 0 is skipped and does not end the list, so the last place, 30, still counts.
TEST_F(EvaluateWithOldRating, CountsEveryPlaceWithGaps) {
    SetOpponents(s, {});
    s.Gegner[1] = 1700;
    s.Gegner[30] = 1900;
    pavona::Evaluate(s, true);
    EXPECT_EQ(s.Runden, 2);
    EXPECT_EQ(s.Niveau, 1800);
}

// From a distance of 750 on, the score is exactly 1 or 0: 1 + 0 + 1 + 0 = 2, with no rounding
// error to allow for.
TEST_F(EvaluateWithOldRating, FarOpponentsCountExactlyOneOrZero) {
    SetOpponents(s, {1050, 2550, 400, 9999});
    pavona::Evaluate(s, true);
    EXPECT_EQ(s.Ewert, 2.0);
    EXPECT_EQ(s.Punkte, 2.0);
}

// The second argument chooses the path, not the value of DwzAlt. The expected 0.079 + 0.039 is
// below 0.25 and rounds to 0 points.
TEST_F(EvaluateWithOldRating, OldRatingZeroStillTakesThisPath) {
    s.DwzAlt = 0;  // text that is no number
    SetOpponents(s, {400, 500});
    pavona::Evaluate(s, true);
    EXPECT_EQ(s.Runden, 2);
    EXPECT_NEAR(s.Ewert, pavona::ExpectedScore(0, 400) + pavona::ExpectedScore(0, 500), 1e-15);
    EXPECT_EQ(s.Punkte, 0);
    EXPECT_EQ(s.Leistung, 450 - 677);  // no point scored
}

// With E 0 the divisor is the number of games alone: 1800 + 800 * 1.5 / 5 = 2040.
TEST_F(EvaluateWithOldRating, EZeroGivesTheLinearPerformance) {
    s.EKoeff = 0;
    s.Punkte = 4;
    s.PunkteManuell = true;
    pavona::Evaluate(s, true);
    EXPECT_EQ(s.DwzNeu, s.LeistungLinear);
    EXPECT_NEAR(s.DwzNeu, 2040, 1e-9);
}

TEST_F(EvaluateWithOldRating, AllWonOrNoneGivesNiveauPlusMinus677) {
    s.PunkteManuell = true;
    s.Punkte = 5;
    pavona::Evaluate(s, true);
    EXPECT_EQ(s.Leistung, 2477);
    EXPECT_NEAR(s.DwzNeu, 1800 + 800 * 2.5 / 30, 1e-9);

    // DwzAlt is still 1800, because this path does not write the new rating back into it.
    s.Punkte = 0;
    pavona::Evaluate(s, true);
    EXPECT_EQ(s.Leistung, 1123);
    EXPECT_NEAR(s.DwzNeu, 1800 - 800 * 2.5 / 30, 1e-9);
}

TEST_F(EvaluateWithOldRating, DefaultPointsRoundTheExpectedScore) {
    // An expected score of 2.76 against these: the points become 3.0 and the rating rises.
    SetOpponents(s, {1660, 1660, 1660, 1660});
    pavona::Evaluate(s, true);
    ASSERT_NEAR(s.Ewert, 2.76, 0.005);
    EXPECT_EQ(s.Punkte, 3.0);
    EXPECT_NEAR(s.DwzNeu - s.DwzAlt, 800 * (3.0 - s.Ewert) / (25 + 4), 1e-9);
}

// The divisor is -5 + 5 = 0. The performance is stored before that division, so DwzNeu and
// Differenz alone keep their marks, and the run is already counted.
TEST_F(EvaluateWithOldRating, ZeroWeightIsADivisionErrorAfterThePerformance) {
    MarkResults(s);
    s.EKoeff = -5;  // stepped down by hand to minus the number of games
    s.Punkte = 3.5;
    s.PunkteManuell = true;
    EXPECT_THROW(pavona::Evaluate(s, true), pavona::ZeroDivideError);
    EXPECT_EQ(s.Runden, 5);
    EXPECT_NEAR(s.Ewert, 2.5, 1e-12);
    EXPECT_EQ(s.Niveau, 1800);
    EXPECT_NEAR(s.LeistungLinear, 1960, 1e-9);
    EXPECT_NEAR(s.Leistung, 1952.97, 0.005);
    EXPECT_EQ(s.DwzNeu, -5.25);
    EXPECT_EQ(s.Differenz, -6.25);
    EXPECT_EQ(s.Calcs, 1);
}

// 32767 plus 5 games exceeds a 16-bit integer; the default points and the performance are stored
// by then.
TEST_F(EvaluateWithOldRating, WeightOverflowIsAnIntegerError) {
    MarkResults(s);
    s.EKoeff = 32767;
    EXPECT_THROW(pavona::Evaluate(s, true), pavona::IntOverflowError);
    EXPECT_EQ(s.Punkte, 2.5);
    EXPECT_NEAR(s.Leistung, 1800, 1e-9);
    EXPECT_EQ(s.DwzNeu, -5.25);
    EXPECT_EQ(s.Differenz, -6.25);
}

TEST_F(EvaluateWithOldRating, CalcsStopsAtItsTop) {
    s.Calcs = INT_MAX - 1;
    pavona::Evaluate(s, true);
    EXPECT_EQ(s.Calcs, INT_MAX);
    // Without fresh marks, the results of the first run would hide a second run that did nothing.
    MarkResults(s);
    pavona::Evaluate(s, true);  // still evaluates
    EXPECT_EQ(s.Calcs, INT_MAX);
    EXPECT_NEAR(s.DwzNeu, 1800, 1e-9);
}

TEST_F(EvaluateWithOldRating, PerformanceDoesNotDependOnTheOldRating) {
    s.Punkte = 3.5;
    s.PunkteManuell = true;
    pavona::Evaluate(s, true);
    const double leistung = s.Leistung;
    for (double dwzAlt : {1200.0, 2100.0, 0.0}) {
        s.DwzAlt = dwzAlt;
        pavona::Evaluate(s, true);
        // Exact equality is required: the old rating must not even serve as a starting value that
        // shifts the last digits.
        EXPECT_EQ(s.Leistung, leistung) << dwzAlt;
    }
}

TEST_F(EvaluateWithOldRating, MorePointsThanGamesCountAsAllWon) {
    // Points stepped up to 3.0 with six opponents, then four removed.
    SetOpponents(s, {1700, 1900});
    s.Punkte = 3.0;
    s.PunkteManuell = true;
    pavona::Evaluate(s, true);
    EXPECT_EQ(s.Runden, 2);
    EXPECT_EQ(s.Punkte, 3.0);
    EXPECT_TRUE(s.PunkteManuell);
    EXPECT_EQ(s.Leistung, 1800 + 677);
    // The performance is limited to 677 above the average, but the surplus points still count
    // here: Ewert is 1, so 1800 + 800 * 2 / 27 = 1859.26.
    EXPECT_NEAR(s.DwzNeu, 1800 + 800 * (3.0 - s.Ewert) / 27, 1e-9);
}

}  // namespace
