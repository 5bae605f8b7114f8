// pavona-auswertung as a process: exit status, standard output and error, the output file.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/auswertung/Program.h"
#include "tests/app/Helpers.h"

namespace pavona::auswertung {
namespace {

// A tournament without ratings: what would supply them, with the option and the menu entry.
constexpr const char* kNoDwz =
    "Keine Wertungszahlen: weder die Turnierdatei noch die Spielerdatei enthält eine DWZ; alle "
    "Spieler gelten als neu. Die DWZ gibt eine Spielerdatei (--spielerdatei; im Fenster „Datei → "
    "Spielerdatei öffnen“) oder die eingelesene DWZ-Liste (pavona-liste import; im Fenster "
    "„Bearbeiten → Aus Wertungsliste ergänzen“)";

using testing::DataPath;
using testing::ReadText;

// Fixture that starts the built program through the shell, so that exit status, redirection and
// files are those of a real process. The Notices test below calls Main in-process instead and
// needs no such fixture.
class Process : public ::testing::Test {
  protected:
    // Runs the program with the arguments (already quoted where needed).
    testing::Outcome Run(const std::string& arguments) {
        // Both capture files lie in the scratch directory beside the test's own files and are
        // overwritten by the next Run. A test that counts the directory's files has to count these
        // two as well.
        const std::string out = Temp("stdout");
        const std::string err = Temp("stderr");
        // The arguments go in as they are, so one string can hold several words; a path among them
        // has to pass through Q first.
        const std::string command = std::string("'") + PAVONA_AUSWERTUNG + "' " + arguments +
                                    " >'" + out + "' 2>'" + err + "'";
        const int status = std::system(command.c_str());
        testing::Outcome o;
        // std::system gives a wait status, not an exit code. A run that did not exit normally
        // becomes -1, which matches none of the statuses the tests expect (0 and 2).
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = ReadText(out);
        o.err = ReadText(err);
        return o;
    }
    // Single quotes keep spaces and shell characters in a path literal. The path itself must hold
    // no single quote.
    std::string Q(const std::string& path) const { return "'" + path + "'"; }
    // Only names a path. The cases with "fehlt.trf" and "fehlt/x.txt" rely on nothing being
    // created there.
    std::string Temp(const std::string& name) const { return dir_.File(name); }

