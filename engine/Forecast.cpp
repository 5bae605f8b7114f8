/*
 * Predicts one rated player's outcome by running the rule set's own evaluation on assumed results,
 * so no rating formula is repeated here. ForecastInTournament turns an evaluated tournament into a
 * ForecastInput and hands it to ForecastPlayer. That joins played and remaining opponents into one
 * list, asks the set's newRatingFor for the expected new rating, and then searches for the points
 * needed with PointsFor. A set that returns no new rating ends the forecast before any search.
 */
#include "engine/Forecast.h"

#include <vector>

#include "engine/PlayerFacts.h"

namespace pavona {

namespace {

// The result only borrows opponents, so the list behind the span must outlive every use of it.
PlayerInput Input(const ForecastInput& in, std::span<const int> opponents, double points) {
    PlayerInput p;
    p.oldRating = in.oldRating;
    p.opponents = opponents;
    p.points = points;
    p.index = in.index;
    p.age = in.age;
    p.coefficientByHand = in.coefficientByHand;
    return p;
}

// Tries each possible score of the remaining games from 0 upwards with a full evaluation, so the
// first hit is the smallest. With 3 games left it tries 0, 0.5, 1 and so on up to 3, at most 7
// evaluations.
std::optional<double> PointsFor(const ForecastInput& in, std::span<const int> all,
                                std::size_t remaining, int goal) {
    for (std::size_t half = 0; half <= 2 * remaining; ++half) {
        const PlayerResult r =
            EvaluatePlayer(in.rules, Input(in, all, in.points + static_cast<double>(half) / 2));
        if (r.newRating && *r.newRating >= goal) {
            return static_cast<double>(half) / 2;
        }
    }
    return std::nullopt;
}

}  // namespace

Forecast ForecastPlayer(const ForecastInput& in, std::optional<int> target) {
    std::vector<int> all(in.played.begin(), in.played.end());
    all.insert(all.end(), in.remaining.begin(), in.remaining.end());
    // Without a played game there is no average to take, and these extra games are left out.
    if (in.remainingAtAverage > 0 && !in.played.empty()) {
        long long sum = 0;
        for (const int r : in.played) {
            sum += r;
        }
        const auto n = static_cast<long long>(in.played.size());
        // Adding n before dividing by 2n rounds half up in whole numbers: 1500 and 1601 give (6202
        // + 2) / 4 = 1551.
        const int average = static_cast<int>((2 * sum + n) / (2 * n));
        all.insert(all.end(), static_cast<std::size_t>(in.remainingAtAverage), average);
    }
    // Taken from the joined list, so it includes the games at the average only if they were really
    // added.
    const auto remainingGames = all.size() - in.played.size();
    // W - We as it stands, the coefficient for all games: the set's own arithmetic.
    const RuleSetInfo& info = Info(in.rules);
    Forecast f;
    f.newRating = info.newRatingFor(info, Input(in, in.played, in.points), all);
    if (!f.newRating) {
        return {};  // the set forecasts nothing
    }
    if (remainingGames > 0) {
        f.pointsToHold = PointsFor(in, all, remainingGames, in.oldRating);
        if (target) {
            f.pointsToReach = PointsFor(in, all, remainingGames, *target);
        }
    }
    return f;
}

std::optional<Forecast> ForecastInTournament(const Tournament& t, const TournamentResult& result,
                                             std::size_t i, std::span<const int> opponents,
                                             int remainingAtAverage, std::optional<int> target) {
    const TournamentPlayer& player = t.players.at(i);
    const TournamentPlayerResult& r = result.players.at(i);
    if (!r.oldRating) {
        return std::nullopt;
    }
    std::vector<int> played;
    double points = 0;
    for (std::size_t k = 0; k < player.games.size() && k < r.counted.size(); ++k) {
        // Rating and points are taken together, so the score covers exactly the games in played.
        if (r.counted[k]) {
            played.push_back(*r.counted[k]);
            points += player.games[k].points;
        }
    }
    std::vector<int> remaining;
    for (const int o : opponents) {
        if (const auto& rating = result.players.at(static_cast<std::size_t>(o)).oldRating) {
            remaining.push_back(*rating);
        }
    }
    ForecastInput in;
    in.rules = result.rules;
    in.oldRating = *r.oldRating;
    // The spans point into the local vectors, which live until ForecastPlayer has returned its
    // result by value.
    in.played = played;
    in.points = points;
    in.remaining = remaining;
    in.remainingAtAverage = remainingAtAverage;
    in.index = player.index;
    // None (FIDE without a birth year): older than 18, as his evaluation counted him.
    in.age = r.age.value_or(kAgeWithoutBirthYear);
    // FIDE's K from the players file goes with the FIDE ratings.
    if (Info(result.rules).fideRatings && player.fideK) {
        in.coefficientByHand = *player.fideK;
    }
    return ForecastPlayer(in, target);
}

}  // namespace pavona
