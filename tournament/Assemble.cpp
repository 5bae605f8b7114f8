#include "tournament/Assemble.h"

#include <map>

#include "tournament/Errors.h"
#include "tournament/Text.h"

namespace pavona::auswertung {

Tournament Assemble(const TrfFile& trf, const PlayersFile* players,
                    std::vector<std::string>& warnings) {
    Tournament t;
    t.name = trf.name;
    t.lastDay = trf.LastDay();

    std::map<int, int> indexOf;  // start number -> index into players
    std::map<std::string, int> byId;
    std::map<std::string, int> byName;  // -1: more than one player of that name
    for (const TrfPlayer& p : trf.players) {
        const int index = static_cast<int>(t.players.size());
        indexOf[p.startNumber] = index;
        if (!p.fideId.empty()) {
            byId.emplace(p.fideId, index);
        }
        const auto [it, added] = byName.emplace(NormalisedName(p.name), index);
        if (!added) {
            it->second = -1;
        }
        TournamentPlayer tp;
        tp.startNumber = p.startNumber;
        tp.name = p.name;
        tp.fideId = p.fideId;
        tp.fideRating = p.fideRating;
        tp.birthYear = p.birthYear;
        t.players.push_back(std::move(tp));
    }
    for (const TrfPlayer& p : trf.players) {
        TournamentPlayer& tp = t.players[static_cast<std::size_t>(indexOf[p.startNumber])];
        for (const TrfRound& r : p.rounds) {
            if (r.opponent != 0 && IsRatedResult(r.result)) {
                tp.games.push_back({indexOf.at(r.opponent), RatedPoints(r.result)});
            }
        }
    }
    for (const TrfNationalRating& n : trf.nationalRatings) {
        t.players[static_cast<std::size_t>(indexOf.at(n.startNumber))].dwz = n.rating;
    }

    if (players == nullptr) {
        return t;
    }
    std::map<int, int> matchedBy;  // player index -> line of the players file
    for (const CsvPlayer& c : players->players) {
        int index = -1;
        if (!c.fideId.empty()) {
            if (const auto it = byId.find(c.fideId); it != byId.end()) {
                index = it->second;
            }
        }
        if (index < 0 && !c.name.empty()) {
            if (const auto it = byName.find(NormalisedName(c.name)); it != byName.end()) {
                index = it->second;
                if (index < 0) {
                    warnings.push_back(players->fileName + ": Zeile " + std::to_string(c.line) +
                                       ": " + Quoted(c.name) +
                                       " heißen mehrere Spieler des Turniers; ohne FIDE-ID "
                                       "nicht zuzuordnen, übergangen");
                    continue;
                }
            }
        }
        if (index < 0) {
            const std::string who = c.name.empty() ? "FIDE-ID " + c.fideId : Quoted(c.name);
            warnings.push_back(players->fileName + ": Zeile " + std::to_string(c.line) + ": " +
                               who + " spielt in diesem Turnier nicht mit; übergangen");
            continue;
        }
        const auto [it, added] = matchedBy.emplace(index, c.line);
        if (!added) {
            throw InputError(players->fileName, c.line, 0,
                             "der Spieler " +
                                 Quoted(t.players[static_cast<std::size_t>(index)].name) +
                                 " steht schon in Zeile " + std::to_string(it->second));
        }
        TournamentPlayer& tp = t.players[static_cast<std::size_t>(index)];
        if (c.dwz) {
            tp.dwz = c.dwz;
        }
        if (c.index) {
            tp.index = *c.index;
        }
        if (c.birthYear) {
            tp.birthYear = c.birthYear;
        }
        tp.fideK = c.fideK;
        tp.leftover = c.leftover;
    }
    return t;
}

}  // namespace pavona::auswertung
