/*
 * Runs the evaluation program from its arguments to its output. ParseArguments fills the options
 * and refuses what cannot stand together; Run hands them to tournament::EvaluateFiles together
 * with a callback that prints the notices and, for dsb-xml, builds the report. The finished text
 * then goes to out or replaces the output file, while notices and progress go to err. Errors
 * travel as exceptions to app::RunProgram, which prints them and returns status 2.
 */
#include "app/auswertung/Program.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "base/Errors.h"
#include "base/Files.h"
#include "lists/Database.h"
#include "lists/TournamentLists.h"
#include "pavona/Version.h"
#include "tournament/DsbReport.h"
#include "tournament/Evaluation.h"
#include "tournament/TournamentUuids.h"

namespace pavona::auswertung {

namespace {

// Begins each line this program writes to err, and the version text.
constexpr std::string_view kProgram = "pavona-auswertung";

// The rule sets' keys, in the registry's order.
std::string RuleSetKeys(std::string_view separator) {
    // Taken from the registry, so the usage line and the error message for unknown rules follow it
    // without a change here. Keys a and b with the separator "|" give "a|b".
    std::string keys;
    for (const RuleSetInfo& info : RuleSets()) {
        if (!keys.empty()) {
            keys += separator;
        }
        keys += info.key;
    }
    return keys;
}

// Prints one progress line on err when the work is not done within a second.
class ProgressLine {
  public:
    // The thread owns its copy of the text but holds err by reference, so the stream must outlive
    // this object.
    ProgressLine(std::ostream& err, std::string text)
        : thread_([this, &err, text = std::move(text)] {
              // wait_for returns the value of the condition: false only when the second has passed
              // and finished_ is still unset. The condition is also tested before waiting, so work
              // that ends before the thread gets here is not missed.
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(1), [this] { return finished_; })) {
                  err << kProgram << ": " << text << std::endl;
              }
          }) {}
    ~ProgressLine() {
        {
            // Set under the mutex, so the change cannot fall between the thread's test and its
            // going to sleep, where the notification would be lost.
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        // After this no progress line can appear, and the thread no longer uses the members about
        // to be destroyed.
        thread_.join();
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    // Read and written only with mutex_ held.
    bool finished_ = false;
    std::thread thread_;  // last: starts when the rest is ready
};

}  // namespace

// Goes through the arguments once and checks afterwards what depends on several options, so their
// order does not matter. Most options may be repeated, and the last one counts; the rules, the
// format and the tournament file may be given once. Every complaint is a base::UsageError.
Options ParseArguments(std::span<const std::string_view> arguments) {
    Options o;
    bool rulesGiven = false;
    bool formatGiven = false;
    app::CommandLine line(arguments);
    while (line.Next()) {
        // For --format=csv this is --format; the value stays in line until it is asked for.
        const std::string_view arg = line.Name();
        // Has to come before the comparisons: after "--", an argument spelled --help is a file
        // name.
        if (line.Positional()) {
            if (!o.trfPath.empty()) {
                throw base::UsageError("Nur eine Turnierdatei, nicht auch " +
                                       base::Quoted(line.Text()));
            }
            o.trfPath = std::string(line.Text());
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--lift" || arg == "--streng" || arg == "--ohne-liste") {
            // Without this check --lift=nein would switch lifting on, because the value would go
            // unread.
            if (line.HasInlineValue()) {
                throw base::UsageError("Die Option " + std::string(arg) + " hat keinen Wert");
            }
            if (arg == "--lift") {
                o.lift = true;
            } else if (arg == "--streng") {
                o.strict = true;
            } else {
                o.withLists = false;
            }
        } else if (arg == "--db") {
            // Unlike Value, FileName refuses an empty value. It must, because an empty
            // databasePath means the default database in Run.
            o.databasePath = line.FileName("--db");
        } else if (arg == "--liste-vom") {
            const std::string_view value = line.Value<base::UsageError>("--liste-vom");
            o.listDate = tournament::ParseDate(value);
            // ParseDate returns nothing for text it does not accept. Testing here reports the
            // mistake before any file is opened.
            if (!o.listDate) {
                throw base::UsageError("--liste-vom braucht ein Datum wie 15.09.2026, nicht " +
                                       base::Quoted(value));
            }
        } else if (arg == "--spielerdatei" || arg == "--players" || arg == "-p") {
            // Passing arg makes a missing value be reported under the spelling the user chose,
            // such as --players. The short form takes its value from the next argument only: -p=x
            // matches no branch and ends as an unknown option.
            o.playersPath = std::string(line.Value<base::UsageError>(arg));
        } else if (arg == "--absender") {
            o.sender = std::string(line.Value<base::UsageError>("--absender"));
        } else if (arg == "--turnier-uuid") {
            o.tournamentUuid = std::string(line.Value<base::UsageError>("--turnier-uuid"));
            // An empty value is refused here as well if IsUuid does not accept it, so past this
            // point a given UUID has the right form.
            if (!tournament::IsUuid(o.tournamentUuid)) {
                throw base::UsageError("Die Turnier-UUID " + base::Quoted(o.tournamentUuid) +
                                       " hat nicht die Form einer UUID (8-4-4-4-12 "
                                       "Hexadezimalziffern)");
            }
        } else if (arg == "--ausgabe" || arg == "--output" || arg == "-o") {
            o.outputPath = std::string(line.Value<base::UsageError>(arg));
        } else if (arg == "--regeln" || arg == "--rules") {
            const std::string_view value = line.Value<base::UsageError>(arg);
            // Needs a flag of its own, because auto leaves o.rules unset: --regeln auto --rules
            // auto would otherwise pass as a single use. The value has already been taken, so a
            // missing value is reported before a repetition.
            if (rulesGiven) {
                throw base::UsageError("Die Option " + std::string(arg) + " steht zweimal");
            }
            rulesGiven = true;
            // With auto, o.rules stays empty and the choice is left to the evaluation, which the
            // help text says goes by the tournament's last day.
            if (value != "auto") {
                o.rules = RuleSetByKey(value);
                if (!o.rules) {
                    throw base::UsageError("Unbekannte Regeln " + base::Quoted(value) +
                                           "; möglich sind auto, " + RuleSetKeys(", "));
                }
            }
        } else if (arg == "--format") {
            const std::string_view value = line.Value<base::UsageError>("--format");
            // o.format alone cannot show whether the option was given, since text may be asked for
            // explicitly and dsb-xml does not touch it.
            if (formatGiven) {
                throw base::UsageError("Die Option --format steht zweimal");
            }
            formatGiven = true;
            if (value == "text") {
                o.format = tournament::ReportFormat::Text;
            } else if (value == "csv") {
                o.format = tournament::ReportFormat::Csv;
            } else if (value == "json") {
                o.format = tournament::ReportFormat::Json;
            } else if (value == "dsb-xml") {
                // The tournament report is no ReportFormat. This flag makes Run build it and pass
                // over o.format.
                o.dsbReport = true;
            } else {
                throw base::UsageError("Unbekanntes Format " + base::Quoted(value) +
                                       "; möglich sind text, csv, json, dsb-xml");
            }
        } else {
            throw base::UsageError("Unbekannte Option " + base::Quoted(arg));
        }
    }
    // Help and version need no tournament file. The loop above has still seen every argument, so
    // --help next to an unknown option remains an error.
    if (!o.help && !o.version && o.trfPath.empty()) {
        throw base::UsageError("Die Turnierdatei fehlt");
    }
    // Tested after the loop so that --absender may stand before --format dsb-xml. If both options
    // are set without that format, the message names --absender.
    if (!o.dsbReport && (!o.sender.empty() || !o.tournamentUuid.empty())) {
        throw base::UsageError(std::string(o.sender.empty() ? "--turnier-uuid" : "--absender") +
                               " gilt nur für die Turniermeldung (--format dsb-xml)");
    }
    return o;
}

// The rule sets and their keys are filled in from the registry; the rest is fixed text. A change
// to an option in ParseArguments has to be made here by hand.
std::string HelpText() {
    std::string sets;
    for (const RuleSetInfo& info : RuleSets()) {
        std::string key(info.key);
        // Pads the key to 14 characters, but leaves at least two blanks before the name: wo-2026
        // with 7 characters gets seven blanks, wo-bis-2026 with 11 gets three, and a key of 13
        // would get two and push its name one column to the right.
        key.resize(std::max<std::size_t>(key.size() + 2, 14), ' ');
        sets += "                     " + key + std::string(info.name) + "\n";
    }
    // The raw literals print line breaks and indentation just as they stand here, so the source
    // layout is the layout on the terminal. A closing parenthesis directly followed by a quotation
    // mark ends a literal; that is how the keys and the list of rule sets are spliced in, and the
    // text itself must not contain that pair.
    return R"(Aufruf: pavona-auswertung TURNIER.trf|MELDUNG.xml [--spielerdatei SPIELER.csv]
         [--regeln auto|)" +
           RuleSetKeys("|") + R"(] [--lift] [--streng]
         [--db DATEI [--liste-vom DATUM] | --ohne-liste]
         [--format text|csv|json|dsb-xml] [--absender TEXT] [--turnier-uuid UUID]
         [--ausgabe DATEI]

Wertet ein ganzes Turnier aus einer FIDE-Turnierdatei (TRF16 oder TRF26) oder einer
Turniermeldung des DSB (XML 2.5) aus: für jeden gewerteten Spieler Partien, Punkte,
Erwartungswert, Entwicklungskoeffizient mit seinen Teilen, Leistung, neue Wertungszahl und
Änderung; für neue Spieler die Erstbewertung. Mit --format dsb-xml schreibt es statt der
Auswertung die Turniermeldung zur Einreichung beim Verband.

Optionen:
  --spielerdatei DATEI
                   (auch --players, -p) Spielerdatei (CSV) mit dem, was die Turnierdatei
                   nicht enthält
  --regeln REGELN  (auch --rules) auto (Vorgabe): nach dem letzten Turniertag die
                   Wertungsordnung bis
                   7.6.2026 (wo-bis-2026) oder ab 8.6.2026 (wo-2026); ausdrücklich:
)" + sets +
           R"(  --lift           die Wertungszahlen stammen aus einer Liste vor Juli 2026 und werden
                   zuerst einmalig angehoben
  --streng         jeder Hinweis (siehe unten) verhindert die Auswertung: Meldungen auf
                   der Standardfehlerausgabe, keine Ausgabe, Exit-Status 2
  --db DATEI       die Datenbank der Wertungslisten (Vorgabe: die von pavona-liste,
                   $XDG_DATA_HOME/pavona/wertungslisten.sqlite, wenn es sie gibt)
  --liste-vom DATUM  die Wertungslisten vom DATUM (15.09.2026) statt der, die gilt
  --ohne-liste     keine Werte aus den Wertungslisten
  --format FORMAT  text (Vorgabe, Tabelle), csv (für Tabellenkalkulationen: ";",
                   Dezimalkomma, UTF-8 mit BOM), json (alle Zwischenwerte) oder dsb-xml
                   (die Turniermeldung des DSB, Version 2.5; siehe unten)
  --absender TEXT  der Absender der Turniermeldung (Vorgabe: der Schiedsrichter aus 102)
  --turnier-uuid UUID
                   die Turnier-UUID der Meldung statt der gemerkten oder einer neuen
  --ausgabe DATEI  (auch -o, --output) das Ergebnis in diese Datei statt auf die
                   Standardausgabe; sie wird erst ersetzt, wenn alles fertig ist, bei
                   einem Fehler bleibt sie unberührt; eine Verknüpfung wird
                   durchschrieben, ein Gerät oder eine FIFO direkt beschrieben; eine
                   schreibgeschützte Datei, die Eingabedateien und die Datenbank der
                   Wertungslisten werden nie überschrieben
  --help           diese Hilfe
  --version        die Version

Die Turnierdatei:
  Spielerzeilen 001 mit Startnummer, Name, Elo, FIDE-ID, Geburtsdatum und den Runden
  (Gegner, Farbe, Ergebnis); Turnierdaten aus 012, 022, 042, 052 und 132. Letzter Turniertag
  ist das späteste Rundendatum aus 132, sonst das Enddatum aus 052; weichen beide ab, wird
  das gemeldet. Fehlt beides, sind die Regeln mit --regeln zu nennen.
  Ein unbekanntes Geschlecht, ein unbekannter Titel, eine ungültige FIDE-ID oder ein
  ungültiges Geburtsdatum wird mit Zeile und Spalte gemeldet und gilt als fehlend;
  abgelehnt wird die Datei nur bei dem, ohne das keine Auswertung geht (Startnummern,
  Wertungszahlen, Gegner, Ergebnisse).
  TRF26: Zeilen "GER" im Aufbau der Spielerzeile tragen die DWZ (Spalten 49-52) zur
  Startnummer (Spalten 5-8).
  Gewertet werden nur gespielte Partien mit den Ergebnissen 1, = und 0. Nicht gewertet:
  kampflose Partien (+ -), Partien unter einem Zug (W D L), spielfreie Runden und Freilose
  (H F U Z, Gegner 0000) und nicht gepaarte Runden.
  Zeichensatz UTF-8 oder Windows-1252; Spalten zählen Zeichen (eine UTF-8-Zeile, die nur
  nach Bytes gezählt passt, wird nach Bytes gelesen).

Die Turniermeldung (XML), als Turnierdatei gelesen:
  Erkannt am Inhalt (eine XML-Datei). Namensraum http://www.schachbund.de/XMLSchema,
  Version 2.5; eine DOCTYPE-Deklaration oder Entität wird abgelehnt. Jede Partie zählt für
  beide Spieler mit ihrem eigenen Datum; 0:- wird nur für Weiß gewertet, gegen
  noneWhitePlayer oder noneBlackPlayer für niemanden, ebenso die Partien eines Computers
  (###COMPUTER###). dsbId (sonst vkz und numberClubMember) dient als Mitgliedsnummer für
  die Wertungslisten, dobYear als Geburtsjahr. Der letzte Turniertag ist das späteste
  Spieldatum, sonst endDate. Abgelehnt mit Zeile und Spalte: alles, was das Schema
  verbietet, dazu eine Teilnehmernummer zweimal, eine Partie mit einer Nummer, die kein
  Spieler hat, gespielte Punkte über 1 (0.5 und 1), eine leere FIDE-ID oder 0, eine Runde
  über rounds, ein Spieldatum außerhalb von startDate und endDate.

Die Turniermeldung schreiben (--format dsb-xml):
  header: creationDate (jetzt, UTC), sender (--absender, sonst 102), system (Pavona und
  Version), fileUUID (für jede Datei neu).
  tournament: tournamentUUID (siehe unten), label (012), tournamentType (aus 092, wo es
  eine Art nennt, z. B. "Individual: Swiss-System" SW, "Round-Robin" SR, "Team" T…,
  "hybrid" -H; sonst nach den Paarungen: jeder gegen jeden SR, sonst SW), timecontrol
  (122), rounds, startDate und endDate (erste und letzte gespielte Partie, ohne Daten 042
  und 052), location (022).
  players: jeder Spieler mit Nummer, Name (vor dem Komma Nachname, danach Vorname; ohne
  Komma beides der ganze Name), dobYear (wie ausgewertet: Spielerdatei, Turnierdatei,
  Wertungsliste; nie geschätzt), fideId, fideRating (Elo der Turnierdatei), sex, dazu aus
  TRF26 oder der DWZ-Liste, wo der Spieler gefunden wird: dsbId, vkz, numberClubMember,
  club. Kein Element leer oder 0.
  games: jede Runde jedes Spielers einmal, mit dem Datum aus 132; kampflose Partien und
  Partien unter einem Zug als + und - (ein Remis unter einem Zug -:-), spielfrei und
  Freilos gegen noneWhitePlayer/noneBlackPlayer (1, 0.5 oder 0, kampflos + oder -), nicht
  gepaarte Runden gar nicht.
  Turnier-UUID: bleibt für ein Turnier gleich, damit eine korrigierte Meldung erkannt
  wird. Die erste Meldung bekommt eine neue, zufällige UUID, die Pavona in
  $XDG_DATA_HOME/pavona/turnier-uuids.tsv mit Datei, Beginn, Ort und Name des Turniers
  aufhebt; jede weitere Meldung desselben Turniers (dieselbe Datei mit gleichem Beginn oder
  Namen, oder gleicher Beginn und Ort nach Umbenennen) verwendet sie wieder und sagt das.
  Eine eingelesene Turniermeldung behält ihre UUID; --turnier-uuid setzt sie.
  Fehlt, was der Verband verlangt (Geburtsjahr eines Spielers, Ort, Bedenkzeit, Name,
  Absender), ist das ein Hinweis mit den Spielern; mit --streng wird nichts geschrieben.
  Ohne jedes Geburtsjahr oder ohne gespielte Partie gibt es keine Meldung.
  Nicht aus den Dateien zu wissen: die Turnierart, wo 092 sie nicht nennt; ob ein Turnier
  hybrid war; die Altersklasse (ageClass wird nur aus einer eingelesenen Meldung
  übernommen, ebenso url und notes); ob die Elo der Turnierdatei die zum Turnierende
  gültige ist, die fideRating verlangt.

Die Spielerdatei (CSV):
  Eine Kopfzeile, Trennzeichen ";" oder "," (aus der Kopfzeile erkannt), UTF-8 oder
  Windows-1252. Spalten (Reihenfolge beliebig, weitere werden gemeldet und übergangen):
    Name, FIDE-ID, DWZ (auch "1850-45" für DWZ und Index), Index, Geburtsjahr,
    K (FIDE-Entwicklungskoeffizient, nur unter fide),
    Restpartien (Partien früherer Turniere für eine Erstbewertung:
                 "1750:1 1820:0,5" = Wertungszahl des Gegners:eigene Punkte).
  Zuordnung über die FIDE-ID, sonst über den Namen (ohne Rücksicht auf Groß- und
  Kleinschreibung, Leerzeichen und Satzzeichen; ä = ae, ö = ø = oe, ü = ue, ß = ss).
  Zeilen ohne Spieler im Turnier, unbekannte Spalten und ein ungültiges Geburtsjahr oder
  eine ungültige FIDE-ID werden gemeldet und übergangen. Angaben der Spielerdatei gehen
  denen der Turnierdatei vor.

Die Wertungslisten (eingelesen mit pavona-liste):
  Was weder die Spielerdatei noch die Turnierdatei angibt, kommt aus der DWZ-Liste (DWZ,
  Index, Geburtsjahr), unter fide aus der FIDE-Liste (Elo, K, Geburtsjahr). Zugeordnet
  wird über die FIDE-ID, dann über die Mitgliedsnummer (TRF26, Zeile "GER"), dann über
  Namen und Geburtsjahr; ohne Geburtsjahr nicht über den Namen. Mehrere Vereinszeilen
  eines Spielers mit gleichen Werten gelten als einer; passen verschiedene Einträge, wird
  nichts übernommen. Nicht gefundene und mehrdeutige Spieler werden gemeldet.
  Es gilt die jüngste Liste mit einem Stand vor der ersten Runde (das früheste Datum aus
  132, sonst 042; ohne beide die jüngste). Gibt es nur spätere, gilt die jüngste, und die
  Spieler, deren „Letzte Auswertung“ in der Woche der ersten Runde oder später liegt (oder
  deren Liste keine Woche nennt, so die FIDE-Liste), nennt ein Hinweis: „DWZ aus der Liste
  vom …: enthält vielleicht schon dieses Turnier“; mit --streng keine Auswertung. Der
  Bericht nennt die Liste, aus der die Werte kommen.

Hinweise (auf der Standardfehlerausgabe, je Art einmal, mit den betroffenen Spielern und
dem Wert, der stattdessen gilt; die Auswertung läuft weiter, außer mit --streng):
  keine DWZ (oder unter fide keine Elo) in beiden Dateien: alle Spieler gelten als neu;
  Index fehlt: gilt als 1; Geburtsjahr fehlt: gilt als erwachsen (26 Jahre, unter fide
  über 18); unter fide K fehlt: gilt nach Elo und Alter (ob einer neu in der Liste ist
  und K 40 hat, steht in keiner Datei); kein Turnierdatum bei --regeln: das Alter zählt
  nach dem laufenden Jahr;
  dazu die oben genannten Meldungen zu den Dateien und abweichende Daten.

Festlegungen, wo die Regeln offen sind:
  Alter = Kalenderjahr des letzten Turniertags minus Geburtsjahr (auch unter der
  Wertungsordnung 2026, deren Text das nicht festlegt); ohne Geburtsjahr gilt ein Spieler
  als Erwachsener (26); nennt die Datei kein Datum, zählt das laufende Jahr.
  Fehlt der Index, gilt 1, die kleinste Zahl von Auswertungen, die ein Spieler mit DWZ
  hat; ein Index 0 zählt ebenso wie 1.
  Gerundet wird stets kaufmännisch (halbe aufwärts). Jede gewertete Partie muss in den
  Zeilen beider Spieler mit passenden Ergebnissen stehen.

Ausgabe auf der Standardausgabe (oder --ausgabe), Hinweise und Fehler auf der
Standardfehlerausgabe. Vor der Tabelle stehen die Turnierdaten (Ort, Termin, Runden,
gewertete und nicht gewertete Partien, Regelwerk); die Tabelle zeigt je Spieler auch Index
und Alter, mit denen gewertet wurde. Ein Wert, der in keiner Datei stand, ist mit „*“
markiert, einer aus der Wertungsliste mit „°“ (CSV: Spalten „Quelle …“ mit Turnierdatei,
Spielerdatei, Wertungsliste oder Vorgabe; JSON: "sources", dort "list"). Exit-Status 0 bei Erfolg, 2 bei einem Fehler (mit --streng auch bei einem
Hinweis).
)";
}

