#include "engine/PlayerDetail.h"

#include <array>

namespace pavona {

namespace {

// A player without an age counts as an adult; one game's expected score needs none anyway.
constexpr int kAdult = 26;

// The rating a player's games are expected from: R0, for a new player the iteration's result
// (the federation's sets) or his first rating.
std::optional<int> OwnRating(RuleSetId rules, const TournamentPlayerResult& r) {
    if (r.oldRating) {
        return r.oldRating;
    }
    const bool iterated = rules == RuleSetId::WoBis2026 || rules == RuleSetId::Wo2026;
    return iterated ? r.result.performance : r.result.newRating;
}

// The factor of W - We in the change.
double ChangeFactor(RuleSetId rules, const PlayerResult& r) {
    if (rules == RuleSetId::Wo2026 || rules == RuleSetId::FideElo) {
        return r.coefficient->value;
    }
    return 800.0 / (r.coefficient->value + r.games);
}

}  // namespace

PlayerDetail DetailOf(const Tournament& t, const TournamentResult& result, std::size_t i) {
    const TournamentPlayer& player = t.players.at(i);
    const TournamentPlayerResult& r = result.players.at(i);
    const std::optional<int> own = OwnRating(result.rules, r);
    const bool shares =
        r.oldRating && r.result.change && r.result.coefficient && r.result.games > 0;
    PlayerDetail detail;
    for (std::size_t k = 0; k < player.games.size(); ++k) {
        GameDetail g;
        g.points = player.games[k].points;
        if (k < r.counted.size()) {
            g.opponentRating = r.counted[k];
        }
        if (g.opponentRating && own) {
            const std::array<int, 1> opponent{*g.opponentRating};
            PlayerInput in;
            in.oldRating = own;
            in.opponents = opponent;
            in.points = g.points;
            in.index = player.index;
            in.age = r.age.value_or(kAdult);
            g.expected = EvaluatePlayer(result.rules, in).expected;
            if (shares && g.expected) {
                g.share = ChangeFactor(result.rules, r.result) * (g.points - *g.expected);
            }
        }
        detail.games.push_back(g);
    }
    const bool iterated = result.rules == RuleSetId::WoBis2026 || result.rules == RuleSetId::Wo2026;
    if (iterated && !r.oldRating && r.result.newRating && r.result.performance) {
        detail.correction = *r.result.newRating - *r.result.performance;
    }
    return detail;
}

}  // namespace pavona
