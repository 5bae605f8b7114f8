#include "engine/PlayerDetail.h"

#include <array>

#include "engine/PlayerFacts.h"

namespace pavona {

namespace {

// The rating a player's games are expected from: R0, for a new player the iteration's result
// where the set iterates, else his first rating.
std::optional<int> OwnRating(const RuleSetInfo& info, const TournamentPlayerResult& r) {
    if (r.oldRating) {
        return r.oldRating;
    }
    const std::optional<int> ri = info.iterationResult(info, r.result);
    return ri ? ri : r.result.newRating;
}

}  // namespace

PlayerDetail DetailOf(const Tournament& t, const TournamentResult& result, std::size_t i) {
    const TournamentPlayer& player = t.players.at(i);
    const TournamentPlayerResult& r = result.players.at(i);
    const RuleSetInfo& info = Info(result.rules);
    const std::optional<int> own = OwnRating(info, r);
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
            // One game's expected score needs no age; none counts as an adult.
            in.age = r.age.value_or(kAgeWithoutBirthYear);
            g.expected = EvaluatePlayer(result.rules, in).expected;
            if (shares && g.expected) {
                g.share = info.changeFactor(info, r.result) * (g.points - *g.expected);
            }
        }
        detail.games.push_back(g);
    }
    if (const auto ri = info.iterationResult(info, r.result);
        !r.oldRating && r.result.newRating && ri) {
        detail.correction = *r.result.newRating - *ri;
    }
    return detail;
}

}  // namespace pavona
