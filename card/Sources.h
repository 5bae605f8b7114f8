#pragma once
// What a card is made of, from what the user has: the player and his start from the rating
// lists, his tournaments from tournament files (the whole tournament, the player found in it),
// and entries of Pavona2's store given a date.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card/Chain.h"
#include "lists/Database.h"

namespace pavona::card {

// Who the player is: any of his IDs, his name and year of birth.
struct PlayerKey {
    std::string name;  // "Muster, Max"
    std::string fideId;
    std::vector<std::string> ids;  // club ID "C0327-1044", person ID, the federation's number
    std::optional<int> birthYear;
};

// What the user typed: a number is a FIDE ID or the federation's player number, a text with a
// comma a name, anything else an ID of the DWZ list (club ID, person ID). Throws Error for an
// empty text.
PlayerKey KeyFromText(std::string_view text);

// The player's entry in the DWZ list: his start (DWZ, index, year of birth, the week of his last
// evaluation, the list's date), his official value, and his key completed. None when the list
// has no entry; Error when entries of different players fit. A name is looked up only with a
// year of birth.
struct ListEntry {
    PlayerKey key;
    Start start;
    OfficialValue official;
};
std::optional<ListEntry> FindInList(const lists::Database& db, const PlayerKey& key);

// The player's DWZ and index in every DWZ snapshot of the database that holds him, oldest
// first: the official points of his course. The snapshot in use stays the one it was.
std::vector<OfficialValue> OfficialValues(lists::Database& db, const PlayerKey& key);

// A tournament file (TRF) with its players file (empty: none), filled from the rating lists
// where they are used (database: empty for the default one, used where it exists), the player
// found by FIDE ID, an ID of the national record, or name and year of birth. Throws Error when
// the file cannot be read, names no last day, or holds the player not at all or twice.
struct FileEvent {
    Event event;
    std::vector<std::string> notices;  // the readers', the lists', what the file lacks
};
FileEvent EventFromFiles(const std::string& path, const std::string& playersPath,
                         const PlayerKey& key,
                         const std::optional<std::filesystem::path>& database);

// An entry of the store in Pavona2.ini (read, never written): its opponents, with the points
// and the day given for it. Throws Error when the file or the entry is not there (any more) or
// the points do not fit the games.
Event EventFromStore(const std::string& iniPath, std::string_view entry, const Date& lastDay,
                     double points);

// Games typed: opponents' ratings with the player's points in all; the score spread as wins, a
// draw and losses, which counts the same. Throws Error for points that do not fit.
std::vector<TypedGame> SpreadPoints(const std::vector<int>& opponents, double points);

// Games as the user types them: "1850:1 1920:0,5 2010:0", each the opponent's rating and the
// player's points. Throws Error naming the game that is none.
std::vector<TypedGame> ParseGames(std::string_view text);

// Games as the calculator takes them: the opponents' ratings ("1850 1920 2010") with the
// points in all, or each game with its points as ParseGames reads them (points then none or
// their sum). Throws Error for points that are missing or do not fit.
std::vector<TypedGame> GamesFrom(std::string_view text, std::optional<double> points);

// Writes a result file through the one atomic replace (links written through, devices written
// to, write-protected files refused); never over one of the inputs, by any name. Throws
// base::FileError or Error; the file is as it was then.
void WriteResult(const std::string& path, std::string_view bytes,
                 const std::vector<std::string>& inputs);

// "21.06.2026", "2026-06-21"; nothing for anything else.
std::optional<Date> ParseDay(std::string_view text);

}  // namespace pavona::card
