#pragma once
// The forecast of a tournament still running: the rounds left after the last round anyone has
// an entry in, each player's remaining opponents, and his forecast (engine/Forecast.h).

#include <optional>
#include <vector>

#include "engine/Forecast.h"
#include "engine/Tournament.h"
#include "tournament/TrfReader.h"

namespace pavona::tournament {

// The forecast of one player while rounds remain, and how his remaining opponents count.
struct PlayerForecast {
    std::optional<Forecast> forecast;
    bool paired = false;  // the remaining opponents are known (a round robin)
    int remaining = 0;    // rounds left to him
    // The known remaining opponents (indices into the players) in a round robin.
    std::vector<int> opponents;
};

struct TournamentForecast {
    int rounds = 0;        // the rounds the file dates or any player's line holds
    bool running = false;  // rounds remain
    // As many rounds as a player has opponents: every player meets every other once.
    bool roundRobin = false;
    // One per player, in the order of the tournament's players; without a forecast unless
    // running.
    std::vector<PlayerForecast> players;
};

// Rounds left: the rounds the file dates or any player's line holds, after the last round in
// which anyone has an entry (a round inside is one a player was not paired in). In a round robin
// (as many rounds as a player has opponents) the remaining opponents are the ones he has not
// met; otherwise they count at his average. target: the rating the forecast's second question
// aims at; none: only holding the rating.
TournamentForecast ForecastRemainingRounds(const TrfFile& file, const Tournament& tournament,
                                           const TournamentResult& result,
                                           std::optional<int> target);

}  // namespace pavona::tournament
