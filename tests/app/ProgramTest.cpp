// pavona-auswertung as a process: exit status, standard output and error, the output file.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/auswertung/Program.h"
#include "tests/app/Helpers.h"

namespace pavona::auswertung {
namespace {

using testing::DataPath;
using testing::ReadText;

class Process : public ::testing::Test {
  protected:
    // Runs the program with the arguments (already quoted where needed).
    testing::Outcome Run(const std::string& arguments) {
        const std::string out = Temp("stdout");
        const std::string err = Temp("stderr");
        const std::string command = std::string("'") + PAVONA_AUSWERTUNG + "' " + arguments +
                                    " >'" + out + "' 2>'" + err + "'";
        const int status = std::system(command.c_str());
        testing::Outcome o;
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = ReadText(out);
        o.err = ReadText(err);
        return o;
    }
    std::string Q(const std::string& path) const { return "'" + path + "'"; }
    std::string Temp(const std::string& name) const { return dir_.File(name); }

    const testing::ScratchDir dir_;
};

TEST_F(Process, HelpAndVersion) {
    const auto help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Aufruf: pavona-auswertung TURNIER.trf")) << help.out;
    EXPECT_NE(help.out.find("Kalenderjahr des letzten Turniertags minus Geburtsjahr"),
              std::string::npos);
    EXPECT_NE(help.out.find("Partien unter einem Zug"), std::string::npos);

    const auto version = Run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, VersionText());
    EXPECT_TRUE(version.out.starts_with("pavona-auswertung 1.")) << version.out;
}

TEST_F(Process, ErrorsGoToStandardErrorWithStatusTwo) {
    struct Case {
        std::string arguments;
        std::string message;
    };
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
        EXPECT_EQ(o.err.substr(0, c.message.size()), c.message) << c.arguments;
    }
}

// On an error the output file stays as it was; on success it is replaced whole, keeping its
// mode, and no temporary file is left beside it.
TEST_F(Process, OutputFileIsReplacedOnlyWhenAllWorked) {
    const std::string out = Temp("ergebnis.csv");
    std::ofstream(out) << "alt\n";
    ::chmod(out.c_str(), 0640);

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
    EXPECT_EQ(testing::CsvTable(ReadText(out))("Hansen, Holger", "Neu"), "1292");
    struct stat info {};
    ASSERT_EQ(::stat(out.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        ++files;
    }
    EXPECT_EQ(files, 4);  // stdout, stderr, kaputt.trf, ergebnis.csv

    // A directory that does not exist: a message, nothing left behind.
    const auto nowhere = Run(Q(DataPath("worked-2026.trf")) + " -o " + Q(Temp("fehlt/x.txt")));
    EXPECT_EQ(nowhere.status, 2);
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

}  // namespace
}  // namespace pavona::auswertung