std::string VersionText() {
    return std::string(kProgram) + " " + kVersion + "\n";
}

// The steps have a fixed order: evaluate, format the whole text, stop the progress line, remember
// the UUID, and only then write the result. An error in the evaluation or the formatting therefore
// leaves the output as it was.
void Run(const Options& options, std::ostream& out, std::ostream& err) {
    tournament::EvaluationOptions evaluation;
    evaluation.rules = options.rules;
    evaluation.lift = options.lift;
    // With --ohne-liste openLists stays unset, and the callback below looks up no identities
    // either.
    if (options.withLists) {
        evaluation.openLists = lists::OpenTournamentLists;
    }
    evaluation.database = options.databasePath;
    evaluation.strict = options.strict;
    evaluation.listDate = options.listDate;
    // From the notices to the end of the output: a line when the evaluation takes long.
    std::optional<ProgressLine> progress;
    // The callback fills report and uuid, and the code after EvaluateFiles reads them. An empty
    // report means that an ordinary evaluation was asked for.
    std::optional<tournament::DsbReport> report;
    tournament::UuidChoice uuid;
    // Captures by reference, so everything it uses must live until EvaluateFiles returns. It may
    // throw, which ends the run before anything is written to the output.
    evaluation.prepared = [&](const tournament::Evaluation& e) {
        // A copy, because the report's own notices are added to it while the evaluation is const.
        std::vector<std::string> notices = e.notices;
        if (options.dsbReport) {
            // options.tournamentUuid is empty unless --turnier-uuid was given. The choice is kept
            // in uuid because it is needed again after the evaluation, for remembering it and for
            // the message.
            uuid = tournament::ChooseTournamentUuid(tournament::DefaultUuidStore(), e.file,
                                                    options.tournamentUuid);
            tournament::DsbReportOptions written;
            written.tournamentUuid = uuid.uuid;
            // The two UUIDs have different lives: this one is new for each report, while the
            // tournament's stays the same, so that a corrected report can be recognised.
            written.fileUuid = tournament::NewUuid();
            written.sender = options.sender;
            // The lookup uses the same database and list date as the evaluation, so both draw on
            // the same choice of lists.
            if (options.withLists) {
                written.identities = tournament::IdentitiesFromLists(lists::OpenTournamentLists,
                                                                     options.databasePath, e.file,
                                                                     e.assembled, options.listDate);
            }
            report = tournament::WriteDsbReport(e.file, e.assembled, written);
            notices.insert(notices.end(), report->notices.begin(), report->notices.end());
        }
        for (const std::string& notice : notices) {
            // Under --streng a notice is what prevents the result, so the word Hinweis is dropped:
            // "pavona-auswertung: Hinweis: …" becomes "pavona-auswertung: …".
            err << kProgram << (options.strict ? ": " : ": Hinweis: ") << notice << '\n';
        }
        // Counts the evaluation's notices and the report's together: one and two give "(3
        // Meldungen)". It comes after the loop so that the user has seen them all. Without dsb-xml
        // a strict run passes by here; EvaluateFiles has the setting in evaluation.strict.
        if (options.strict && options.dsbReport && !notices.empty()) {
            throw Error("wegen --streng keine Turniermeldung (" + std::to_string(notices.size()) +
                        (notices.size() == 1 ? " Meldung)" : " Meldungen)"));
        }
        // No progress line is started for a strict run with notices, for which the help text
        // promises no evaluation.
        if (!options.strict || e.notices.empty()) {
            // Built in place, since a ProgressLine can be neither copied nor moved. Its second
            // starts to count here, after the report has been built and the notices printed.
            progress.emplace(err, "werte " + std::to_string(e.assembled.tournament.players.size()) +
                                      " Spieler nach " + std::string(Info(e.rules).name) +
                                      " aus …");
        }
    };
    // If this throws, unwinding destroys progress, which stops its thread before the error message
    // is printed.
    const tournament::Evaluation e =
        tournament::EvaluateFiles(options.trfPath, options.playersPath, evaluation);
    // The text is complete in memory before any of it is written, for the report and the three
    // other formats alike.
    const std::string text =
        report ? report->xml : tournament::FormatReport(options.format, tournament::ReportOf(e));
    // Has to come before the next write to err, which the progress thread uses as well; otherwise
    // the two lines could run into each other.
    progress.reset();
    if (report) {
        // Remembered first: a report written is one whose UUID the next one finds.
        tournament::RememberTournamentUuid(tournament::DefaultUuidStore(), e.file, uuid.uuid);
        err << kProgram << ": " << tournament::UuidMessage(uuid) << '\n';
    }
    if (options.outputPath.empty()) {
        // The flush pushes buffered text out now, so that a failure such as a full disk shows in
        // the stream's state tested next. Without it the program could return 0 for output that
        // never arrived.
        out << text << std::flush;
        if (!out) {
            throw Error("Die Standardausgabe kann nicht geschrieben werden");
        }
    } else {
        // The database too, also the default one that was not asked for: a report in its place
        // would lose every list.
        const std::string database = options.databasePath.empty()
                                         ? lists::DefaultDatabasePath().string()
                                         : options.databasePath;
        // This is the function from base, which takes a list of files as a third argument, not the
        // two-argument one in pavona::auswertung. The list holds the inputs, the database and the
        // UUID store, none of which the output may replace; a file the program comes to depend on
        // later belongs in it too.
        base::ReplaceFile(
            options.outputPath, text,
            {{options.trfPath},
             {options.playersPath},
             {database, "die Datenbank der Wertungslisten"},
             {tournament::DefaultUuidStore().string(), "die Liste der Turnier-UUIDs"}});
    }
}

// RunProgram parses first, answers --help and --version from the options, and calls Run only when
// neither is set. The status is 0 when Run returns and 2 when anything derived from the handled
// exceptions is thrown.
int Main(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
    return app::RunProgram(kProgram, arguments, out, err, ParseArguments, HelpText, VersionText,
                           [&](const Options& options) { Run(options, out, err); });
}

}  // namespace pavona::auswertung
