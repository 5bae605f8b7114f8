#pragma once
// The federation's rules from 8 June 2026: K = K0 * b + a to one decimal, Rn = R0 + K (W - We)
// and never below 1100, a first rating from 5 games and half a point, at 100 % with one
// fictitious draw, corrected towards 2000; the one-time lift of the scale.

#include <vector>

#include "engine/federation/Rules.h"

namespace pavona::federation {

inline constexpr int kFloor2026 = 1100;  // no rating below this
inline constexpr int kLargestK = 80;

// K = K0 * b + a, rounded half up to one decimal, at most 80. An index of 0 counts as 1,
// above 10 as "over 10".
Coefficient KFactor(int r0, int age, int index, bool atLeastExpected);
// Rn = R0 + K (W - We) with K in tenths, rounded half up, at least 1100.
int NewRating2026(int r0, long long k10, int points2, int expected);
// The one-time lift of a rating from a list before July 2026.
int LiftRating(int r);

// K0, a, b and the cap where it cut.
std::vector<CoefficientPart> KFactorParts(const Coefficient& c);
// A correction is in force: by hand, a, b or the cap.
bool KFactorCorrected(const Coefficient& c);

// The set's rules for the shared evaluation.
extern const Rules kWo2026;

}  // namespace pavona::federation
