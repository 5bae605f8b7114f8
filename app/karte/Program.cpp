/*
 * Turns the command line of the player card into a report: the arguments become an Options value,
 * BuildCard combines that with the rating list and the tournament files into one card::Card, and
 * Run has the card library evaluate it and writes the result. Options that describe a tournament
 * are bound to the one most recently named, so the order of the arguments carries meaning. Checks
 * that span several options wait until all arguments are read. Run computes the whole report
 * before it writes anything, so an error on the way there leaves the output untouched. Main wraps
 * the sequence and turns errors into messages and an exit status.
 */
#include "app/karte/Program.h"

#include <algorithm>
#include <ostream>

#include "app/CommandLine.h"
#include "base/Errors.h"
#include "base/Files.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "card/Sources.h"
#include "card/WhatIf.h"
#include "lists/Database.h"
#include "pavona/Version.h"

namespace pavona::karte {

namespace {

// Prefixes notices and error messages and opens the version line. The help text and the hint in
// UsageError spell the program's name out themselves, so a new name has to be entered there as
// well.
constexpr std::string_view kProgram = "pavona-karte";

// A command line the program does not understand, with where the help is.
class UsageError : public Error {
  public:
    // The hint is appended to each message, so messages are written without a closing full stop.
    explicit UsageError(const std::string& message)
        : Error(message + " (Aufruf siehe „pavona-karte --help“)") {}
};

// Both bounds are inclusive, and blanks around the number are accepted. The message quotes the
// text as it was typed, before trimming, and names the option it belongs to.
int WholeNumber(std::string_view option, std::string_view text, int low, int high) {
    const std::optional<int> v = base::ParseWhole(base::Trim(text));
    if (!v || *v < low || *v > high) {
        throw UsageError("Zu " + std::string(option) + ": " + base::Quoted(text) +
                         " ist keine ganze Zahl von " + std::to_string(low) + " bis " +
                         std::to_string(high));
    }
    return *v;
}

// Leaves the reading of the two date forms to card::ParseDay and turns its empty result into a
// UsageError, so callers always get a real date.
Date Day(std::string_view option, std::string_view text) {
    const std::optional<Date> d = card::ParseDay(text);
    if (!d) {
        throw UsageError("Zu " + std::string(option) + ": " + base::Quoted(text) +
                         " ist kein Datum (TT.MM.JJJJ oder JJJJ-MM-TT)");
    }
    return *d;
}

// Reads points with a decimal comma or point, in steps of one half.
double PointsText(std::string_view option, std::string_view text) {
    std::string t(base::Trim(text));
    std::replace(t.begin(), t.end(), ',', '.');
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The end pointer must have reached the end of the text, so "3 Punkte" is refused and not read
    // as 3. Doubling leaves a whole number just for whole and half points: "2,5" gives 5 and
    // passes, "2,25" gives 4.5, which differs from its truncated 4, and is refused.
    if (t.empty() || end != t.c_str() + t.size() || v < 0 || v * 2 != static_cast<int>(v * 2)) {
        throw UsageError("Zu " + std::string(option) + ": " + base::Quoted(text) +
                         " sind keine ganzen oder halben Punkte");
    }
    return v;
}

// "1850 1920 2010" or "7x1900".
std::vector<int> ParseOpponents(std::string_view text) {
    // An x anywhere selects the short form: "7x1900" becomes seven entries of 1900. Both halves
    // are trimmed by WholeNumber, so "7 x 1900" reads the same.
    const std::string t(base::Trim(text));
    const std::size_t x = t.find('x');
    if (x != std::string::npos) {
        const int games = WholeNumber("--geplant", t.substr(0, x), 1, 99);
        const int average = WholeNumber("--geplant", t.substr(x + 1), 1, 3000);
        return std::vector<int>(static_cast<std::size_t>(games), average);
    }
    std::vector<int> out;
    std::size_t pos = 0;
    while (pos < t.size()) {
        std::size_t end = t.find(' ', pos);
        if (end == std::string::npos) {
            end = t.size();
        }
        // Two blanks in a row make an empty piece, which is skipped here; otherwise WholeNumber
        // would refuse it.
        if (end > pos) {
            out.push_back(WholeNumber("--geplant", t.substr(pos, end - pos), 1, 3000));
        }
        pos = end + 1;
    }
    // Together with the lower bound of one game in the short form, this guarantees callers a list
    // that is never empty.
    if (out.empty()) {
        throw UsageError("Zu --geplant fehlen die Gegner (\"1850 1920\" oder \"7x1900\")");
    }
    return out;
}

// Finds the tournament that an option such as --von or --punkte describes. The reference points
// into o.events and becomes invalid with the next push_back, so callers use it at once and don't
// keep it.
EventArgument& Last(Options& o, std::string_view option) {
    if (o.events.empty()) {
        throw UsageError("Die Option " + std::string(option) +
                         " gehört hinter ein Turnier (Datei, --partien oder --eintrag)");
    }
    return o.events.back();
}

}  // namespace

// Tells a command line from a plain start with at most a card file, which the help text assigns to
// the window. A lone path gives false, and so does an empty list; of the short options just -o
// counts here.
bool WantsCommandLine(std::span<const std::string_view> arguments) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [](std::string_view a) { return a.starts_with("--") || a == "-o"; });
}

