/*
 * Builds the players file as one string, a row per player, walking the players and the sources of
 * their values in step; small helpers turn missing numbers into empty fields and points into text.
 */
#include "tournament/WritePlayers.h"

#include <optional>

#include "base/Text.h"

namespace pavona::tournament {

namespace {

std::string Number(const std::optional<int>& value) {
    return value ? std::to_string(*value) : std::string();
}

// Exactly 0.5 gets a decimal comma, 1 or more becomes "1", and the rest "0".
std::string Points(double points) {
    return points == 0.5 ? "0,5" : points >= 1 ? "1" : "0";
}

}  // namespace

std::string FormatPlayersCsv(const AssembledTournament& a) {
    std::string out = "\xEF\xBB\xBFName;FIDE-ID;DWZ;Index;Geburtsjahr;K;Restpartien\r\n";
    for (std::size_t i = 0; i < a.tournament.players.size(); ++i) {
        const TournamentPlayer& p = a.tournament.players[i];
        // Paired by position, so sources must hold an entry for every player, in the same order.
        const PlayerSources& s = a.sources[i];
        std::string leftover;
        for (const LeftoverGame& g : p.leftover) {
            if (!leftover.empty()) {
                leftover += ' ';
            }
            // A draw against 1800 gives "1800:0,5"; spaces separate games, so the field holds no
            // semicolon and goes out unquoted.
            leftover += std::to_string(g.opponentRating) + ":" + Points(g.points);
        }
        const std::optional<int> index =
            p.dwz && s.index != ValueSource::Default ? std::optional<int>(p.index) : std::nullopt;
        const std::optional<int> birthYear =
            s.birthYear != ValueSource::Default ? p.birthYear : std::nullopt;
        out += base::CsvField(p.name) + ";" + base::CsvField(p.fideId) + ";" + Number(p.dwz) + ";" +
               Number(index) + ";" + Number(birthYear) + ";" + Number(p.fideK) + ";" + leftover +
               "\r\n";
    }
    return out;
}

}  // namespace pavona::tournament
