#include "engine/Tournament.h"

#include "engine/Errors.h"

namespace pavona {

TournamentResult EvaluateTournament(RuleSetId, const Tournament&, const TournamentOptions&) {
    throw Error("Die Turnierauswertung ist noch nicht verfügbar");
}

}  // namespace pavona
