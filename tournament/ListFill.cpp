#include "tournament/ListFill.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "base/Errors.h"
#include "base/Numbers.h"
#include "engine/Errors.h"
#include "lists/Club.h"
#include "lists/Database.h"
#include "lists/ListChoice.h"
#include "lists/Match.h"

namespace pavona::tournament {

using lists::Database;
using lists::ListInfo;
using lists::ListMatch;
using lists::Player;
using lists::RatingSystem;
using lists::Wanted;

namespace {

constexpr auto kList = ValueSource::List;

// "SK Musterstadt 1920 (M0101)": his first membership, the active one before a passive one.
std::string ClubOf(const Player& entry) {
    return entry.memberships.empty() ? entry.clubCode : lists::ClubText(entry.memberships.front());
}

// What a player lacks that the list can give.
struct Needs {
    bool rating = false;  // DWZ, or Elo under FIDE
    bool index = false;
    bool fideK = false;
    bool birthYear = false;
    bool any() const { return rating || index || fideK || birthYear; }
};

Needs NeedsOf(const PlayerSources& s, bool fide) {
    Needs n;
    n.birthYear = s.birthYear == ValueSource::Default;
    if (fide) {
        n.rating = !s.fideRating;
        n.fideK = !s.fideK;
    } else {
        n.rating = !s.dwz;
        n.index = s.index == ValueSource::Default;
    }
    return n;
}

// Takes what the player lacks from the entry; true when anything was taken.
bool Take(const Player& entry, const Needs& needs, bool fide, TournamentPlayer& p,
          PlayerSources& s) {
    bool taken = false;
    if (needs.rating && fide && entry.elo) {
        p.fideRating = entry.elo;
        s.fideRating = kList;
        taken = true;
    }
    if (needs.rating && !fide && entry.dwz) {
        p.dwz = entry.dwz;
        s.dwz = kList;
        taken = true;
    }
    // An index without a DWZ means nothing.
    if (needs.index && entry.index && p.dwz) {
        p.index = *entry.index;
        s.index = kList;
        taken = true;
    }
    if (needs.fideK && entry.fideK) {
        p.fideK = entry.fideK;
        s.fideK = kList;
        taken = true;
    }
    if (needs.birthYear && entry.birthYear) {
        p.birthYear = entry.birthYear;
        s.birthYear = kList;
        taken = true;
    }
    return taken;
}

std::string NationalId(const TrfFile& trf, int startNumber) {
    for (const auto& record : trf.nationalRatings) {
        if (record.startNumber == startNumber && record.federation == "GER") {
            return record.nationalId;
        }
    }
    return "";
}

// The day of the first round: the earliest round date, else the start day; empty: none known.
std::string FirstRound(const TrfFile& trf) {
    std::optional<Date> first;
    for (const Date& d : trf.roundDates) {
        if (!first ||
            std::tie(d.year, d.month, d.day) < std::tie(first->year, first->month, first->day)) {
            first = d;
        }
    }
    if (!first) {
        first = trf.startDay;
    }
    return first ? IsoDate(*first) : "";
}

std::string Joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string text;
    for (const auto& t : texts) {
        text += (text.empty() ? "" : std::string(separator)) + t;
    }
    return text;
}

}  // namespace

