#pragma once
// The rule sets behind one interface: the classic engine, the federation's rules until and from
// 8 June 2026, and FIDE's Elo. Each set is one row of the registry: its facts and texts, which
// the windows and the command line ask instead of telling the sets apart themselves, and its
// evaluations. One player goes through EvaluatePlayer, a whole tournament through
// EvaluateTournament (engine/Tournament.h), the main window's state through EvaluateState
// (engine/EvaluateState.h); all use the same arithmetic.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Vocabulary.h"

namespace pavona {

enum class RuleSetId : std::uint8_t { Klassisch, WoBis2026, Wo2026, FideElo };

struct Tournament;
struct TournamentOptions;
struct TournamentResult;
namespace federation {
struct Rules;
}

// One row of the registry.
struct RuleSetInfo {
    RuleSetId id;
    std::string_view name;  // shown to the user (UTF-8): "DWZ ab 8.6.2026"
    // Where the name does not fit (Pavona2's caption, as wide as the classic one): "DWZ ab 6/26"
    std::string_view shortName;
    std::string_view key;  // in Pavona2.ini and on the command line: "wo-2026"
    // The classic calculator: the windows keep their own display for it.
    bool classic;

    // The rating: "DWZ" or "Elo", and whether a tournament's players count with their FIDE
    // rating rather than their DWZ.
    std::string_view ratingName;
    bool fideRatings;
    // The coefficient: the main window's label, its symbol, its decimals and the most the
    // set's rules give (0: no bound); whether a result's parts mean a correction is in force.
    std::string_view coefficientLabel;
    std::string_view coefficientSymbol;
    int coefficientDecimals;
    int largestCoefficient;
    std::vector<CoefficientPart> (*coefficientParts)(const Coefficient&);
    bool (*corrected)(const Coefficient&);
    // Whether the coefficient depends on the number of games (E + n, FIDE's K · n cap). Where
    // it does not, a forecast with the remaining games at their expected score always equals
    // the new rating, and the windows show only the points needed.
    bool coefficientByGames;

    // The index: whether it matters, the largest value the E dialog keeps (above it every index
    // counts alike) and the dialog's note on it.
    bool indexMatters;
    int largestIndex;
    std::string_view indexNote;
    // The age: a player born this many years before the evaluation's year or earlier counts
    // as older than every limit that matters; by calendar year (1 January) or to the day.
    int ageLimit;
    bool ageByCalendarYear;

    // The results the set defines: a performance from this many games on; a first rating from
    // this many games against rated players, and whether at 100 %; the least published one.
    int performanceFromGames;
    int firstRatingFromGames;
    bool firstRatingAtAllPoints;
    int firstRatingPublishedFrom;

    // The coefficient's hint in the main window.
    std::string_view coefficientHint;

    // The 2026 reclassification of the scale: a rating from before it is lifted once when it
    // enters an evaluation by a set that has the lift (none: the set lifts nothing). Ratings
    // from a list dated before liftListsBefore (yyyymmdd) and results of a set on the earlier
    // scale are from before it.
    int (*lift)(int);
    int liftListsBefore;
    bool earlierScale;

    // The federation's arithmetic of the set, or none (Klassisch and FIDE have their own).
    const federation::Rules* federation;
    // The evaluations, reached through EvaluatePlayer and EvaluateTournament.
    PlayerResult (*evaluatePlayer)(const RuleSetInfo&, const PlayerInput&);
    TournamentResult (*evaluateTournament)(const RuleSetInfo&, const Tournament&,
                                           const TournamentOptions&);
    // A rated player's new rating for these inputs: W - We of the games played (`played`: R0,
    // the opponents so far, W over them, index, age, a coefficient by hand) with the coefficient
    // for all his games (`all`, the remaining ones too), each rounded as the evaluation rounds
    // it. None where the set's new rating knows no remaining games (Klassisch).
    std::optional<int> (*newRatingFor)(const RuleSetInfo&, const PlayerInput& played,
                                       std::span<const int> all);
    // The factor of W - We in a rated player's change: K, or 800 / (E + n).
    double (*changeFactor)(const RuleSetInfo&, const PlayerResult&);
    // A new player's iteration result Ri, which his games are expected from; none where the set
    // has no iteration (his first rating then counts).
    std::optional<int> (*iterationResult)(const RuleSetInfo&, const PlayerResult&);
};

// Every rule set, in the order of the choice and of RuleSetId; the first is the default.
std::span<const RuleSetInfo> RuleSets();
const RuleSetInfo& Info(RuleSetId id);
// The set of a key; unknown keys give nothing (the caller falls back to Klassisch).
std::optional<RuleSetId> RuleSetByKey(std::string_view key);
// The federation's set for a tournament that ended on that day (8 June 2026 and later: WO 2026).
RuleSetId RuleSetForDate(int year, int month, int day);

// One player's evaluation. Klassisch goes through the classic engine on a CalcState (J from the
// age in years, E from the index; more than 30 opponents are refused). Under the federation's
// sets an old rating gives We, the coefficient, the new rating and the performance (none under
// 5 games or at 0 %); without one, the performance is the iteration's result Ri and newRating
// the corrected first rating where the set allows one (expected is then We at Ri). Points must
// be whole or half points from 0 to the number of games. Allocates nothing under the
// federation's sets up to federation::kMaxPlayerGames opponents. Throws the engine's errors.
PlayerResult EvaluatePlayer(RuleSetId rules, const PlayerInput& in);

}  // namespace pavona
