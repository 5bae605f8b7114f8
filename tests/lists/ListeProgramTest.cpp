/*
 * Runs the command line program inside the test process: Call passes the words to Main and
 * collects exit status, output and errors for comparison. A generator fills one directory of lists
 * for the whole suite, while each test gets its own scratch directory and a database path in it,
 * where the first import creates the database. Most tests import something, run a second command
 * and then read the status output to see what the database holds. The progress bar is tested by
 * itself, with a clock that the test moves by hand.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "app/liste/Program.h"
#include "tests/Nobody.h"
#include "tests/lists/ListFiles.h"

namespace pavona::liste {
namespace {

struct Result {
    int status = 0;
    std::string out;
    std::string err;
};

Result Call(const std::vector<std::string>& words, bool terminal = false) {
    // These views point into the caller's strings, which outlive the call to Main.
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = Main(arguments, out, err, terminal);
    return {status, out.str(), err.str()};
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// scratch has to be declared before db, because db is initialised from its path. lists_ is static,
// so the generated files are shared by the suite and tests should only read them; whatever a test
// writes belongs in scratch.
class ListeProgramTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        lists_ = new lists::testing::Scratch;
        // The sizes come back in the tests: 3000 FIDE players are expected as "3.000" in the
        // status, and a list of one player is too small beside 400 DWZ players to be taken without
        // force.
        const std::string command = std::string(PAVONA_GENERATE_LISTS) + " " +
                                    lists_->Path("").string() + " --dwz 400 --fide 3000";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void TearDownTestSuite() { delete lists_; }
    static std::string List(const char* name) { return lists_->Path(name).string(); }

    lists::testing::Scratch scratch;
    std::string db = scratch.Path("w.sqlite").string();
    static lists::testing::Scratch* lists_;
};
lists::testing::Scratch* ListeProgramTest::lists_ = nullptr;

TEST_F(ListeProgramTest, ImportsTheGeneratedListsAndFindsTheirPlayers) {
    // The files go into one database one after the other, so lists of different kinds and formats
    // also have to get along with each other. An import that succeeds must leave the error stream
    // empty.
    for (const char* file : {"LV-0-csv.zip", "LV-0-csv-17.zip", "LV-0-dos.zip", "dwz-v1.zip",
                             "dwz-v2.zip", "players_list_foa.zip", "players_list_xml.zip",
                             "spieler-v1.csv", "players_list_foa.txt"}) {
        SCOPED_TRACE(file);
        const auto r = Call({"--db", db, "import", List(file)});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
    const auto status = Call({"--db", db, "status"});
    EXPECT_EQ(status.status, 0);
    EXPECT_TRUE(Contains(status.out, "FIDE-Liste (Text)")) << status.out;
    EXPECT_TRUE(Contains(status.out, "3.000  players_list_foa.txt")) << status.out;
    EXPECT_TRUE(Contains(status.out, "DWZ-Spielerliste Version 1")) << status.out;
    EXPECT_TRUE(Contains(status.out, "DWZ-Vereinsliste")) << status.out;

    // The generator mixes a few common surnames in; the text list's Latin-1 reads as such.
    const auto found = Call({"--db", db, "suche", "mül", "-n", "200"});
    EXPECT_EQ(found.status, 0);
    EXPECT_TRUE(found.out.starts_with("Name ")) << found.out;
    // The search text "mül" has to find both spellings, so umlauts and their two-letter forms
    // count as equal. The byte 0xFC is ü in Latin-1 and never occurs in valid UTF-8; finding it
    // would mean that a name was passed on unconverted.
    EXPECT_TRUE(Contains(found.out, "Müller, ")) << found.out;
    EXPECT_TRUE(Contains(found.out, "Mueller, ")) << found.out;
    EXPECT_FALSE(Contains(found.out, "\xFC"));

    const auto first = Call({"--db", db, "zeige", "100000"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(first.out.starts_with("Name:")) << first.out;
    EXPECT_TRUE(Contains(first.out, "FIDE-ID:           100000")) << first.out;
}

// Goes through three sources of a list's date: a README inside the ZIP, the --stand option, and
// the file's modification time when neither is there.
TEST_F(ListeProgramTest, TheSummarySaysWhereTheDateCameFromAndNamesUnknownColumns) {
    const auto zip = Call({"--db", db, "import", List("LV-0-dos.zip")});
    EXPECT_EQ(zip.status, 0) << zip.err;
    EXPECT_TRUE(Contains(zip.out, "DWZ-Spielerliste (DOS) vom 15.09.2026: ")) << zip.out;
    EXPECT_TRUE(Contains(zip.out, "Stand aus LV-0-dos.zip/README.TXT)")) << zip.out;

    // Cuts the line end off the 17-column header and adds an 18th column, "Neu", which the row
    // fills with "x". The import has to succeed and name the column it passed over.
    const auto csv = scratch.Write(
        "spieler.csv",
        lists::testing::kDwzToday17.substr(0, lists::testing::kDwzToday17.size() - 2) +
            ",Neu\r\nNU1,C0505,1,A,\"Ab,Cd\",M,D,1990,202611,1500,3,0,,0,,Cd,Ab,x\r\n");
    // One player beside 400: only forced.
    const auto given =
        Call({"--db", db, "import", "--erzwingen", "--stand", "1.6.2026", csv.string()});
    EXPECT_EQ(given.status, 0) << given.err;
    EXPECT_TRUE(Contains(given.out, "DWZ-Spielerliste vom 01.06.2026: 1 Einträge aus spieler.csv"))
        << given.out;
    // The line break in the expected text ties the unknown columns to the line right after the one
    // on the date.
    EXPECT_TRUE(
        Contains(given.out, "Stand nach --stand)\n  Unbekannte Spalten übergangen: „Neu“\n"))
        << given.out;
    EXPECT_TRUE(Contains(Call({"--db", db, "import", "--erzwingen", csv.string()}).out,
                         "Stand: Änderungsdatum der Datei"));
    // The first call gives a day that does not exist, 31 June; the second gives --stand to a
    // command that takes no date. Both have to be refused with a message that names the option.
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"--db", db, "import", "--stand", "31.06.2026", csv.string()},
             {"--db", db, "--stand", "01.06.2026", "status"}}) {
        const auto r = Call(words);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(Contains(r.err, "--stand")) << r.err;
    }
}

TEST_F(ListeProgramTest, ErrorsEndWithStatusTwoAndKeepThePreviousList) {
    ASSERT_EQ(Call({"--db", db, "import", List("dwz-v2.zip")}).status, 0);
    const std::string before = Call({"--db", db, "status"}).out;
    const auto broken = scratch.Write("kaputt.csv", lists::testing::kDwzHeader2 + "1,C0001,1,A\n");
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--db", db, "import", broken.string()},
         "pavona-liste: kaputt.csv: Zeile 2, Spalte 12: Zu wenige Felder: 4 statt 15"},
        {{"--db", db, "import", scratch.Path("fehlt.zip").string()},
         "pavona-liste: Die Datei „" + scratch.Path("fehlt.zip").string() +
             "“ kann nicht gelesen werden: nicht gefunden"},
        {{"--db", db, "import", ""}, "pavona-liste: Zu import ist ein leerer Dateiname angegeben"},
        {{"--db", db, "zeige", "X9999-1"}, "pavona-liste: Keine Eintragung mit der ID „X9999-1“"},
        {{"--db", db, "suchen", "x"}, "pavona-liste: Unbekannter Befehl „suchen“"},
        {{"--db", db, "suche"}, "pavona-liste: Zu suche fehlt der Suchtext"},
        {{"--db", db, "-n", "0", "suche", "a"}, "pavona-liste: --anzahl braucht eine Zahl"},
        {{"--db", scratch.Path("neu.sqlite").string(), "status"},
         "pavona-liste: Die Wertungslisten-Datenbank „" + scratch.Path("neu.sqlite").string() +
             "“ gibt es noch nicht"},
        {{"--db", broken.string(), "status"}, "pavona-liste: Die Wertungslisten-Datenbank"},
    };
    // Only the start of the message is compared, so the text after it may go on. Nothing may reach
    // the normal output when a command fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto r = Call(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Comparing the whole status text shows that none of the failed calls changed the stored list.
    // Asking for the status of a missing database must not create the file either.
    EXPECT_EQ(Call({"--db", db, "status"}).out, before);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("neu.sqlite")));
}

TEST_F(ListeProgramTest, AnImportWaitsForNoOtherAndSaysSo) {
    ASSERT_EQ(Call({"--db", db, "import", List("dwz-v1.zip")}).status, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything. It stands in
    // for a second import that is still running, which the import below must report instead of
    // waiting for.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto r = Call({"--db", db, "import", List("dwz-v2.zip")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "gesperrt (ein anderer Import läuft)")) << r.err;
    // Readers are not held up meanwhile.
    EXPECT_EQ(Call({"--db", db, "suche", "a"}).status, 0);
    // Frees the lock without a change, so the status must still show the list from the first
    // import.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(Contains(Call({"--db", db, "status"}).out, "Version 1"));
}

// The work under another user happens in a forked child, so the test process keeps its own rights.
// The child reports through its exit status, one bit per check: 1 for the change of user, 2 for
// the import, 4 for the search. A status of 6, for example, means that import and search both went
// wrong.
TEST_F(ListeProgramTest, AReadOnlyDatabaseIsSearchedButNotWritten) {
    ASSERT_EQ(Call({"--db", db, "import", List("dwz-v1.zip")}).status, 0);
    const std::string before = Call({"--db", db, "status"}).out;
    // Readable for nobody, writable only for its owner: a read-only disk to him.
    ::chmod(scratch.Path("").c_str(), 0755);
    // Written before the fork, while the process may still write to the directory.
    const std::string file = scratch.Write("v.csv", lists::testing::kClubsHeader + "C1,C,C,X\n");
    const pid_t child = ::fork();
    if (child == 0) {
        int failed = BecomeNobody() ? 0 : 1;
        const auto import = Call({"--db", db, "import", file});
        failed |= import.status == 2 && Contains(import.err, "schreibgeschützt") ? 0 : 2;
        // The child leaves by _exit, which runs no destructors; otherwise it could remove
        // directories that the parent still needs.
        failed |= Call({"--db", db, "suche", "a"}).status == 0 ? 0 : 4;
        ::_exit(failed);
    }
    // If waitpid fills in nothing, -1 does not count as a normal exit and the test fails.
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Call({"--db", db, "status"}).out, before);
}

TEST_F(ListeProgramTest, DatedListsStandSideBySideAndAreRemovedByDateOrKind) {
    // Writes a list and sets its modification time to the first of the given month, which the
    // import takes as the list's date. Noon leaves room on both sides, so an hour of daylight
    // saving cannot move it to another day. tm counts years from 1900 and months from 0.
    const auto dated = [&](const std::string& name, const std::string& bytes, int year, int month) {
        const auto path = scratch.Write(name, bytes);
        std::tm day{};
        day.tm_year = year - 1900;
        day.tm_mon = month - 1;
        day.tm_mday = 1;
        day.tm_hour = 12;
        // The first entry is the access time, the second the modification time.
        const timespec times[2] = {{std::mktime(&day), 0}, {std::mktime(&day), 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path.string();
    };
    std::string rows;
    for (int i = 1; i <= 4; ++i) {
        rows += "C0327," + std::to_string(i) + ",A,\"Roth,Eva" + std::to_string(i) +
                "\",W,D,1990,,1600,5,,,,\r\n";
    }
    const std::string header = lists::testing::kDwzHeader1;
    ASSERT_EQ(Call({"--db", db, "import", dated("jan.csv", header + rows, 2026, 1)}).status, 0);
    ASSERT_EQ(Call({"--db", db, "import", dated("jun.csv", header + rows, 2026, 6)}).status, 0);
    const auto status = Call({"--db", db, "status"});
    EXPECT_TRUE(Contains(status.out, "01.06.2026 (Dateidatum)         4  jun.csv")) << status.out;
    EXPECT_TRUE(Contains(status.out, "01.01.2026 (Dateidatum)         4  jan.csv")) << status.out;
    EXPECT_TRUE(Contains(status.out, "es gilt ihr Änderungsdatum")) << status.out;

    // The same day again replaces that list and says so.
    const auto again = Call({"--db", db, "import", dated("jun2.csv", header + rows, 2026, 6)});
    EXPECT_TRUE(
        Contains(again.out, "\n  ersetzt die Liste desselben Stands aus jun.csv (4 Einträge)\n"))
        << again.out;
    const std::string held = Call({"--db", db, "status"}).out;
    EXPECT_TRUE(Contains(held, "jun2.csv")) << held;

    // A header without rows is refused, and the message says that the earlier list stays.
    const auto empty = Call({"--db", db, "import", dated("leer.csv", header, 2026, 7)});
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.err,
              "pavona-liste: Die Liste „leer.csv“ enthält keine Spieler; die bisherige Liste "
              "bleibt\n");
    // Keeps the rows up to and including the first line end, so one player stands against four.
    // Without --erzwingen this is refused and the status stays as it was; with it the list is
    // added under 1 July.
    const auto small = dated("klein.csv", header + rows.substr(0, rows.find('\n') + 1), 2026, 7);
    EXPECT_TRUE(Contains(Call({"--db", db, "import", small}).err, "mit --erzwingen"));
    EXPECT_EQ(Call({"--db", db, "status"}).out, held);
    EXPECT_EQ(Call({"--db", db, "import", "--erzwingen", small}).status, 0);

    // The order matters, since each command works on what the one before left: lists of 1 January,
    // 1 June and 1 July. Finding nothing to remove is no error. The limit of --vor is exclusive:
    // 2026-07-01 takes the June list and leaves the July one, which the last command removes by
    // kind alone. Dates are accepted in both notations.
    const struct {
        std::vector<std::string> arguments;
        std::string out;
    } removals[] = {
        {{"entferne", "--vor", "01.01.2020"}, "Keine Liste passt dazu; nichts entfernt.\n"},
        {{"entferne", "dwz", "01.01.2026"},
         "Entfernt: DWZ-Spielerliste Version 1 vom 01.01.2026 (4 Einträge)\n"},
        {{"entferne", "--vor", "2026-07-01"},
         "Entfernt: DWZ-Spielerliste Version 1 vom 01.06.2026 (4 Einträge)\n"},
        {{"entferne", "dwz"}, "Entfernt: DWZ-Spielerliste Version 1 vom 01.07.2026 (1 Einträge)\n"},
    };
    for (const auto& r : removals) {
        std::vector<std::string> arguments = {"--db", db};
        arguments.insert(arguments.end(), r.arguments.begin(), r.arguments.end());
        const auto result = Call(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, r.out);
    }
    EXPECT_TRUE(Contains(Call({"--db", db, "entferne"}).err, "Zu entferne fehlt, welche Liste"));
    EXPECT_TRUE(Contains(Call({"--db", db, "entferne", "morgen"}).err, "nicht „morgen“"));
    EXPECT_TRUE(Contains(Call({"--db", db, "status"}).out, "Noch keine Liste eingelesen."));
}

TEST(ListeProgram, HelpVersionAndTheDefaultDatabase) {
    const auto help = Call({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Aufruf: pavona-liste")) << help.out;
    EXPECT_EQ(Call({"--version"}).out.rfind("pavona-liste ", 0), 0u);

    lists::testing::Scratch home;
    // The directory "daten" does not exist yet, so an import without --db also has to create the
    // folders down to the database.
    setenv("XDG_DATA_HOME", home.Path("daten").c_str(), 1);
    const auto r = Call({"import", home.Write("v.csv", lists::testing::kClubsHeader +
                                                           "C0327,C,C03,SK Musterstadt\n")
                                       .string()});
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(home.Path("daten/pavona/wertungslisten.sqlite")));
}

TEST(ProgressBar, AppearsAfterOneSecondWithRateAndTimeLeft) {
    using Clock = ProgressBar::Clock;
    Clock::time_point now{};
    std::ostringstream err;
    // The bar asks this function for the time, so the test moves now forward and never has to
    // sleep.
    ProgressBar bar(err, [&] { return now; });
    now += std::chrono::milliseconds(900);
    EXPECT_TRUE(bar.Update({100, 1000, 50000, {}}));
    EXPECT_EQ(err.str(), "");
    now += std::chrono::milliseconds(1100);  // 2 s: a quarter read
    // 250 of 1000 is 25 %, which fills 7 of 30 cells, as 7.5 is rounded down. 300,000 players in 2
    // s give 150,000 a second, and the remaining three quarters take three times 2 s, hence 0:06.
    EXPECT_TRUE(bar.Update({250, 1000, 300000, {}}));
    EXPECT_EQ(err.str(),
              "\r[#######-----------------------]  25 %  150.000 Spieler/s  noch 0:06   ");
    now += std::chrono::milliseconds(50);  // not again within a tenth of a second
    bar.Update({260, 1000, 310000, {}});
    bar.Finish();
    const std::string text = err.str();
    EXPECT_EQ(text.back(), '\n');
    // Each drawing starts with a carriage return, so a single one shows that the update after 50
    // ms drew nothing. Finish only ended the line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 1);

    // After the reading the bar says what is done, at once when that changes.
    std::ostringstream phases;
    ProgressBar second(phases, [&] { return now; });
    now += std::chrono::seconds(2);
    // With a phase text, rate and time left give way to it. A carriage return erases nothing on a
    // terminal, so the trailing blanks cover what a longer line left behind.
    second.Update({1000, 1000, 300000, "Index wird aufgebaut …"});
    EXPECT_EQ(phases.str(), "\r[##############################] 100 %  Index wird aufgebaut …" +
                                std::string(20, ' '));
}

}  // namespace
}  // namespace pavona::liste
