/*
 * Answers the tournament side's questions about rating lists from one read-only database. Choose
 * picks the snapshot for a first round and puts it in use, and it comes before Find and
 * LaterListNotice, which depend on the snapshot and first round it remembers. Find then matches
 * one wanted player and translates the result into the tournament's own types.
 */
#include "lists/TournamentLists.h"

#include <string>
#include <utility>

#include "lists/Club.h"
#include "lists/Database.h"
#include "lists/ListChoice.h"
#include "lists/Match.h"

namespace pavona::lists {

namespace {

tournament::ListEntry EntryOf(const Player& p) {
    tournament::ListEntry e;
    e.id = p.id;
    e.dwz = p.dwz;
    e.index = p.index;
    e.birthYear = p.birthYear;
    e.elo = p.elo;
    e.fideK = p.fideK;
    e.lastEvaluationWeek = p.lastEvaluationWeek;
    e.personId = p.personId;
    e.clubCode = p.clubCode;
    e.membership = p.membership;
    e.club = p.club;
    // The text comes from the first membership; a player without any shows the bare club code, and
    // front() is never called on an empty list.
    e.clubText = p.memberships.empty() ? p.clubCode : ClubText(p.memberships.front());
    return e;
}

// Holds one database and one rating system for its whole life, while the snapshot can change with
// each successful Choose.
class Lists final : public tournament::RatingLists {
  public:
    Lists(const std::filesystem::path& path, RatingSystem source)
        : db_(path, Database::Mode::ReadOnly), source_(source) {}

    const std::filesystem::path& path() const override { return db_.path(); }

    std::optional<tournament::ChosenList> Choose(std::string_view firstRound,
                                                 std::string_view chosenDate) override {
        const SnapshotChoice choice = ChooseSnapshot(db_, source_, firstRound, chosenDate);
        // Without a fitting snapshot the members stay untouched, so an earlier choice remains in
        // force.
        if (!choice.snapshot) {
            return std::nullopt;
        }
        db_.Use(*choice.snapshot);
        snapshot_ = choice.snapshot;
        // Kept as an own string, because the view passed in may not outlive this call and Find
        // needs the date later.
        firstRound_ = firstRound;
        return tournament::ChosenList{GermanDate(choice.snapshot->listDate),
                                      choice.snapshot->fileName, choice.notBefore};
    }

    tournament::ListLookup Find(const tournament::WantedPlayer& wanted) const override {
        const ListMatch match = MatchPlayer(
            db_, source_, Wanted{wanted.name, wanted.fideId, wanted.nationalId, wanted.birthYear});
        // The entry is filled only for Found and the candidates only for Ambiguous; matchedBy is
        // set for every outcome.
        tournament::ListLookup lookup;
        lookup.matchedBy = MatchedByText(match.by);
        switch (match.outcome) {
            case ListMatch::Outcome::NotFound:
                lookup.outcome = tournament::ListLookup::Outcome::NotFound;
                break;
            case ListMatch::Outcome::Found:
                lookup.outcome = tournament::ListLookup::Outcome::Found;
                lookup.entry = EntryOf(match.player);
                // False as long as no snapshot has been chosen, whatever the player's data say.
                lookup.mayHoldTournament =
                    snapshot_ && MayHoldTournament(match.player, firstRound_);
                break;
            case ListMatch::Outcome::Ambiguous:
                lookup.outcome = tournament::ListLookup::Outcome::Ambiguous;
                for (const Player& c : match.candidates) {
                    // Only the ids are handed on, not whole entries, since no candidate has been
                    // settled on.
                    lookup.candidates.push_back(c.id);
                }
                break;
        }
        return lookup;
    }

    std::string LaterListNotice(
        const std::vector<std::pair<int, std::string>>& players) const override {
        // The qualification is needed: inside the class the bare name would find this member and
        // not the namespace's function.
        return snapshot_ ? lists::LaterListNotice(*snapshot_, players) : std::string();
    }

  private:
    Database db_;
    RatingSystem source_;
    std::optional<ListInfo> snapshot_;  // the one chosen
    std::string firstRound_;
};

}  // namespace

std::unique_ptr<tournament::RatingLists> OpenTournamentLists(const std::filesystem::path& path,
                                                             tournament::ListKind kind) {
    const std::filesystem::path file = path.empty() ? DefaultDatabasePath() : path;
    // With an error_code, exists returns false instead of throwing, so a default path that cannot
    // be examined also yields nullptr.
    std::error_code error;
    // Only the default database may be absent. A path the caller named goes on to the constructor
    // even if nothing stands there.
    if (path.empty() && !std::filesystem::exists(file, error)) {
        return nullptr;
    }
    // Any kind other than Fide is read as Dwz.
    return std::make_unique<Lists>(
        file, kind == tournament::ListKind::Fide ? RatingSystem::Fide : RatingSystem::Dwz);
}

}  // namespace pavona::lists
