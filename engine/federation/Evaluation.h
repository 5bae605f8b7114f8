#pragma once
// One player's evaluation by one of the federation's rule sets, from the set's Rules and the
// shared iteration.

#include "engine/RuleSet.h"
#include "engine/federation/Rules.h"

namespace pavona::federation {

// An old rating gives We, the coefficient, the new rating and the performance (none under 5
// games or at 0 %). Without one, the performance is the first rating's iteration result Ri,
// started over his real games, and newRating the corrected first rating where the set allows
// one (expected is then We at Ri).
PlayerResult EvaluatePlayer(const Rules& rules, const PlayerInput& in);

// The same as a registry row's evaluation.
PlayerResult EvaluateRow(const RuleSetInfo& info, const PlayerInput& in);

}  // namespace pavona::federation
