#include "engine/Classic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Errors.h"
#include "engine/Narrow.h"

namespace pavona {

namespace {

// Every step is computed in extended precision; a value held in the state (or held between
// steps) is stored back as a double.
using Ext = long double;

double Real(Ext v) {
    const auto r = static_cast<double>(v);
    if (!std::isfinite(r)) {
        throw InvalidOpError();
    }
    return r;
}

// The same without the check, for the hot loop of the expected score, whose values are
// bounded by construction.
double Narrow(Ext v) {
    return static_cast<double>(v);
}

Ext Divide(Ext a, Ext b) {
    if (b == 0) {
        throw ZeroDivideError();
    }
    return a / b;
}

// Natural logarithm; the platform reports a logarithm of 0 or less as an invalid operation.
Ext Ln(Ext v) {
    if (!(v > 0)) {
        throw InvalidOpError();
    }
    return std::log(v);
}

std::int16_t AddInt16(std::int16_t a, std::int16_t b) {
    const int r = a + b;
    if (!FitsIn<std::int16_t>(r)) {
        throw IntOverflowError();
    }
    return static_cast<std::int16_t>(r);
}

std::int16_t MulInt16(std::int16_t a, std::int16_t b) {
    const int r = a * b;
    if (!FitsIn<std::int16_t>(r)) {
        throw IntOverflowError();
    }
    return static_cast<std::int16_t>(r);
}

std::int32_t AddInt32(std::int32_t a, std::int32_t b) {
    std::int32_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) {
        throw IntOverflowError();
    }
    return r;
}

std::int32_t SubInt32(std::int32_t a, std::int32_t b) {
    std::int32_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) {
        throw IntOverflowError();
    }
    return r;
}

// Round to nearest, a value exactly halfway going to the even neighbour (the default mode).
Ext RoundEven(Ext v) {
    return std::nearbyint(v);
}

// -400 * ln(1/v - 1) / ln(10): the rating difference at which the logistic curve gives v.
double LogisticDelta(Ext v) {
    const Ext inv = Divide(1.0L, v) - 1.0L;
    return Real(Ln(inv) * -400.0L / std::log(10.0L));
}

// 1/v - 1 > 0, i.e. the logarithm of the step is defined.
bool InLogDomain(double v) {
    return v > 0 && 1.0L / v - 1.0L > 0;
}

// The entered opponents in the order the engine walks them (places 1 to 30, gaps skipped).
struct Opponents {
    std::array<std::int16_t, 30> rating{};
    int count = 0;
};

Opponents EnteredOpponents(const CalcState& s) {
    Opponents o;
    for (int i = 1; i <= 30; ++i) {
        if (s.Gegner[i] != 0) {
            o.rating[static_cast<std::size_t>(o.count++)] = s.Gegner[i];
        }
    }
    return o;
}

constexpr Ext kCoeff[15] = {
    0.3989422803L,      0.06649038004L,   0.009973557006L,  0.001187328215L,  0.0001154346876L,
    0.000009444656254L, 6.659693514e-7L,  4.122667413e-8L,  2.273529823e-9L,  1.130117164e-10L,
    5.112434789e-12L,   2.121761474e-13L, 8.133418983e-15L, 2.896516732e-16L, 9.631274853e-18L,
};

// The expected scores of rating r against up to 30 opponents at once. Each value goes through
// exactly the steps of one expected score; the opponents only run side by side, term by term,
// because every term rounds through a double and one opponent alone would wait on that
// round trip at each of its 15 terms.
void ExpectedScores(double r, const std::int16_t* g, int count, double* out) {
    // Only the opponents inside the window need the series; they are gathered here.
    std::array<double, 30> p;
    std::array<double, 30> x2;
    std::array<double, 30> sum;
    std::array<int, 30> place;
    int inWindow = 0;
    const Ext divisor = 200.0L * std::sqrt(2.0L);
    for (int k = 0; k < count; ++k) {
        const double d = Narrow(Ext{r} - g[k]);
        if (std::fabs(d) < 750.0) {
            const double x = Narrow(Ext{d} / divisor);
            p[inWindow] = x;
            x2[inWindow] = Narrow(Ext{x} * x);
            sum[inWindow] = 0;
            place[inWindow] = k;
            ++inWindow;
        } else {
            out[k] = d > 0 ? 1.0 : 0.0;
        }
    }
    for (int n = 0; n < 15; ++n) {
        const Ext c = kCoeff[n];
        if (n % 2 == 0) {
            for (int k = 0; k < inWindow; ++k) {
                sum[k] = Narrow(Ext{sum[k]} + c * p[k]);
                p[k] = Narrow(Ext{p[k]} * x2[k]);
            }
        } else {
            for (int k = 0; k < inWindow; ++k) {
                sum[k] = Narrow(Ext{sum[k]} - c * p[k]);
                p[k] = Narrow(Ext{p[k]} * x2[k]);
            }
        }
    }
    for (int k = 0; k < inWindow; ++k) {
        out[place[k]] = Narrow(Ext{sum[k]} + 0.5L);
    }
}

