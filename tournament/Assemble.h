#pragma once
// The engine's tournament from a TRF file and, where given, a players file, with where each
// player's values came from and what the files lacked.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/RuleSet.h"
#include "engine/Tournament.h"
#include "tournament/PlayersCsv.h"
#include "tournament/TrfReader.h"

namespace pavona::tournament {

// Where a value the evaluation used came from. List: an imported rating list (pavona-liste).
// Default: none of them gave it, the rules' stand-in was used.
enum class ValueSource : std::uint8_t { Trf, PlayersFile, List, Default };

// Per player; none where no value exists at all (no DWZ: a new player).
struct PlayerSources {
    std::optional<ValueSource> dwz;
    std::optional<ValueSource> fideRating;
    ValueSource index = ValueSource::Default;      // default: 1
    ValueSource birthYear = ValueSource::Default;  // default: the rules' adult
    std::optional<ValueSource> fideK;
};

// What the tournament's head shows: the file's data and its games by what became of them.
struct TournamentFacts {
    std::string name;
    std::string place;
    std::optional<Date> startDay;   // 042
    std::optional<Date> endDay;     // 052
    std::optional<Date> lastRound;  // the latest of 132
    int rounds = 0;
    int ratedGames = 0;
    // Not rated: forfeits (+ -) and games of less than one move (W D L), each game once; rounds
    // without a game: byes (H F U Z) and rounds a player was not paired in, per player.
    int forfeits = 0;
    int underOneMove = 0;
    int byes = 0;
    int unpaired = 0;
};

struct AssembledTournament {
    Tournament tournament;
    std::vector<PlayerSources> sources;  // in the order of tournament.players
    TournamentFacts facts;
    // Everything passed over or in doubt, one text each, with its place where it has one: the
    // readers' unreadable optional fields and unknown columns, players file lines that match no
    // player, dates that disagree.
    std::vector<std::string> notices;
};

// Players in the order of the TRF file; each one's rated games against the others (forfeits,
// byes and games of less than one move left out). DWZ, index and K come from the players
// file, the DWZ else from TRF26's "GER" record; the birth year from the players file, else
// from the TRF birth date; the FIDE rating from the player line. A missing index is 1.
// The last day is the latest round date (132), else 052.
// Players file lines are matched by FIDE ID, else by the normalised name. Two lines for one
// player are an InputError.
AssembledTournament AssembleTournament(const TrfFile& trf, const PlayersFile* players);

// The same, the notices in warnings.
Tournament Assemble(const TrfFile& trf, const PlayersFile* players,
                    std::vector<std::string>& warnings);

// What the rules need and the files do not give, one text per kind with the players it concerns
// and the value used instead: no rating at all, no index, no year of birth, no date to count the
// age by. Only players whose results depend on the value are counted.
std::vector<std::string> MissingValues(const AssembledTournament& assembled, RuleSetId rules);

// The players a notice names, as every notice names them: "Nr. 1 Lindner, Jonas; Nr. 2 …".
std::string PlayerList(const Tournament& t, const std::vector<std::size_t>& which);

}  // namespace pavona::tournament
