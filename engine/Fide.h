#pragma once
// FIDE's standard rating rules: the expected-score table, K, the Elo change, the first rating
// and the performance. Reached through EvaluatePlayer and EvaluateTournament.
//
// Choices where the regulations leave a detail to the evaluator:
// - K 10 is given for a current rating of 2400 or more; whether 2400 was reached earlier cannot
//   be seen. K 40 for a player new to the list comes only by hand (or a K column in a file).
// - The limit K * n <= 700 cuts a K given by hand as well.
// - The performance and the first rating are rounded half up to whole points.
// - A new player's expected score is the sum of the table values at his first rating, 0 when he
//   gets none; his coefficient is 0.
// - In a tournament, the age is the last day's year (else the year passed in) minus the birth
//   year; without a birth year a player counts as older than 18.

#include "engine/RuleSet.h"
#include "engine/Tournament.h"

namespace pavona {

// Does not allocate. Throws Error for points that are no whole or half points from 0 to the
// number of games, and for a K by hand of 0 or less.
inline constexpr int kLargestFideK = 40;

PlayerResult EvaluateFidePlayer(const PlayerInput& in);
// The row's newRatingFor: K by the rules (or by hand) for all games, capped by K * n <= 700,
// times W - We of the games played, rounded as the evaluation rounds the change.
std::optional<int> FideNewRatingFor(const PlayerInput& played, std::span<const int> all);
// Every rated player against his FIDE-rated opponents, every new player's first rating from his
// games against FIDE-rated opponents. The registry's row; reached through EvaluateTournament,
// which checks the tournament first.
TournamentResult EvaluateFideTournament(const RuleSetInfo& info, const Tournament& t,
                                        const TournamentOptions& options);

}  // namespace pavona