// Sum of the expected scores of rating r against the opponents, added in order.
double ScoreSum(const Opponents& o, double r) {
    std::array<double, 30> scores;
    ExpectedScores(r, o.rating.data(), o.count, scores.data());
    double sum = 0;
    for (int k = 0; k < o.count; ++k) {
        sum = Narrow(Ext{sum} + scores[static_cast<std::size_t>(k)]);
    }
    return sum;
}

// The rating at which the expected scores add up to the points, for opponents so widely spread
// that the correction steps would leave the logarithm's domain. Callers ensure
// 0 < points < games, so the sum is below the points 750 under the lowest opponent and above
// them 750 over the highest.
double BisectLeistung(const Opponents& o, double points) {
    const auto [lowest, highest] =
        std::minmax_element(o.rating.begin(), o.rating.begin() + o.count);
    double lo = *lowest - 750.0;
    double hi = *highest + 750.0;
    constexpr double kTolerance = 1e-6;
    while (hi - lo > kTolerance) {
        const double mid = Narrow((Ext{lo} + hi) / 2.0L);
        if (mid <= lo || mid >= hi) {
            break;
        }
        if (ScoreSum(o, mid) < points) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return Narrow((Ext{lo} + hi) / 2.0L);
}

}  // namespace

void CalcJKoeff(CalcState& s) {
    const std::int16_t dy = CheckedNarrow<std::int16_t>(SubInt32(s.HeuteJahr, s.GebJahr));
    const std::int16_t dm = CheckedNarrow<std::int16_t>(SubInt32(s.HeuteMonat, s.GebMonat));
    const std::int16_t dd = CheckedNarrow<std::int16_t>(SubInt32(s.HeuteTag, s.GebTag));
    const bool birthdayReached = dm > 0 || (dm == 0 && dd >= 0);
    std::int16_t j = 15;
    if (dy < 21) {
        j = 5;
    } else if (dy == 21) {
        j = birthdayReached ? 10 : 5;
    } else if (dy <= 25) {
        j = 10;
    } else if (dy == 26) {
        j = birthdayReached ? 15 : 10;
    }
    s.JKoeff = j;
}

long double EKoeffValue(double dwzAlt, std::int16_t jKoeff) {
    const double q = Real(Ext{dwzAlt} / 1000.0L);
    return Ext{q} * q * q * q + jKoeff;
}

void CalcEKoeff(CalcState& s) {
    s.TIndexCalc = CheckedNarrow<std::int16_t>(s.TIndex);
    if (s.TIndexCalc < 1) {
        s.TIndexCalc = 1;
    }
    const Ext x = RoundEven(EKoeffValue(s.DwzAlt, s.JKoeff));
    auto e = CheckedNarrow<std::int16_t>(x);
    const std::int16_t cap = MulInt16(5, s.TIndexCalc);
    if (cap < e) {
        e = cap;
    }
    if (e < 10) {
        e = 10;
    }
    if (e > 30) {
        e = 30;
    }
    s.EKoeff = e;
}

double ExpectedScore(double R, std::int16_t G) {
    double result = 0;
    ExpectedScores(R, &G, 1, &result);
    return result;
}

double RoundHalf(double x) {
    return Real(RoundEven(Ext{x} * 2.0L) / 2.0L);
}

void Evaluate(CalcState& s, bool oldRatingGiven) {
    if (s.CalcBlocked) {
        return;
    }
    // A usage counter only: at the top it stays there rather than failing every evaluation.
    if (s.Calcs < std::numeric_limits<std::int32_t>::max()) {
        ++s.Calcs;
    }
    if (oldRatingGiven) {
        EvaluateWithRating(s, true);
    } else {
        FirstRating(s);
    }
}