// Reads the arguments from left to right in one pass and then checks the combinations. The
// tournaments keep their order from the command line, and BuildCard carries that order over into
// the card. Where an option that takes a single value is repeated, the later one generally
// replaces the earlier; --format refuses a repetition.
Options ParseArguments(std::span<const std::string_view> arguments) {
    Options o;
    app::CommandLine line(arguments);
    bool formatGiven = false;
    while (line.Next()) {
        const std::string_view arg = line.Name();
        // Called just in the branches whose option takes a value, so that switches such as --offen
        // don't ask for one.
        const auto value = [&] { return line.Value<UsageError>(arg); };
        if (line.Positional()) {
            EventArgument e;
            e.kind = EventArgument::Kind::File;
            e.text = std::string(line.Text());
            o.events.push_back(std::move(e));
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--spieler") {
            o.player = std::string(value());
        } else if (arg == "--geburtsjahr") {
            o.birthYear = WholeNumber(arg, value(), 1900, 2100);
        } else if (arg == "--start") {
            const std::string v(base::Trim(value()));
            // "1850-45" has its dash at position 4 and gives DWZ 1850 and index 45. "1850" has
            // none: substr then takes the whole text and the index stays unset. A dash in front,
            // as in "-45", would leave an empty DWZ, so it gets a message of its own.
            const std::size_t dash = v.find('-');
            if (dash == 0) {
                throw UsageError("Zu --start: der Index " + v.substr(1) +
                                 " ohne DWZ (etwa 1850-45)");
            }
            o.startDwz = WholeNumber(arg, v.substr(0, dash), 1, 3000);
            if (dash != std::string::npos) {
                o.startIndex = WholeNumber(arg, v.substr(dash + 1), 0, 999);
            }
            o.startGiven = true;
        } else if (arg == "--start-elo") {
            o.startDwz = WholeNumber(arg, value(), 1, 3000);
            // Marks the number as an Elo for the evaluation; no index is stored here.
            o.startFromFide = true;
            o.startGiven = true;
        } else if (arg == "--ohne-dwz") {
            // No value is stored: startGiven alone makes BuildCard take the empty start instead of
            // the one from the rating list.
            o.startGiven = true;
        } else if (arg == "--stand") {
            o.listDate = Day(arg, value());
        } else if (arg == "--letzte-auswertung") {
            const std::string v(base::Trim(value()));
            // Six characters that form a whole number are read as a week, for instance 202623;
            // everything else must be a date. The week is stored as its Sunday, so later code
            // deals with one kind of value, and a number that names no week is refused.
            if (v.size() == 6 && base::ParseWhole(v)) {
                o.lastEvaluation = card::SundayOfWeek(*base::ParseWhole(v));
                if (!o.lastEvaluation) {
                    throw UsageError("Zu --letzte-auswertung: " + base::Quoted(v) +
                                     " ist keine Woche (JJJJWW)");
                }
            } else {
                o.lastEvaluation = Day(arg, v);
            }
        } else if (arg == "--players" || arg == "-p") {
            EventArgument& e = Last(o, arg);
            // Checked before the value is read: games by hand and store entries have no place for
            // a player file.
            if (e.kind != EventArgument::Kind::File) {
                throw UsageError("Eine Spielerdatei gehört hinter eine Turnierdatei");
            }
            e.playersPath = std::string(value());
        } else if (arg == "--partien") {
            EventArgument e;
            e.kind = EventArgument::Kind::Games;
            e.text = std::string(value());
            o.events.push_back(std::move(e));
        } else if (arg == "--eintrag") {
            EventArgument e;
            e.kind = EventArgument::Kind::Store;
            e.text = std::string(value());
            o.events.push_back(std::move(e));
        } else if (arg == "--am") {
            const Date d = Day(arg, value());
            // The day goes to the planned tournament as long as that one is named and has no day;
            // otherwise it goes to the last tournament. In "--partien … --am 1.5.2026 --geplant
            // 7x1900 --am 1.7.2026" the first day belongs to the games and the second to the plan.
            // A tournament placed between --geplant and its --am doesn't receive that day, so its
            // own --am has to follow the plan's.
            if (!o.planned.empty() && !o.plannedDay) {
                o.plannedDay = d;
            } else {
                Last(o, arg).lastDay = d;
            }
        } else if (arg == "--von") {
            Last(o, arg).firstDay = Day(arg, value());
        } else if (arg == "--name") {
            Last(o, arg).name = std::string(value());
        } else if (arg == "--punkte") {
            Last(o, arg).points = PointsText(arg, value());
        } else if (arg == "--nachtraeglich" || arg == "--nachträglich") {
            Last(o, arg).late = true;
        } else if (arg == "--gewertet") {
            Last(o, arg).state = card::EventState::Counted;
        } else if (arg == "--offen") {
            Last(o, arg).state = card::EventState::Pending;
        } else if (arg == "--gegner-anheben") {
            Last(o, arg).liftOpponents = true;
        } else if (arg == "--ziel") {
            o.target = WholeNumber(arg, value(), 1, 3000);
        } else if (arg == "--geplant") {
            o.planned = std::string(value());
            // Called for its errors alone, so that a bad list is reported as a mistake in the
            // call; Run parses the stored text again. As blank text throws here, an empty
            // o.planned means from now on that --geplant was not given.
            ParseOpponents(o.planned);
        } else if (arg == "--ini") {
            o.iniPath = std::string(value());
        } else if (arg == "--ohne-liste") {
            o.withLists = false;
        } else if (arg == "--db") {
            o.databasePath = std::string(value());
            // An empty path already stands for the default database, so an empty value can't be
            // let through as if it were a name.
            if (o.databasePath.empty()) {
                throw UsageError("Zur Option --db fehlt der Dateiname");
            }
        } else if (arg == "--output" || arg == "-o") {
            o.outputPath = std::string(value());
        } else if (arg == "--format") {
            const std::string_view v = value();
            // o.format holds a format in any case and can't show whether one was chosen, hence the
            // separate flag.
            if (formatGiven) {
                throw UsageError("Die Option --format steht zweimal");
            }
            formatGiven = true;
            if (v == "text") {
                o.format = card::Format::Text;
            } else if (v == "csv") {
                o.format = card::Format::Csv;
            } else if (v == "json") {
                o.format = card::Format::Json;
            } else {
                throw UsageError("Unbekanntes Format " + base::Quoted(v) +
                                 "; möglich sind text, csv, json");
            }
        } else {
            throw UsageError("Unbekannte Option " + base::Quoted(arg));
        }
    }
    // Leaves before the checks below, so --help works without a player or tournaments. The loop
    // has run to its end by then, so an unknown option beside --help is still an error.
    if (o.help || o.version) {
        return o;
    }
    if (o.player.empty()) {
        throw UsageError("Der Spieler fehlt: --spieler ID oder --spieler \"Name, Vorname\"");
    }
    if (o.events.empty() && o.planned.empty()) {
        throw UsageError(
            "Keine Turniere: eine Turnierdatei, --partien, --eintrag oder --geplant angeben");
    }
    if (o.startIndex && !o.startDwz) {
        throw UsageError("Zu --start: ein Index ohne DWZ");
    }
    // Run dereferences plannedDay whenever a planned tournament is set and relies on this check.
    if (!o.planned.empty() && !o.plannedDay) {
        throw UsageError("Zu --geplant fehlt der Tag (--am DATUM danach)");
    }
    if (o.target && o.planned.empty()) {
        throw UsageError("--ziel braucht ein geplantes Turnier (--geplant … --am DATUM)");
    }
    // Run keeps a single late effect and the report has room for one, so a second late tournament
    // would displace the first.
    if (std::count_if(o.events.begin(), o.events.end(),
                      [](const EventArgument& e) { return e.late; }) > 1) {
        throw UsageError("Nur ein Turnier kann --nachtraeglich sein");
    }
    return o;
}

