/*
 * Evaluates the shared state under the chosen rule set and returns the outcome as a PlayerResult.
 * The classic set runs its own engine on the state, and the result is then read off the fields it
 * left. For the other sets the state is first turned into a PlayerInput, EvaluatePlayer does the
 * calculation, and its values are written back for the windows. Default points have to be settled
 * before the final call, because that call scores against them.
 */
#include "engine/EvaluateState.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Classic.h"
#include "engine/PlayerFacts.h"

namespace pavona {

namespace {

PlayerResult ClassicResult(const CalcState& s, bool oldRatingGiven) {
    PlayerResult r;
    r.games = s.Runden;
    r.points = s.Punkte;
    if (oldRatingGiven) {
        Coefficient& c = r.coefficient.emplace();
        c.value = s.EKoeff;
        c.e0 = static_cast<double>(EKoeffValue(s.DwzAlt, s.JKoeff));
    }
    r.firstRating = !oldRatingGiven;
    // Without games the engine returns before it renews Niveau, Ewert or DwzNeu, so those fields
    // may still hold an earlier evaluation and must stay out of the result.
    if (s.Runden == 0) {
        return r;
    }
    r.average = s.Niveau;
    // The exact comparison works because FirstRating assigns this very constant. It returns at
    // that point, leaving Ewert and Leistung stale.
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

}  // namespace

PlayerResult EvaluateState(RuleSetId rules, CalcState& s, bool oldRatingGiven,
                           std::optional<double> coefficientByHand) {
    if (s.CalcBlocked) {
        return {};
    }
    if (Info(rules).classic) {
        Evaluate(s, oldRatingGiven);
        return ClassicResult(s, oldRatingGiven);
    }
    // Evaluate counts the classic path itself, so counting ahead of that branch would count it
    // twice.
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
    in.age = AgeInYear(s.HeuteJahr, s.GebJahr);
    in.coefficientByHand = coefficientByHand;
    s.Runden = static_cast<std::int16_t>(n);
    if (oldRatingGiven) {
        in.oldRating = static_cast<int>(std::lround(s.DwzAlt));
        if (n == 0) {
            s.Ewert = 0;
            in.points = 0;
            return EvaluatePlayer(rules, in);
        }
        if (!s.PunkteManuell) {
            // The default points follow the set's own expected score, which W does not change.
            in.points = 0;
            s.Punkte = RoundHalf(EvaluatePlayer(rules, in).expected.value_or(0));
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
    // Both branches above return when n is 0, so this division has at least one game.
    s.Niveau = static_cast<double>(sum) / n;
    in.points = s.Punkte;
    PlayerResult r = EvaluatePlayer(rules, in);
    if (r.performance) {
        s.Leistung = *r.performance;
    }
    if (oldRatingGiven) {
        s.Ewert = r.expected.value_or(0);
        // Relies on EvaluatePlayer setting newRating and change whenever an old rating and at
        // least one game are given.
        s.DwzNeu = *r.newRating;
        s.Differenz = *r.change;
    } else if (r.newRating) {
        s.Ewert = r.expected.value_or(0);
        s.DwzNeu = *r.newRating;
        s.Differenz = 0;
    } else {
        s.DwzNeu = kNoFirstRating;
    }
    return r;
}

}  // namespace pavona
