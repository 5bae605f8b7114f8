/*
 * Holds the registry of rule sets: one constant row per RuleSetId with its labels, limits and
 * function pointers, so that callers ask the row instead of branching on the set. EvaluatePlayer
 * looks up the row with Info and calls through its pointer, passing the row along. The small
 * functions before the table adapt the classic, federation and FIDE engines to the signatures the
 * row needs. The two federation rows share their adapters and differ by the federation pointer in
 * the row. Info finds a row by position, which the static assertions after the table protect.
 */
#include "engine/RuleSet.h"

#include <array>
#include <cmath>

#include "engine/Classic.h"
#include "engine/Errors.h"
#include "engine/EvaluateState.h"
#include "engine/Fide.h"
#include "engine/Narrow.h"
#include "engine/PlayerFacts.h"
#include "engine/Tournament.h"
#include "engine/federation/Evaluation.h"
#include "engine/federation/Wo2026.h"
#include "engine/federation/WoBis2026.h"

namespace pavona {

namespace {

// The classic engine for one player's input: J from the age in years, E from the index.
PlayerResult EvaluateClassicPlayer(const RuleSetInfo&, const PlayerInput& in) {
    // Checked before anything is copied, because the loop below writes to Gegner without a bounds
    // check of its own.
    if (in.opponents.size() > 30) {
        throw Error("Die klassische Auswertung fasst höchstens 30 Gegner");
    }
    // Opponents are stored from place 1, so the first one goes to Gegner[1] and the thirtieth to
    // Gegner[30]. A rating outside the 16-bit range throws RangeError instead of wrapping around.
    CalcState s;
    int place = 1;
    for (int r : in.opponents) {
        s.Gegner[static_cast<std::size_t>(place++)] = CheckedNarrow<std::int16_t>(r);
    }
    // A missing old rating is stored as 0. Whether there was one is passed to EvaluateState
    // separately at the end, so the 0 need not carry that meaning.
    s.DwzAlt = in.oldRating.value_or(0);
    s.Punkte = in.points;
    // Only the total score is handed over here; the input has no result for each single game.
    s.PunkteManuell = true;
    s.JKoeff = static_cast<std::int16_t>(J(in.age));
    s.TIndex = in.index;
    CalcEKoeff(s);
    // Written after CalcEKoeff so that the value by hand has the last word. The field holds whole
    // numbers, so 22.5 becomes 23, and a value beyond 16 bits throws RangeError.
    if (in.coefficientByHand) {
        s.EKoeff = CheckedNarrow<std::int16_t>(std::llround(*in.coefficientByHand));
    }
    return EvaluateState(RuleSetId::Klassisch, s, in.oldRating.has_value(), std::nullopt);
}

// The FIDE engine needs nothing from the row; the unused parameter only keeps the signature common
// to all rows.
PlayerResult EvaluateFideRow(const RuleSetInfo&, const PlayerInput& in) {
    return EvaluateFidePlayer(in);
}

// The classic new rating knows no remaining games.
std::optional<int> NoForecast(const RuleSetInfo&, const PlayerInput&, std::span<const int>) {
    return std::nullopt;
}

// Rn = R0 + 800 (W - We) / (E + n).
double ClassicChangeFactor(const RuleSetInfo&, const PlayerResult& r) {
    // The coefficient must be present, as it is read without a check; DetailOf tests this before
    // it calls. With E = 20 and 5 games the factor is 800 / 25 = 32, so a win with an expected
    // score of 0.5 brings a share of 16.
    return 800.0 / (r.coefficient->value + r.games);
}

// For sets without an iteration. DetailOf then expects a new player's games from his first rating
// and shows no correction.
std::optional<int> NoIteration(const RuleSetInfo&, const PlayerResult&) {
    return std::nullopt;
}

// Reads the federation pointer without a check, so only a row that sets it may name this function.
// The same holds for the two federation functions that follow it.
PlayerResult EvaluateFederationRow(const RuleSetInfo& info, const PlayerInput& in) {
    return federation::EvaluatePlayer(*info.federation, in);
}

// played carries the score and opponents so far, while all also includes the remaining opponents.
// Both lists are needed because the coefficient depends on all games but W - We only on those
// played.
std::optional<int> FederationNewRatingFor(const RuleSetInfo& info, const PlayerInput& played,
                                          std::span<const int> all) {
    return federation::NewRatingFor(*info.federation, played, all);
}

// The formula differs between the federation's sets, so it comes from the set's own data, fed with
// the coefficient and the number of games. The coefficient must be present.
double FederationChangeFactor(const RuleSetInfo& info, const PlayerResult& r) {
    return info.federation->changeFactor(r.coefficient->value, r.games);
}

// A new player's performance under the federation's sets is his iteration's result Ri.
std::optional<int> FederationIteration(const RuleSetInfo&, const PlayerResult& r) {
    return r.performance;
}

// Leaves out the row, which the FIDE calculation does not need, and passes both lists on
// unchanged.
std::optional<int> FideNewRatingRow(const RuleSetInfo&, const PlayerInput& played,
                                    std::span<const int> all) {
    return FideNewRatingFor(played, all);
}

// Delta R = K (W - We).
double FideChangeFactor(const RuleSetInfo&, const PlayerResult& r) {
    // The number of games does not enter here: with K = 20, a draw with an expected score of 0.75
    // has a share of 20 * -0.25 = -5. The coefficient must be present.
    return r.coefficient->value;
}

// Only E0 is listed.
std::vector<CoefficientPart> ClassicParts(const Coefficient& c) {
    return {{"e0", "E0 = (R0/1000)^4 + J", c.e0}};
}

// An empty list tells the caller that there is nothing to break down.
std::vector<CoefficientPart> NoParts(const Coefficient&) {
    return {};
}

// Shared by the classic and the FIDE row, where only a value by hand counts as a correction. The
// federation rows name their own tests.
bool ByHand(const Coefficient& c) {
    return c.byHand;
}

constexpr std::array<RuleSetInfo, 4> kRuleSets = {{
    {
        .id = RuleSetId::Klassisch,
        .name = "Klassisch",
        .shortName = "Klassisch",
        .key = "klassisch",
        .classic = true,
        .ratingName = "DWZ",
        .fideRatings = false,
        .coefficientLabel = "E.-Koeff.",
        .coefficientSymbol = "E",
        .coefficientDecimals = 0,
        .largestCoefficient = 0,
        .coefficientParts = &ClassicParts,
        .corrected = &ByHand,
        .coefficientByGames = true,
        .indexMatters = true,
        .largestIndex = 10,
        .indexNote = "nicht relevant, wenn größer als 5",
        .ageLimit = 25,
        .ageByCalendarYear = false,
        .performanceFromGames = 1,
        .firstRatingFromGames = 1,
        .firstRatingAtAllPoints = false,
        .firstRatingPublishedFrom = 0,
        .coefficientHint = "Der Entwicklungskoeffizient wird\rautomatisch berechnet.\r"
                           "Nur bei Spielern bis 25 Jahre\roder mit weniger als 6 Turnieren\r"
                           "ist eine Korrektur notwendig.\rWird der Entwicklungskoeffizient\r"
                           "rot angezeigt, ist eine ent-\rsprechende Korrektur aktiv.",
        .lift = nullptr,
        .liftListsBefore = 0,
        .earlierScale = true,
        .federation = nullptr,
        .evaluatePlayer = &EvaluateClassicPlayer,
        .evaluateTournament = &EvaluateClassicTournament,
        .newRatingFor = &NoForecast,
        .changeFactor = &ClassicChangeFactor,
        .iterationResult = &NoIteration,
    },
    {
        .id = RuleSetId::WoBis2026,
        .name = "DWZ bis 7.6.2026",
        .shortName = "DWZ bis 6/26",
        .key = "wo-bis-2026",
        .classic = false,
        .ratingName = "DWZ",
        .fideRatings = false,
        .coefficientLabel = "E.-Koeff.",
        .coefficientSymbol = "E",
        .coefficientDecimals = 0,
        .largestCoefficient = federation::kLargestE,
        .coefficientParts = &federation::DevelopmentCoefficientParts,
        .corrected = &federation::DevelopmentCoefficientCorrected,
        .coefficientByGames = true,
        .indexMatters = true,
        .largestIndex = 10,
        .indexNote = "nicht relevant, wenn größer als 5",
        .ageLimit = 25,
        .ageByCalendarYear = true,
        .performanceFromGames = 5,
        .firstRatingFromGames = 5,
        .firstRatingAtAllPoints = false,
        .firstRatingPublishedFrom = 0,
        .coefficientHint = "E = E0 · fB + SBr, E0 = (R0/1000)^4 + J;\r"
                           "fB beschleunigt Jugendliche bis 20,\r"
                           "SBr bremst unter 1300. Höchstens\r"
                           "5 × Index und 30, mit Bremszuschlag\r"
                           "150. Rot: eine Korrektur ist aktiv.\r"
                           "Rechtsklick zeigt die Bestandteile.",
        .lift = nullptr,
        .liftListsBefore = 0,
        .earlierScale = true,
        .federation = &federation::kWoBis2026,
        .evaluatePlayer = &EvaluateFederationRow,
        .evaluateTournament = &EvaluateFederationTournament,
        .newRatingFor = &FederationNewRatingFor,
        .changeFactor = &FederationChangeFactor,
        .iterationResult = &FederationIteration,
    },
    {
        .id = RuleSetId::Wo2026,
        .name = "DWZ ab 8.6.2026",
        .shortName = "DWZ ab 6/26",
        .key = "wo-2026",
        .classic = false,
        .ratingName = "DWZ",
        .fideRatings = false,
        .coefficientLabel = "K-Faktor",
        .coefficientSymbol = "K",
        .coefficientDecimals = 1,
        .largestCoefficient = federation::kLargestK,
        .coefficientParts = &federation::KFactorParts,
        .corrected = &federation::KFactorCorrected,
        .coefficientByGames = false,
        .indexMatters = true,
        .largestIndex = 11,
        .indexNote = "nicht relevant, wenn größer als 10",
        .ageLimit = 25,
        .ageByCalendarYear = true,
        .performanceFromGames = 5,
        .firstRatingFromGames = 5,
        .firstRatingAtAllPoints = true,
        .firstRatingPublishedFrom = 0,
        .coefficientHint = "K = K0 · b + a, auf eine Stelle;\r"
                           "K0 nach Alter, DWZ und Index,\r"
                           "a Erfolgszuschlag, b Bremsfaktor\r"
                           "unter 1600; höchstens 80.\r"
                           "Rot: eine Korrektur ist aktiv.\r"
                           "Rechtsklick zeigt die Bestandteile.",
        .lift = &federation::LiftRating,
        .liftListsBefore = 20260701,
        .earlierScale = false,
        .federation = &federation::kWo2026,
        .evaluatePlayer = &EvaluateFederationRow,
        .evaluateTournament = &EvaluateFederationTournament,
        .newRatingFor = &FederationNewRatingFor,
        .changeFactor = &FederationChangeFactor,
        .iterationResult = &FederationIteration,
    },
    {
        .id = RuleSetId::FideElo,
        .name = "FIDE-Elo",
        .shortName = "FIDE-Elo",
        .key = "fide",
        .classic = false,
        .ratingName = "Elo",
        .fideRatings = true,
        .coefficientLabel = "K-Faktor",
        .coefficientSymbol = "K",
        .coefficientDecimals = 0,
        .largestCoefficient = kLargestFideK,
        .coefficientParts = &NoParts,
        .corrected = &ByHand,
        .coefficientByGames = true,
        .indexMatters = false,
        .largestIndex = 10,
        .indexNote = "nicht relevant für die Elo",
        .ageLimit = 18,
        .ageByCalendarYear = true,
        .performanceFromGames = 1,
        .firstRatingFromGames = 5,
        .firstRatingAtAllPoints = true,
        .firstRatingPublishedFrom = 1400,
        .coefficientHint = "K der FIDE: 40 bis zum Jahr des\r"
                           "18. Geburtstags unter 2300, 10 ab\r"
                           "2400, sonst 20; K mal Partien\r"
                           "höchstens 700. Neu in der Liste\r"
                           "(K 40): von Hand. Rot: von Hand.",
        .lift = nullptr,
        .liftListsBefore = 0,
        .earlierScale = false,
        .federation = nullptr,
        .evaluatePlayer = &EvaluateFideRow,
        .evaluateTournament = &EvaluateFideTournament,
        .newRatingFor = &FideNewRatingRow,
        .changeFactor = &FideChangeFactor,
        .iterationResult = &NoIteration,
    },
}};

// Compares each row's id with its position. Being constexpr, it can be evaluated by the assertion
// below while compiling and costs nothing at run time.
constexpr bool InTheEnumsOrder() {
    for (std::size_t i = 0; i < kRuleSets.size(); ++i) {
        if (static_cast<std::size_t>(kRuleSets[i].id) != i) {
            return false;
        }
    }
    return true;
}
// Two swapped rows would otherwise compile and make Info return another set's rules without any
// error.
static_assert(InTheEnumsOrder(), "the registry's rows follow RuleSetId");

// Relies on FideElo being the last enumerator. Whoever adds a rule set after it must name the new
// last one here, add its row and raise the array's size.
static_assert(kRuleSets.size() == static_cast<std::size_t>(RuleSetId::FideElo) + 1,
              "every RuleSetId has its row");

}  // namespace

// The span refers to static storage and stays valid for the whole run, in the order of the enum.
std::span<const RuleSetInfo> RuleSets() {
    return kRuleSets;
}

// There is no bounds check, so id must be one of the enumerators; a number from outside has to be
// checked before it is cast. The reference may be kept, as the table is never destroyed before the
// program ends.
const RuleSetInfo& Info(RuleSetId id) {
    return kRuleSets[static_cast<std::size_t>(id)];
}

// The match is exact, including case: "fide" finds FideElo, "FIDE" finds nothing. An unknown key
// is no error here; the caller decides what to do.
std::optional<RuleSetId> RuleSetByKey(std::string_view key) {
    for (const RuleSetInfo& info : kRuleSets) {
        if (info.key == key) {
            return info.id;
        }
    }
    return std::nullopt;
}

RuleSetId RuleSetForDate(int year, int month, int day) {
    // Packs the date into one number that sorts like the calendar: 8 June 2026 becomes 20260000 +
    // 600 + 8 = 20260608. The parts are not checked for being a real date.
    const long date = year * 10000L + month * 100L + day;
    // The first day of the new rules is included, so 20260607 still gives WoBis2026. However early
    // the date, Klassisch is not chosen here, nor is FideElo; those two have to be picked
    // explicitly.
    return date >= 20260608L ? RuleSetId::Wo2026 : RuleSetId::WoBis2026;
}

// The row goes along as an argument because one function can serve several rows and reads from it
// which set applies. Errors thrown by the engine pass through to the caller.
PlayerResult EvaluatePlayer(RuleSetId rules, const PlayerInput& in) {
    const RuleSetInfo& info = Info(rules);
    return info.evaluatePlayer(info, in);
}

}  // namespace pavona
