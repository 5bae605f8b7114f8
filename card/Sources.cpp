/*
 * Turns what the user supplies (an ID or a name, tournament files, a store entry, typed games)
 * into the key, start values and events a card is built from. A typed text becomes a PlayerKey;
 * FindInList looks it up in the DWZ list and hands back a fuller key, and EventFromFiles uses such
 * a key to pick one player out of a whole tournament. Store entries and typed games need no
 * player: they end as opponents' ratings with points. A player missing from the list gives an
 * empty result, one missing from a tournament file an Error.
 */
#include "card/Sources.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "base/Errors.h"
#include "base/Files.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "lists/Match.h"
#include "lists/TournamentLists.h"
#include "settings/ProfileFile.h"
#include "settings/StoreEntry.h"
#include "tournament/Evaluation.h"

namespace pavona::card {

namespace {

// An empty text is refused explicitly, because all_of alone would accept it. Comparing with '0'
// and '9' keeps signs, blanks and the locale out of it.
bool AllDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// IDs compare without case, blanks and leading zeros of the membership number.
std::string IdKey(std::string_view id) {
    std::string out;
    for (char c : base::Trim(id)) {
        if (c != ' ') {
            // The cast to unsigned char is needed because toupper is undefined for negative char
            // values, which bytes outside ASCII can have.
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    // Strips zeros right after the first dash but always leaves one character: "c0327-0044"
    // becomes "C0327-44", and "C0327-0000" becomes "C0327-0". An ID without a dash keeps its
    // zeros.
    const std::size_t dash = out.find('-');
    if (dash != std::string::npos) {
        std::size_t digits = dash + 1;
        while (digits + 1 < out.size() && out[digits] == '0') {
            ++digits;
        }
        out.erase(dash + 1, digits - dash - 1);
    }
    return out;
}

// Wording for error messages: the name is preferred, then the FIDE ID, then the first of the other
// IDs. A key typed as a bare number is therefore described by its FIDE ID.
std::string Describe(const PlayerKey& key) {
    if (!key.name.empty()) {
        return base::Quoted(key.name) +
               (key.birthYear ? " (geboren " + std::to_string(*key.birthYear) + ")" : "");
    }
    if (!key.fideId.empty()) {
        return "mit der FIDE-ID " + key.fideId;
    }
    return key.ids.empty() ? "ohne Angaben" : "mit der ID " + key.ids.front();
}

}  // namespace

// The comma is tested before the digits, so any text with a comma is taken as a name. The year of
// birth stays empty here; EventFromFiles matches a name only when the key also has that year.
PlayerKey KeyFromText(std::string_view text) {
    const std::string t(base::Trim(text));
    if (t.empty()) {
        throw Error("Der Spieler fehlt: eine ID oder „Name, Vorname“ angeben");
    }
    PlayerKey key;
    if (t.find(',') != std::string::npos) {
        key.name = t;
    } else if (AllDigits(t)) {
        // A bare number does not tell which kind of ID it is, so it goes into both places and the
        // lookups try it as either.
        key.fideId = t;
        key.ids.push_back(t);
    } else {
        key.ids.push_back(t);
    }
    return key;
}

// Tries the IDs, then the FIDE ID, then the name, and moves on only while nothing has been found.
// The rows that come out must all describe one person before the entry is built from the first of
// them.
std::optional<ListEntry> FindInList(const lists::Database& db, const PlayerKey& key) {
    std::vector<lists::Player> found;
    for (const std::string& id : key.ids) {
        for (lists::Player& p : db.Lookup(id)) {
            // A lookup can return players of another rating system too; only DWZ rows may supply
            // the start values.
            if (p.source == lists::RatingSystem::Dwz) {
                found.push_back(std::move(p));
            }
        }
        // The first ID with a DWZ row settles the search, so the order of key.ids matters and
        // later IDs are not consulted.
        if (!found.empty()) {
            break;
        }
    }
    if (found.empty() && !key.fideId.empty()) {
        for (lists::Player& p : db.Lookup(key.fideId)) {
            if (p.source == lists::RatingSystem::Dwz) {
                found.push_back(std::move(p));
            }
        }
    }
    if (found.empty() && !key.name.empty()) {
        lists::Wanted wanted;
        wanted.name = key.name;
        wanted.birthYear = key.birthYear;
        const lists::ListMatch m = lists::MatchPlayer(db, lists::RatingSystem::Dwz, wanted);
        // Several people with different values are an Error rather than a choice. An outcome that
        // is neither Ambiguous nor Found leaves the list empty, and the caller gets no entry.
        if (m.outcome == lists::ListMatch::Outcome::Ambiguous) {
            throw Error("Der Spieler " + Describe(key) +
                        " steht mehrfach mit verschiedenen Werten "
                        "in der DWZ-Liste; bitte mit seiner ID angeben");
        }
        if (m.outcome == lists::ListMatch::Outcome::Found) {
            found.push_back(m.player);
        }
    }
    if (found.empty()) {
        return std::nullopt;
    }
    // Club rows of one person carry the same values.
    const lists::Player& p = found.front();
    // Names are compared in normalised form, so a mere difference in spelling that normalising
    // removes does not count as another person. A difference in rating, index or year of birth
    // does.
    for (const lists::Player& q : found) {
        if (q.dwz != p.dwz || q.index != p.index || q.birthYear != p.birthYear ||
            base::NormalisedName(q.name) != base::NormalisedName(p.name)) {
            throw Error("Zur ID " + (key.ids.empty() ? key.fideId : key.ids.front()) +
                        " passen verschiedene Spieler der DWZ-Liste (" + p.name + ", " + q.name +
                        ")");
        }
    }
    ListEntry e;
    e.key.name = p.name;
    e.key.birthYear = p.birthYear;
    if (p.fideId) {
        e.key.fideId = std::to_string(*p.fideId);
    }
    // Takes the ID of every row, not just the first: someone listed under two clubs can then be
    // recognised in a tournament file by either club's ID.
    for (const lists::Player& q : found) {
        if (!q.id.empty()) {
            e.key.ids.push_back(q.id);
        }
    }
    if (!p.personId.empty()) {
        e.key.ids.push_back(p.personId);
    }
    if (!p.federationId.empty()) {
        e.key.ids.push_back(p.federationId);
    }
    e.start.dwz = p.dwz;
    // An index means nothing without a rating, so it is dropped when the list has no DWZ.
    e.start.index = p.dwz ? p.index : std::nullopt;
    e.start.birthYear = p.birthYear;
    e.start.listDate = ParseDay(p.listDate);
    // The week of the last evaluation, JJJJWW; lists before 2026 give it as text only.
    std::optional<int> week = p.lastEvaluationWeek;
    // The text is read only if the numeric field is empty and exactly six characters are there, as
    // in "202607", which gives 202607.
    if (!week && p.lastEvaluation.size() == 6) {
        week = base::ParseWhole(p.lastEvaluation);
    }
    if (week) {
        e.start.lastEvaluation = SundayOfWeek(*week);
    }
    // An official value needs both a rating and a readable list date. Otherwise e.official stays
    // as constructed, and OfficialValues takes only values above 0.
    if (p.dwz && e.start.listDate) {
        e.official = {*e.start.listDate, *p.dwz, p.index,
                      "DWZ-Liste vom " + lists::GermanDate(p.listDate)};
    }
    return e;
}

std::vector<OfficialValue> OfficialValues(lists::Database& db, const PlayerKey& key) {
    std::vector<OfficialValue> out;
    // Remembered before the loop, because the loop switches the database from one snapshot to the
    // next.
    const std::optional<lists::ListInfo> inUse = db.InUse(lists::RatingSystem::Dwz);
    for (const lists::ListInfo& snapshot : db.Snapshots()) {
        if (snapshot.key != "dwz") {
            continue;
        }
        // FindInList searches whatever snapshot is in use, so the switch has to come before the
        // call.
        db.Use(snapshot);
        try {
            const std::optional<ListEntry> e = FindInList(db, key);
            if (e && e->official.dwz > 0) {
                out.push_back(e->official);
            }
        } catch (const Error&) {
            // Entries of different players in an old list: no official value from it.
        }
    }
    if (inUse) {
        db.Use(*inUse);
    }
    // Sorted by the date of each value, so the result does not depend on the order in which the
    // database names its snapshots.
    std::sort(out.begin(), out.end(), [](const OfficialValue& a, const OfficialValue& b) {
        return DayNumber(a.date) < DayNumber(b.date);
    });
    return out;
}

// Evaluates the file, finds exactly one matching player and hands the whole tournament over in the
// event. An empty key is refused before any file is read.
FileEvent EventFromFiles(const std::string& path, const std::string& playersPath,
                         const PlayerKey& key,
                         const std::optional<std::filesystem::path>& database) {
    if (key.name.empty() && key.fideId.empty() && key.ids.empty()) {
        throw Error("Zuerst den Spieler angeben (ID, oder Name und Geburtsjahr): sonst ist er in " +
                    base::Quoted(path) + " nicht zu finden");
    }
    // The one pipeline: read, assembled, filled from the lists, evaluated as the file stands;
    // the chain evaluates it again with the player's rating as the chain gives it.
    tournament::EvaluationOptions options;
    // An empty path still counts as given: the lists are opened whenever the optional holds a
    // value, and openLists is left alone only when it holds none.
    if (database) {
        options.openLists = lists::OpenTournamentLists;
        options.database = *database;
    }
    tournament::Evaluation evaluation = tournament::EvaluateFiles(path, playersPath, options);
    const tournament::TrfFile& trf = evaluation.file;
    tournament::AssembledTournament& assembled = evaluation.assembled;
    FileEvent out;
    out.notices = evaluation.notices;
    const std::optional<Date> last = trf.LastDay();
    if (!last) {
        throw Error(path +
                    ": die Datei nennt keinen letzten Turniertag (weder Zeile 052 noch "
                    "Rundendaten in 132)");
    }
    // The player: by FIDE ID, by an ID of the national record, by name and year of birth.
    std::vector<int> byFide;
    std::vector<int> byId;
    std::vector<int> byName;
    // The three lists below collect positions in this vector, and e.player later stores one of
    // them, so the players must not be reordered in between.
    const auto& tp = assembled.tournament.players;
    for (std::size_t i = 0; i < tp.size(); ++i) {
        if (!key.fideId.empty() && tp[i].fideId == key.fideId) {
            byFide.push_back(static_cast<int>(i));
        }
        // A name counts only together with an equal year of birth; without a year in the key this
        // list stays empty.
        if (!key.name.empty() && key.birthYear && tp[i].birthYear == key.birthYear &&
            base::NormalisedName(tp[i].name) == base::NormalisedName(key.name)) {
            byName.push_back(static_cast<int>(i));
        }
    }
    // National records carry a start number, not a position, so each matching ID is traced back to
    // its player through that number.
    for (const tournament::TrfNationalRating& n : trf.nationalRatings) {
        for (const std::string& id : key.ids) {
            if (!n.nationalId.empty() && IdKey(n.nationalId) == IdKey(id)) {
                for (std::size_t i = 0; i < tp.size(); ++i) {
                    if (tp[i].startNumber == n.startNumber &&
                        std::find(byId.begin(), byId.end(), static_cast<int>(i)) == byId.end()) {
                        // Two of the key's IDs, or two records, can lead to the same player.
                        // Without the check before this, he would be counted twice and refused as
                        // a duplicate.
                        byId.push_back(static_cast<int>(i));
                    }
                }
            }
        }
    }
    // The strongest kind of match decides alone: one hit by FIDE ID wins even if the national IDs
    // point elsewhere, and two hits by FIDE ID are an Error even if the name fits just one player.
    const std::vector<int>& found = !byFide.empty() ? byFide : (!byId.empty() ? byId : byName);
    if (found.size() > 1) {
        throw Error(path + ": der Spieler " + Describe(key) + " steht " +
                    std::to_string(found.size()) + "-mal in der Datei");
    }
    if (found.empty()) {
        std::string why = path + ": der Spieler " + Describe(key) + " steht nicht in der Datei";
        if (!key.name.empty() && !key.birthYear) {
            why += " (über den Namen wird nur mit Geburtsjahr gesucht: es wird nicht geraten)";
        }
        throw Error(why);
    }
    Event& e = out.event;
    e.name = trf.name.empty() ? base::BaseName(path) : trf.name;
    e.firstDay = trf.startDay;
    e.lastDay = last;
    e.player = found.front();
    // The tournament is moved, not copied, which leaves tp referring to a moved-from object;
    // nothing may read the players through it after this line.
    e.tournament = std::make_shared<const Tournament>(std::move(assembled.tournament));
    e.source = path;
    return out;
}

std::vector<TypedGame> SpreadPoints(const std::vector<int>& opponents, double points) {
    const int games = static_cast<int>(opponents.size());
    // Works in half points so that the comparison below is exact: 1.5 gives 3 and passes, while
    // 1.25 gives 2.5, is cut to 2 and is refused.
    const int w2 = static_cast<int>(points * 2);
    if (w2 < 0 || w2 > 2 * games || w2 != points * 2) {
        throw Error("Die Punkte " + base::GermanNumber(points, 1) + " passen nicht zu " +
                    std::to_string(games) +
                    " Partien (ganze oder halbe Punkte von 0 bis zur Zahl "
                    "der Partien)");
    }
    std::vector<TypedGame> out;
    int left = w2;
    for (int r : opponents) {
        if (r < 1 || r > 3000) {
            throw Error("Die Wertungszahl " + std::to_string(r) +
                        " eines Gegners liegt nicht zwischen 1 und 3000");
        }
        // Each game takes up to two half points until none are left. With three opponents and 1.5
        // points, left runs 3, 1, 0 and the games get 1, 0.5 and 0.
        const int here = std::min(left, 2);
        out.push_back({r, here / 2.0});
        left -= here;
    }
    return out;
}

Event EventFromStore(const std::string& iniPath, std::string_view entry, const Date& lastDay,
                     double points) {
    if (!base::Readable(iniPath)) {
        throw Error("Die Datei " + base::Quoted(iniPath) + " kann nicht gelesen werden");
    }
    const settings::ProfileFile file(iniPath);
    const std::vector<std::string> names = file.ReadSection(settings::kStoreSection);
    // Entry names match regardless of ASCII case. The event takes its name from the stored
    // spelling, not from what was passed in.
    const auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
        return n.size() == entry.size() &&
               std::equal(n.begin(), n.end(), entry.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    });
    if (it == names.end()) {
        throw Error("Der Eintrag " + base::Quoted(entry) + " steht nicht (mehr) im Speicher von " +
                    iniPath);
    }
    const settings::EntryContents contents =
        settings::ReadEntry(file.ReadString(settings::kStoreSection, *it, ""));
    std::vector<int> opponents;
    // Blank, unreadable and zero fields are skipped and do not count as games. An entry with seven
    // fields, two of them 0, therefore accepts at most 5 points.
    for (const auto& [field, text] : contents.opponents) {
        const std::string_view t = base::Trim(text);
        if (t.empty()) {
            continue;
        }
        const std::optional<int> r = base::ParseWhole(t);
        if (!r || *r == 0) {
            continue;
        }
        opponents.push_back(*r);
    }
    if (opponents.empty()) {
        throw Error("Der Eintrag " + base::Quoted(entry) + " hat keine Gegner");
    }
    Event e;
    e.name = *it;
    e.lastDay = lastDay;
    e.games = SpreadPoints(opponents, points);
    e.source = "Pavona2.ini: " + *it;
    return e;
}

// Games are separated by blanks, so the decimal comma can stay inside a game: "1850:0,5" is cut at
// its first colon into rating 1850 and the points text "0,5".
std::vector<TypedGame> ParseGames(std::string_view text) {
    std::vector<TypedGame> games;
    std::size_t pos = 0;
    const std::string t(text);
    while (pos < t.size()) {
        while (pos < t.size() && t[pos] == ' ') {
            ++pos;
        }
        if (pos >= t.size()) {
            break;
        }
        std::size_t end = t.find(' ', pos);
        if (end == std::string::npos) {
            end = t.size();
        }
        const std::string game = t.substr(pos, end - pos);
        const std::size_t colon = game.find(':');
        const std::optional<int> rating =
            colon == std::string::npos ? std::nullopt : base::ParseWhole(game.substr(0, colon));
        const std::optional<double> points = colon == std::string::npos
                                                 ? std::nullopt
                                                 : base::ParseGamePoints(game.substr(colon + 1));
        // One bad game rejects the whole text; no partial list is returned.
        if (!rating || !points || *rating < 1 || *rating > 3000) {
            throw Error(base::Quoted(game) +
                        " ist keine Partie (Wertungszahl:Punkte, etwa 1850:0,5)");
        }
        games.push_back({*rating, *points});
        pos = end;
    }
    if (games.empty()) {
        throw Error("Es fehlen die Partien (Wertungszahl:Punkte, etwa \"1850:1 1920:0,5\")");
    }
    return games;
}

// A single colon anywhere decides for the form with points per game, and then each word needs its
// own. Without a colon the words are plain ratings, and the total is required.
std::vector<TypedGame> GamesFrom(std::string_view text, std::optional<double> points) {
    if (text.find(':') != std::string_view::npos) {
        std::vector<TypedGame> games = ParseGames(text);
        double sum = 0;
        for (const TypedGame& g : games) {
            sum += g.points;
        }
        // A total given as well serves only as a cross-check; the games keep their own points.
        if (points && *points != sum) {
            throw Error("Die Punkte " + base::GermanNumber(*points, 1) +
                        " sind nicht die Summe der Partien (" + base::GermanNumber(sum, 1) + ")");
        }
        return games;
    }
    std::vector<int> opponents;
    for (const std::string& word : base::Words(text)) {
        const std::optional<int> r = base::ParseWhole(word);
        if (!r) {
            throw Error(base::Quoted(word) + " ist keine Wertungszahl");
        }
        opponents.push_back(*r);
    }
    if (opponents.empty()) {
        throw Error("Es fehlen die Gegner (\"1850 1920\" oder \"1850:1 1920:0,5\")");
    }
    if (!points) {
        throw Error("Zu den Gegnern fehlen die Punkte");
    }
    return SpreadPoints(opponents, *points);
}

// Each input is passed on as a file to be kept, with the German words that say why, so that a
// result cannot replace the data it was made from.
void WriteResult(const std::string& path, std::string_view bytes,
                 const std::vector<std::string>& inputs) {
    std::vector<base::KeptFile> never;
    for (const std::string& input : inputs) {
        never.push_back({input, "eine Eingabedatei"});
    }
    base::ReplaceFile(path, bytes, never);
}

// Adds range limits to what the date parser accepts: month 1 to 12, day 1 to 31, year 1900 or
// later. Failure is an empty result, not an Error, so callers must test for it.
std::optional<Date> ParseDay(std::string_view text) {
    const std::optional<Date> d = tournament::ParseDate(base::Trim(text));
    if (!d || d->month < 1 || d->month > 12 || d->day < 1 || d->day > 31 || d->year < 1900) {
        return std::nullopt;
    }
    return d;
}

}  // namespace pavona::card