    const testing::ScratchDir dir_;
};

// The help is checked by its opening and a few phrases, so other wording may change freely. The
// version output has to equal VersionText() to the last byte, line end included.
TEST_F(Process, HelpAndVersion) {
    const auto help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Aufruf: pavona-auswertung TURNIER.trf")) << help.out;
    EXPECT_NE(help.out.find("Kalenderjahr des letzten Turniertags minus Geburtsjahr"),
              std::string::npos);
    EXPECT_NE(help.out.find("Partien unter einem Zug"), std::string::npos);
    EXPECT_NE(help.out.find("--streng         jeder Hinweis"), std::string::npos);
    EXPECT_NE(help.out.find("Fehlt der Index, gilt 1"), std::string::npos);

    const auto version = Run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, VersionText());
    EXPECT_TRUE(version.out.starts_with("pavona-auswertung 1.")) << version.out;
}

TEST_F(Process, ErrorsGoToStandardErrorWithStatusTwo) {
    struct Case {
        std::string arguments;
        // Compared as the beginning of standard error. A message that ends in "\n" fixes its whole
        // line; one without it leaves the rest open, such as what follows „xml“.
        std::string message;
    };
    // The last two cases swap the kinds of file: a players file read as the tournament has no 001
    // line, and a tournament file read as the players file fails at its header line.
    const std::vector<Case> cases = {
        {"",
         "pavona-auswertung: Die Turnierdatei fehlt (Aufruf siehe „pavona-auswertung --help“)\n"},
        {"--wertung x.trf", "pavona-auswertung: Unbekannte Option „--wertung“"},
        {Q(DataPath("worked-2026.trf")) + " --rules dsb",
         "pavona-auswertung: Unbekannte Regeln „dsb“; möglich sind auto, klassisch, wo-bis-2026, "
         "wo-2026, fide"},
        {Q(DataPath("worked-2026.trf")) + " --format xml",
         "pavona-auswertung: Unbekanntes Format „xml“"},
        {Q(DataPath("worked-2026.trf")) + " -o", "pavona-auswertung: Zur Option -o fehlt der Wert"},
        {Q(Temp("fehlt.trf")), "pavona-auswertung: Die Datei „" + Temp("fehlt.trf") +
                                   "“ kann nicht gelesen werden: nicht gefunden\n"},
        {Q(DataPath("worked.csv")),
         "pavona-auswertung: " + DataPath("worked.csv") + ": keine Spielerzeile (001) gefunden\n"},
        {Q(DataPath("worked-2026.trf")) + " -p " + Q(DataPath("worked-2026.trf")),
         "pavona-auswertung: " + DataPath("worked-2026.trf") +
             ": Zeile 1, Spalte 1: die Kopfzeile nennt weder"},
    };
    for (const Case& c : cases) {
        const auto o = Run(c.arguments);
        EXPECT_EQ(o.status, 2) << c.arguments;
        EXPECT_EQ(o.out, "") << c.arguments;
        // If the program wrote less than the message, substr returns just what is there and the
        // comparison fails without throwing.
        EXPECT_EQ(o.err.substr(0, c.message.size()), c.message) << c.arguments;
    }
}

// On an error the output file stays as it was; on success it is replaced whole, keeping its
// mode, and no temporary file is left beside it.
TEST_F(Process, OutputFileIsReplacedOnlyWhenAllWorked) {
    const std::string out = Temp("ergebnis.csv");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program is started.
    std::ofstream(out) << "alt\n";
    ::chmod(out.c_str(), 0640);

    // Player 1 has a game against number 2, but no 001 line has that number. The opponent's field
    // is four wide, columns 92 to 95: the digit stands in 95, while the message names the field's
    // start, 92.
    std::ofstream(Temp("kaputt.trf"), std::ios::binary)
        << "012 Kaputt\n052 2026/06/20\n"
           "001    1 m    Erster, Eins                      1800 GER    12345678 1980/01/01  "
           "1.0    1     2 w 1\n";
    const auto bad = Run(Q(Temp("kaputt.trf")) + " -o " + Q(out));
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "pavona-auswertung: " + Temp("kaputt.trf") +
                           ": Zeile 3, Spalte 92: Runde 1: Gegner mit Startnummer 2 fehlt in "
                           "der Datei\n");
    EXPECT_EQ(ReadText(out), "alt\n");

    const auto good = Run(Q(DataPath("worked-2026.trf")) + " --players " +
                          Q(DataPath("worked.csv")) + " --format csv -o " + Q(out));
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.out, "");
    // The same new rating that the JSON test in OutputTest.cpp expects for this player.
    EXPECT_EQ(testing::CsvTable(ReadText(out))("Hansen, Holger", "Neu"), "1292");
    struct stat info {};
    ASSERT_EQ(::stat(out.c_str(), &info), 0);
    // 0640 differs from the 0644 a new file gets under the common umask 022 and from the 0600 of
    // mkstemp, so a replacement that did not take over the old mode would show here.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Two runs have passed, but they share the capture files, so those count once each. A
    // temporary file left by either run would be a fifth entry.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        ++files;
    }
    EXPECT_EQ(files, 4);  // stdout, stderr, kaputt.trf, ergebnis.csv

    // A directory that does not exist: a message, nothing left behind.
    const auto nowhere = Run(Q(DataPath("worked-2026.trf")) + " -o " + Q(Temp("fehlt/x.txt")));
    EXPECT_EQ(nowhere.status, 2);
    // Searched for rather than compared whole, because a run without a players file can also
    // report the missing DWZ on standard error.
    EXPECT_NE(nowhere.err.find("kann nicht geschrieben werden: nicht gefunden"), std::string::npos)
        << nowhere.err;
}

TEST_F(Process, UnmatchedPlayersFileLinesAreReported) {
    std::ofstream(Temp("p.csv")) << testing::ReadData("worked.csv")
                                 << "Fremder, Fritz;1700;5;1970\n";
    const auto o = Run(Q(DataPath("worked-2026.trf")) + " -p " + Q(Temp("p.csv")));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "pavona-auswertung: Hinweis: " + Temp("p.csv") +
                         ": Zeile 15: „Fremder, Fritz“ spielt in diesem Turnier nicht mit; "
                         "übergangen\n");
    EXPECT_NE(o.out.find("Hansen, Holger"), std::string::npos);
}

