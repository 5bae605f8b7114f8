/*
 * Works out how many rounds are left and, while some are, asks ForecastInTournament for each
 * player's forecast. The file supplies rounds and pairings, the tournament and its result the
 * ratings side; both are walked with the same index, so their players must stand in the same
 * order.
 */
#include "tournament/Forecasts.h"

#include <algorithm>
#include <set>
#include <utility>

namespace pavona::tournament {

TournamentForecast ForecastRemainingRounds(const TrfFile& file, const Tournament& tournament,
                                           const TournamentResult& result,
                                           std::optional<int> target) {
    TournamentForecast out;
    const std::size_t count = tournament.players.size();
    std::size_t rounds = file.roundDates.size();
    for (const TrfPlayer& p : file.players) {
        rounds = std::max(rounds, p.rounds.size());
    }
    out.rounds = static_cast<int>(rounds);
    // 10 players need 9 rounds. An odd field also passes with one round more, as somebody sits out
    // each time: 9 players in 8 or 9 rounds.
    const bool roundRobin =
        count > 1 && (rounds == count - 1 || (count % 2 == 1 && rounds == count));
    out.roundRobin = roundRobin;
    // Maps start numbers to indices into file.players; numbers nobody has stay at -1.
    std::vector<int> indexOf(1, -1);
    for (std::size_t i = 0; i < file.players.size(); ++i) {
        const auto n = static_cast<std::size_t>(file.players[i].startNumber);
        if (indexOf.size() <= n) {
            indexOf.resize(n + 1, -1);
        }
        indexOf[n] = static_cast<int>(i);
    }
    int lastPlayed = 0;
    for (const TrfPlayer& p : file.players) {
        for (const TrfRound& r : p.rounds) {
            if (r.opponent != 0 || r.result != ' ') {
                lastPlayed = std::max(lastPlayed, r.number);
            }
        }
    }
    // With 9 rounds and the last entry in round 6, 3 remain.
    const int remaining = std::max(0, out.rounds - lastPlayed);
    out.running = remaining > 0 && count > 0;
    out.players.assign(count, {});
    for (std::size_t i = 0; i < count && out.running; ++i) {
        const TrfPlayer& line = file.players[i];
        std::set<int> met;
        for (const TrfRound& r : line.rounds) {
            if (r.opponent != 0) {
                met.insert(r.opponent);
            }
        }
        PlayerForecast& f = out.players[i];
        f.remaining = remaining;
        std::vector<int> opponents;
        int atAverage = f.remaining;
        if (roundRobin) {
            // The opponents left can differ from f.remaining: with 5 players in 5 rounds, someone
            // who met two in the first two rounds has 2 left, though 3 rounds remain.
            for (const TrfPlayer& other : file.players) {
                if (other.startNumber != line.startNumber && !met.contains(other.startNumber)) {
                    opponents.push_back(indexOf[static_cast<std::size_t>(other.startNumber)]);
                }
            }
            f.paired = true;
            atAverage = 0;
        }
        f.forecast = ForecastInTournament(tournament, result, i, opponents, atAverage, target);
        f.opponents = std::move(opponents);
    }
    return out;
}

}  // namespace pavona::tournament
