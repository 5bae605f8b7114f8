#pragma once
// The classic DWZ calculation: the operations over the state record every window shares.
// Reals are held as double and each step is computed in long double (x87 extended precision).

#include <array>
#include <cstdint>

#include "engine/CalcState.h"

namespace pavona {

// Age coefficient J from the birth date and today's date.
void CalcJKoeff(CalcState& s);
// Development coefficient E from the old rating, J and the tournament index.
void CalcEKoeff(CalcState& s);

// The unrounded value x = (DwzAlt / 1000)^4 + J from which E is rounded.
long double EKoeffValue(double dwzAlt, std::int16_t jKoeff);

// Expected score of rating R against opponent G, 0..1.
double ExpectedScore(double R, std::int16_t G);
// x rounded to the nearest multiple of 0.5, halves of a half going to even.
double RoundHalf(double x);

// The one entry the windows call after every input; oldRatingGiven tells whether the
// old-rating field holds any text at this moment.
void Evaluate(CalcState& s, bool oldRatingGiven);
void EvaluateWithRating(CalcState& s, bool oldRatingGiven);
void FirstRating(CalcState& s);
void CountOpponents(CalcState& s);
// Performance: ten correction steps from a logistic estimate around Niveau. More points than
// games count as every game won; where a step's logarithm would be undefined (widely spread
// opponents), it is the rating at which the expected scores add up to the points.
void CalcLeistung(CalcState& s);

// The intermediate values of the performance's correction steps, for checking them.
// Steps not run (no point, every game won, or a step that would leave the logarithm's
// domain and hands over to the bisection) keep their zeros; stepsRun counts the others.
struct LeistungSteps {
    double start = 0;
    int stepsRun = 0;
    bool bisected = false;
    std::array<double, 10> sum{};
    std::array<double, 10> q{};
    std::array<double, 10> delta{};
    std::array<double, 10> leistung{};
};
void CalcLeistung(CalcState& s, LeistungSteps* steps);

}  // namespace pavona