// The raw string ends at the first closing parenthesis that is directly followed by a double
// quote. New help text must avoid that pair; the examples in it put the quote before the
// parenthesis. Line breaks and indentation are printed just as they stand here.
std::string HelpText() {
    return R"(Aufruf: pavona-karte --spieler ID|"Name, Vorname" [--geburtsjahr JJJJ]
         [--start DWZ-INDEX | --start-elo ELO | --ohne-dwz] [--stand DATUM]
         [--letzte-auswertung DATUM|JJJJWW]
         [TURNIER.trf [--players SPIELER.csv]] …
         [--partien "1850:1 1920:0,5" --am DATUM [--von DATUM] [--name NAME]] …
         [--eintrag NAME --am DATUM --punkte P [--ini Pavona2.ini]] …
         [--geplant "1850 1920 …"|7x1900 --am DATUM [--ziel DWZ]]
         [--db DATEI | --ohne-liste] [--format text|csv|json] [-o DATEI]
       pavona-karte [KARTE.json]        (ohne Optionen: das Fenster „Pavona Spielerkarte“)

Die Spielerkarte: die Turniere eines Spielers in der Reihenfolge, in der der Verband sie
auswertet (nach dem letzten Tag; am selben Tag nach erstem Tag, dann Name), jedes nach den
Regeln seines letzten Tags (bis 7.6.2026 oder ab 8.6.2026) und als ganzes Turnier; DWZ und
Index jeder Zeile kommen aus der vorigen Auswertung, der Index steigt je Auswertung um 1.
Trifft eine DWZ von vor der Umstellung 2026 (Liste vor Juli 2026, Auswertung bis 7.6.2026)
auf die Regeln ab 8.6.2026, wird sie einmal angehoben: eine eigene Zeile „Anhebung“.

Der Spieler und sein Start:
  --spieler ID|NAME   FIDE-ID, Nummer oder Mitgliedsnummer der DWZ-Liste (C0327-1044),
                      Personen-ID, oder "Name, Vorname"
  --geburtsjahr JJJJ  das Geburtsjahr (nach Namen wird nur mit Geburtsjahr gesucht)
  --start 1850-45     DWZ und Index von Hand statt aus der DWZ-Liste
  --start-elo 1900    ohne DWZ: die FIDE-Elo als Start, mit Index 6
  --ohne-dwz          ein Spieler ohne DWZ (Erstbewertung)
  --stand DATUM       Datum der Liste, aus der der Start stammt (vor Juli 2026: alte Skala)
  --letzte-auswertung DATUM oder Woche JJJJWW: Turniere bis dahin sind im Start schon
                      gewertet und werden nicht verkettet
  Ohne --start kommen DWZ, Index, Geburtsjahr, Listendatum und Woche der letzten
  Auswertung aus der DWZ-Liste der Datenbank von pavona-liste.

Die Turniere (jede Angabe hinter einem Turnier gilt für dieses):
  TURNIER.trf         eine Turnierdatei (TRF oder die XML-Meldung des Schachbunds), das
                      ganze Turnier ausgewertet, der Spieler darin über FIDE-ID, ID der
                      Zeile GER oder Name und Geburtsjahr gefunden (nie geraten);
                      --players SPIELER.csv wie bei pavona-auswertung; ohne
                      Spielerdatei ergänzen die Listen
  --partien TEXT      Partien von Hand: Wertungszahl:Punkte je Gegner, oder wie im
                      Rechner die Wertungszahlen der Gegner mit --punkte P
  --eintrag NAME      ein Eintrag des Speichers von Pavona2.ini (nur gelesen), mit --am
                      und --punkte; --ini DATEI nennt die Datei (Vorgabe ./Pavona2.ini)
  --am DATUM          der letzte Tag; --von DATUM der erste; --name NAME der Name
  --gewertet, --offen schon gewertet oder noch offen, gleich welches Datum
  --nachtraeglich     nachträglich eingereicht: jede spätere Zeile vorher und nachher
  --gegner-anheben    die Wertungszahlen der Gegner stammen aus einer Liste vor Juli 2026

Was wäre, wenn:
  --geplant TEXT      ein geplantes Turnier: die Wertungszahlen der Gegner ("1850 1920")
                      oder Partien x Schnitt ("7x1900"), mit --am DATUM
  --ziel DWZ          die wenigsten Punkte, die das Ziel erreichen; dazu stets die, die
                      die DWZ vor dem geplanten Turnier halten

Ausgabe:
  --format FORMAT     text (Vorgabe), csv (";", Dezimalkomma, UTF-8 mit BOM) oder json
  -o DATEI            in diese Datei (erst ersetzt, wenn alles fertig ist; nie eine
                      Eingabedatei)
  --db DATEI          die Datenbank der Wertungslisten; --ohne-liste: keine
  --help, --version

Festlegungen: Restpartien ohne Erstbewertung verfallen am Tag zwei Jahre nach dem letzten
Tag ihres Turniers. Eine Woche der letzten Auswertung reicht bis zu ihrem Sonntag. Die
Gegner zählen mit den Wertungszahlen der Datei und ihrer Liste; die wahre Reihenfolge des
Verbands kann abweichen, wo seine Daten abweichen. Exit-Status 0, bei einem Fehler 2.
)";
}

