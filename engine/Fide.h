#pragma once
// FIDE's standard rating rules: the expected-score table, K, the Elo change, the first rating
// and the performance. Reached through EvaluatePlayer and EvaluateTournament.

#include "engine/RuleSet.h"
#include "engine/Tournament.h"

namespace pavona {

PlayerResult EvaluateFidePlayer(const PlayerInput& in);
TournamentResult EvaluateFideTournament(const Tournament& t);

}  // namespace pavona
