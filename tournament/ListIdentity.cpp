#include "tournament/ListIdentity.h"

#include <algorithm>

#include "base/Errors.h"
#include "base/Numbers.h"
#include "lists/Database.h"
#include "lists/Match.h"

namespace pavona::tournament {

std::vector<ListIdentity> IdentitiesFromLists(const std::filesystem::path& path, const TrfFile& trf,
                                              const AssembledTournament& assembled) {
    const Tournament& t = assembled.tournament;
    std::vector<ListIdentity> identities(t.players.size());
    const std::filesystem::path file = path.empty() ? lists::DefaultDatabasePath() : path;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return identities;
    }
    const lists::Database db(file, lists::Database::Mode::ReadOnly);
    const auto status = db.Status();
    if (std::none_of(status.begin(), status.end(), [](const lists::ListInfo& l) {
            return l.source == lists::RatingSystem::Dwz;
        })) {
        return identities;
    }
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        const TournamentPlayer& p = t.players[i];
        std::string national;
        for (const TrfNationalRating& n : trf.nationalRatings) {
            if (n.startNumber == p.startNumber && n.federation == "GER") {
                national = n.nationalId;
            }
        }
        const lists::ListMatch match = lists::MatchPlayer(
            db, lists::RatingSystem::Dwz, lists::Wanted{p.name, p.fideId, national, p.birthYear});
        if (match.outcome != lists::ListMatch::Outcome::Found) {
            continue;
        }
        ListIdentity& id = identities[i];
        const lists::Player& entry = match.player;
        id.dsbId = entry.personId;
        id.vkz = entry.clubCode;
        const auto number = base::ParseWhole(entry.membership);
        if (number && *number >= 1 && *number <= 99999) {
            id.clubNumber = number;
        }
        id.club = entry.club;
    }
    return identities;
}

}  // namespace pavona::tournament
