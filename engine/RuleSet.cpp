#include "engine/RuleSet.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/Errors.h"
#include "engine/Federation.h"
#include "engine/Fide.h"
#include "engine/Narrow.h"

namespace pavona {

namespace {

constexpr std::array<RuleSetInfo, 4> kRuleSets = {{
    {RuleSetId::Klassisch, "Klassisch", "klassisch", "E.-Koeff.", 0},
    {RuleSetId::WoBis2026, "DWZ bis 7.6.2026", "wo-bis-2026", "E.-Koeff.", federation::kLargestE},
    {RuleSetId::Wo2026, "DWZ ab 8.6.2026", "wo-2026", "K-Faktor", federation::kLargestK},
    {RuleSetId::FideElo, "FIDE-Elo", "fide", "K-Faktor", kLargestFideK},
}};

// W in half points; a score that no set of games gives is refused with a German message.
int HalfPoints(double points, int games) {
    const double twice = points * 2;
    if (!(twice >= 0) || twice > 2.0 * games + 1e-9 ||
        std::fabs(twice - std::round(twice)) > 1e-9) {
        if (points > games) {
            throw Error("Mehr Punkte als Partien: bitte die Punkte oder die Gegner berichtigen");
        }
        throw Error(
            "Die Punkte müssen ganze oder halbe Punkte von 0 bis zur Zahl der Partien sein");
    }
    return static_cast<int>(std::lround(twice));
}

int J(int age) {
    return age <= 20 ? 5 : (age <= 25 ? 10 : 15);
}

// The classic engine for one player's input: J from the age in years, E from the index.
PlayerResult EvaluateClassicPlayer(const PlayerInput& in) {
    if (in.opponents.size() > 30) {
        throw Error("Die klassische Auswertung fasst höchstens 30 Gegner");
    }
    CalcState s;
    int place = 1;
    for (int r : in.opponents) {
        s.Gegner[static_cast<std::size_t>(place++)] = CheckedNarrow<std::int16_t>(r);
    }
    s.DwzAlt = in.oldRating.value_or(0);
    s.Punkte = in.points;
    s.PunkteManuell = true;
    s.JKoeff = static_cast<std::int16_t>(J(in.age));
    s.TIndex = in.index;
    CalcEKoeff(s);
    if (in.coefficientByHand) {
        s.EKoeff = CheckedNarrow<std::int16_t>(std::llround(*in.coefficientByHand));
    }
    const bool rated = in.oldRating.has_value();
    return EvaluateState(RuleSetId::Klassisch, s, rated, std::nullopt);
}

PlayerResult ClassicResult(const CalcState& s, bool oldRatingGiven) {
    PlayerResult r;
    r.games = s.Runden;
    r.points = s.Punkte;
    r.coefficient.value = s.EKoeff;
    r.coefficient.e0 = static_cast<double>(EKoeffValue(s.DwzAlt, s.JKoeff));
    r.firstRating = !oldRatingGiven;
    if (s.Runden == 0) {
        return r;
    }
    r.average = s.Niveau;
    if (!oldRatingGiven && s.DwzNeu == kNoFirstRating) {
        return r;
    }
    r.expected = s.Ewert;
    r.performance = static_cast<int>(std::lround(s.Leistung));
    r.newRating = static_cast<int>(std::lround(s.DwzNeu));
    if (oldRatingGiven) {
        r.change = s.Differenz;
    }
    return r;
}

PlayerResult EvaluateDwzPlayer(RuleSetId rules, const PlayerInput& in) {
    using namespace federation;
    const int n = static_cast<int>(in.opponents.size());
    const int w2 = HalfPoints(in.points, n);
    PlayerResult r;
    r.games = n;
    r.points = in.points;
    long long sum = 0;
    for (int o : in.opponents) {
        sum += o;
    }
    if (n > 0) {
        r.average = static_cast<double>(sum) / n;
    }
    if (!in.oldRating) {
        r.firstRating = true;
        int expected = 0;
        // The first rating's iteration starts over his real games; his performance is its Ri.
        const bool allowed = FirstRatingAllowed(rules, n, w2);
        r.performance =
            Performance(in.opponents, w2, &expected, allowed ? DrawInStart::No : DrawInStart::Yes);
        if (r.performance && allowed) {
            r.expected = expected / 1000.0;
            r.newRating = CorrectFirstRating(rules, *r.performance);
        }
        return r;
    }
    const int r0 = *in.oldRating;
    const int expected = ExpectedScore(r0, in.opponents);
    r.expected = expected / 1000.0;
    const bool atLeast = 500LL * w2 >= expected;
    r.coefficient = rules == RuleSetId::Wo2026
                        ? KFactor(r0, in.age, in.index, atLeast)
                        : DevelopmentCoefficient(r0, in.age, in.index, atLeast);
    if (in.coefficientByHand) {
        r.coefficient.value = *in.coefficientByHand;
        r.coefficient.byHand = true;
    }
    if (n == 0) {
        return r;
    }
    r.performance = Performance(in.opponents, w2);
    if (rules == RuleSetId::Wo2026) {
        r.newRating = NewRating2026(r0, std::llround(r.coefficient.value * 10), w2, expected);
    } else {
        r.newRating = NewRatingBis2026(r0, std::llround(r.coefficient.value), n, w2, expected);
    }
    r.change = *r.newRating - r0;
    return r;
}

}  // namespace

std::span<const RuleSetInfo> RuleSets() {
    return kRuleSets;
}

const RuleSetInfo& Info(RuleSetId id) {
    return kRuleSets[static_cast<std::size_t>(id)];
}

std::optional<RuleSetId> RuleSetByKey(std::string_view key) {
    for (const RuleSetInfo& info : kRuleSets) {
        if (info.key == key) {
            return info.id;
        }
    }
    return std::nullopt;
}

RuleSetId RuleSetForDate(int year, int month, int day) {
    const long date = year * 10000L + month * 100L + day;
    return date >= 20260608L ? RuleSetId::Wo2026 : RuleSetId::WoBis2026;
}

PlayerResult EvaluatePlayer(RuleSetId rules, const PlayerInput& in) {
    switch (rules) {
        case RuleSetId::Klassisch:
            return EvaluateClassicPlayer(in);
        case RuleSetId::FideElo:
            return EvaluateFidePlayer(in);
        case RuleSetId::WoBis2026:
        case RuleSetId::Wo2026:
            break;
    }
    return EvaluateDwzPlayer(rules, in);
}

PlayerResult EvaluateState(RuleSetId rules, CalcState& s, bool oldRatingGiven,
                           std::optional<double> coefficientByHand) {
    if (s.CalcBlocked) {
        return {};
    }
    if (rules == RuleSetId::Klassisch) {
        Evaluate(s, oldRatingGiven);
        return ClassicResult(s, oldRatingGiven);
    }
    if (s.Calcs < std::numeric_limits<std::int32_t>::max()) {
        ++s.Calcs;
    }
    std::array<int, 30> opponents{};
    int n = 0;
    long long sum = 0;
    for (int i = 1; i <= 30; ++i) {
        if (s.Gegner[static_cast<std::size_t>(i)] != 0) {
            opponents[static_cast<std::size_t>(n++)] = s.Gegner[static_cast<std::size_t>(i)];
            sum += s.Gegner[static_cast<std::size_t>(i)];
        }
    }
    PlayerInput in;
    in.opponents = std::span<const int>(opponents.data(), static_cast<std::size_t>(n));
    in.index = s.TIndex;
    in.age = static_cast<int>(s.HeuteJahr) - s.GebJahr;
    in.coefficientByHand = coefficientByHand;
    s.Runden = static_cast<std::int16_t>(n);
    if (oldRatingGiven) {
        in.oldRating = static_cast<int>(std::lround(s.DwzAlt));
        if (n == 0) {
            s.Ewert = 0;
            in.points = 0;
            PlayerResult r = EvaluatePlayer(rules, in);
            s.EKoeff = CheckedNarrow<std::int16_t>(
                static_cast<long long>(std::floor(r.coefficient.value + 0.5)));
            return r;
        }
        if (!s.PunkteManuell) {
            // The default points follow the set's own expected score.
            const double expected =
                rules == RuleSetId::FideElo
                    ? EvaluatePlayer(rules, in).expected
                    : federation::ExpectedScore(*in.oldRating, in.opponents) / 1000.0;
            s.Punkte = RoundHalf(expected);
        }
    } else {
        if (!s.PunkteManuell) {
            s.Punkte = RoundHalf(n / 2.0);
        }
        if (n == 0) {
            s.DwzNeu = kNoFirstRating;
            return {};
        }
    }
    s.Niveau = static_cast<double>(sum) / n;
    in.points = s.Punkte;
    PlayerResult r = EvaluatePlayer(rules, in);
    if (r.performance) {
        s.Leistung = *r.performance;
    }
    if (oldRatingGiven) {
        s.Ewert = r.expected;
        s.EKoeff = CheckedNarrow<std::int16_t>(
            static_cast<long long>(std::floor(r.coefficient.value + 0.5)));
        s.DwzNeu = *r.newRating;
        s.Differenz = *r.change;
    } else if (r.newRating) {
        s.Ewert = r.expected;
        s.DwzNeu = *r.newRating;
        s.Differenz = 0;
    } else {
        s.DwzNeu = kNoFirstRating;
    }
    return r;
}

}  // namespace pavona
