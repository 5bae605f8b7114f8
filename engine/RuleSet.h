#pragma once
// The rule sets behind one interface: the classic engine, the federation's rules until and from
// 8 June 2026, and FIDE's Elo. The windows reach them through EvaluateState, a whole tournament
// through EvaluateTournament (engine/Tournament.h); both use the same arithmetic.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/Engine.h"

namespace pavona {

enum class RuleSetId : std::uint8_t { Klassisch, WoBis2026, Wo2026, FideElo };

struct RuleSetInfo {
    RuleSetId id;
    std::string_view name;              // shown to the user (UTF-8): "DWZ ab 8.6.2026"
    std::string_view key;               // in Pavona2.ini and on the command line: "wo-2026"
    std::string_view coefficientLabel;  // the main window's label of the coefficient
    int largestCoefficient;             // the most the set's rules give E or K; 0: no bound
};

// Every rule set, in the order of the choice; the first is the default.
std::span<const RuleSetInfo> RuleSets();
const RuleSetInfo& Info(RuleSetId id);
// The set of a key; unknown keys give nothing (the caller falls back to Klassisch).
std::optional<RuleSetId> RuleSetByKey(std::string_view key);
// The federation's set for a tournament that ended on that day (8 June 2026 and later: WO 2026).
RuleSetId RuleSetForDate(int year, int month, int day);

// The coefficient with the parts it came from. Which parts are meaningful depends on the set.
struct Coefficient {
    double value = 0;  // E (whole number), K (one decimal under WO 2026) or FIDE's K
    bool byHand = false;
    // Rules until 7 June 2026 (and the classic E): E0 = (R0/1000)^4 + J, fB, SBr, the cap applied.
    double e0 = 0;
    double fB = 1;
    double sBr = 0;
    int cap = 0;  // the upper limit that cut: 5 x index, 30 or 150 for E, 80 for K; else 0
    // WO 2026: K = K0 * b + a.
    int k0 = 0;
    double a = 0;
    double b = 1;
};

// One player's tournament as the main window has it: only rated opponents' ratings.
struct PlayerInput {
    std::optional<int> oldRating;  // none: a first rating is wanted
    std::span<const int> opponents;
    double points = 0;  // W
    int index = 0;      // evaluations so far
    int age = 0;        // calendar year of the last day minus the year of birth
    // Overrides E or K: E counts as a whole number, K to one decimal. Under Klassisch in
    // EvaluateState the state's EKoeff is the one by hand, as the classic engine has it.
    std::optional<double> coefficientByHand;
};

struct PlayerResult {
    int games = 0;
    double points = 0;
    double average = 0;   // Rc, the opponents' average
    double expected = 0;  // We
    Coefficient coefficient;
    std::optional<int> performance;  // none where the set does not define one
    std::optional<int> newRating;    // the new rating, or the first rating for a new player
    std::optional<double> change;    // newRating - oldRating where both exist
    bool firstRating = false;
    bool published = true;  // false: a FIDE first rating below 1400
};

// One player's evaluation. Klassisch goes through the classic engine on a CalcState (J from the
// age in years, E from the index; more than 30 opponents are refused). Under the federation's
// sets an old rating gives We, the coefficient, the new rating and the performance (none under
// 5 games or at 0 %); without one, the performance is the iteration's result Ri and newRating
// the corrected first rating where the set allows one (expected is then We at Ri). Points must
// be whole or half points from 0 to the number of games. Allocates nothing under the
// federation's sets up to federation::kMaxPlayerGames opponents. Throws the engine's errors.
PlayerResult EvaluatePlayer(RuleSetId rules, const PlayerInput& in);

// The windows' one way into the rules. Under Klassisch this is Evaluate(s, oldRatingGiven) and
// the result mirrors the state. Under the federation's sets, like Evaluate, nothing happens
// while CalcBlocked and Calcs counts the evaluation; the state's inputs read are DwzAlt (when
// oldRatingGiven), Gegner (non-zero places), Punkte and PunkteManuell, TIndex (the index) and
// HeuteJahr - GebJahr (the age). Written:
//   Punkte     unless PunkteManuell: RoundHalf(We) with an old rating, RoundHalf(Runden / 2)
//              without one, as the classic engine does;
//   Runden     always; Niveau when there are games;
//   Ewert      We with an old rating (0 without games); without one We at the iteration's Ri;
//   EKoeff     with an old rating: the coefficient rounded half up (K 24.5 gives 25; the exact
//              K is result.coefficient.value);
//   Leistung   the performance where the set defines one, else left as it was;
//   DwzNeu     the new rating; without an old rating the first rating, or kNoFirstRating
//              where the set refuses one;
//   Differenz  DwzNeu - DwzAlt with an old rating, 0 with a first rating.
// DwzAlt, JKoeff and TIndexCalc are left alone. What the set does not define is absent in the
// result (performance, newRating, change); the window shows it empty.
PlayerResult EvaluateState(RuleSetId rules, CalcState& s, bool oldRatingGiven,
                           std::optional<double> coefficientByHand = std::nullopt);

}  // namespace pavona