std::string VersionText() {
    return std::string(kProgram) + " " + kVersion + "\n";
}

// Builds the card in three steps: who the player is, where he starts, which tournaments he played.
// What the list knows about him is merged into the key first, because the key is then used to find
// him in the tournament files. Notices are appended for the caller to print, while missing or
// unusable input throws.
card::Card BuildCard(const Options& o, std::vector<std::string>& notices) {
    card::Card c;
    card::PlayerKey key = card::KeyFromText(o.player);
    key.birthYear = o.birthYear;
    // Has three states for reading the files: no value means no lists at all, an empty path that
    // no database was named, and any other path the one from --db.
    std::optional<std::filesystem::path> database;
    if (o.withLists) {
        database = o.databasePath.empty() ? std::filesystem::path()
                                          : std::filesystem::path(o.databasePath);
    }
    std::optional<card::ListEntry> entry;
    if (o.withLists) {
        const std::filesystem::path path = o.databasePath.empty()
                                               ? lists::DefaultDatabasePath()
                                               : std::filesystem::path(o.databasePath);
        // A database named with --db is opened without asking whether it exists, so a wrong name
        // isn't passed over in silence. The default one is optional and is skipped when it isn't
        // there; entry then stays empty, as if the player were in no list.
        if (!o.databasePath.empty() || std::filesystem::exists(path)) {
            lists::Database db(path, lists::Database::Mode::ReadOnly);
            entry = card::FindInList(db, key);
            if (entry) {
                // Every dated list that holds him is an official point of the course.
                c.official = card::OfficialValues(db, entry->key);
            }
        }
    }
    if (entry) {
        // The list completes who he is; what the user typed goes first.
        if (key.name.empty()) {
            key.name = entry->key.name;
        }
        if (!key.birthYear) {
            key.birthYear = entry->key.birthYear;
        }
        // The list's FIDE ID is taken when none is known, or when the key's only ID is that same
        // text, as the typed number may be of another kind. If "123" stands in both places and the
        // list has "456", fideId becomes "456", while "123" remains among the ids. An entry
        // without a FIDE ID changes nothing.
        if (key.fideId.empty() || key.ids == std::vector<std::string>{key.fideId}) {
            if (!entry->key.fideId.empty()) {
                key.fideId = entry->key.fideId;
            }
        }
        // Appended, so the IDs from the user's text stay in front; an ID known to both sides can
        // then appear twice.
        key.ids.insert(key.ids.end(), entry->key.ids.begin(), entry->key.ids.end());
    }
    // Falls back to the typed text while no name is known; the first tournament file may still
    // replace it below.
    c.player = key.name.empty() ? o.player : key.name;
    // A typed start replaces the list's as a whole and is not merged with it: after "--start 1850"
    // the index stays empty even if the list has one. The notice below is skipped when nothing but
    // a planned tournament is given.
    if (o.startGiven) {
        c.start.dwz = o.startDwz;
        c.start.index = o.startIndex;
        c.start.fromFide = o.startFromFide;
    } else if (entry) {
        c.start = entry->start;
    } else if (!o.events.empty()) {
        notices.push_back("Der Spieler " + base::Quoted(o.player) +
                          " steht in keiner DWZ-Liste und hat keinen --start: er gilt als "
                          "Spieler ohne DWZ");
    }
    // Birth year, list date and last evaluation are laid over whichever start was chosen above, so
    // each can be corrected alone while DWZ and index still come from the list.
    if (o.birthYear) {
        c.start.birthYear = o.birthYear;
    }
    if (o.listDate) {
        c.start.listDate = o.listDate;
    }
    if (o.lastEvaluation) {
        c.start.lastEvaluation = o.lastEvaluation;
    }
    // One event is added per argument and none is left out, so positions in c.events match those
    // in o.events.
    for (const EventArgument& a : o.events) {
        card::Event e;
        switch (a.kind) {
            case EventArgument::Kind::File: {
                card::FileEvent f = card::EventFromFiles(a.text, a.playersPath, key, database);
                for (std::string& n : f.notices) {
                    notices.push_back(std::move(n));
                }
                e = std::move(f.event);
                // Named by an ID, the player takes his name from the first file that holds him.
                if (key.name.empty()) {
                    // Reads through e.tournament and e.player, so it has to come after the event
                    // was moved into e. The name also goes into the key, which gives the search in
                    // the following files one more thing to go by.
                    key.name = e.tournament->players[static_cast<std::size_t>(e.player)].name;
                    c.player = key.name;
                }
                // A typed day replaces the one from the file; without --am the file's stays.
                if (a.lastDay) {
                    e.lastDay = a.lastDay;
                }
                break;
            }
            case EventArgument::Kind::Games:
                // The points may be missing here, since the text can carry a result for each
                // opponent, as in "1850:1 1920:0,5".
                e.games = card::GamesFrom(a.text, a.points);
                e.name = a.name.empty() ? "Partien von Hand" : a.name;
                e.lastDay = a.lastDay;
                break;
            case EventArgument::Kind::Store:
                // Both values are dereferenced in the call below, so they are checked first. The
                // messages are plain Errors and come without the hint to the help.
                if (!a.lastDay) {
                    throw Error("Zum Eintrag " + base::Quoted(a.text) +
                                " fehlt der Tag (--am DATUM)");
                }
                if (!a.points) {
                    throw Error(
                        "Zum Eintrag " + base::Quoted(a.text) +
                        " fehlen die Punkte (--punkte P): der Speicher hält nur die Gegner");
                }
                e = card::EventFromStore(o.iniPath, a.text, *a.lastDay, *a.points);
                if (!a.name.empty()) {
                    e.name = a.name;
                }
                break;
        }
        // The first day is replaced just when one was typed, so a day found in the source
        // survives. State, late and liftOpponents are overwritten in any case, with their defaults
        // if no option set them.
        if (a.firstDay) {
            e.firstDay = a.firstDay;
        }
        e.state = a.state;
        e.late = a.late;
        e.liftOpponents = a.liftOpponents;
        c.events.push_back(std::move(e));
    }
    return c;
}

