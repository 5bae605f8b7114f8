/*
 * Turns the parsed tournament file and an optional players file into the engine's tournament,
 * records where values came from, and says what the chosen rules still lack. AssembleTournament
 * does the work: it counts games and checks dates, builds the players, links their games by index,
 * then lays the players file over them. Its players and sources vectors run in parallel, so one
 * index serves both. Assemble is the same result cut down to tournament and notices. MissingValues
 * runs on the finished result and judges by the recorded sources, so a value filled in later needs
 * its source changed too.
 */
#include "tournament/Assemble.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "base/Errors.h"
#include "base/Text.h"
#include "engine/PlayerFacts.h"

namespace pavona::tournament {

namespace {

// Packs a date into one integer that sorts as the calendar does: 29 June 2026 becomes 20260629,
// which is less than 20260701 for 1 July.
int DateKey(const Date& d) {
    return d.year * 10000 + d.month * 100 + d.day;
}

// Counts in two passes over the players: first the rated games, then whatever is left. The second
// pass needs the complete rated set to tell a truly unrated game from the unrated side of a rated
// one.
TournamentFacts Facts(const TrfFile& trf) {
    TournamentFacts f;
    f.name = trf.name;
    f.place = trf.place;
    f.startDay = trf.startDay;
    f.endDay = trf.endDay;
    f.lastRound = trf.LastRound();
    // The round count is the largest of three: dated rounds, the declared number and the longest
    // player line, so a file that understates one of them still gets enough rounds.
    std::size_t rounds = std::max(trf.roundDates.size(), static_cast<std::size_t>(trf.rounds));
    for (const TrfPlayer& p : trf.players) {
        rounds = std::max(rounds, p.rounds.size());
    }
    f.rounds = static_cast<int>(rounds);
    // Each game once, by round and both start numbers: a TRF game stands in both players' lines,
    // and a report's game may be rated for one side only ("0" against "-").
    using Game = std::tuple<int, int, int>;
    // Ordering the two start numbers gives both lines of a game the same key: in round 2, player 7
    // against 3 and player 3 against 7 both yield (2, 3, 7).
    const auto game = [](const TrfPlayer& p, const TrfRound& r) {
        return Game(r.number, std::min(p.startNumber, r.opponent),
                    std::max(p.startNumber, r.opponent));
    };
    // Filled from all lines before any unrated game is counted. With "-" in the first player's
    // line and "0" in the second's, a single pass would count a forfeit before meeting the rated
    // side.
    std::set<Game> rated;
    for (const TrfPlayer& p : trf.players) {
        for (const TrfRound& r : p.rounds) {
            if (r.opponent != 0 && IsRatedResult(r.result)) {
                rated.insert(game(p, r));
            }
        }
    }
    std::set<Game> unrated;
    for (const TrfPlayer& p : trf.players) {
        // Rounds missing at the end of a player's line count as unpaired: with 7 rounds and 5
        // entries he adds 2. The sizes are unsigned, and the min keeps the subtraction from
        // wrapping.
        f.unpaired += static_cast<int>(rounds - std::min(rounds, p.rounds.size()));
        for (const TrfRound& r : p.rounds) {
            if (IsRatedResult(r.result)) {
                continue;
            }
            if (r.opponent == 0) {
                // Without an opponent there is no second line to match, so each entry counts by
                // itself: a blank as unpaired, "+" or "-" as a forfeit, anything else as a bye.
                ++(r.result == ' '                      ? f.unpaired
                   : r.result == '+' || r.result == '-' ? f.forfeits
                                                        : f.byes);
            } else if (!rated.contains(game(p, r)) && unrated.insert(game(p, r)).second) {
                // Reached only when insert added the key, so the second player's line does not
                // count the game again: "+" against "-" makes one forfeit. The line met first
                // decides the kind.
                ++(r.result == '+' || r.result == '-' ? f.forfeits : f.underOneMove);
            }
        }
    }
    f.ratedGames = static_cast<int>(rated.size());
    return f;
}

// Dates that do not fit together: an end date other than the last round's, a start after it.
void CheckDates(const TrfFile& trf, std::vector<std::string>& notices) {
    const auto lastRound = trf.LastRound();
    // Compared only when both dates are there; a file that leaves one out gets no notice.
    if (lastRound && trf.endDay && !(*lastRound == *trf.endDay)) {
        // The federation's report names its fields otherwise, and dates its games, not rounds.
        notices.push_back(trf.report
                              ? trf.fileName + ": das Turnierende " + GermanDate(*trf.endDay) +
                                    " (endDate) ist nicht der Tag der letzten datierten Partie " +
                                    GermanDate(*lastRound) + "; es gilt die letzte Partie"
                              : trf.fileName + ": das Turnierende " + GermanDate(*trf.endDay) +
                                    " (052) ist nicht der Tag der letzten Runde " +
                                    GermanDate(*lastRound) + " (132); es gilt die letzte Runde");
    }
    const auto last = trf.LastDay();
    // Strictly later only, so a tournament that starts and ends on the same day passes.
    if (last && trf.startDay && DateKey(*trf.startDay) > DateKey(*last)) {
        notices.push_back(trf.fileName + ": der Turnierbeginn " + GermanDate(*trf.startDay) +
                          " (042) liegt nach dem letzten Tag " + GermanDate(*last));
    }
}

std::string Players(const Tournament& t, const std::vector<std::size_t>& which) {
    return " (" + PlayerList(t, which) + ")";
}

std::string Count(const std::vector<std::size_t>& which) {
    return std::to_string(which.size()) + " Spieler";
}

}  // namespace

// Takes positions in t.players, not start numbers; they are used unchecked and must be in range.
// An empty selection gives an empty string.
std::string PlayerList(const Tournament& t, const std::vector<std::size_t>& which) {
    std::string list;
    for (const std::size_t i : which) {
        const TournamentPlayer& p = t.players[i];
        list +=
            (list.empty() ? "" : "; ") + ("Nr. " + std::to_string(p.startNumber)) + " " + p.name;
    }
    return list;
}

AssembledTournament AssembleTournament(const TrfFile& trf, const PlayersFile* players) {
    AssembledTournament a;
    Tournament& t = a.tournament;
    a.facts = Facts(trf);
    // Notices keep a fixed order: the tournament file's own, the date checks, the players file's
    // own, then those on matching its lines.
    a.notices = trf.notices;
    CheckDates(trf, a.notices);
    t.name = trf.name;
    t.lastDay = trf.LastDay();

    std::map<int, int> indexOf;  // start number -> index into players
    std::map<std::string, int> byId;
    std::map<std::string, int> byName;  // -1: more than one player of that name
    for (const TrfPlayer& p : trf.players) {
        // The position this player is about to take. Exactly one source entry and one player are
        // appended per pass, which keeps both vectors in step; skipping either would shift all
        // later sources.
        const int index = static_cast<int>(t.players.size());
        indexOf[p.startNumber] = index;
        if (!p.fideId.empty()) {
            // emplace leaves an existing entry alone, so if a FIDE ID occurs twice the first
            // player keeps it.
            byId.emplace(p.fideId, index);
        }
        const auto [it, added] = byName.emplace(base::NormalisedName(p.name), index);
        if (!added) {
            // Marks the name as ambiguous for good: a third player of that name only sets -1
            // again.
            it->second = -1;
        }
        TournamentPlayer tp;
        tp.startNumber = p.startNumber;
        tp.name = p.name;
        tp.fideId = p.fideId;
        tp.fideRating = p.fideRating;
        tp.birthYear = p.birthYear;
        // The fallback value. The source stays Default, which is how MissingValues tells it from
        // an index of 1 that a file gave.
        tp.index = 1;
        PlayerSources& s = a.sources.emplace_back();
        if (p.fideRating) {
            s.fideRating = ValueSource::Trf;
        }
        if (p.birthYear) {
            s.birthYear = ValueSource::Trf;
        }
        t.players.push_back(std::move(tp));
    }
    // A separate pass, because an opponent may stand further down the file and indexOf must be
    // complete before games can refer to him.
    for (const TrfPlayer& p : trf.players) {
        TournamentPlayer& tp = t.players[static_cast<std::size_t>(indexOf[p.startNumber])];
        for (const TrfRound& r : p.rounds) {
            if (r.opponent != 0 && IsRatedResult(r.result)) {
                // Each player gets the game from his own line with his own points, so a game rated
                // for one side lands with that side only. An opponent number no player has makes
                // at() throw std::out_of_range.
                tp.games.push_back({indexOf.at(r.opponent), RatedPoints(r.result)});
            }
        }
    }
    for (const TrfNationalRating& n : trf.nationalRatings) {
        const auto i = static_cast<std::size_t>(indexOf.at(n.startNumber));
        // A record without a rating leaves the DWZ empty, and the source is then not set.
        t.players[i].dwz = n.rating;
        if (n.rating) {
            a.sources[i].dwz = ValueSource::Trf;
        }
    }

    if (players == nullptr) {
        return a;
    }
    a.notices.insert(a.notices.end(), players->notices.begin(), players->notices.end());
    std::map<int, int> matchedBy;  // player index -> line of the players file
    for (const CsvPlayer& c : players->players) {
        int index = -1;
        // The FIDE ID goes first and settles which of several namesakes is meant. An ID that
        // matches no player is no dead end: the name is tried next.
        if (!c.fideId.empty()) {
            if (const auto it = byId.find(c.fideId); it != byId.end()) {
                index = it->second;
            }
        }
        if (index < 0 && !c.name.empty()) {
            if (const auto it = byName.find(base::NormalisedName(c.name)); it != byName.end()) {
                index = it->second;
                // Found, but marked -1: several players share the name. The line is passed over
                // rather than given to one of them, and the players are collected again here to
                // name them in the notice.
                if (index < 0) {
                    std::vector<std::size_t> same;
                    for (std::size_t k = 0; k < t.players.size(); ++k) {
                        if (base::NormalisedName(t.players[k].name) ==
                            base::NormalisedName(c.name)) {
                            same.push_back(k);
                        }
                    }
                    a.notices.push_back(
                        players->fileName + ": Zeile " + std::to_string(c.line) + ": " +
                        base::Quoted(c.name) + " heißen mehrere Spieler des Turniers (" +
                        PlayerList(t, same) + "); ohne FIDE-ID nicht zuzuordnen, übergangen");
                    continue;
                }
            }
        }
        if (index < 0) {
            const std::string who = c.name.empty() ? "FIDE-ID " + c.fideId : base::Quoted(c.name);
            a.notices.push_back(players->fileName + ": Zeile " + std::to_string(c.line) + ": " +
                                who + " spielt in diesem Turnier nicht mit; übergangen");
            continue;
        }
        // Only lines that found a player get here. A second line for the same one stops the import
        // with both line numbers, instead of silently overwriting the first line's values.
        const auto [it, added] = matchedBy.emplace(index, c.line);
        if (!added) {
            throw base::InputError(
                players->fileName, c.line, 0,
                "der Spieler " + base::Quoted(t.players[static_cast<std::size_t>(index)].name) +
                    " steht schon in Zeile " + std::to_string(it->second));
        }
        TournamentPlayer& tp = t.players[static_cast<std::size_t>(index)];
        PlayerSources& s = a.sources[static_cast<std::size_t>(index)];
        // Values the tournament file may also supply are replaced only when the line has them, so
        // an empty field keeps the earlier value and its source.
        if (c.dwz) {
            tp.dwz = c.dwz;
            s.dwz = ValueSource::PlayersFile;
        }
        if (c.index) {
            tp.index = *c.index;
            s.index = ValueSource::PlayersFile;
        }
        if (c.birthYear) {
            tp.birthYear = c.birthYear;
            s.birthYear = ValueSource::PlayersFile;
        }
        // Assigned even when empty, since nothing before this sets a K and a player is reached at
        // most once.
        tp.fideK = c.fideK;
        if (c.fideK) {
            s.fideK = ValueSource::PlayersFile;
        }
        tp.leftover = c.leftover;
    }
    return a;
}

Tournament Assemble(const TrfFile& trf, const PlayersFile* players,
                    std::vector<std::string>& warnings) {
    AssembledTournament a = AssembleTournament(trf, players);
    // Appended, so warnings the caller has already gathered stay in front.
    warnings.insert(warnings.end(), a.notices.begin(), a.notices.end());
    return std::move(a.tournament);
}

std::vector<std::string> MissingValues(const AssembledTournament& assembled, RuleSetId rules) {
    const Tournament& t = assembled.tournament;
    const bool fide = Info(rules).fideRatings;
    std::vector<std::size_t> rated;
    std::vector<std::size_t> noIndex;
    std::vector<std::size_t> noBirthYear;
    std::vector<std::size_t> noK;
    bool ageCounts = false;  // someone's result depends on his age
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        const TournamentPlayer& p = t.players[i];
        const PlayerSources& s = assembled.sources[i];
        // Players without a rating in the system the rules use are left out of every list below;
        // if nobody has one, only the first message can appear.
        if (!(fide ? p.fideRating : p.dwz)) {
            continue;
        }
        rated.push_back(i);
        if (!fide && s.index == ValueSource::Default) {
            noIndex.push_back(i);
        }
        // Under FIDE a K from the players file leaves the age out; without one, K follows from
        // the Elo and the age, and whether he is new to the list (K 40) no file tells.
        if (fide && p.fideK) {
            continue;
        }
        if (fide) {
            noK.push_back(i);
        }
        if (s.birthYear == ValueSource::Default) {
            noBirthYear.push_back(i);
        } else {
            ageCounts = true;
        }
    }
    std::vector<std::string> missing;
    // With no players at all there is nothing to report, hence the second condition.
    if (rated.empty() && !t.players.empty()) {
        // What would supply them, in both programs' words.
        if (fide) {
            missing.push_back(
                "Keine Elo-Zahlen: die Turnierdatei enthält keine Elo; alle Spieler gelten als "
                "neu. Die Elo gibt die eingelesene FIDE-Liste (pavona-liste import; im Fenster "
                "„Bearbeiten → Aus Wertungsliste ergänzen“)");
        } else {
            // Asked only under DWZ rules: if anyone has an Elo, the message also points to the
            // rules that could use it.
            const bool elo = std::any_of(t.players.begin(), t.players.end(),
                                         [](const TournamentPlayer& p) { return p.fideRating; });
            missing.push_back(
                std::string("Keine Wertungszahlen: weder die Turnierdatei noch die Spielerdatei "
                            "enthält eine DWZ; alle Spieler gelten als neu. Die DWZ gibt eine "
                            "Spielerdatei (--spielerdatei; im Fenster „Datei → Spielerdatei "
                            "öffnen“) oder die eingelesene DWZ-Liste (pavona-liste import; im "
                            "Fenster „Bearbeiten → Aus Wertungsliste ergänzen“)") +
                (elo ? "; die Turnierdatei hat Elo-Zahlen: nach FIDE-Elo wertet --regeln fide "
                       "(im Fenster „Regelwerk“)"
                     : ""));
        }
    }
    if (!noIndex.empty()) {
        missing.push_back("Index fehlt für " + Count(noIndex) + ": gilt als 1" +
                          Players(t, noIndex));
    }
    if (!noK.empty()) {
        missing.push_back("K fehlt für " + Count(noK) +
                          ": gilt nach Elo und Alter (40 bis 18 Jahre unter 2300, 10 ab 2400, "
                          "sonst 20); ob einer mit weniger als 30 Partien neu in der Liste ist "
                          "(K 40), steht in keiner Datei" +
                          Players(t, noK));
    }
    if (!noBirthYear.empty()) {
        missing.push_back(
            "Geburtsjahr fehlt für " + Count(noBirthYear) +
            (fide ? std::string(": gilt als über 18")
                  : ": gilt als erwachsen, " + std::to_string(kAgeWithoutBirthYear) + " Jahre") +
            Players(t, noBirthYear));
    }
    if (!t.lastDay && ageCounts) {
        missing.push_back(
            "Kein Turnierdatum (weder 132 noch 052): das Alter zählt nach dem laufenden Jahr");
    }
    return missing;
}

}  // namespace pavona::tournament