// Two players who drew in round 1; the players file gives what the case leaves in.
struct Files {
    // Contents, not paths; the test writes them to t.trf and p.csv.
    std::string trf;
    std::string csv;  // empty: no players file
};

// Builds a tournament file from the title line, the given date lines (whole lines, or empty for
// none) and two players whose round 1 entries agree: each names the other, with opposite colours
// and a draw. The Elo goes to both players, the birth date only to A, so B is the one reported
// when it is missing.
std::string TwoPlayers(const std::string& dates, const std::string& birthA = "", int elo = 0) {
    std::string a = testing::PlayerLine(1, "A, Anna", elo, {"   2 w ="});
    if (!birthA.empty()) {
        // Offset 69 is column 70, where the birth date starts. Overwriting as many characters as
        // are put in keeps the later columns in place: "120242" fills columns 70 to 75, and its
        // notice names column 70.
        a.replace(69, birthA.size(), birthA);
    }
    return "012 Zwei\n" + dates + a + testing::PlayerLine(2, "B, Bert", elo, {"   1 b ="});
}

const std::string kDates = "052 2026/07/05\n132" + std::string(88, ' ') + "26/07/05\n";
const std::string kNoK =
    "K fehlt für 2 Spieler: gilt nach Elo und Alter (40 bis 18 Jahre unter 2300, 10 ab 2400, "
    "sonst 20); ob einer mit weniger als 30 Partien neu in der Liste ist (K 40), steht in keiner "
    "Datei (Nr. 1 A, Anna; Nr. 2 B, Bert)";
const std::string kComplete =
    "Name;DWZ;Index;Geburtsjahr\nA, Anna;1800;5;1990\nB, Bert;1700;6;1980\n";

