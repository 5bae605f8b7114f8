#pragma once
// One player's evaluation game by game: the opponent's rating as counted, the game's expected
// score and its share of the change, for the windows that explain a result.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/Tournament.h"

namespace pavona {

struct GameDetail {
    std::optional<int> opponentRating;  // as the evaluation counted it; none: not counted
    double points = 0;
    std::optional<double> expected;  // the table value of this one game
    // Its share of the change before rounding: K (W - We) or 800 (W - We) / (E + n). Rated
    // players only; the shares add up to the unrounded change.
    std::optional<double> share;
};

struct PlayerDetail {
    std::vector<GameDetail> games;  // in the order of TournamentPlayer::games
    // A new player's first rating minus the iteration's result Ri (the federation's sets).
    std::optional<int> correction;
};

// The detail of player i of an evaluated tournament. Throws the engine's errors.
PlayerDetail DetailOf(const Tournament& t, const TournamentResult& result, std::size_t i);

}  // namespace pavona
