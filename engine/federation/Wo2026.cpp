/*
 * Supplies the functions and flags that the shared evaluation calls through kWo2026. KFactor
 * builds the coefficient from exact fractions, NewRating turns it into whole tenths, and
 * NewRating2026 applies it in one integer division, so each result is rounded once. LiftRating
 * stands apart from that path and converts a rating before it enters an evaluation.
 */
#include "engine/federation/Wo2026.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/federation/Tables.h"

namespace pavona::federation {

using dwz::RoundHalfUpDiv;
using dwz::ToInt;

namespace {

// K0 by group and index (1 ... 10, then "over 10").
constexpr std::array<std::array<int, 11>, 3> kK0 = {{
    {60, 60, 48, 46, 44, 42, 40, 38, 36, 34, 32},
    {60, 60, 44, 42, 40, 38, 36, 34, 32, 30, 28},
    {60, 60, 41, 39, 37, 35, 33, 31, 29, 27, 25},
}};

}  // namespace

Coefficient KFactor(int r0, int age, int index, bool atLeastExpected) {
    Coefficient c;
    // The youth row ends at 2200 and the adult row at 2000; stronger players of either age share
    // the last row.
    const int group = (age <= 25 && r0 < 2200) ? 0 : ((age >= 26 && r0 < 2000) ? 1 : 2);
    const int column = std::clamp(index, 1, 11) - 1;
    c.k0 = kK0[group][column];
    // a = an / ad, b = bn / bd, kept as fractions so K's rounding is exact.
    long long an = 0;
    long long ad = 1;
    long long bn = 1;
    long long bd = 1;
    if (atLeastExpected) {
        if (age <= 20 && r0 < 2000) {
            an = 2000 - r0;
            ad = 30;
        } else if (age >= 21 && r0 < 1600) {
            an = 4;
        }
    } else if (r0 < 1600) {
        bn = r0 + 800;
        bd = 2400;
    }
    c.a = static_cast<double>(an) / static_cast<double>(ad);
    c.b = static_cast<double>(bn) / static_cast<double>(bd);
    // Everything sits over the common denominator bd * ad. R0 1400, age 18, index 3 and W >= We
    // give (48 * 30 + 600) / 30 = 68.0; R0 1400, age 30, index 10 and W < We give 30 * 2200 / 2400
    // = 27.5.
    long long k10 = RoundHalfUpDiv(10 * (c.k0 * bn * ad + an * bd), bd * ad);
    // A rating far below the scale would make b negative; K stays at 0 then.
    k10 = std::max<long long>(k10, 0);
    // A K of exactly 80 is not cut, so cap stays 0 and no correction is reported for it.
    if (k10 > 10 * kLargestK) {
        k10 = 10 * kLargestK;
        c.cap = kLargestK;
    }
    c.value = static_cast<double>(k10) / 10.0;
    return c;
}

int NewRating2026(int r0, long long k10, int points2, int expected) {
    // Tenths times thousandths explain the 10000: R0 1500, K 40, W 3.5 and We 3.000 add 400 * 500
    // / 10000 = 20.
    const long long rn = RoundHalfUpDiv(10000LL * r0 + k10 * (500LL * points2 - expected), 10000);
    return ToInt(std::max<long long>(rn, kFloor2026));
}

// The pieces meet at 1000 (1400) and 2110 (2110). A second lift would raise the rating again, 1400
// to 1656, so callers must apply it once.
int LiftRating(int r) {
    if (r <= 1000) {
        return r + 400;
    }
    if (r <= 2110) {
        return ToInt(RoundHalfUpDiv(64LL * r + 76000, 100));
    }
    return r;
}

std::vector<CoefficientPart> KFactorParts(const Coefficient& c) {
    return {
        {"k0", "K0 (Grundwert)", c.k0},
        {"a", "a (Erfolgszuschlag)", c.a},
        {"b", "b (Bremsfaktor)", c.b},
        {"cap", "Obergrenze", c.cap != 0 ? std::optional<double>(c.cap) : std::nullopt},
    };
}

bool KFactorCorrected(const Coefficient& c) {
    return c.byHand || c.a != 0 || c.b != 1 || c.cap != 0;
}

namespace {

int NewRating(int r0, double k, int /*games*/, int points2, int expected) {
    return NewRating2026(r0, std::llround(k * 10), points2, expected);
}

double ChangeFactor(double k, int /*games*/) {
    return k;
}

bool FirstRatingAllowed(int games, int points2) {
    return games >= 5 && points2 >= 1;
}

int CorrectFirstRating(int ri) {
    if (ri >= 2000) {
        return ri;
    }
    if (ri >= 1100) {
        return ToInt(RoundHalfUpDiv(92LL * ri + 16000, 100));
    }
    // Meets the middle piece at 1100, where both give 1172; an Ri of 0 or less gives 1100.
    return ToInt(RoundHalfUpDiv(1100LL * 1100 + 72LL * std::max(ri, 0), 1100));
}

}  // namespace

const Rules kWo2026{&KFactor, &NewRating, &ChangeFactor, &FirstRatingAllowed, &CorrectFirstRating,
                    true,     false};

}  // namespace pavona::federation
