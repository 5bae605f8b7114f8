/*
 * Carries out the command line for the database of rating lists, from the raw words to the text on
 * the output. Main parses the arguments into Options, then Run opens the database in the mode the
 * command needs and hands it to one helper per command; the club ranking goes on to RunClub. The
 * helpers write results and harmless outcomes such as "no hits" to out, while wrong usage and
 * unknown IDs are thrown and travel up to the error reporting around Main's body. ParseArguments
 * must come first, because Run relies on its checks and does not repeat them. The progress bar
 * writes to err, so it does not mix with the results.
 */
#include "app/liste/Program.h"

#include <unistd.h>
#include <algorithm>

#include <cstdio>
#include <iostream>
#include <ostream>

#include "app/CommandLine.h"
#include "base/Errors.h"
#include "base/Table.h"
#include "base/Text.h"
#include "lists/ListChoice.h"
#include "pavona/Version.h"

namespace pavona::liste {

using base::Quoted;
using base::UsageError;
using lists::Database;
using lists::Player;

namespace {

constexpr std::string_view kProgram = "pavona-liste";

// A missing value becomes a dash. Show compares against this same string to leave such fields out,
// so the two must change together.
std::string Number(const std::optional<int>& value) {
    return value ? std::to_string(*value) : "–";
}

// A DWZ of 1850 with index 23 gives "1850-23", without an index just "1850". An index without a
// DWZ is not shown: the dash stands for both.
std::string Rating(const Player& p) {
    if (!p.dwz) {
        return "–";
    }
    return std::to_string(*p.dwz) + (p.index ? "-" + std::to_string(*p.index) : "");
}

// FIDE entries show their federation. The others show the club's name and fall back to the club
// code when the name is empty, so the column still says something.
std::string ClubOrFederation(const Player& p) {
    if (p.source == lists::RatingSystem::Fide) {
        return p.federation;
    }
    return p.club.empty() ? p.clubCode : p.club;
}

// Only an entry of the DWZ list gets its FIDE number appended; for other sources p.id stands
// alone.
std::string Ids(const Player& p) {
    std::string ids = p.id;
    if (p.source == lists::RatingSystem::Dwz && p.fideId) {
        ids += " / FIDE " + std::to_string(*p.fideId);
    }
    return ids;
}

std::string ListOf(const Player& p) {
    return std::string(lists::SourceName(p.source)) + " " + lists::GermanDate(p.listDate);
}

// right holds one flag per column and is indexed without a check, so every caller must pass as
// many flags as its rows have cells.
void PrintTable(std::ostream& out, const std::vector<std::vector<std::string>>& rows,
                const std::vector<bool>& right) {
    out << base::AlignedRows(rows, [&right](std::size_t c) { return right[c]; });
}

// Finding nothing is a normal result here: a message on out and a plain return. Show treats an
// unknown ID as an error instead.
void Search(const Database& db, const std::string& text, std::size_t limit, std::ostream& out) {
    const auto players = db.Search(text, limit);
    if (players.empty()) {
        out << "Keine Treffer für " << Quoted(text) << ".\n";
        return;
    }
    // The titles are the first row of the same table, so they count towards the column widths.
    // Their order, the cells pushed below and the flags given to PrintTable have to stay in step,
    // eight of each.
    std::vector<std::vector<std::string>> rows = {
        {"Name", "Verein/Land", "DWZ-Index", "Elo", "Geb.", "Status", "ID", "Liste"}};
    for (const Player& p : players) {
        rows.push_back({p.name, ClubOrFederation(p), Rating(p), Number(p.elo), Number(p.birthYear),
                        p.active ? "aktiv" : "passiv", Ids(p), ListOf(p)});
    }
    PrintTable(out, rows, {false, false, true, true, true, false, false, false});
}

// One ID can match several entries. Each is printed as a block of its own, with a blank line
// between blocks but none before the first.
void Show(const Database& db, const std::string& id, std::ostream& out) {
    const auto players = db.Lookup(id);
    if (players.empty()) {
        throw Error(
            "Keine Eintragung mit der ID " + Quoted(id) +
            " (eine FIDE-ID, eine Spielernummer oder Verein-Mitgliedsnummer wie C0327-1044)");
    }
    bool first = true;
    for (const Player& p : players) {
        if (!first) {
            out << '\n';
        }
        first = false;
        // The fields are gathered first and printed at the end of the loop. These two are set
        // directly and so appear even when empty; the rest go through add, which may drop them.
        std::vector<std::pair<std::string, std::string>> fields = {
            {"Name", p.name},
            {"Liste",
             std::string(lists::SourceName(p.source)) + " vom " + lists::GermanDate(p.listDate)}};
        // Leaves out a field without a value, whether it is empty text or the dash from Number.
        // That lets the calls below pass everything without testing it first.
        const auto add = [&](const std::string& label, const std::string& value) {
            if (!value.empty() && value != "–") {
                fields.emplace_back(label, value);
            }
        };
        // These fields are shown only for entries of the DWZ list; the ones after this block are
        // tried for every source.
        if (p.source == lists::RatingSystem::Dwz) {
            add("Person", p.personId);
            add("Verein", p.clubCode + (p.club.empty() ? "" : " " + p.club));
            add("Mitgliedsnummer", p.membership);
            // A member of several clubs: every membership, the first as above.
            for (std::size_t m = 1; m < p.memberships.size(); ++m) {
                const lists::Membership& other = p.memberships[m];
                // Club code "C0327" and membership "1044" give "C0327-1044", followed by the
                // club's name if there is one. The loop starts at 1 because the first membership
                // is already shown by the fields above.
                add("Auch Mitglied", other.clubCode + "-" + other.membership +
                                         (other.club.empty() ? "" : " " + other.club) +
                                         (other.active ? "" : " (passiv)"));
            }
            add("Spielernummer", p.federationId);
            add("DWZ", Number(p.dwz));
            add("Index", Number(p.index));
            add("Letzte Auswertung", p.lastEvaluation);
            add("Spielberechtigung", p.eligibility);
        }
        // An entry that is not active is called "passiv" in the DWZ list and "inaktiv" in any
        // other.
        add("Status",
            p.active ? "aktiv" : (p.source == lists::RatingSystem::Dwz ? "passiv" : "inaktiv"));
        add("Geschlecht", p.sex);
        add("Geburtsjahr", Number(p.birthYear));
        add("FIDE-ID", p.fideId ? std::to_string(*p.fideId) : "");
        add("Elo", Number(p.elo));
        add("Schnellschach", Number(p.rapid));
        add("Blitz", Number(p.blitz));
        add("FIDE-K", Number(p.fideK));
        add("Titel", p.title);
        add("Frauentitel", p.womenTitle);
        add("Land", p.federation);
        add("Kennzeichen", p.flags);
        for (const auto& [label, value] : fields) {
            // The width of 19 fits the longest labels, "Letzte Auswertung" and
            // "Spielberechtigung": 17 characters and the colon make 18, which leaves one space
            // before the value. A longer label needs a larger width.
            out << base::Pad(label + ":", 19, false) << value << '\n';
        }
    }
}

// A date taken from the list itself stands alone; the other origins are marked behind it. FileTime
// leaves the switch by break, so the last return also ends the function for a value outside the
// enumerators.
std::string Stand(const lists::ListInfo& l) {
    const std::string date = lists::GermanDate(l.listDate);
    switch (l.dateSource) {
        case lists::DateSource::List:
            return date;
        case lists::DateSource::Given:
            return date + " (--stand)";
        case lists::DateSource::FileTime:
            break;
    }
    return date + " (Dateidatum)";
}

void Status(const Database& db, std::ostream& out) {
    const auto lists = db.Snapshots();
    out << "Datenbank: " << db.path().string() << '\n';
    if (lists.empty()) {
        out << "Noch keine Liste eingelesen.\n";
        return;
    }
    std::vector<std::vector<std::string>> rows = {
        {"Liste", "Stand", "Einträge", "Datei", "Eingelesen", "Prüfsumme"}};
    bool fromFileTime = false;
    // importedAt needs at least the ten characters of its date: the second substr throws
    // std::out_of_range on a shorter text. What follows the date, the space included, is kept as
    // it is.
    for (const auto& l : lists) {
        // "2026-06-03 18:04:11" as "03.06.2026 18:04:11"
        const std::string imported =
            lists::GermanDate(l.importedAt.substr(0, 10)) + l.importedAt.substr(10);
        rows.push_back({l.kind, Stand(l), Thousands(l.players), l.fileName, imported, l.fileHash});
        // Stays true once one list took its date from the file, so the footnote below appears
        // once, and only if a row carries the mark it explains.
        fromFileTime = fromFileTime || l.dateSource == lists::DateSource::FileTime;
    }
    PrintTable(out, rows, {false, false, true, false, false, false});
    if (fromFileTime) {
        out << "(Dateidatum: die Datei nennt keinen Stand; es gilt ihr Änderungsdatum)\n";
    }
}

// "dwz", "vereine", "fide" as the snapshots' keys.
std::string KindKey(std::string_view word) {
    if (word == "dwz" || word == "fide") {
        return std::string(word);
    }
    if (word == "vereine") {
        return "dwz-vereine";
    }
    // Empty means that the word is no kind of list; Remove then tries it as a date.
    return "";
}

// Turns the words into one condition for the database. Kind and date may come in either order,
// each at most once, and --vor can be added to them or stand alone.
void Remove(Database& db, const Options& options, std::ostream& out) {
    lists::Removal removal;
    removal.before = options.before;
    for (const auto& argument : options.arguments) {
        // A kind is taken only while none is set. With "dwz fide" the second word falls through to
        // the date test and, not being a date, ends in the usage error rather than replacing the
        // first.
        if (const std::string key = KindKey(argument); !key.empty() && removal.key.empty()) {
            removal.key = key;
        } else if (const auto date = lists::ParseDate(argument); date && removal.date.empty()) {
            removal.date = *date;
        } else {
            throw UsageError("entferne nimmt eine Art (dwz, vereine, fide) und ein Datum, nicht " +
                             Quoted(argument));
        }
    }
    // Without this check a bare "entferne" would reach the database with no condition at all.
    if (removal.key.empty() && removal.date.empty() && removal.before.empty()) {
        throw UsageError("Zu entferne fehlt, welche Liste: eine Art, ein Datum oder --vor DATUM");
    }
    const auto removed = db.Remove(removal);
    // No match is reported but is no error. The loop below then has nothing to go through, so no
    // return is needed.
    if (removed.empty()) {
        out << "Keine Liste passt dazu; nichts entfernt.\n";
    }
    for (const auto& l : removed) {
        out << "Entfernt: " << l.kind << " vom " << lists::GermanDate(l.listDate) << " ("
            << Thousands(l.players) << " Einträge)\n";
    }
}

// Where the date of an imported list comes from, for its line in the summary.
std::string DateOrigin(const lists::ListInfo& list) {
    // Only a date found in the list has a dateOrigin worth naming; the other two cases use fixed
    // texts.
    switch (list.dateSource) {
        case lists::DateSource::List:
            return "Stand aus " + list.dateOrigin;
        case lists::DateSource::Given:
            return "Stand nach --stand";
        case lists::DateSource::FileTime:
            break;
    }
    return "Stand: Änderungsdatum der Datei";
}

// Handles the files one after another, each with its own call to the database. An error ends the
// whole command: later files are not tried, while those before it are already imported and
// reported.
void Import(Database& db, const Options& options, std::ostream& out, std::ostream& err,
            bool terminal) {
    lists::ImportOptions importOptions;
    importOptions.listDate = options.listDate;
    importOptions.force = options.force;
    for (const auto& file : options.arguments) {
        // A new bar for each file restarts its clock, and with it the quiet first second. It is
        // declared outside the try so that the catch block can still finish it.
        ProgressBar bar(err);
        const auto start = std::chrono::steady_clock::now();
        lists::ImportResult result;
        try {
            // Without a terminal the callback stays empty, so no bar with its carriage returns
            // ends up in a redirected error output. The lambda holds bar by reference, which lasts
            // for the whole call.
            result = db.Import(file,
                               terminal ? lists::ProgressCallback([&](const lists::Progress& p) {
                                   return bar.Update(p);
                               })
                                        : lists::ProgressCallback(),
                               importOptions);
        } catch (...) {
            // Ends the bar's line before the error travels on; otherwise the message would be
            // written right behind the bar.
            bar.Finish();
            throw;
        }
        bar.Finish();
        // This is the time for the whole file. When one file yields several lists, each of their
        // lines shows the same seconds.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const auto& list : result.lists) {
            out << list.kind << " vom " << lists::GermanDate(list.listDate) << ": "
                << Thousands(list.players) << " Einträge aus " << list.fileName << " ("
                << base::GermanNumber(seconds, 1) << " s; " << DateOrigin(list) << ")\n";
            // Where a list took the place of an earlier one, replaced holds that one's file name
            // and its number of entries.
            if (list.replaced) {
                out << "  ersetzt die Liste desselben Stands aus " << list.replaced->first << " ("
                    << Thousands(list.replaced->second) << " Einträge)\n";
            }
            if (!list.ignoredColumns.empty()) {
                std::string names;
                for (const auto& column : list.ignoredColumns) {
                    names += (names.empty() ? "" : ", ") + Quoted(column);
                }
                out << "  Unbekannte Spalten übergangen: " << names << '\n';
            }
        }
    }
}

}  // namespace