ListFill FillFromLists(const std::filesystem::path& path, RuleSetId rules, const TrfFile& trf,
                       AssembledTournament& assembled, const std::optional<Date>& snapshot) {
    ListFill fill;
    const bool given = !path.empty();
    const std::filesystem::path file = given ? path : lists::DefaultDatabasePath();
    std::error_code error;
    if (!given && !std::filesystem::exists(file, error)) {
        return fill;
    }
    Database db = [&] {
        try {
            return Database(file, Database::Mode::ReadOnly);
        } catch (const Error& e) {
            if (given) {
                throw;
            }
            // The user named no database: tell him how to go without.
            throw Error(std::string(e.what()) + " (ohne die Wertungslisten: --ohne-liste)");
        }
    }();
    const bool fide = Info(rules).fideRatings;
    const RatingSystem source = fide ? RatingSystem::Fide : RatingSystem::Dwz;
    const std::string listName = fide ? "FIDE-Liste" : "DWZ-Liste";
    // The list that counts: the latest from before the first round, or the one asked for.
    const std::string firstRound = FirstRound(trf);
    const lists::SnapshotChoice choice =
        lists::ChooseSnapshot(db, source, firstRound, snapshot ? IsoDate(*snapshot) : "");
    if (!choice.snapshot) {
        if (given) {
            fill.notices.push_back("Die Datenbank " + base::Quoted(file.string()) +
                                   " enthält keine " + listName +
                                   "; aus ihr kommt kein Wert (Import mit „pavona-liste "
                                   "import“)");
        }
        return fill;
    }
    db.Use(*choice.snapshot);
    const ListInfo* list = &*choice.snapshot;
    std::vector<std::pair<int, std::string>> later;  // whose rating may hold this tournament
    std::vector<std::size_t> notFound;
    std::vector<std::string> ambiguous;
    Tournament& t = assembled.tournament;
    fill.clubs.assign(t.players.size(), std::string());
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        TournamentPlayer& p = t.players[i];
        PlayerSources& s = assembled.sources[i];
        const Needs needs = NeedsOf(s, fide);
        // Under the DWZ rules every player is looked up, for his club.
        if (!needs.any() && fide) {
            continue;
        }
        const Wanted wanted{p.name, p.fideId, NationalId(trf, p.startNumber), p.birthYear};
        const ListMatch match = lists::MatchPlayer(db, source, wanted);
        if (!fide && match.outcome == ListMatch::Outcome::Found) {
            fill.clubs[i] = ClubOf(match.player);
        }
        if (!needs.any()) {
            continue;
        }
        switch (match.outcome) {
            case ListMatch::Outcome::Found:
                if (Take(match.player, needs, fide, p, s)) {
                    ++fill.players;
                    const bool rating = fide ? s.fideRating == kList : s.dwz == kList;
                    if (choice.notBefore && rating &&
                        lists::MayHoldTournament(match.player, firstRound)) {
                        later.emplace_back(p.startNumber, p.name);
                    }
                }
                break;
            case ListMatch::Outcome::NotFound:
                notFound.push_back(i);
                break;
            case ListMatch::Outcome::Ambiguous: {
                std::vector<std::string> ids;
                for (const Player& c : match.candidates) {
                    ids.push_back(c.id);
                }
                ambiguous.push_back(PlayerList(t, {i}) + " (" + lists::MatchedByText(match.by) +
                                    " " + std::to_string(ids.size()) +
                                    " Einträge: " + Joined(ids, ", ") + ")");
                break;
            }
        }
    }
    if (!later.empty()) {
        fill.notices.push_back(lists::LaterListNotice(*list, later));
    }
    if (!notFound.empty()) {
        fill.notices.push_back("Nicht in der " + listName + " gefunden (" +
                               std::to_string(notFound.size()) +
                               " Spieler): " + PlayerList(t, notFound));
    }
    if (!ambiguous.empty()) {
        fill.notices.push_back(
            "In der " + listName +
            " nicht eindeutig, daher nichts übernommen: " + Joined(ambiguous, "; "));
    }
    if (fill.players > 0) {
        fill.list =
            listName + " vom " + lists::GermanDate(list->listDate) + " (" + list->fileName + ")";
    }
    return fill;
}

std::vector<ListIdentity> IdentitiesFromLists(const std::filesystem::path& path, const TrfFile& trf,
                                              const AssembledTournament& assembled,
                                              const std::optional<Date>& snapshot) {
    const Tournament& t = assembled.tournament;
    std::vector<ListIdentity> identities(t.players.size());
    const std::filesystem::path file = path.empty() ? lists::DefaultDatabasePath() : path;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return identities;
    }
    Database db(file, Database::Mode::ReadOnly);
    const lists::SnapshotChoice choice = lists::ChooseSnapshot(
        db, RatingSystem::Dwz, FirstRound(trf), snapshot ? IsoDate(*snapshot) : "");
    if (!choice.snapshot) {
        return identities;
    }
    db.Use(*choice.snapshot);
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        const TournamentPlayer& p = t.players[i];
        const ListMatch match = lists::MatchPlayer(
            db, RatingSystem::Dwz,
            Wanted{p.name, p.fideId, NationalId(trf, p.startNumber), p.birthYear});
        if (match.outcome != ListMatch::Outcome::Found) {
            continue;
        }
        ListIdentity& id = identities[i];
        id.dsbId = match.player.personId;
        id.vkz = match.player.clubCode;
        const auto number = base::ParseWhole(match.player.membership);
        if (number && *number >= 1 && *number <= 99999) {
            id.clubNumber = number;
        }
        id.club = match.player.club;
    }
    return identities;
}

}  // namespace pavona::tournament
