#include "engine/Fide.h"

#include "engine/Errors.h"

namespace pavona {

PlayerResult EvaluateFidePlayer(const PlayerInput&) {
    throw Error("FIDE-Elo ist noch nicht verfügbar");
}

TournamentResult EvaluateFideTournament(const Tournament&) {
    throw Error("FIDE-Elo ist noch nicht verfügbar");
}

}  // namespace pavona
