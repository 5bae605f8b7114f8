#pragma once
// While a tournament runs: a rated player's new rating if his remaining games end as the
// ratings predict, and the points he needs in them to hold his rating or to reach another.

#include <cstddef>
#include <optional>
#include <span>

#include "engine/RuleSet.h"
#include "engine/Tournament.h"

namespace pavona {

struct ForecastInput {
    RuleSetId rules = RuleSetId::Wo2026;
    int oldRating = 0;
    std::span<const int> played;  // the counted opponents' ratings so far
    double points = 0;            // over those games
    std::span<const int> remaining;
    // More remaining games whose opponents are not known yet: counted at the average of the
    // opponents played, rounded half up.
    int remainingAtAverage = 0;
    int index = 0;
    int age = 0;
    std::optional<double> coefficientByHand;  // FIDE's K from a players file
};

struct Forecast {
    // The remaining games' points equal to their expected score: W - We stays what it is, the
    // coefficient is the one for all games.
    std::optional<int> newRating;
    // The fewest points (in half points' steps) in the remaining games for a new rating of at
    // least the old one or the target; none where even all of them do not reach it, and
    // without remaining games.
    std::optional<double> pointsToHold;
    std::optional<double> pointsToReach;
};

// Nothing under Klassisch, whose E and new rating know no remaining games. Throws the engine's
// errors (points that are no whole or half points of the games played).
Forecast ForecastPlayer(const ForecastInput& in, std::optional<int> target = std::nullopt);

// Player i of an evaluated tournament: his counted games so far, the known remaining opponents
// (indices into t.players, at the rating his evaluation counts rated players with; new
// players do not count) and remainingAtAverage games more. None for a player without an old
// rating.
std::optional<Forecast> ForecastInTournament(const Tournament& t, const TournamentResult& result,
                                             std::size_t i, std::span<const int> opponents,
                                             int remainingAtAverage,
                                             std::optional<int> target = std::nullopt);

}  // namespace pavona
