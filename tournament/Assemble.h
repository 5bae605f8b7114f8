#pragma once
// The engine's tournament from a TRF file and, where given, a players file.

#include <string>
#include <vector>

#include "engine/Tournament.h"
#include "tournament/PlayersCsv.h"
#include "tournament/TrfReader.h"

namespace pavona::auswertung {

// Players in the order of the TRF file; each one's rated games against the others (forfeits,
// byes and games of less than one move left out). DWZ, index and K come from the players
// file, the DWZ else from TRF26's "GER" record; the birth year from the players file, else
// from the TRF birth date; the FIDE rating from the player line.
// Players file lines are matched by FIDE ID, else by the normalised name; lines that match no
// player end up in warnings, one message each. Two lines for one player are an InputError.
Tournament Assemble(const TrfFile& trf, const PlayersFile* players,
                    std::vector<std::string>& warnings);

}  // namespace pavona::auswertung
