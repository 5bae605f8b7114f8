/*
 * Supplies the rules that kWoBis2026 hands to the shared evaluation. DevelopmentCoefficient yields
 * a whole E, which NewRatingBis2026 puts into the divisor E + n, so a larger E or more games
 * dampen the change per point. The flags leave out the fictitious draw and ask for a second
 * iteration run with the special players' performances.
 */
#include "engine/federation/WoBis2026.h"

#include <algorithm>
#include <cmath>

#include "engine/Errors.h"
#include "engine/PlayerFacts.h"
#include "engine/federation/Tables.h"

namespace pavona::federation {

using dwz::RoundHalfUpDiv;
using dwz::ToInt;

Coefficient DevelopmentCoefficient(int r0, int age, int index, bool atLeastExpected) {
    Coefficient c;
    const long double q = r0 / 1000.0L;
    c.e0 = static_cast<double>(q * q * q * q + J(age));
    if (age <= 20 && atLeastExpected) {
        // R0 1400 gives 0.7; from 1000 down the factor stays at 0.5.
        c.fB = std::clamp(r0 / 2000.0, 0.5, 1.0);
    }
    if (r0 < 1300 && !atLeastExpected) {
        c.sBr = static_cast<double>(std::exp((1300.0L - r0) / 150.0L) - 1.0L);
    }
    const long double raw = std::floor(static_cast<long double>(c.e0) * c.fB + c.sBr + 0.5L);
    // Limited before the cast, since the exponential of a very low rating can exceed what a long
    // long holds.
    long long e = raw > 1e9L ? 1000000000LL : static_cast<long long>(raw);
    // A braking surcharge lifts the cap to kLargestE whatever the index. Otherwise index 0 or 1
    // allows 5, index 3 allows 15, and 6 or more allows 30.
    const long long cap = c.sBr > 0 ? kLargestE : std::min<long long>(5LL * std::max(index, 1), 30);
    if (e > cap) {
        e = cap;
        c.cap = static_cast<int>(cap);
    }
    e = std::max<long long>(e, 5);
    c.value = static_cast<double>(e);
    return c;
}

int NewRatingBis2026(int r0, long long e, int games, int points2, int expected) {
    long long den = 5 * (e + games);
    if (den == 0) {
        throw ZeroDivideError();
    }
    // 800 / (E + n) per point is 4 / (5 (E + n)) per thousandth. R0 1500, E 15, 5 games, W 3.5 and
    // We 3.000 give (150000 + 2000) / 100 = 1520.
    long long num = den * r0 + 4LL * (500LL * points2 - expected);
    // A negative E by hand can turn the divisor negative, while RoundHalfUpDiv needs it positive.
    if (den < 0) {
        den = -den;
        num = -num;
    }
    return ToInt(RoundHalfUpDiv(num, den));
}

std::vector<CoefficientPart> DevelopmentCoefficientParts(const Coefficient& c) {
    return {
        {"e0", "E0 = (R0/1000)^4 + J", c.e0},
        {"fB", "fB (Beschleunigungsfaktor)", c.fB},
        {"sBr", "SBr (Bremszuschlag)", c.sBr},
        {"cap", "Obergrenze", c.cap != 0 ? std::optional<double>(c.cap) : std::nullopt},
    };
}

bool DevelopmentCoefficientCorrected(const Coefficient& c) {
    return c.byHand || c.fB != 1 || c.sBr != 0 || c.cap != 0;
}

namespace {

int NewRating(int r0, double e, int games, int points2, int expected) {
    return NewRatingBis2026(r0, std::llround(e), games, points2, expected);
}

double ChangeFactor(double e, int games) {
    return 800.0 / (e + games);
}

bool FirstRatingAllowed(int games, int points2) {
    return games >= 5 && points2 > 0 && points2 < 2 * games;
}

int CorrectFirstRating(int ri) {
    // This is 700 + Ri / 8, which meets Ri itself at 800; 400 becomes 750.
    return ri < 800 ? ToInt(RoundHalfUpDiv(5600LL + ri, 8)) : ri;
}

}  // namespace

const Rules kWoBis2026{&DevelopmentCoefficient, &NewRating, &ChangeFactor, &FirstRatingAllowed,
                       &CorrectFirstRating,     false,      true};

}  // namespace pavona::federation
