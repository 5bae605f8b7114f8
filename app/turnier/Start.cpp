/*
 * Turns the command line into StartOptions and these into a filled window. ParseStart needs no
 * QApplication: main calls it once before creating one, to answer --help and --version, and again
 * with the arguments Qt has left over. CreateWindow then applies the options in a fixed order, the
 * database and list date first, the tournament next and the players' file last.
 */
#include "app/turnier/Start.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <string_view>

#include "app/CommandLine.h"
#include "base/Errors.h"
#include "engine/Errors.h"
#include "tournament/TrfReader.h"

#ifndef PAVONA_VERSION
// Without a version from the build, StartVersion still compiles and reports "pavona-turnier 0".
#define PAVONA_VERSION "0"
#endif

namespace turnier {

StartOptions ParseStart(const std::vector<std::string>& arguments) {
    StartOptions o;
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    pavona::app::CommandLine line(views);
    while (line.Next()) {
        const std::string arg(line.Text());
        if (line.Positional()) {
            // The first positional argument is the tournament; with "a.trf b.trf" the second one
            // throws and is named in the message.
            if (!o.trf.empty()) {
                throw pavona::Error("Nur eine Turnierdatei, nicht auch „" + arg + "“");
            }
            o.trf = arg;
        } else if (line.Name() == "--spielerdatei" || line.Name() == "--players" || arg == "-p") {
            const std::string name(line.Name());
            const auto value = line.TakeValue();
            if (!value) {
                throw pavona::Error("Zur Option " + name + " fehlt die Spielerdatei");
            }
            o.players = std::string(*value);
        } else if (line.Name() == "--db") {
            o.database = line.FileName("--db");
        } else if (line.Name() == "--liste-vom") {
            const std::string_view value = line.Value<pavona::base::UsageError>("--liste-vom");
            o.listDate = pavona::tournament::ParseDate(value);
            // An empty listDate means "the list that fits the tournament", so a mistyped date has
            // to stop here; otherwise it would silently select another list.
            if (!o.listDate) {
                throw pavona::base::UsageError(
                    "--liste-vom braucht ein Datum wie 15.09.2026, nicht " +
                    pavona::base::Quoted(value));
            }
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so "--help --foo" still throws for --foo.
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else {
            throw pavona::Error("Unbekannte Option „" + arg +
                                "“; pavona-turnier --help zeigt die "
                                "möglichen");
        }
    }
    // Checked after the loop, so the order doesn't matter: "-p s.csv t.trf" is accepted just like
    // "t.trf -p s.csv".
    if (!o.players.empty() && o.trf.empty()) {
        throw pavona::Error("Eine Spielerdatei nur mit einer Turnierdatei");
    }
    return o;
}

std::string StartHelp() {
    return R"(Aufruf: pavona-turnier [TURNIER.trf|MELDUNG.xml] [--spielerdatei SPIELER.csv]
                      [--db DATEI] [--liste-vom DATUM]

Pavona Turnierauswertung: wertet ein ganzes Turnier aus einer FIDE-Turnierdatei (TRF16 oder
TRF26) oder einer Turniermeldung des DSB (XML 2.5) in einem Fenster aus, nach den Regeln,
die pavona-auswertung anwendet. Fehlende DWZ, Indizes, Geburtsjahre und K-Faktoren lassen
sich in der Tabelle eintragen oder aus den Wertungslisten ergänzen; die Auswertung geht als
CSV, JSON, PDF oder auf den Drucker, das Turnier als Turniermeldung (XML) zur Einreichung
beim Verband.

Optionen:
  --spielerdatei DATEI
                   (auch --players, -p) Spielerdatei (CSV) mit dem, was die Turnierdatei
                   nicht enthält
  --db DATEI       die Datenbank der Wertungslisten für „Aus Wertungsliste ergänzen“
                   (Vorgabe: die von pavona-liste); sie muss es geben
  --liste-vom DATUM  die Wertungslisten vom DATUM (15.09.2026) statt der, die zum Turnier
                   passt, wie bei pavona-auswertung
  --help           diese Hilfe
  --version        die Version
)";
}

std::string StartVersion() {
    return std::string("pavona-turnier ") + PAVONA_VERSION + "\n";
}

std::unique_ptr<TurnierWindow> CreateWindow(const StartOptions& options) {
    auto window = std::make_unique<TurnierWindow>();
    if (!options.database.empty()) {
        window->UseDatabase(options.database);
    }
    window->UseListDate(options.listDate);
    if (!options.trf.empty()) {
        // The option holds the name in the file system's encoding, as main produced it with
        // encodeName; decodeName turns it back into a QString.
        window->OpenTrf(QFile::decodeName(options.trf.c_str()));
        // Players add to an open tournament, so their file is skipped when OpenTrf has left no
        // session open.
        if (window->session().Open() && !options.players.empty()) {
            window->OpenPlayers(QFile::decodeName(options.players.c_str()));
        }
    }
    return window;
}

}  // namespace turnier
