#pragma once
// The windows' one way into the rules: the main window's state evaluated by a rule set.

#include <optional>

#include "engine/CalcState.h"
#include "engine/RuleSet.h"

namespace pavona {

// Under Klassisch this is Evaluate(s, oldRatingGiven) and the result mirrors the state. Under
// the other sets, like Evaluate, nothing happens while CalcBlocked and Calcs counts the
// evaluation; the state's inputs read are DwzAlt (when oldRatingGiven), Gegner (non-zero
// places), Punkte and PunkteManuell, TIndex (the index) and HeuteJahr - GebJahr (the age).
// Written:
//   Punkte     unless PunkteManuell: RoundHalf(We) with an old rating, RoundHalf(Runden / 2)
//              without one, as the classic engine does;
//   Runden     always; Niveau when there are games;
//   Ewert      We with an old rating (0 without games); without one We at the iteration's Ri;
//   Leistung   the performance where the set defines one, else left as it was;
//   DwzNeu     the new rating; without an old rating the first rating, or kNoFirstRating
//              where the set refuses one;
//   Differenz  DwzNeu - DwzAlt with an old rating, 0 with a first rating.
// DwzAlt, EKoeff, JKoeff and TIndexCalc are the classic calculator's and left alone: the set's
// coefficient is in the result. What the set does not define is absent in the result.
PlayerResult EvaluateState(RuleSetId rules, CalcState& s, bool oldRatingGiven,
                           std::optional<double> coefficientByHand = std::nullopt);

}  // namespace pavona