void EvaluateWithRating(CalcState& s, bool oldRatingGiven) {
    s.Ewert = 0;
    s.Runden = 0;
    std::int32_t ratingSum = 0;
    const Opponents o = EnteredOpponents(s);
    std::array<double, 30> scores;
    ExpectedScores(s.DwzAlt, o.rating.data(), o.count, scores.data());
    for (int k = 0; k < o.count; ++k) {
        s.Runden = AddInt16(s.Runden, 1);
        s.Ewert = Real(Ext{s.Ewert} + scores[static_cast<std::size_t>(k)]);
        ratingSum = AddInt32(ratingSum, o.rating[static_cast<std::size_t>(k)]);
    }
    if (s.Runden == 0) {
        return;
    }
    if (!s.PunkteManuell && oldRatingGiven) {
        s.Punkte = RoundHalf(s.Ewert);
    }
    s.Niveau = Real(Divide(ratingSum, s.Runden));
    s.LeistungLinear = Real(s.DwzAlt + Divide((Ext{s.Punkte} - s.Ewert) * 800.0L, s.Runden));
    if (oldRatingGiven) {
        CalcLeistung(s);
    } else {
        s.Leistung = s.LeistungLinear;
    }
    const std::int16_t weight = AddInt16(s.EKoeff, s.Runden);
    s.DwzNeu = Real(Divide(Ext{s.DwzAlt} * s.EKoeff + Ext{s.LeistungLinear} * s.Runden, weight));
    s.Differenz = Real(Ext{s.DwzNeu} - s.DwzAlt);
}

void CountOpponents(CalcState& s) {
    s.Runden = 0;
    double sum = 0;
    for (int i = 1; i <= 30; ++i) {
        if (s.Gegner[i] != 0) {
            s.Runden = AddInt16(s.Runden, 1);
            sum = Real(Ext{sum} + s.Gegner[i]);
        }
    }
    if (s.Runden > 0) {
        s.Niveau = Real(Divide(sum, s.Runden));
    }
    if (!s.PunkteManuell) {
        s.Punkte = RoundHalf(Real(s.Runden / 2.0L));
    }
}

void FirstRating(CalcState& s) {
    CountOpponents(s);
    const Ext points = s.Punkte;
    const Ext games = s.Runden;
    // Every game won, no point, no game at all, or more points than games (set by hand before
    // opponents were removed): no first rating can be computed.
    if (std::fabs(points - games) < 0.1L || points < 0.1L || points > games) {
        s.DwzNeu = kNoFirstRating;
        return;
    }
    CalcLeistung(s);
    s.DwzAlt = s.Leistung;
    EvaluateWithRating(s, false);
}

void CalcLeistung(CalcState& s) {
    CalcLeistung(s, nullptr);
}

void CalcLeistung(CalcState& s, LeistungSteps* steps) {
    const double p = Real(Divide(s.Punkte, s.Runden));
    if (p == 0) {
        s.Leistung = Real(Ext{s.Niveau} - 677.0L);
        return;
    }
    // More points than games (set by hand, opponents removed later) counts as every game won.
    if (p >= 1) {
        s.Leistung = Real(Ext{s.Niveau} + 677.0L);
        return;
    }
    const double start = LogisticDelta(p);
    s.Leistung = Real(RoundEven(Ext{s.Niveau} + start));
    if (steps != nullptr) {
        steps->start = s.Leistung;
    }
    const Opponents o = EnteredOpponents(s);
    for (int step = 0; step < 10; ++step) {
        const double sum = ScoreSum(o, s.Leistung);
        const double q = Real(Divide(Ext{s.Punkte} - sum, s.Runden) + 0.5L);
        // Widely spread opponents can throw the logistic estimate so far off that the step's
        // logarithm is undefined; then search the rating directly.
        if (!InLogDomain(q)) {
            s.Leistung = BisectLeistung(o, s.Punkte);
            if (steps != nullptr) {
                steps->bisected = true;
            }
            return;
        }
        const double delta = LogisticDelta(q);
        s.Leistung = Real(Ext{s.Leistung} + delta);
        if (steps != nullptr) {
            steps->sum[step] = sum;
            steps->q[step] = q;
            steps->delta[step] = delta;
            steps->leistung[step] = s.Leistung;
            steps->stepsRun = step + 1;
        }
    }
}

}  // namespace pavona
