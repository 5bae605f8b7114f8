/*
 * Forecasts a rated player's result by joining the games played with the remaining ones into one
 * opponent list. AtExpectation gets the new rating without simulating results, because expected
 * points in the remaining games cancel out of W - We, leaving the game count to influence the
 * coefficient. PointsFor instead runs the full evaluation with rising scores until a goal is met.
 * ForecastInTournament builds the input from an evaluated tournament and hands it to
 * ForecastPlayer.
 */
#include "engine/Forecast.h"

#include <cmath>
#include <vector>

#include "engine/Fide.h"
#include "engine/federation/Iteration.h"
#include "engine/federation/Wo2026.h"
#include "engine/federation/WoBis2026.h"

namespace pavona {

namespace {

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

std::optional<int> AtExpectation(const ForecastInput& in, std::span<const int> all) {
    const int points2 = static_cast<int>(std::lround(in.points * 2));
    switch (in.rules) {
        case RuleSetId::Wo2026: {
            const int expected = federation::ExpectedScore(in.oldRating, in.played);
            // Half points times 500 are thousandths, the unit of expected: 5 half points give
            // 2500. The comparison covers the games played, which suffices because the remaining
            // games would add the same amount to both sides.
            const bool atLeast = 500 * points2 >= expected;
            const double k =
                in.coefficientByHand
                    ? *in.coefficientByHand
                    : federation::KFactor(in.oldRating, in.age, in.index, atLeast).value;
            return federation::NewRating2026(in.oldRating, std::lround(k * 10), points2, expected);
        }
        case RuleSetId::WoBis2026: {
            const int expected = federation::ExpectedScore(in.oldRating, in.played);
            const bool atLeast = 500 * points2 >= expected;
            const double e = in.coefficientByHand ? *in.coefficientByHand
                                                  : federation::DevelopmentCoefficient(
                                                        in.oldRating, in.age, in.index, atLeast)
                                                        .value;
            // Here the remaining games do count: they enlarge n in the divisor E + n and so dampen
            // the same W - We.
            return federation::NewRatingBis2026(in.oldRating, std::lround(e),
                                                static_cast<int>(all.size()), points2, expected);
        }
        case RuleSetId::FideElo: {
            // K for all games (K n <= 700), We over the games played.
            const std::optional<Coefficient> c = EvaluateFidePlayer(Input(in, all, 0)).coefficient;
            const double k = c ? c->value : 0;
            const double expected =
                in.played.empty()
                    ? 0
                    : EvaluateFidePlayer(Input(in, in.played, in.points)).expected.value_or(0);
            return in.oldRating + static_cast<int>(std::round(k * (in.points - expected)));
        }
        case RuleSetId::Klassisch:
            break;
    }
    return std::nullopt;
}

std::optional<double> PointsFor(const ForecastInput& in, std::span<const int> all,
                                std::size_t remaining, int goal) {
    // Trying scores in ascending order makes the first hit the smallest one. Both ends are
    // included, so 3 remaining games mean up to seven trials, from 0 to 3 points.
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
    if (in.rules == RuleSetId::Klassisch) {
        return {};
    }
    std::vector<int> all(in.played.begin(), in.played.end());
    all.insert(all.end(), in.remaining.begin(), in.remaining.end());
    // Without a played game there is no average to take, so these extra games are left out of the
    // forecast.
    if (in.remainingAtAverage > 0 && !in.played.empty()) {
        long long sum = 0;
        for (const int r : in.played) {
            sum += r;
        }
        const auto n = static_cast<long long>(in.played.size());
        // Adding n before dividing by 2n rounds half up in integers: ratings summing to 3601 over
        // 2 games give 7204 / 4 = 1801.
        const int average = static_cast<int>((2 * sum + n) / (2 * n));
        all.insert(all.end(), static_cast<std::size_t>(in.remainingAtAverage), average);
    }
    const auto remainingGames = all.size() - in.played.size();
    Forecast f;
    f.newRating = AtExpectation(in, all);
    // The expected new rating is set even when nothing remains; the points needed are searched for
    // only when there are games left to score in.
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
        // Points are added only together with a counted rating, so the score and the opponent list
        // cover the same games.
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
    // The input holds spans over the local vectors, so these must stay alive and unchanged until
    // ForecastPlayer returns.
    in.played = played;
    in.points = points;
    in.remaining = remaining;
    in.remainingAtAverage = remainingAtAverage;
    in.index = player.index;
    // None (FIDE without a birth year): older than 18, as his evaluation counted him.
    in.age = r.age.value_or(26);
    if (result.rules == RuleSetId::FideElo && player.fideK) {
        in.coefficientByHand = *player.fideK;
    }
    return ForecastPlayer(in, target);
}

}  // namespace pavona
