/*
 * Validates a score against the number of games and converts it to half points, and derives
 * age-based values used in evaluations.
 */
#include "engine/PlayerFacts.h"

#include <cmath>

#include "engine/Errors.h"

namespace pavona {

std::optional<int> TryHalfPoints(double points, int games) {
    const double twice = points * 2;
    // The negated comparison also rejects NaN, which would slip through a plain test for below 0.
    // The 1e-9 tolerance absorbs floating-point noise before lround.
    if (!(twice >= 0) || twice > 2.0 * games + 1e-9 ||
        std::fabs(twice - std::round(twice)) > 1e-9) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(twice));
}

int HalfPoints(double points, int games) {
    if (const std::optional<int> w2 = TryHalfPoints(points, games)) {
        return *w2;
    }
    if (points > games) {
        throw Error("Mehr Punkte als Partien: bitte die Punkte oder die Gegner berichtigen");
    }
    throw Error("Die Punkte müssen ganze oder halbe Punkte von 0 bis zur Zahl der Partien sein");
}

int AgeInYear(int year, std::optional<int> birthYear) {
    return birthYear ? year - *birthYear : kAgeWithoutBirthYear;
}

int J(int age) {
    return age <= 20 ? 5 : (age <= 25 ? 10 : 15);
}

}  // namespace pavona
