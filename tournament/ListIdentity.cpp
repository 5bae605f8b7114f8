/*
 * Looks up each player of a tournament in the DWZ list and copies person ID, club code, membership
 * number and club from the entry. The result runs parallel to the tournament's players, and an
 * entry is filled only when Find reports a single match.
 */
#include "tournament/ListIdentity.h"

#include "base/Errors.h"
#include "base/Numbers.h"

namespace pavona::tournament {

std::vector<ListIdentity> IdentitiesFromLists(const ListOpener& open,
                                              const std::filesystem::path& path, const TrfFile& trf,
                                              const AssembledTournament& assembled) {
    const Tournament& t = assembled.tournament;
    std::vector<ListIdentity> identities(t.players.size());
    // A database named that is not there leaves the report without the list, as none does.
    std::error_code error;
    if (!open || (!path.empty() && !std::filesystem::exists(path, error))) {
        return identities;
    }
    const std::unique_ptr<RatingLists> lists = open(path, ListKind::Dwz);
    if (!lists || !lists->Holds()) {
        return identities;
    }
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        const TournamentPlayer& p = t.players[i];
        std::string national;
        // Runs through to the end, so of several GER records for one start number the last one
        // counts.
        for (const TrfNationalRating& n : trf.nationalRatings) {
            if (n.startNumber == p.startNumber && n.federation == "GER") {
                national = n.nationalId;
            }
        }
        const ListLookup match = lists->Find(WantedPlayer{p.name, p.fideId, national, p.birthYear});
        if (match.outcome != ListLookup::Outcome::Found) {
            continue;
        }
        ListIdentity& id = identities[i];
        const ListEntry& entry = match.entry;
        id.dsbId = entry.personId;
        id.vkz = entry.clubCode;
        const auto number = base::ParseWhole(entry.membership);
        // A membership that is no number, or lies outside 1 to 99999, leaves just clubNumber
        // empty; the other fields do not depend on it.
        if (number && *number >= 1 && *number <= 99999) {
            id.clubNumber = number;
        }
        id.club = entry.club;
    }
    return identities;
}

}  // namespace pavona::tournament
