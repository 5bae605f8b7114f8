#pragma once
// The pipeline's junction to the rating lists: what a tournament's evaluation asks of them, in
// plain types. lists/ implements it (lists/TournamentLists.h) and the programs hand that
// implementation to the pipeline, so tournament/ knows nothing of lists/, and lists/ nothing of
// tournament/ but this header. Header-only: lists/ includes it without linking tournament/.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pavona::tournament {

// The list the rules read: the federation's DWZ list or FIDE's.
enum class ListKind { Dwz, Fide };

// A player as the tournament's files know him.
struct WantedPlayer {
    std::string name;        // "Müller, Hans"
    std::string fideId;      // digits; empty when none
    std::string nationalId;  // "C0327-1044"; empty when none
    std::optional<int> birthYear;
};

// A player's entry in the list; missing numbers and empty text where the list gives none.
struct ListEntry {
    std::string id;  // club ID "C0327-1044" (DWZ) or FIDE ID, as the notices name an entry
    std::optional<int> dwz;
    std::optional<int> index;
    std::optional<int> birthYear;
    std::optional<int> elo;
    std::optional<int> fideK;
    std::optional<int> lastEvaluationWeek;  // JJJJWW
    std::string personId;                   // "NU4005017"
    std::string clubCode;                   // "C0327"
    std::string membership;                 // "0044", as the list writes it
    std::string club;                       // the club's name
    // His first membership (the active one before a passive one) as the lists name it: "SK
    // Musterstadt 1920 (M0101)", the code alone without a clubs list.
    std::string clubText;
};

struct ListLookup {
    enum class Outcome { NotFound, Found, Ambiguous };
    Outcome outcome = Outcome::NotFound;
    std::string matchedBy;  // how, in the lists' words: "durch die FIDE-ID", …
    ListEntry entry;        // Found
    // Found in a list dated on or after the first round: his rating may already hold the
    // tournament.
    bool mayHoldTournament = false;
    std::vector<std::string> candidates;  // Ambiguous: the IDs of the entries that fit
};

// The snapshot of the list that counts for a tournament.
struct ChosenList {
    std::string date;      // "01.06.2026", as the messages show it
    std::string fileName;  // the file it was read from
    // Dated on or after the first round: a rating may already hold the tournament
    // (ListLookup::mayHoldTournament, player by player).
    bool notBefore = false;
};

// One kind of list in an opened database. Every error is an Error with its German message.
class RatingLists {
  public:
    virtual ~RatingLists() = default;

    // The database's file.
    virtual const std::filesystem::path& path() const = 0;
    // The latest snapshot of the kind's players dated before firstRound ("2026-06-01"; empty:
    // the latest of all), or, with chosenDate ("2026-06-01"), the one of that date (Error where
    // there is none); from then on the lookups read it. None: no list of the kind is imported.
    // Without a choice the lookups read the latest.
    virtual std::optional<ChosenList> Choose(std::string_view firstRound,
                                             std::string_view chosenDate) = 0;
    // The player's entry: by FIDE ID, national ID, then name with year of birth.
    virtual ListLookup Find(const WantedPlayer& wanted) const = 0;
    // The notice for the players (start number, name) whose rating in the chosen snapshot may
    // already hold the tournament.
    virtual std::string LaterListNotice(
        const std::vector<std::pair<int, std::string>>& players) const = 0;
};

// Opens the kind's lists in the database at path, read-only. An empty path is the default
// database; none there gives nullptr. Throws Error for a database that cannot be read.
using ListOpener =
    std::function<std::unique_ptr<RatingLists>(const std::filesystem::path& path, ListKind kind)>;

}  // namespace pavona::tournament
