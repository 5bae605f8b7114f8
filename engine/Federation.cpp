/*
 * Computes ratings in whole numbers: scores are thousandths of a point and points come doubled as
 * points2, so 500 * points2 - expected is the surplus in thousandths. A known player's expected
 * score feeds a coefficient, E or K, and then the matching new-rating formula. An unrated player
 * starts from StartValue, and WholeNumberIteration moves the estimate until it settles, circles or
 * reaches the step limit. Performance runs that same iteration for a single player against fixed
 * opponents. Intermediate products are long long, and ToInt guards the way back to int.
 */
#include "engine/Federation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/DwzTables.h"
#include "engine/Errors.h"

namespace pavona::federation {

using dwz::RoundHalfUpDiv;
using dwz::TableDifference;
using dwz::TableScore;

namespace {

int J(int age) {
    return age <= 20 ? 5 : (age <= 25 ? 10 : 15);
}

// The accepted range is symmetric, so even the lowest int, -2147483648, is refused with
// RangeError.
int ToInt(long long v) {
    if (v < -2147483647LL || v > 2147483647LL) {
        throw RangeError();
    }
    return static_cast<int>(v);
}

// K0 by group and index (1 ... 10, then "over 10").
constexpr std::array<std::array<int, 11>, 3> kK0 = {{
    {60, 60, 48, 46, 44, 42, 40, 38, 36, 34, 32},
    {60, 60, 44, 42, 40, 38, 36, 34, 32, 30, 28},
    {60, 60, 41, 39, 37, 35, 33, 31, 29, 27, 25},
}};

}  // namespace

int ExpectedScore(int rating, std::span<const int> opponents) {
    int sum = 0;
    for (int r : opponents) {
        sum += TableScore(rating - r);
    }
    return sum;
}

// For r0 2000, age 30 and index 3, e0 is 16 + 15 = 31, the cap is 5 * 3 = 15, and E becomes 15
// with cap recorded. The lower bound of 5 is applied last and leaves no mark in cap.
Coefficient DevelopmentCoefficient(int r0, int age, int index, bool atLeastExpected) {
    Coefficient c;
    const long double q = r0 / 1000.0L;
    c.e0 = static_cast<double>(q * q * q * q + J(age));
    if (age <= 20 && atLeastExpected) {
        c.fB = std::clamp(r0 / 2000.0, 0.5, 1.0);
    }
    if (r0 < 1300 && !atLeastExpected) {
        c.sBr = static_cast<double>(std::exp((1300.0L - r0) / 150.0L) - 1.0L);
    }
    const long double raw = std::floor(static_cast<long double>(c.e0) * c.fB + c.sBr + 0.5L);
    // The exponential supplement grows without bound for very low ratings, and converting an
    // oversized value to an integer would be undefined, so it is cut first.
    long long e = raw > 1e9L ? 1000000000LL : static_cast<long long>(raw);
    // A supplement above 0 lifts the index-dependent limit, leaving only kLargestE.
    const long long cap = c.sBr > 0 ? kLargestE : std::min<long long>(5LL * std::max(index, 1), 30);
    if (e > cap) {
        e = cap;
        c.cap = static_cast<int>(cap);
    }
    e = std::max<long long>(e, 5);
    c.value = static_cast<double>(e);
    return c;
}

// K is k0 * b + a, rounded to one decimal. For r0 1400, age 30, index 3 and a score below
// expectation, k0 is 44 and b is 2200 / 2400, so k10 is 403 and K is 40.3.
Coefficient KFactor(int r0, int age, int index, bool atLeastExpected) {
    Coefficient c;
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
    // Both fractions are brought to the common denominator bd * ad, so a single rounding happens,
    // on tenths.
    long long k10 = RoundHalfUpDiv(10 * (c.k0 * bn * ad + an * bd), bd * ad);
    // A rating far below the scale would make b negative; K stays at 0 then.
    k10 = std::max<long long>(k10, 0);
    if (k10 > 10 * kLargestK) {
        k10 = 10 * kLargestK;
        c.cap = kLargestK;
    }
    c.value = static_cast<double>(k10) / 10.0;
    return c;
}

// In plain units this is r0 + 800 * (W - We) / (E + games). With r0 1500, E 15, 5 games, 3 points
// and 2.5 expected, num / den is 152000 / 100, giving 1520.
int NewRatingBis2026(int r0, long long e, int games, int points2, int expected) {
    long long den = 5 * (e + games);
    if (den == 0) {
        throw ZeroDivideError();
    }
    long long num = den * r0 + 4LL * (500LL * points2 - expected);
    // Moving the sign to the numerator keeps the quotient and hands RoundHalfUpDiv a positive
    // divisor.
    if (den < 0) {
        den = -den;
        num = -num;
    }
    return ToInt(RoundHalfUpDiv(num, den));
}

// k10 is ten times K and the surplus is in thousandths, hence the common factor 10000. The floor
// applies after rounding, even to a player who already started below it.
int NewRating2026(int r0, long long k10, int points2, int expected) {
    const long long rn = RoundHalfUpDiv(10000LL * r0 + k10 * (500LL * points2 - expected), 10000);
    return ToInt(std::max<long long>(rn, kFloor2026));
}

bool FirstRatingAllowed(RuleSetId rules, int games, int points2) {
    if (games < 5) {
        return false;
    }
    return rules == RuleSetId::Wo2026 ? points2 >= 1 : (points2 > 0 && points2 < 2 * games);
}

// The pieces join without a jump: under Wo2026 both formulas give 1172 at 1100 and the upper one
// gives 2000 at 2000. The other correction, 700 + ri / 8, reaches 800 at 800.
int CorrectFirstRating(RuleSetId rules, int ri) {
    if (rules == RuleSetId::Wo2026) {
        if (ri >= 2000) {
            return ri;
        }
        if (ri >= 1100) {
            return ToInt(RoundHalfUpDiv(92LL * ri + 16000, 100));
        }
        return ToInt(RoundHalfUpDiv(1100LL * 1100 + 72LL * std::max(ri, 0), 1100));
    }
    if (rules == RuleSetId::WoBis2026 && ri < 800) {
        return ToInt(RoundHalfUpDiv(5600LL + ri, 8));
    }
    return ri;
}

// The middle line meets its neighbours, giving 1400 at 1000 and, rounded, 2110 at 2110.
int LiftRating(int r) {
    if (r <= 1000) {
        return r + 400;
    }
    if (r <= 2110) {
        return ToInt(RoundHalfUpDiv(64LL * r + 76000, 100));
    }
    return r;
}

// A non-negative staged is an index into estimates, so that opponent's rating moves with the
// iteration; otherwise the fixed rating counts.
int StagedExpectedScore(const StagedPlayer& p, std::span<const StagedGame> games,
                        std::span<const int> estimates, int own) {
    int sum = 0;
    for (const StagedGame& game :
         games.subspan(static_cast<std::size_t>(p.firstGame), static_cast<std::size_t>(p.games))) {
        const int opp =
            game.staged >= 0 ? estimates[static_cast<std::size_t>(game.staged)] : game.rating;
        sum += TableScore(own - opp);
    }
    return sum;
}

// The fictitious draw keeps a full score off 1000 thousandths: 5 wins in 5 games give 11000 / 12,
// rounded to 917. games must not be 0.
int StartValue(long long ratingSum, int games, int points2, bool fictitiousDraw) {
    const int extra = fictitiousDraw ? 1 : 0;
    const long long rc = RoundHalfUpDiv(ratingSum, games);
    const long long p = RoundHalfUpDiv(1000LL * (points2 + extra), 2LL * (games + extra));
    return ToInt(rc + TableDifference(static_cast<int>(p)));
}

// All players move together: each pass reads only the current estimates and writes into next.
// history is a ring of kIterationHistory states with one int per player, so it must hold that many
// times players.size().
IterationOutcome WholeNumberIteration(std::span<const StagedPlayer> players,
                                      std::span<const StagedGame> games, std::span<int> estimates,
                                      std::span<int> history) {
    constexpr int H = kIterationHistory;
    const std::size_t m = players.size();
    auto state = [&](int slot) { return history.subspan(static_cast<std::size_t>(slot) * m, m); };
    std::copy(estimates.begin(), estimates.end(), state(0).begin());
    int head = 0;
    int filled = 1;
    IterationOutcome out;
    // Every estimate the mean of the newest count states, rounded half up.
    auto takeMean = [&](int count) {
        for (std::size_t j = 0; j < m; ++j) {
            long long sum = 0;
            for (int i = 0; i < count; ++i) {
                sum += state((head - i + H) % H)[j];
            }
            estimates[j] = ToInt(RoundHalfUpDiv(sum, count));
        }
    };
    for (out.steps = 1; out.steps <= kIterationMaxSteps; ++out.steps) {
        const int nextSlot = (head + 1) % H;
        const std::span<int> next = state(nextSlot);
        bool changed = false;
        for (std::size_t j = 0; j < m; ++j) {
            const StagedPlayer& p = players[j];
            const int own = estimates[j];
            const int extra = p.fictitiousDraw ? 1 : 0;
            const int n = p.games + extra;
            if (n == 0) {
                next[j] = own;
                continue;
            }
            long long we = StagedExpectedScore(p, games, estimates, own);
            if (p.fictitiousDraw) {
                const long long d = RoundHalfUpDiv(
                    static_cast<long long>(own) * p.fictitiousCount - p.fictitiousSum,
                    p.fictitiousCount);
                we += TableScore(static_cast<int>(std::clamp<long long>(d, -100000, 100000)));
            }
            // This is 500 plus the average surplus per game. With 5 games, 3 points and 2.5
            // expected it is (2500 + 3000 - 2500) / 5 = 600, whose table difference becomes the
            // step.
            const long long pth = RoundHalfUpDiv(500LL * n + 500LL * (p.points2 + extra) - we, n);
            const int step = TableDifference(static_cast<int>(std::clamp<long long>(pth, 0, 1000)));
            next[j] = ToInt(static_cast<long long>(own) + step);
            changed = changed || step != 0;
        }
        // The pass that merely confirms the estimates is not counted.
        if (!changed) {
            --out.steps;
            return out;
        }
        // A state seen i steps before the current one closes a circle of i + 1 states.
        for (int i = 1; i <= std::min(filled - 1, H - 2); ++i) {
            const std::span<int> earlier = state((head - i + H) % H);
            if (std::equal(next.begin(), next.end(), earlier.begin())) {
                out.cycled = true;
                takeMean(i + 1);
                return out;
            }
        }
        std::copy(next.begin(), next.end(), estimates.begin());
        head = nextSlot;
        filled = std::min(filled + 1, H);
    }
    out.steps = kIterationMaxSteps;
    out.capped = true;
    takeMean(filled);
    return out;
}

std::optional<int> Performance(std::span<const int> opponents, int points2, int* expectedAtResult,
                               DrawInStart drawInStart) {
    const int n = static_cast<int>(opponents.size());
    if (n < 5 || points2 <= 0) {
        return std::nullopt;
    }
    std::array<StagedGame, kMaxPlayerGames> local;
    std::vector<StagedGame> more;
    std::span<StagedGame> games(local.data(), static_cast<std::size_t>(n));
    if (n > kMaxPlayerGames) {
        more.resize(static_cast<std::size_t>(n));
        games = more;
    }
    long long sum = 0;
    for (int k = 0; k < n; ++k) {
        games[static_cast<std::size_t>(k)].rating = opponents[static_cast<std::size_t>(k)];
        sum += opponents[static_cast<std::size_t>(k)];
    }
    StagedPlayer p;
    p.games = n;
    p.points2 = points2;
    // A full score gets an extra draw against the opponents' average. It takes part in the
    // iteration regardless of drawInStart, which only decides whether the start value includes it.
    p.fictitiousDraw = points2 >= 2 * n;
    p.fictitiousSum = sum;
    p.fictitiousCount = n;
    std::array<int, 1> estimate{
        StartValue(sum, n, points2, p.fictitiousDraw && drawInStart == DrawInStart::Yes)};
    // One slot per state is enough here because a single player is iterated.
    std::array<int, kIterationHistory> history{};
    WholeNumberIteration(std::span(&p, 1), games, estimate, history);
    if (expectedAtResult != nullptr) {
        *expectedAtResult = ExpectedScore(estimate[0], opponents);
    }
    return estimate[0];
}

}  // namespace pavona::federation
