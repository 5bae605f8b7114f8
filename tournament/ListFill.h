#pragma once
// The rating lists as the third source of a tournament's values, after the players file and the
// tournament file: DWZ, index and year of birth from the DWZ list, under FIDE's rules Elo, K and
// year of birth from FIDE's list, each only where neither file gives it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/RuleSet.h"
#include "engine/Tournament.h"
#include "tournament/Assemble.h"
#include "tournament/ListJunction.h"
#include "tournament/TrfReader.h"

namespace pavona::tournament {

struct ListFill {
    int players = 0;                   // players who got a value from the list
    std::vector<std::string> notices;  // players not found, players found more than once
    std::string list;                  // "DWZ-Liste vom 2026-06-01 (spieler.csv)"; empty: none used
    // Per player, in the tournament's order: his club where the DWZ list matched him, "SK
    // Musterstadt 1920 (M0101)" (his active membership first); empty where it did not or the
    // rules read FIDE's list. Looked up for every player, not only those that lack a value.
    std::vector<std::string> clubs;
};

// Fills assembled from the database at path, opened by open (none: nothing is filled), and marks
// each value taken with ValueSource::List. An empty path is the default database, and then a
// missing database or list is no error; a path given must hold the list the rules need. Players
// are matched by RatingLists::Find (FIDE ID, the TRF's national ID, name with year of birth);
// only players that lack a value take one (under the DWZ rules every player is looked up, for his
// club). Throws Error for a database that cannot be read. The list that counts is the latest
// snapshot dated before the first round (RatingLists::Choose), or the one of the day snapshot
// names (Error where there is none); from a later one each player whose rating may already hold
// the tournament is named in a notice.
ListFill FillFromLists(const ListOpener& open, const std::filesystem::path& path, RuleSetId rules,
                       const TrfFile& trf, AssembledTournament& assembled,
                       const std::optional<Date>& snapshot = std::nullopt);

// Who a tournament's players are in the DWZ list, for the federation's tournament report: the
// person's ID, club code, membership number and club, where a player is found.
struct ListIdentity {
    std::string dsbId;  // the person's ID, "NU4005017"
    std::string vkz;    // "C0327"
    std::optional<int> clubNumber;
    std::string club;
};

// One entry per player (empty where the list has him not, or more than once), from the DWZ
// list's snapshot FillFromLists takes, matched as it matches, the database opened by open. An
// empty path is the default database; without open, a database or a DWZ list the entries stay
// empty. Throws Error for a database that cannot be read or a snapshot asked for that is not
// there.
std::vector<ListIdentity> IdentitiesFromLists(const ListOpener& open,
                                              const std::filesystem::path& path, const TrfFile& trf,
                                              const AssembledTournament& assembled,
                                              const std::optional<Date>& snapshot = std::nullopt);

}  // namespace pavona::tournament