// Each value the rules need and the files lack, and each thing passed over, is one notice on
// standard error; the evaluation goes on. Under --streng the same texts refuse it.
TEST(Notices, ReportedOnceAndRefusedUnderStreng) {
    const testing::ScratchDir dir;
    struct Case {
        Files files;
        std::vector<std::string> arguments;
        // In the order the program prints them, since they are joined and compared with the whole
        // of standard error. Each case needs at least one, as the first also labels its failures.
        std::vector<std::string> notices;  // the file names as t.trf and p.csv
    };
    // Cases without a date depend on the current year, so only notices and a player's name are
    // checked, no ratings. The bad date "120242" brings no second notice about a missing birth
    // year, because kComplete gives A's.
    const std::vector<Case> cases = {
        {{TwoPlayers(kDates), ""}, {}, {kNoDwz}},
        {{TwoPlayers(kDates), ""},
         {"--regeln", "fide"},
         {"Keine Elo-Zahlen: die Turnierdatei enthält keine Elo; alle Spieler gelten als neu. Die "
          "Elo gibt die eingelesene FIDE-Liste (pavona-liste import; im Fenster „Bearbeiten → "
          "Aus Wertungsliste ergänzen“)"}},
        {{TwoPlayers(kDates),
          "Name;DWZ;Idx;Geburtsjahr\nA, Anna;1800;5;1990\nB, Bert;1700;6;1980\n"},
         {},
         {"p.csv: Zeile 1: unbekannte Spalte „Idx“; übergangen (bekannt sind Name, FIDE-ID, DWZ, "
          "Index, Geburtsjahr, K, Restpartien)",
          "Index fehlt für 2 Spieler: gilt als 1 (Nr. 1 A, Anna; Nr. 2 B, Bert)"}},
        {{TwoPlayers(kDates), "Name;DWZ;Index\nA, Anna;1800;5\nB, Bert;1700;6\n"},
         {},
         {"Geburtsjahr fehlt für 2 Spieler: gilt als erwachsen, 26 Jahre (Nr. 1 A, Anna; Nr. 2 B, "
          "Bert)"}},
        {{TwoPlayers(kDates, "1990/01/01", 1800), ""},
         {"--rules", "fide"},
         {kNoK, "Geburtsjahr fehlt für 1 Spieler: gilt als über 18 (Nr. 2 B, Bert)"}},
        {{TwoPlayers("", "1990/01/01", 1800), ""},
         {"--rules", "fide"},
         {kNoK, "Geburtsjahr fehlt für 1 Spieler: gilt als über 18 (Nr. 2 B, Bert)",
          "Kein Turnierdatum (weder 132 noch 052): das Alter zählt nach dem laufenden Jahr"}},
        {{TwoPlayers(kDates), kComplete + "C, Carl;1600;3;1970\n"},
         {},
         {"p.csv: Zeile 4: „C, Carl“ spielt in diesem Turnier nicht mit; übergangen"}},
        {{TwoPlayers("052 2026/07/06\n132" + std::string(88, ' ') + "26/07/05\n"), kComplete},
         {},
         {"t.trf: das Turnierende 06.07.2026 (052) ist nicht der Tag der letzten Runde 05.07.2026 "
          "(132); es gilt die letzte Runde"}},
        {{TwoPlayers(kDates, "120242"), kComplete},
         {},
         {"t.trf: Zeile 4, Spalte 70: ungültiges Geburtsdatum „120242“ (erwartet JJJJ/MM/TT); "
          "gilt als fehlend"}},
        {{TwoPlayers(""), kComplete},
         {"--rules", "wo-2026"},
         {"Kein Turnierdatum (weder 132 noch 052): das Alter zählt nach dem laufenden Jahr"}},
    };
    for (const Case& c : cases) {
        // Each case overwrites the files of the one before. A p.csv left from an earlier case does
        // no harm, as -p is passed only when the case has a players file.
        std::vector<std::string> arguments = {dir.Write("t.trf", c.files.trf)};
        if (!c.files.csv.empty()) {
            arguments.push_back("-p");
            arguments.push_back(dir.Write("p.csv", c.files.csv));
        }
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::string hints;
        std::string refusals;
        for (std::string notice : c.notices) {
            for (const char* name : {"t.trf", "p.csv"}) {
                if (notice.starts_with(name)) {
                    notice.replace(0, 5, dir.File(name));
                }
            }
            // The same text in both forms: with "Hinweis: " when the run goes on, without it when
            // --streng refuses.
            hints += "pavona-auswertung: Hinweis: " + notice + "\n";
            refusals += "pavona-auswertung: " + notice + "\n";
        }
        const auto goes = testing::RunProgram(arguments);
        EXPECT_EQ(goes.status, 0) << c.notices[0];
        EXPECT_EQ(goes.err, hints);
        EXPECT_NE(goes.out.find("B, Bert"), std::string::npos) << c.notices[0];

        // Added only after the first run, so both runs see the same files and otherwise the same
        // arguments.
        arguments.push_back("--streng");
        const auto refused = testing::RunProgram(arguments);
        EXPECT_EQ(refused.status, 2) << c.notices[0];
        EXPECT_EQ(refused.out, "") << c.notices[0];
        // All notices come first, then one closing line with their number, "1 Meldung" but "2
        // Meldungen".
        EXPECT_EQ(refused.err, refusals + "pavona-auswertung: wegen --streng keine Auswertung (" +
                                   std::to_string(c.notices.size()) +
                                   (c.notices.size() == 1 ? " Meldung)\n" : " Meldungen)\n"));
    }
    // Complete files: no word, and --streng evaluates.
    const auto clean = testing::RunProgram(
        {dir.Write("t.trf", TwoPlayers(kDates)), "-p", dir.Write("p.csv", kComplete), "--streng"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.err, "");
}

// The program itself: a refusal under --streng leaves an output file as it was.
TEST_F(Process, StrengRefusesBeforeWriting) {
    const std::string out = Temp("ergebnis.txt");
    std::ofstream(out) << "alt\n";
    const auto o = Run(Q(DataPath("worked-2026.trf")) + " --streng -o " + Q(out));
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    // Without a players file, worked-2026.trf gives exactly one notice, the missing DWZ, hence "1
    // Meldung".
    EXPECT_EQ(o.err, "pavona-auswertung: " + std::string(kNoDwz) +
                         "\npavona-auswertung: wegen --streng keine Auswertung (1 Meldung)\n");
    EXPECT_EQ(ReadText(out), "alt\n");
    // --streng is a plain switch; giving it a value is an error with status 2.
    EXPECT_EQ(Run(Q(DataPath("worked-2026.trf")) + " --streng=ja").status, 2);
}

}  // namespace
}  // namespace pavona::auswertung
