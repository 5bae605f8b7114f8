#pragma once
// The DWZ calculation: one state record that every window shares, and the operations over it.
// Reals are held as double and each step is computed in long double (x87 extended precision).

#include <array>
#include <cstdint>

namespace pavona {

struct CalcState {
    std::int16_t Runden = 0;
    std::array<std::int16_t, 31> Gegner{};  // index = opponent number 1..30; [0] is unused
    double DwzAlt = 0;
    double Punkte = 0;
    std::int16_t EKoeff = 0;
    std::int16_t JKoeff = 0;
    std::int16_t TIndexCalc = 0;
    double Ewert = 0;
    double Niveau = 0;
    double LeistungLinear = 0;
    double Leistung = 0;
    double DwzNeu = 0;
    double Differenz = 0;
    bool PunkteManuell = false;
    std::int32_t Lifes = 0;
    std::int32_t Calcs = 0;
    bool CalcBlocked = false;

    std::int32_t GebJahr = 0;
    std::int32_t GebMonat = 0;
    std::int32_t GebTag = 0;
    std::int32_t TIndex = 0;
    std::uint16_t HeuteJahr = 0;
    std::uint16_t HeuteMonat = 0;
    std::uint16_t HeuteTag = 0;

    bool operator==(const CalcState&) const = default;
};

// DwzNeu holds this mark when no first rating can be computed.
inline constexpr double kNoFirstRating = 9999;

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
