#include "engine/Forecast.h"

#include <cmath>
#include <vector>

#include "engine/Federation.h"
#include "engine/Fide.h"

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
            return federation::NewRatingBis2026(in.oldRating, std::lround(e),
                                                static_cast<int>(all.size()), points2, expected);
        }
        case RuleSetId::FideElo: {
            // K for all games (K n <= 700), We over the games played.
            const double k = EvaluateFidePlayer(Input(in, all, 0)).coefficient.value;
            const double expected =
                in.played.empty() ? 0
                                  : EvaluateFidePlayer(Input(in, in.played, in.points)).expected;
            return in.oldRating + static_cast<int>(std::round(k * (in.points - expected)));
        }
        case RuleSetId::Klassisch:
            break;
    }
    return std::nullopt;
}

std::optional<double> PointsFor(const ForecastInput& in, std::span<const int> all, int goal) {
    for (std::size_t half = 0; half <= 2 * in.remaining.size(); ++half) {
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
    Forecast f;
    f.newRating = AtExpectation(in, all);
    if (!in.remaining.empty()) {
        f.pointsToHold = PointsFor(in, all, in.oldRating);
        if (target) {
            f.pointsToReach = PointsFor(in, all, *target);
        }
    }
    return f;
}

}  // namespace pavona
