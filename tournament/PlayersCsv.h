#pragma once
// The players file: what a TRF file lacks (DWZ, index, birth year, FIDE K, games from earlier
// tournaments), one player a line under a header line. Separator ";" or ",", found from the
// header; UTF-8 with or without BOM, or Windows-1252; fields may be quoted ("…", "" inside).
//
// Columns, in any order, names without regard to case (others are noted and passed over):
//   Name, FIDE-ID, DWZ (also "1850-45": rating and index), Index, Geburtsjahr, K, Restpartien
//   ("1750:1 1820:0,5": opponent's rating and own points of each earlier game).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Tournament.h"

namespace pavona::tournament {

struct CsvPlayer {
    int line = 0;
    std::string name;
    std::string fideId;
    std::optional<int> dwz;
    std::optional<int> index;
    std::optional<int> birthYear;
    std::optional<int> fideK;
    std::vector<LeftoverGame> leftover;
};

struct PlayersFile {
    std::string fileName;
    std::vector<CsvPlayer> players;
    // What was passed over, with its place: columns of unknown names, an unreadable year of
    // birth or FIDE ID (read as none).
    std::vector<std::string> notices;
};

// Throws base::InputError naming the file, line and column of the first flaw in what the evaluation
// needs (DWZ, index, K, earlier games, the line's name or FIDE ID).
PlayersFile ReadPlayersCsv(std::string_view bytes, std::string_view fileName);

}  // namespace pavona::tournament
