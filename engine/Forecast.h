#pragma once
// While a tournament runs: a rated player's new rating if his remaining games end as the
// ratings predict, and the points he needs in them to hold his rating or to reach another.

#include <optional>
#include <span>

#include "engine/RuleSet.h"

namespace pavona {

struct ForecastInput {
    RuleSetId rules = RuleSetId::Wo2026;
    int oldRating = 0;
    std::span<const int> played;  // the counted opponents' ratings so far
    double points = 0;            // over those games
    std::span<const int> remaining;
    int index = 0;
    int age = 0;
    std::optional<double> coefficientByHand;  // FIDE's K from a players file
};

struct Forecast {
    // The remaining games' points equal to their expected score: W - We stays what it is, the
    // coefficient is the one for all games. None under Klassisch.
    std::optional<int> newRating;
    // The fewest points (in half points' steps) in the remaining games for a new rating of at
    // least the old one or the target; none where even all of them do not reach it, and
    // without remaining games.
    std::optional<double> pointsToHold;
    std::optional<double> pointsToReach;
};

// Throws the engine's errors (points that are no whole or half points of the games played).
Forecast ForecastPlayer(const ForecastInput& in, std::optional<int> target = std::nullopt);

}  // namespace pavona
