#pragma once
// The arithmetic of the federation's rule sets: the coefficient (E until 7 June 2026, K from
// 8 June 2026), the new rating, the whole-number iteration behind performances and first
// ratings, the first rating's correction and the lift of the scale. Ratings are whole numbers,
// points are counted in half points and expected scores in thousandths, so every comparison
// and rounding is exact.

#include <optional>
#include <span>

#include "engine/RuleSet.h"

namespace pavona::federation {

inline constexpr int kFloor2026 = 1100;  // no rating below this under WO 2026
inline constexpr int kLargestE = 150;    // E with a braking surcharge, until 7 June 2026
inline constexpr int kLargestK = 80;     // K from 8 June 2026

// Sum of the table values of a rating against the opponents, in thousandths.
int ExpectedScore(int rating, std::span<const int> opponents);

// E by the rules until 7 June 2026 (E0, fB, SBr, the caps). An index below 1 counts as 1.
Coefficient DevelopmentCoefficient(int r0, int age, int index, bool atLeastExpected);
// K = K0 * b + a by the rules from 8 June 2026, rounded half up to one decimal, at most 80.
// An index of 0 counts as 1, above 10 as "over 10".
Coefficient KFactor(int r0, int age, int index, bool atLeastExpected);

// Rn = R0 + 800 (W - We) / (E + n), rounded half up. Throws when E + n is 0.
int NewRatingBis2026(int r0, long long e, int games, int points2, int expected);
// Rn = R0 + K (W - We) with K in tenths, rounded half up, at least 1100.
int NewRating2026(int r0, long long k10, int points2, int expected);

// Whether games with points2 half points give a first rating: at least 5 games and more than
// 0 points, until 7 June 2026 also less than all.
bool FirstRatingAllowed(RuleSetId rules, int games, int points2);
// The result Ri of the first rating's iteration made a first rating.
int CorrectFirstRating(RuleSetId rules, int ri);
// The one-time lift of a rating from a list before July 2026.
int LiftRating(int r);

// One staged player's game in the iteration: against a fellow staged player (his current
// estimate) or against a fixed rating (a rated opponent, a leftover game).
struct StagedGame {
    int staged = -1;  // index of the fellow staged player, or -1
    int rating = 0;   // the fixed rating where staged is -1
};

struct StagedPlayer {
    int firstGame = 0;  // his games are games[firstGame, firstGame + games)
    int games = 0;
    int points2 = 0;  // half points over these games
    // WO 2026 at 100 %: one more draw against ratingSum / ratingCount (his opponents' average).
    bool fictitiousDraw = false;
    long long fictitiousSum = 0;
    int fictitiousCount = 1;
};

// The table sum of a staged player rated own over his games (not the fictitious draw), fellow
// staged players at their estimates.
int StagedExpectedScore(const StagedPlayer& p, std::span<const StagedGame> games,
                        std::span<const int> estimates, int own);

// round(Rc + D(W / n)) with Rc = ratingSum / games, the fictitious draw added to p if asked:
// a performance at 100 % has it in its start, a first rating only in its steps.
int StartValue(long long ratingSum, int games, int points2, bool fictitiousDraw);

inline constexpr int kIterationHistory = 8;
inline constexpr int kIterationMaxSteps = 1000;

struct IterationOutcome {
    int steps = 0;
    bool cycled = false;  // the estimates came back to an earlier state
    bool capped = false;  // kIterationMaxSteps reached
};

// The whole-number iteration over all staged players at once: from the start values in
// estimates, each step adds D(0.5 + (W - We) / n) to every estimate, until no estimate changes.
// The table's steps can overshoot and circle between a few states; when a state comes back,
// every player gets the mean of his values on the circle, rounded half up. After
// kIterationMaxSteps steps the mean of the last kIterationHistory states is taken alike.
// history holds kIterationHistory * players ints of scratch. Allocates nothing.
IterationOutcome WholeNumberIteration(std::span<const StagedPlayer> players,
                                      std::span<const StagedGame> games, std::span<int> estimates,
                                      std::span<int> history);

// Largest number of games of one player's evaluation without heap allocation.
inline constexpr int kMaxPlayerGames = 128;

// Whether the fictitious draw at 100 % is in the iteration's start as well as in its steps.
enum class DrawInStart : bool { No, Yes };

// The performance: the iteration for one player against fixed opponents. None under 5 games or
// at 0 %; at 100 % the fictitious draw against Rc is added to the steps, and to the start
// unless drawInStart is No (a first rating starts over his real games). expectedAtResult (if
// given) gets the table sum at the result over the real games. Allocates nothing up to
// kMaxPlayerGames.
std::optional<int> Performance(std::span<const int> opponents, int points2,
                               int* expectedAtResult = nullptr,
                               DrawInStart drawInStart = DrawInStart::Yes);

}  // namespace pavona::federation
