/*
 * Completes an assembled tournament from a rating list and looks up who its players are in the DWZ
 * list. Both entry points open the database through the ListOpener, let Choose fix the snapshot
 * from the day of the first round, and then ask Find player by player; Choose has to come first
 * because the lookups read the snapshot it picked. When filling, NeedsOf works out from
 * PlayerSources what is missing, and Take copies just that and marks its source, so values the
 * files gave stay as they are. Players without a clear match are collected in the loop and turned
 * into notices after it.
 */
#include "tournament/ListFill.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "base/Errors.h"
#include "base/Numbers.h"
#include "engine/Errors.h"

namespace pavona::tournament {

namespace {

constexpr auto kList = ValueSource::List;

// What a player lacks that the list can give.
struct Needs {
    bool rating = false;  // DWZ, or Elo under FIDE
    // Asked for only under the DWZ rules, as fideK is only under FIDE's, so the two are not set
    // together.
    bool index = false;
    bool fideK = false;
    bool birthYear = false;
    bool any() const { return rating || index || fideK || birthYear; }
};

// Goes by the recorded sources, not the values: a year of birth or index may hold a default that
// no file gave, which counts as missing. Ratings and K count as missing when they have no source
// at all.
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
bool Take(const ListEntry& entry, const Needs& needs, bool fide, TournamentPlayer& p,
          PlayerSources& s) {
    // The tests are independent, so an entry that gives only some of the wanted values still hands
    // over those. Value and source mark change together.
    bool taken = false;
    if (needs.rating && fide && entry.elo) {
        p.fideRating = entry.elo;
        s.fideRating = kList;
        taken = true;
    }
    // Has to stay ahead of the index, whose test reads p.dwz. A player with neither value and an
    // entry of 1850 and 45 gets the DWZ here and then passes that test; from an entry with an
    // index alone he takes nothing unless a file gave him a DWZ.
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

// The first matching record wins. Empty text stands for no national ID, as WantedPlayer expects.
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
        // std::tie compares year, then month, then day, so the round dates may come in any order.
        if (!first ||
            std::tie(d.year, d.month, d.day) < std::tie(first->year, first->month, first->day)) {
            first = d;
        }
    }
    // The start day counts only without a single round date; it does not compete with them, even
    // when it is earlier.
    if (!first) {
        first = trf.startDay;
    }
    return first ? IsoDate(*first) : "";
}

// The separator goes before a text once something is there already: "a" and "b" with ", " give "a,
// b", and an empty list gives empty text.
std::string Joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string text;
    for (const auto& t : texts) {
        text += (text.empty() ? "" : std::string(separator)) + t;
    }
    return text;
}

}  // namespace