std::string Thousands(std::int64_t value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Sets a point wherever the digits still to come are a multiple of three. For 1234567 that
        // is before index 1 (six left) and index 4 (three left), giving "1.234.567". The test i >
        // 0 keeps "123" from starting with a point.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += '.';
        }
        text += digits[i];
    }
    return text;
}

// Members are initialised in the order the class declares them, not the order written here. now_
// must therefore be declared before start_, and start_ before lastDraw_, since each is built from
// the one before.
ProgressBar::ProgressBar(std::ostream& err, std::function<Clock::time_point()> now)
    : err_(err), now_(std::move(now)), start_(now_()), lastDraw_(start_) {}

// Draws the current state over the previous one, or does nothing if it is too early. The result is
// true on every path, drawn or not.
bool ProgressBar::Update(const lists::Progress& progress) {
    const auto now = now_();
    // The phase is compared and stored before the time check, so it is kept up to date even by
    // calls that draw nothing.
    const bool newPhase = progress.phase != phase_;
    phase_ = progress.phase;
    // Nothing is drawn in the first second, so short imports show no bar. After that at least 100
    // ms lie between two drawings unless the phase changes. Calls at 0.50, 1.00, 1.05 and 1.10 s
    // are silent, drawn, skipped and drawn.
    if (now - start_ < std::chrono::seconds(1) ||
        (drawn_ && !newPhase && now - lastDraw_ < std::chrono::milliseconds(100))) {
        return true;
    }
    lastDraw_ = now;
    drawn_ = true;
    // A carriage return does not clear the line, so the spaces at the end of this output cover
    // what is left of a longer text drawn before.
    if (!progress.phase.empty()) {
        // After the reading the share read says nothing: the bar says what is done instead.
        err_ << "\r[" << std::string(30, '#') << "] 100 %  " << progress.phase
             << std::string(20, ' ') << std::flush;
        return true;
    }
    // At least one second, because earlier calls have returned above; the division by elapsed
    // below relies on it.
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    // An unknown total counts as 0 instead of dividing by zero. The cap at 1.0 matters too: a
    // larger fraction would make kWidth - filled negative, and its cast to size_t a huge length.
    const double fraction = progress.bytesTotal == 0
                                ? 0.0
                                : std::min(1.0, static_cast<double>(progress.bytesRead) /
                                                    static_cast<double>(progress.bytesTotal));
    constexpr int kWidth = 30;
    // The cast rounds down: a fraction of 0.42 gives 12.6, so 12 filled places and 18 dashes. The
    // bar is full only at the very end.
    const int filled = static_cast<int>(fraction * kWidth);
    const auto perSecond =
        static_cast<std::int64_t>(static_cast<double>(progress.players) / elapsed);
    std::string line = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kWidth - filled), '-') + "] ";
    // The longest text is "100 %", five characters and the terminating zero, which fits because
    // fraction is at most 1.
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d %%", static_cast<int>(fraction * 100));
    line += percent;
    line += "  " + Thousands(perSecond) + " Spieler/s";
    // The estimate divides by fraction, so it waits until more than one percent is read. That
    // rules out zero and the wild values of the very beginning.
    if (fraction > 0.01) {
        // Assumes that the rest goes at the speed so far: 30 s for a quarter gives 30 * 0.75 /
        // 0.25 = 90 s, shown as "noch 1:30". Adding 0.5 rounds to the nearest second.
        const auto left = static_cast<int>(elapsed * (1 - fraction) / fraction + 0.5);
        char time[32];
        std::snprintf(time, sizeof time, "  noch %d:%02d", left / 60, left % 60);
        line += time;
    }
    // The three spaces cover the end of the previous drawing when this line is a little shorter.
    err_ << line << "   " << std::flush;
    return true;
}

