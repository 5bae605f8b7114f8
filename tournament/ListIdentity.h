#pragma once
// Who a tournament's players are in the federation's DWZ list, for the tournament report: the
// person's ID, club code, membership number and club, where a player is matched.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tournament/Assemble.h"
#include "tournament/ListJunction.h"
#include "tournament/TrfReader.h"

namespace pavona::tournament {

struct ListIdentity {
    std::string dsbId;  // the person's ID, "NU4005017"
    std::string vkz;    // "C0327"
    std::optional<int> clubNumber;
    std::string club;
};

// One entry per player (empty where the list has him not, or more than once), matched as the
// lists fill values (RatingLists::Find: FIDE ID, national ID, name with year of birth), the
// database opened by open. An empty path is the default database; without open, a database or a
// DWZ list the entries stay empty. Throws Error for a database that cannot be read.
std::vector<ListIdentity> IdentitiesFromLists(const ListOpener& open,
                                              const std::filesystem::path& path, const TrfFile& trf,
                                              const AssembledTournament& assembled);

}  // namespace pavona::tournament
