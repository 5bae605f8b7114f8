/*
 * Looks up a tournament's player in one rating list by trying keys from the strongest to the
 * weakest. Each lookup's rows are narrowed to the wanted source and handed to Decide, which
 * reduces them to no entry, one person or an ambiguous set. MatchPlayer moves on to the next key
 * only when the present one finds nothing.
 */
#include "lists/Match.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "base/Text.h"

namespace pavona::lists {

namespace {

// Several DWZ rows of one person (members of several clubs) carry the same values.
bool SamePerson(const Player& a, const Player& b) {
    if (a.source == RatingSystem::Fide) {
        return a.fideId == b.fideId;
    }
    // A missing value equals only another missing value, so a row with a DWZ and one without it
    // count as two persons.
    return std::tie(a.dwz, a.index, a.birthYear, a.fideId) ==
               std::tie(b.dwz, b.index, b.birthYear, b.fideId) &&
           base::NormalisedName(a.name) == base::NormalisedName(b.name);
}

std::vector<Player> FromSource(std::vector<Player> players, RatingSystem source) {
    std::erase_if(players, [&](const Player& p) { return p.source != source; });
    return players;
}

// None, one person, or more than one.
ListMatch Decide(std::vector<Player> found, MatchedBy by) {
    ListMatch match;
    match.by = by;
    if (found.empty()) {
        return match;
    }
    // Comparing with the first row is enough, since equality with it makes the rows equal to each
    // other. The empty case has returned above, so front() exists.
    const bool onePerson = std::all_of(
        found.begin(), found.end(), [&](const Player& p) { return SamePerson(p, found.front()); });
    if (onePerson) {
        match.outcome = ListMatch::Outcome::Found;
        match.player = std::move(found.front());
    } else {
        match.outcome = ListMatch::Outcome::Ambiguous;
        match.candidates = std::move(found);
    }
    return match;
}

// Nothing for an empty text, for one with other characters and for zero or less, so an ID of "0"
// is treated as no ID and the search goes on with the next key.
std::optional<std::int64_t> Number(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

ListMatch MatchPlayer(const Database& db, RatingSystem source, const Wanted& wanted) {
    if (const auto fideId = Number(wanted.fideId)) {
        ListMatch match = Decide(FromSource(db.FindByFideId(*fideId), source), MatchedBy::FideId);
        // Ambiguous is returned too: a weaker key must not settle what a stronger one left open.
        if (match.outcome != ListMatch::Outcome::NotFound) {
            return match;
        }
    }
    if (source == RatingSystem::Dwz && !wanted.nationalId.empty()) {
        ListMatch match = Decide(FromSource(db.Lookup(wanted.nationalId), RatingSystem::Dwz),
                                 MatchedBy::NationalId);
        if (match.outcome != ListMatch::Outcome::NotFound) {
            return match;
        }
    }
    if (!wanted.birthYear) {
        return {};
    }
    // Without a comma the whole name is the surname and the given name stays empty; substr accepts
    // npos as "to the end".
    const std::size_t comma = wanted.name.find(',');
    const std::string surname = base::NormalisedName(wanted.name.substr(0, comma));
    const std::string given = comma == std::string::npos
                                  ? std::string()
                                  : base::NormalisedName(wanted.name.substr(comma + 1));
    if (surname.empty()) {
        return {};
    }
    std::vector<Player> found = db.FindByFoldedName(surname, given, source);
    // The wanted year is known to be set here, so an entry without a year of birth differs from it
    // and drops out.
    std::erase_if(found, [&](const Player& p) { return p.birthYear != wanted.birthYear; });
    return Decide(std::move(found), MatchedBy::NameAndBirthYear);
}

std::string MatchedByText(MatchedBy by) {
    switch (by) {
        case MatchedBy::FideId:
            return "durch die FIDE-ID";
        case MatchedBy::NationalId:
            return "durch die Mitgliedsnummer";
        case MatchedBy::NameAndBirthYear:
            return "durch Name und Geburtsjahr";
    }
    return "";
}

}  // namespace pavona::lists
