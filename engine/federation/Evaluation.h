#pragma once
// One player's evaluation by one of the federation's rule sets, from the set's Rules and the
// shared iteration.

#include <optional>
#include <span>

#include "engine/Vocabulary.h"
#include "engine/federation/Rules.h"

namespace pavona::federation {

// An old rating gives We, the coefficient, the new rating and the performance (none under 5
// games or at 0 %). Without one, the performance is the first rating's iteration result Ri,
// started over his real games, and newRating the corrected first rating where the set allows
// one (expected is then We at Ri).
PlayerResult EvaluatePlayer(const Rules& rules, const PlayerInput& in);

// A rated player's new rating with W - We of the games played and the coefficient for all his
// games (the registry's newRatingFor); none without an old rating.
std::optional<int> NewRatingFor(const Rules& rules, const PlayerInput& played,
                                std::span<const int> all);

}  // namespace pavona::federation
