#pragma once
// What the federation's rule sets share: the table sums and the whole-number iteration behind
// performances and first ratings. Ratings are whole numbers, points are counted in half points
// and expected scores in thousandths, so every comparison and rounding is exact.

#include <optional>
#include <span>

namespace pavona::federation {

// Sum of the table values of a rating against the opponents, in thousandths.
int ExpectedScore(int rating, std::span<const int> opponents);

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