// Works in a fixed order: build the card, evaluate it, answer the extra questions, format, write.
// The notices reach err before the report appears, and those from building the card come ahead of
// those from the evaluation.
void Run(const Options& o, std::ostream& out, std::ostream& err) {
    std::vector<std::string> notices;
    const card::Card c = BuildCard(o, notices);
    const card::ChainResult chain = card::EvaluateChain(c);
    notices.insert(notices.end(), chain.notices.begin(), chain.notices.end());
    std::optional<card::LateEffect> late;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        if (c.events[i].late) {
            // The index refers to the card's own event list in the order of the command line.
            // ParseArguments lets at most one late event through, so nothing is overwritten here.
            late = card::LateInsertion(c, static_cast<int>(i));
        }
    }
    std::optional<card::TargetAnswer> target;
    if (!o.planned.empty()) {
        card::PlannedEvent planned;
        planned.lastDay = *o.plannedDay;
        planned.opponents = ParseOpponents(o.planned);
        // Asked for each planned tournament, even without --ziel: o.target is then empty, and what
        // remains is the question of which score holds the present DWZ.
        target = card::AnswerTarget(c, planned, o.target);
    }
    for (const std::string& n : notices) {
        err << kProgram << ": Hinweis: " << n << '\n';
    }
    // The report takes target and late as pointers to the local values, with null for a part that
    // wasn't asked for. They have to stay alive until the formatting is done.
    const std::string text = card::FormatCard(
        o.format, card::CardReport{c, chain, target ? &*target : nullptr, late ? &*late : nullptr});
    if (o.outputPath.empty()) {
        // Flushed before the test, because a write that fails may otherwise sit in the buffer
        // unnoticed and the program would report success.
        out << text << std::flush;
        if (!out) {
            throw Error("Die Standardausgabe kann nicht geschrieben werden");
        }
        return;
    }
    // Collects the paths this run was given as input, for the help's promise that -o never
    // replaces an input file. Inputs that don't apply, such as the text of hand-typed games, go in
    // as empty strings.
    std::vector<std::string> inputs = {o.iniPath, o.databasePath};
    for (const EventArgument& a : o.events) {
        inputs.push_back(a.kind == EventArgument::Kind::File ? a.text : std::string());
        inputs.push_back(a.playersPath);
    }
    card::WriteResult(o.outputPath, text, inputs);
}

// Parsing happens inside the wrapped function too, so a mistake in the call is reported in the
// same way as a failed evaluation. With both --help and --version given, the help alone is
// printed.
int Main(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
    return app::ReportingErrors(kProgram, err, [&] {
        const Options options = ParseArguments(arguments);
        if (options.help) {
            out << HelpText();
            return 0;
        }
        if (options.version) {
            out << VersionText();
            return 0;
        }
        Run(options, out, err);
        return 0;
    });
}

}  // namespace pavona::karte
