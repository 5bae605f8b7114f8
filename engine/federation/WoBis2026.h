#pragma once
// The federation's rules until 7 June 2026: E = E0 * fB + SBr with its caps, Rn = R0 + 800 (W -
// We) / (E + n), a first rating from 5 games and neither 0 % nor 100 %, below 800 lifted to
// 700 + Ri / 8; the special evaluation runs the new players' iteration again.

#include <vector>

#include "engine/federation/Rules.h"

namespace pavona::federation {

inline constexpr int kLargestE = 150;  // E with a braking surcharge

// E by the rules until 7 June 2026 (E0, fB, SBr, the caps). An index below 1 counts as 1.
Coefficient DevelopmentCoefficient(int r0, int age, int index, bool atLeastExpected);
// Rn = R0 + 800 (W - We) / (E + n), rounded half up. Throws when E + n is 0.
int NewRatingBis2026(int r0, long long e, int games, int points2, int expected);

// E0, fB, SBr and the cap where one cut.
std::vector<CoefficientPart> DevelopmentCoefficientParts(const Coefficient& c);
// A correction is in force: by hand, fB, SBr or a cap.
bool DevelopmentCoefficientCorrected(const Coefficient& c);

// The set's rules for the shared evaluation.
extern const Rules kWoBis2026;

}  // namespace pavona::federation
