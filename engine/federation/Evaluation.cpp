/*
 * Works out one player's result in whole numbers, half points for W and thousandths for We,
 * leaving whatever differs between sets to the function pointers in Rules. An old rating leads
 * through We and the coefficient to the new rating; without one the iteration's result is
 * corrected into a first rating. NewRatingFor follows the rated path again for a forecast.
 */
#include "engine/federation/Evaluation.h"

#include <cmath>

#include "engine/PlayerFacts.h"
#include "engine/federation/Iteration.h"

namespace pavona::federation {

PlayerResult EvaluatePlayer(const Rules& rules, const PlayerInput& in) {
    const int n = static_cast<int>(in.opponents.size());
    const int w2 = HalfPoints(in.points, n);
    PlayerResult r;
    r.games = n;
    r.points = in.points;
    long long sum = 0;
    for (int o : in.opponents) {
        sum += o;
    }
    if (n > 0) {
        r.average = static_cast<double>(sum) / n;
    }
    if (!in.oldRating) {
        r.firstRating = true;
        int expected = 0;
        // The first rating's iteration starts over his real games; his performance is its Ri.
        const bool allowed = rules.firstRatingAllowed(n, w2);
        r.performance =
            Performance(in.opponents, w2, &expected, allowed ? DrawInStart::No : DrawInStart::Yes);
        // Five wins out of five under kWoBis2026 leave a performance here, but neither expected
        // nor newRating.
        if (r.performance && allowed) {
            r.expected = expected / 1000.0;
            r.newRating = rules.correctFirstRating(*r.performance);
        }
        return r;
    }
    const int r0 = *in.oldRating;
    const int expected = ExpectedScore(r0, in.opponents);
    r.expected = expected / 1000.0;
    // A half point is 500 thousandths: 2.5 points against a We of 2.500 compare as 2500 >= 2500,
    // so an exact hit counts as reached.
    const bool atLeast = 500LL * w2 >= expected;
    Coefficient& c = r.coefficient.emplace(rules.coefficient(r0, in.age, in.index, atLeast));
    // Only the value is replaced; the parts still show what the rules computed.
    if (in.coefficientByHand) {
        c.value = *in.coefficientByHand;
        c.byHand = true;
    }
    if (n == 0) {
        return r;
    }
    r.performance = Performance(in.opponents, w2);
    r.newRating = rules.newRating(r0, c.value, n, w2, expected);
    r.change = *r.newRating - r0;
    return r;
}

std::optional<int> NewRatingFor(const Rules& rules, const PlayerInput& played,
                                std::span<const int> all) {
    if (!played.oldRating) {
        return std::nullopt;
    }
    const int r0 = *played.oldRating;
    const int points2 = static_cast<int>(std::lround(played.points * 2));
    const int expected = ExpectedScore(r0, played.opponents);
    const bool atLeast = 500 * points2 >= expected;
    const double coefficient = played.coefficientByHand
                                   ? *played.coefficientByHand
                                   : rules.coefficient(r0, played.age, played.index, atLeast).value;
    // Only the game count comes from all: with E = 15 and 5 of 9 games played, E + n is 24, not
    // 20.
    return rules.newRating(r0, coefficient, static_cast<int>(all.size()), points2, expected);
}

}  // namespace pavona::federation
