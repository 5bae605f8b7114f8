/*
 * Rates players by the FIDE rules, with points and expected scores counted in whole hundredths;
 * floating point enters with K. The entry points for one player and for a whole tournament choose
 * K, by hand or by rule, and both end in Evaluate. There the performance comes from the opponents'
 * average, and then either K times the score surplus moves the old rating or a first rating is
 * computed. A further entry point gives the rating after only part of a tournament's games, taking
 * the same steps for K and the change without building a full result.
 */
#include "engine/Fide.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "engine/Errors.h"
#include "engine/Narrow.h"
#include "engine/PlayerFacts.h"
#include "engine/federation/Tables.h"

namespace pavona {

namespace {

// Upper ends of the |D| ranges for the expected scores 0.50, 0.51, ... 0.99; above the last 1.00.
constexpr std::array<int, 50> kUpperEnds = {
    3,   10,  17,  25,  32,  39,  46,  53,  61,  68,  76,  83,  91,  98,  106, 113, 121,
    129, 137, 145, 153, 162, 170, 179, 188, 197, 206, 215, 225, 235, 245, 256, 267, 278,
    290, 302, 315, 328, 344, 357, 374, 391, 411, 432, 456, 484, 517, 559, 619, 735,
};
constexpr int kLastRange = 735;

// The stronger player's expected score in hundredths, by |D| from 0 to 735.
constexpr std::array<std::uint8_t, kLastRange + 1> kStrongerScore = [] {
    std::array<std::uint8_t, kLastRange + 1> table{};
    std::size_t range = 0;
    for (int d = 0; d <= kLastRange; ++d) {
        // One step per difference is enough because the upper ends rise strictly: 3 still gives
        // 50, 4 moves on to 51, and 735 ends in the last range with 99.
        if (d > kUpperEnds[range]) {
            ++range;
        }
        table[static_cast<std::size_t>(d)] = static_cast<std::uint8_t>(50 + range);
    }
    return table;
}();

// dp for a score of 50 % ... 100 %; below 50 % mirrored.
constexpr std::array<int, 51> kRatingDifference = {
    0,   7,   14,  21,  29,  36,  43,  50,  57,  65,  72,  80,  87,  95,  102, 110, 117,
    125, 133, 141, 149, 158, 166, 175, 184, 193, 202, 211, 220, 230, 240, 251, 262, 273,
    284, 296, 309, 322, 336, 351, 366, 383, 401, 422, 444, 470, 501, 538, 589, 677, 800,
};

constexpr int kNoCutFrom = 2650;  // the 400-point rule does not apply from this rating on
constexpr int kMaxCountedDifference = 400;
constexpr long long kKTimesGamesLimit = 700;
constexpr int kFirstRatingGames = 5;
constexpr int kHypotheticalOpponent = 1800;
constexpr int kHypotheticalGames = 2;
constexpr int kFirstRatingCap = 2200;
constexpr int kPublishedFrom = 1400;

// Expected score in hundredths of the player rated `own` against `opponent`, the 400-point rule
// applied unless `own` is 2650 or more.
int ExpectedHundredths(int own, int opponent) {
    const long long d = static_cast<long long>(own) - opponent;
    long long absD = d < 0 ? -d : d;
    // A difference of 400 lies in the range up to 411, so below 2650 the result stays between 8
    // and 92. From 2650 on the difference is uncut, and 736 or more counts as 100 to 0.
    if (own < kNoCutFrom && absD > kMaxCountedDifference) {
        absD = kMaxCountedDifference;
    }
    const int stronger = absD > kLastRange ? 100 : kStrongerScore[static_cast<std::size_t>(absD)];
    // The weaker side gets the complement: 100 points above an opponent gives 64, 100 points below
    // gives 36.
    return d >= 0 ? stronger : 100 - stronger;
}

long long ExpectedSum(int own, std::span<const int> opponents) {
    long long sum = 0;
    for (const int opponent : opponents) {
        sum += ExpectedHundredths(own, opponent);
    }
    return sum;
}

// The score as a whole percentage, rounded half up.
int Percentage(long long pointsHundredths, long long games) {
    // Hundredths of a point per game are already per cent: 3.5 points from 5 games are 350 / 5 =
    // 70. The number of games must not be 0.
    return static_cast<int>(dwz::RoundHalfUpDiv(pointsHundredths, games));
}

// The percentage must lie in 0 to 100, as it indexes the table directly. 70 reads entry 20 and
// gives 149, 30 reads the same entry and gives -149.
int RatingDifference(int percent) {
    if (percent >= 50) {
        return kRatingDifference[static_cast<std::size_t>(percent - 50)];
    }
    return -kRatingDifference[static_cast<std::size_t>(50 - percent)];
}

// Average plus dp of the score, rounded half up.
int AveragePlusDifference(long long ratingSum, long long games, long long pointsHundredths) {
    const int dp = RatingDifference(Percentage(pointsHundredths, games));
    // Scaling dp by the games lets the average and dp be rounded once, together: a sum of 8001
    // over 5 games at 70 % gives (8001 + 745) / 5 = 1749.2, so 1749.
    return CheckedNarrow<int>(dwz::RoundHalfUpDiv(ratingSum + dp * games, games));
}

// A junior rated 2300 or more gets the same K as everyone else: 20, or 10 from 2400 on.
double KByRules(int rating, bool junior) {
    if (junior && rating < 2300) {
        return kLargestFideK;
    }
    return rating >= 2400 ? 10 : 20;
}

double LimitK(double k, long long games) {
    // K is cut to the largest whole number that keeps K times games within 700: 40 over 18 games
    // would be 720, so K becomes 700 / 18 = 38. Without games there is nothing to limit, and the
    // division is not reached.
    if (games > 0 && k * static_cast<double>(games) > static_cast<double>(kKTimesGamesLimit)) {
        return static_cast<double>(kKTimesGamesLimit / games);
    }
    return k;
}

// W in hundredths; only whole and half points from 0 to the number of games are scores.
long long PointsHundredths(double points, std::size_t games) {
    return 50LL * HalfPoints(points, static_cast<int>(games));
}

// Delta R = K (W - We), W and We in hundredths, rounded half away from zero. The snap to
// millionths keeps a K with decimals from falling short of a half.
long long Change(double k, long long w, long long expected) {
    long double change =
        static_cast<long double>(k) * static_cast<long double>(w - expected) / 100.0L;
    // The inner rounding settles the sixth decimal, the outer one makes the whole number: K 10
    // with a score 1.05 below expectation gives -10.5 and so -11.
    change = std::round(std::round(change * 1e6L) / 1e6L);
    return static_cast<long long>(change);
}

// The evaluation of one player once K (for a rated player) is known.
PlayerResult Evaluate(std::optional<int> oldRating, std::span<const int> opponents, double points,
                      std::optional<double> k, bool kByHand) {
    PlayerResult r;
    const auto games = static_cast<long long>(opponents.size());
    const long long w = PointsHundredths(points, opponents.size());
    long long ratingSum = 0;
    for (const int opponent : opponents) {
        ratingSum += opponent;
    }
    r.games = static_cast<int>(games);
    r.points = points;
    // The performance covers the real games only and is set for rated and unrated players alike,
    // even where no first rating follows.
    if (games > 0) {
        r.average = static_cast<double>(ratingSum) / static_cast<double>(games);
        r.performance = AveragePlusDifference(ratingSum, games, w);
    }

    if (oldRating) {
        const long long expected = ExpectedSum(*oldRating, opponents);
        r.expected = static_cast<double>(expected) / 100;
        Coefficient& c = r.coefficient.emplace();
        // k must hold a value whenever oldRating does. The limit applies to a K set by hand too,
        // so the value reported can be lower than the one entered.
        c.value = LimitK(*k, games);
        c.byHand = kByHand;
        const long long change = Change(c.value, w, expected);
        r.change = static_cast<double>(change);
        r.newRating = CheckedNarrow<int>(*oldRating + change);
        return r;
    }

    // Under 5 games or half a point, the result keeps its average and performance but gets no new
    // rating.
    if (games < kFirstRatingGames || w < 50) {
        return r;
    }
    // Two hypothetical draws against 1800 join the games.
    const long long allGames = games + kHypotheticalGames;
    // Five opponents at 1600 and 2.5 points become 11600 over 7 games with 3.5 points: 50 %, dp 0,
    // and a first rating of 1657.
    const int first = AveragePlusDifference(
        ratingSum + static_cast<long long>(kHypotheticalGames) * kHypotheticalOpponent, allGames,
        w + 50 * kHypotheticalGames);
    r.newRating = first < kFirstRatingCap ? first : kFirstRatingCap;
    r.firstRating = true;
    // A first rating below 1400 is still returned as the new rating; only this flag tells it
    // apart.
    r.published = *r.newRating >= kPublishedFrom;
    // Taken at the new rating, after the cap, and over the real games without the two draws.
    r.expected = static_cast<double>(ExpectedSum(*r.newRating, opponents)) / 100;
    return r;
}

std::optional<double> CheckedKByHand(std::optional<double> k) {
    // An absent K passes through, so that the caller falls back on the rules; NaN and infinity are
    // refused along with 0 and negative values.
    if (k && (!std::isfinite(*k) || *k <= 0)) {
        throw Error("Der K-Faktor muss größer als 0 sein");
    }
    return k;
}

}  // namespace

PlayerResult EvaluateFidePlayer(const PlayerInput& in) {
    // Checked before the rating is looked at, so a bad K is an error for an unrated player as
    // well.
    const std::optional<double> byHand = CheckedKByHand(in.coefficientByHand);
    std::optional<double> k;
    if (in.oldRating) {
        k = byHand ? *byHand : KByRules(*in.oldRating, in.age <= 18);
    }
    return Evaluate(in.oldRating, in.opponents, in.points, k, byHand.has_value());
}

std::optional<int> FideNewRatingFor(const PlayerInput& played, std::span<const int> all) {
    if (!played.oldRating) {
        return std::nullopt;
    }
    const std::optional<double> byHand = CheckedKByHand(played.coefficientByHand);
    // K is limited by the number of all games, while W and We below cover only those played. With
    // K 40 and 9 of 18 games played, the change is already computed with 38, not 40.
    const double k = LimitK(byHand ? *byHand : KByRules(*played.oldRating, played.age <= 18),
                            static_cast<long long>(all.size()));
    const long long w = PointsHundredths(played.points, played.opponents.size());
    const long long expected = ExpectedSum(*played.oldRating, played.opponents);
    return CheckedNarrow<int>(*played.oldRating + Change(k, w, expected));
}

TournamentResult EvaluateFideTournament(const RuleSetInfo& info, const Tournament& t,
                                        const TournamentOptions& options) {
    TournamentResult result;
    result.rules = info.id;
    const std::optional<int> year = EvaluationYear(t, options);
    result.players.reserve(t.players.size());
    const auto count = static_cast<int>(t.players.size());
    std::vector<int> opponents;
    // Opponents are rated by the values in t, not by results computed here, so the order of the
    // players has no influence.
    for (int i = 0; i < count; ++i) {
        const TournamentPlayer& p = t.players[static_cast<std::size_t>(i)];
        opponents.clear();
        double points = 0;
        TournamentPlayerResult& out = result.players.emplace_back();
        for (const TournamentGame& g : p.games) {
            const auto& rating = t.players[static_cast<std::size_t>(g.opponent)].fideRating;
            // An unrated opponent leaves an empty entry, which keeps counted in step with the
            // player's games; such a game adds neither an opponent nor points.
            out.counted.push_back(rating);  // every game against a FIDE-rated opponent counts
            if (rating) {
                opponents.push_back(*rating);
                points += g.points;
            }
        }
        if (year && p.birthYear) {
            out.age = TournamentAge(p, year);
        }
        std::optional<double> k;
        if (p.fideRating) {
            // Without an evaluation year or a birth year the age stays empty, and the player is
            // not treated as a junior.
            const bool junior = out.age && *out.age <= 18;
            k = p.fideK ? CheckedKByHand(static_cast<double>(*p.fideK))
                        : KByRules(*p.fideRating, junior);
        }
        out.result = Evaluate(p.fideRating, opponents, points, k, p.fideK.has_value());
        out.oldRating = p.fideRating;
        if (!p.fideRating) {
            out.stage = out.result.firstRating ? 1 : 0;
            // Whether the games must be kept is known only after the evaluation, hence the second
            // pass over them; again only those against rated opponents are taken.
            if (!out.result.firstRating) {
                // Kept for a first rating in a later period.
                for (const TournamentGame& g : p.games) {
                    const auto& rating = t.players[static_cast<std::size_t>(g.opponent)].fideRating;
                    if (rating) {
                        out.leftover.push_back({*rating, g.points});
                    }
                }
            }
        }
    }
    return result;
}

}  // namespace pavona