// Ends the bar's line if one was drawn, so that the next output starts on a fresh line. Clearing
// drawn_ makes a second call do nothing.
void ProgressBar::Finish() {
    if (drawn_) {
        err_ << '\n' << std::flush;
        drawn_ = false;
    }
}

// Works in two steps: the loop reads each word by itself, and the checks after it compare options
// with the command. They have to wait for the end because an option may stand before its command.
// An option given twice keeps its last value.
Options ParseArguments(std::span<const std::string_view> arguments) {
    Options o;
    app::CommandLine line(arguments);
    while (line.Next()) {
        const std::string_view arg = line.Name();
        if (line.Positional()) {
            if (o.command.empty()) {
                // Run treats whatever it does not compare by name as status, so a command added
                // here needs its own branch there.
                if (arg != "import" && arg != "suche" && arg != "zeige" && arg != "status" &&
                    arg != "entferne" && arg != "verein") {
                    throw UsageError(
                        "Unbekannter Befehl " + Quoted(arg) +
                        "; möglich sind import, suche, zeige, status, entferne, verein");
                }
                o.command = std::string(arg);
            } else {
                o.arguments.emplace_back(arg);
            }
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--db") {
            o.databasePath = line.FileName("--db");
        } else if (arg == "--stand") {
            const std::string_view value = line.Value<UsageError>("--stand");
            const auto date = lists::ParseDate(value);
            if (!date) {
                throw UsageError("--stand braucht ein Datum wie 15.06.2026, nicht " +
                                 Quoted(value));
            }
            o.listDate = *date;
        } else if (arg == "--erzwingen") {
            o.force = true;
        } else if (arg == "--vor") {
            const std::string_view value = line.Value<UsageError>("--vor");
            const auto date = lists::ParseDate(value);
            if (!date) {
                throw UsageError("--vor braucht ein Datum wie 15.09.2026, nicht " + Quoted(value));
            }
            o.before = *date;
        } else if (arg == "--anzahl" || arg == "-n") {
            const std::string text(line.Value<UsageError>("--anzahl"));
            std::size_t used = 0;
            int n = 0;
            // stoi stops at the first character that is no digit and throws if there is no number
            // or it is too large. "20x" gives 20 with used at 2 of 3 characters and is refused
            // below; after an exception used and n are both 0, which is refused as well.
            try {
                n = std::stoi(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != text.size() || text.empty() || n < 1 || n > 10000) {
                throw UsageError("--anzahl braucht eine Zahl von 1 bis 10000, nicht " +
                                 Quoted(text));
            }
            o.limit = static_cast<std::size_t>(n);
        } else if (arg == "--format") {
            const std::string_view value = line.Value<UsageError>("--format");
            const auto format = lists::ClubFormatNamed(value);
            if (!format) {
                throw UsageError("Unbekanntes Format " + Quoted(value) +
                                 "; möglich sind text, csv, json, html, pdf");
            }
            o.club.format = *format;
            // Remembers that one of the club options was typed. The values alone cannot show it,
            // since a typed format may equal the default; the check after the loop uses this for
            // all four options.
            o.clubOptionGiven = true;
        } else if (arg == "-o" || arg == "--ausgabe") {
            // Passing arg rather than a fixed name lets the message use the spelling that was
            // typed, "-o" or "--ausgabe".
            const std::string_view value = line.Value<UsageError>(arg);
            if (value.empty()) {
                throw UsageError("Zur Option " + std::string(arg) + " fehlt der Dateiname");
            }
            o.club.output = std::string(value);
            o.clubOptionGiven = true;
        } else if (arg == "--liste-vom") {
            const std::string_view value = line.Value<UsageError>("--liste-vom");
            const auto date = lists::ParseDate(value);
            if (!date) {
                throw UsageError("--liste-vom braucht ein Datum wie 15.09.2026, nicht " +
                                 Quoted(value));
            }
            o.club.listDate = *date;
            o.clubOptionGiven = true;
        } else if (arg == "--passive") {
            o.club.passive = true;
            o.clubOptionGiven = true;
        } else {
            throw UsageError("Unbekannte Option " + Quoted(arg));
        }
    }
    // Help and version need no command, so they leave before the checks below. An unknown command
    // or option has already been refused in the loop, even beside --help.
    if (o.help || o.version) {
        return o;
    }
    if (o.command.empty()) {
        throw UsageError("Der Befehl fehlt");
    }
    // An empty listDate means that the option was not given; the check of before works the same
    // way.
    if (!o.listDate.empty() && o.command != "import") {
        throw UsageError("--stand gilt nur für import");
    }
    if (o.force && o.command != "import") {
        throw UsageError("--erzwingen gilt nur für import");
    }
    if (!o.before.empty() && o.command != "entferne") {
        throw UsageError("--vor gilt nur für entferne");
    }
    if (o.command == "import" && o.arguments.empty()) {
        throw UsageError("Zu import fehlt die Datei");
    }
    // All names are checked before the first file is read, so an empty one in the middle does not
    // stop an import halfway through.
    if (o.command == "import" && std::any_of(o.arguments.begin(), o.arguments.end(),
                                             [](const auto& a) { return a.empty(); })) {
        throw UsageError("Zu import ist ein leerer Dateiname angegeben");
    }
    if ((o.command == "suche" || o.command == "zeige") && o.arguments.empty()) {
        throw UsageError(o.command == "suche" ? "Zu suche fehlt der Suchtext"
                                              : "Zu zeige fehlt die ID");
    }
    if (o.command == "status" && !o.arguments.empty()) {
        throw UsageError("status nimmt keine Argumente");
    }
    // Run looks up only the first argument, so further ones are refused here rather than silently
    // ignored.
    if (o.command == "zeige" && o.arguments.size() > 1) {
        throw UsageError("zeige nimmt eine ID");
    }
    if (o.command == "verein" && o.arguments.empty()) {
        throw UsageError("Zu verein fehlt die Vereinsnummer (ZPS) oder der Vereinsname");
    }
    if (o.command != "verein" && o.clubOptionGiven) {
        throw UsageError("--format, -o, --liste-vom und --passive gelten nur für verein");
    }
    return o;
}

// The text repeats rules kept in the code: commands, options and formats of ParseArguments and the
// one second of ProgressBar::Update. A change there has to be made here as well.
std::string HelpText() {
    return R"(Aufruf: pavona-liste [--db DATEI] BEFEHL …

Die Wertungslisten des Schachbunds (DWZ) und der FIDE in einer Datenbank, jede Liste
mit ihrem Stand; Listen verschiedener Tage stehen nebeneinander:

  pavona-liste import DATEI…     liest Listen ein; eine Liste desselben Stands wird ersetzt
  pavona-liste suche TEXT        sucht nach Namen, Verein-Mitgliedsnummer oder einer ID
  pavona-liste zeige ID          alles über eine Eintragung
  pavona-liste status            alle Listen mit Stand und Zahl der Einträge
  pavona-liste entferne [ART] [DATUM] [--vor DATUM]
                                 entfernt Listen: einer Art (dwz, vereine, fide), eines
                                 Stands, oder alle mit einem Stand vor dem Datum
  pavona-liste verein ZPS…       die Rangliste eines Vereins mit den Änderungen

Optionen:
  --db DATEI       die Datenbank (Vorgabe: $XDG_DATA_HOME/pavona/wertungslisten.sqlite,
                   sonst ~/.local/share/pavona/wertungslisten.sqlite)
  -n, --anzahl N   höchstens N Treffer bei suche (Vorgabe 20)
  --stand DATUM    import: der Stand einer Liste ohne eigenen (TT.MM.JJJJ)
  --erzwingen      import: auch eine Liste, die weniger als halb so viele Einträge hat
                   wie die letzte ihrer Art
  --vor DATUM      entferne: alle Listen mit einem Stand vor DATUM (15.09.2026)
  --format F       verein: text (Vorgabe), csv, json, html oder pdf
  -o, --ausgabe DATEI
                   verein: in die Datei statt auf die Standardausgabe
  --liste-vom DATUM
                   verein: die Liste dieses Tages (15.09.2026) statt der neuesten
  --passive        verein: auch die passiven Mitglieder
  --help           diese Hilfe
  --version        die Version

Einlesen: die DWZ-Liste, wie sie heute heruntergeladen wird, als CSV-ZIP
(spieler.csv, vereine.csv, verbaende.csv, README.txt) oder DOS-ZIP (SPIELER.TXT …,
Codepage 850), jede Datei daraus auch einzeln; die älteren Listen („ZPS,Mgl-Nr,…“,
„ID,VKZ,Mgl-Nr,…“, „ZPS,LV,Verband,Vereinname“); die FIDE-Liste als Text (Spalten
aus der Kopfzeile) oder XML, jede auch als ZIP, wie veröffentlicht. Die Art wird an
der ersten Zeile erkannt, die Spalten der CSV-Listen an ihren Titeln; unbekannte
Spalten werden übergangen und genannt. Ein Import gilt ganz oder gar nicht: bei
einem Fehler oder Abbruch bleibt alles, wie es war. Eine Liste ohne Einträge wird
abgelehnt, ebenso (ohne --erzwingen) eine, die weniger als halb so viele Einträge hat
wie die bisherige desselben Stands oder sonst die letzte ihrer Art: sie ist eher ein
abgebrochener Download als die Liste. Als Stand gilt die Zeile „DWZ-Datenbank vom …“
im README des ZIP, sonst --stand, sonst das Änderungsdatum der Datei (im ZIP: das der
Eintragung); status sagt das dann dazu. Ein Mitglied
mehrerer Vereine ist ein Eintrag mit allen Mitgliedschaften, die aktive zuerst.
Dauert ein Import länger als eine Sekunde, zeigt ein Balken auf dem Terminal den
Fortschritt, die Spieler je Sekunde und die Restzeit, danach, was gerade geschieht.

Suchen und Nachschlagen gelten der jüngsten Liste jeder Art und brauchen kein
Schreibrecht (auch auf schreibgeschützten Verzeichnissen und vollen Platten).

Suchen: „mül h“ findet „Müller, Hans“ und „Mueller, Heinz“: der Anfang des Nachnamens,
dann der des Vornamens, ohne Rücksicht auf Groß- und Kleinschreibung, Leer- und
Satzzeichen, mit ä = ae, ö = oe, ü = ue, ß = ss und ohne Akzente. Mit Komma
(„van der Berg, J“) gilt alles vor dem Komma als Nachname. Ohne Komma findet die Suche
auch mehrere Wörter als einen Nachnamen („van der Berg“, „Mueller Luedenscheidt“ für
Müller-Lüdenscheidt), den Vornamen zuerst („Hans Müller“) und u für ü („Kruger“ für
Krüger), jeweils nach den Treffern der Eingabe, wie sie dasteht. Genaue Nachnamen stehen
vor längeren, aktive Spieler vor passiven. Eine ID wie C0327-1044 sucht den Verein und
die Mitgliedsnummer, eine wie NU4005017 die Person, eine Zahl die FIDE-ID und die
Spielernummer des Schachbunds.

Verein: „pavona-liste verein C0505“ zeigt die Mitglieder des Vereins aus der
neuesten DWZ-Liste (oder der mit --liste-vom), aktive vor passiven, nach DWZ, dann
Elo, dann Namen, mit Rang, DWZ-Index, Elo und Titel, Geburtsjahr, der Woche der
letzten Auswertung und der Änderung seit der letzten früheren Liste, die das
Mitglied enthielt („+12“, „neu“, „erste DWZ“), darunter die seit der vorigen Liste
Ausgetretenen und den Verlauf des DWZ-Schnitts. Statt der Nummer (ZPS) geht der
Name des Vereins, wie ihn die Vereinsliste führt; ein Verein mit mehreren Nummern
nennt sie alle. --format html schreibt eine Seite ohne Skripte und ohne Inhalte
von außen, die ein Verein so auf seine Website stellen kann: die Daten sind die
des Schachbunds, und wer sie veröffentlicht, braucht dafür seine Zustimmung.

Fehler stehen mit Datei, Zeile und Spalte auf der Standardfehlerausgabe; der
Exit-Status ist dann 2.
)";
}