// Sources and players are read with the same index, so assembled.sources needs an entry for each
// player. Opening and choosing come before the first player is touched, so an Error from either
// leaves assembled unchanged.
ListFill FillFromLists(const ListOpener& open, const std::filesystem::path& path, RuleSetId rules,
                       const TrfFile& trf, AssembledTournament& assembled,
                       const std::optional<Date>& snapshot) {
    ListFill fill;
    if (!open) {
        return fill;
    }
    // Decides how strict the call is: a named database that lacks the list earns a notice, the
    // default one is passed over silently.
    const bool given = !path.empty();
    const bool fide = Info(rules).fideRatings;
    const std::unique_ptr<RatingLists> lists = [&] {
        try {
            return open(path, fide ? ListKind::Fide : ListKind::Dwz);
        } catch (const Error& e) {
            if (given) {
                throw;
            }
            // The user named no database: tell him how to go without.
            throw Error(std::string(e.what()) + " (ohne die Wertungslisten: --ohne-liste)");
        }
    }();
    if (!lists) {
        return fill;
    }
    const std::string listName = fide ? "FIDE-Liste" : "DWZ-Liste";
    // The list that counts: the latest from before the first round, or the one asked for.
    const std::string firstRound = FirstRound(trf);
    // Called for its effect too: from here on Find reads the chosen snapshot. An empty second
    // argument means that no particular day was asked for.
    const std::optional<ChosenList> list =
        lists->Choose(firstRound, snapshot ? IsoDate(*snapshot) : "");
    if (!list) {
        if (given) {
            fill.notices.push_back("Die Datenbank " + base::Quoted(lists->path().string()) +
                                   " enthält keine " + listName +
                                   "; aus ihr kommt kein Wert (Import mit „pavona-liste "
                                   "import“)");
        }
        return fill;
    }
    std::vector<std::pair<int, std::string>> later;  // whose rating may hold this tournament
    std::vector<std::size_t> notFound;
    std::vector<std::string> ambiguous;
    Tournament& t = assembled.tournament;
    // Sized only now, so after the early returns above clubs has no elements at all, not one empty
    // text per player.
    fill.clubs.assign(t.players.size(), std::string());
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        TournamentPlayer& p = t.players[i];
        PlayerSources& s = assembled.sources[i];
        const Needs needs = NeedsOf(s, fide);
        // Under the DWZ rules every player is looked up, for his club.
        if (!needs.any() && fide) {
            continue;
        }
        const WantedPlayer wanted{p.name, p.fideId, NationalId(trf, p.startNumber), p.birthYear};
        const ListLookup match = lists->Find(wanted);
        if (!fide && match.outcome == ListLookup::Outcome::Found) {
            fill.clubs[i] = match.entry.clubText;
        }
        // A player who lacks nothing stops here once his club is noted, so he is not reported as
        // missing or ambiguous.
        if (!needs.any()) {
            continue;
        }
        switch (match.outcome) {
            case ListLookup::Outcome::Found:
                // Counts a player once however many values he took. One who is found but whose
                // entry has nothing he lacks is neither counted nor noticed.
                if (Take(match.entry, needs, fide, p, s)) {
                    ++fill.players;
                    // Read after Take, which sets the mark. A player who took only a year of birth
                    // has no list rating that could hold the tournament, so he stays out of the
                    // notice.
                    const bool rating = fide ? s.fideRating == kList : s.dwz == kList;
                    if (list->notBefore && rating && match.mayHoldTournament) {
                        later.emplace_back(p.startNumber, p.name);
                    }
                }
                break;
            case ListLookup::Outcome::NotFound:
                notFound.push_back(i);
                break;
            case ListLookup::Outcome::Ambiguous: {
                const std::vector<std::string>& ids = match.candidates;
                ambiguous.push_back(PlayerList(t, {i}) + " (" + match.matchedBy + " " +
                                    std::to_string(ids.size()) + " Einträge: " + Joined(ids, ", ") +
                                    ")");
                break;
            }
        }
    }
    if (!later.empty()) {
        fill.notices.push_back(lists->LaterListNotice(later));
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
    // The list is named only when it gave a value; clubs found alone leave the text empty.
    if (fill.players > 0) {
        fill.list = listName + " vom " + list->date + " (" + list->fileName + ")";
    }
    return fill;
}

// Reads the DWZ list whatever rules the tournament is rated by. The result gets its full size
// first, so the early returns also give one empty entry per player.
std::vector<ListIdentity> IdentitiesFromLists(const ListOpener& open,
                                              const std::filesystem::path& path, const TrfFile& trf,
                                              const AssembledTournament& assembled,
                                              const std::optional<Date>& snapshot) {
    const Tournament& t = assembled.tournament;
    std::vector<ListIdentity> identities(t.players.size());
    // A database named that is not there leaves the report without the list, as none does.
    std::error_code error;
    // With an error_code, exists returns false on a failure instead of throwing. An empty path
    // skips the test, since it stands for the default database.
    if (!open || (!path.empty() && !std::filesystem::exists(path, error))) {
        return identities;
    }
    const std::unique_ptr<RatingLists> lists = open(path, ListKind::Dwz);
    if (!lists || !lists->Choose(FirstRound(trf), snapshot ? IsoDate(*snapshot) : "")) {
        return identities;
    }
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        const TournamentPlayer& p = t.players[i];
        const ListLookup match = lists->Find(
            WantedPlayer{p.name, p.fideId, NationalId(trf, p.startNumber), p.birthYear});
        if (match.outcome != ListLookup::Outcome::Found) {
            continue;
        }
        ListIdentity& id = identities[i];
        id.dsbId = match.entry.personId;
        id.vkz = match.entry.clubCode;
        const auto number = base::ParseWhole(match.entry.membership);
        // The bounds apply to the number alone: with 0 or 100000 clubNumber stays empty, while the
        // other fields are filled.
        if (number && *number >= 1 && *number <= 99999) {
            id.clubNumber = number;
        }
        id.club = match.entry.club;
    }
    return identities;
}

}  // namespace pavona::tournament