std::string VersionText() {
    return std::string(kProgram) + " " + kVersion + "\n";
}

// Expects options that ParseArguments has checked. The command decides how the database is opened:
// import and entferne open it for changes, everything else read-only.
void Run(const Options& options, std::ostream& out, std::ostream& err, bool terminal) {
    const std::filesystem::path path = options.databasePath.empty()
                                           ? lists::DefaultDatabasePath()
                                           : std::filesystem::path(options.databasePath);
    if (options.command == "import") {
        Database db(path, Database::Mode::Create);
        Import(db, options, out, err, terminal);
        return;
    }
    if (options.command == "entferne") {
        std::error_code error;
        // Asks first whether the file exists, so that removing from a missing database does not go
        // on to open it in Create mode. The overload with an error code returns false instead of
        // throwing when the path cannot be examined.
        if (!std::filesystem::exists(path, error)) {
            Database(path, Database::Mode::ReadOnly);  // says that there is none
        }
        Database db(path, Database::Mode::Create);
        Remove(db, options, out);
        return;
    }
    // Read-only is enough from here on, which is how searching works on write-protected
    // directories, as the help text promises.
    Database db(path, Database::Mode::ReadOnly);
    if (options.command == "verein") {
        // Both tests are needed: isatty looks only at the process's standard output, while out may
        // be some other stream that a caller passed in.
        const bool outIsTerminal = &out == &std::cout && ::isatty(STDOUT_FILENO) == 1;
        RunClub(db, options.arguments, options.club, out, outIsTerminal);
    } else if (options.command == "suche") {
        // Joins the words with single spaces, so a name typed without quotes as two arguments, mül
        // and h, searches for the same text as "mül h" in quotes.
        std::string text;
        for (const auto& word : options.arguments) {
            text += (text.empty() ? "" : " ") + word;
        }
        Search(db, text, options.limit, out);
    } else if (options.command == "zeige") {
        // front() needs at least one argument; ParseArguments has refused zeige without an ID.
        Show(db, options.arguments.front(), out);
    } else {
        Status(db, out);
    }
}

int Main(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
         bool terminal) {
    // Parsing happens inside the wrapped function too, so usage errors are reported the same way
    // as errors from the work itself.
    return app::ReportingErrors(kProgram, err, [&] {
        const Options options = ParseArguments(arguments);
        // Help is tested first and so wins when --version is given as well.
        if (options.help) {
            out << HelpText();
            return 0;
        }
        if (options.version) {
            out << VersionText();
            return 0;
        }
        Run(options, out, err, terminal);
        // Flushing comes before the test because buffered output may fail only when it is really
        // written. Without it a full disk could still end with status 0.
        out.flush();
        if (!out) {
            throw Error("Die Ausgabe kann nicht geschrieben werden");
        }
        return 0;
    });
}

}  // namespace pavona::liste
