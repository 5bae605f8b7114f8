// pavona-auswertung with the rating lists: the README's example tournament from its TRF alone
// and a small DWZ list of its players, the files' values before the list's, the players the
// list does not settle.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/auswertung/Program.h"
#include "lists/Database.h"
#include "lists/TournamentLists.h"
#include "tests/lists/ListFiles.h"
#include "tournament/Evaluation.h"

namespace pavona::lists {
namespace {

// PAVONA_DOCS must come from the build as a string literal. kTrf is built from kDocs, so the two
// definitions have to stay in this order.
const std::string kDocs = PAVONA_DOCS;
const std::string kTrf = kDocs + "/stadtmeisterschaft-2026.trf";

struct Result {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the program's Main inside the test process, so a variable changed with setenv reaches it,
// and catches both streams separately. The words hold no program name: the first one is already an
// argument.
Result Evaluate(const std::vector<std::string>& words) {
    // The views only borrow their characters from words, which outlives the call to Main.
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = auswertung::Main(arguments, out, err);
    return {status, out.str(), err.str()};
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Counts occurrences that do not overlap, because the search resumes after the whole match. The
// part must not be empty: an empty one would match at the same place without end.
std::size_t Count(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) {
        ++n;
    }
    return n;
}

class TournamentFillTest : public ::testing::Test {
  protected:
    // Declared before db, whose initializer calls scratch.Path; members are initialized in the
    // order of their declaration.
    testing::Scratch scratch;
    std::string db = scratch.Path("w.sqlite").string();

    // The Database is a temporary that is gone when the statement ends, so a later Evaluate opens
    // the file anew by its path.
    void Import(const std::filesystem::path& file) { Database(db).Import(file); }
};

TEST_F(TournamentFillTest, TheExampleFromItsTrfAloneTakesEveryIndexFromTheList) {
    Import(kDocs + "/stadtmeisterschaft-2026-dwz.zip");
    // Neither a players file nor --ohne-liste is given, so an index shown in the report can only
    // come from the TRF or from the imported list.
    const auto r = Evaluate({kTrf, "--db", db});
    ASSERT_EQ(r.status, 0) << r.err;
    // The same ratings as with the players file, each marked as the list's.
    for (const char* row : {" 1  Lindner, Jonas    2268°     41°     32",
                            " 6  Wagner, Erich     1871°    120°     70",
                            "13  Hartmann, Sven    1433°     31°     51"}) {
        EXPECT_TRUE(Contains(r.out, row)) << row << "\n" << r.out;
    }
    EXPECT_TRUE(Contains(r.out, "° nicht in den Dateien; aus der DWZ-Liste vom "));
    EXPECT_TRUE(Contains(
        r.out, "aus der DWZ-Liste vom 15.06.2026 (stadtmeisterschaft-2026-dwz.zip/spieler.csv)"));
    EXPECT_FALSE(Contains(r.out, "*"));
    EXPECT_EQ(r.err, "");
    // Every rated player's index is the list's; the four new players have none anywhere.
    const auto json = Evaluate({kTrf, "--db", db, "--format", "json"});
    // The counts cover the whole field: 13 players with an index from the list and 4 on the
    // default make 17. The search text includes the blank after the colon, so the JSON's spacing
    // matters here.
    EXPECT_EQ(Count(json.out, "\"index\": \"list\""), 13u) << json.out;
    EXPECT_EQ(Count(json.out, "\"index\": \"default\""), 4u) << json.out;

    // The database is still named, but --ohne-liste wins over --db: no degree sign appears, and
    // the run succeeds with only a message about the missing ratings.
    const auto without = Evaluate({kTrf, "--db", db, "--ohne-liste"});
    EXPECT_EQ(without.status, 0);
    EXPECT_FALSE(Contains(without.out, "°"));
    EXPECT_TRUE(Contains(without.err, "Keine Wertungszahlen")) << without.err;
}

TEST_F(TournamentFillTest, ThePlayersFileAndTheTrfGoFirst) {
    Import(kDocs + "/stadtmeisterschaft-2026-dwz.zip");
    const std::string players = kDocs + "/stadtmeisterschaft-2026-spieler.csv";
    // The two runs differ only in whether the list may be used. Equal output and equal messages
    // show that the list replaces no value and adds no mark or notice when the files already have
    // the values.
    const auto withList = Evaluate({kTrf, "--players", players, "--db", db});
    const auto withoutList = Evaluate({kTrf, "--players", players, "--ohne-liste"});
    EXPECT_EQ(withList.status, 0) << withList.err;
    EXPECT_EQ(withList.out, withoutList.out);
    EXPECT_EQ(withList.err, withoutList.err);
}

TEST_F(TournamentFillTest, PlayersNotFoundOrAmbiguousAreReportedAndNotGuessed) {
    // Three rows for a field of 17: one matches Lindner, and two share Becker's name, birth year
    // and FIDE ID. That leaves 15 players not found, one taken over and one ambiguous.
    Import(scratch.Write(
        "liste.csv",
        testing::kDwzHeader1 +
            "M0101,12,A,\"Lindner,Jonas\",M,D,1994,202605,2268,41,2291,FM,24630000,GER\n"
            "M0102,7,A,\"Becker,Paul\",M,J,2011,202605,1788,14,,,24630102,GER\n"
            "M0103,8,A,\"Becker,Paul\",M,J,2011,202605,1802,15,,,24630102,GER\n"));
    const auto r = Evaluate({kTrf, "--db", db});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "Lindner, Jonas    2268°")) << r.out;
    EXPECT_TRUE(Contains(r.err,
                         "Nicht in der DWZ-Liste gefunden (15 Spieler): Nr. 2 Özdemir, Selin; "
                         "Nr. 3 Hoffmann, Tobias;"))
        << r.err;
    // The message gives the way the entries were matched and names each by its first two columns,
    // so M0102 and 7 become M0102-7.
    EXPECT_TRUE(Contains(r.err,
                         "In der DWZ-Liste nicht eindeutig, daher nichts übernommen: "
                         "Nr. 7 Becker, Paul (durch die FIDE-ID 2 Einträge: M0102-7, M0103-8)"))
        << r.err;
    // A dash stands where the rating would be: neither 1788 nor 1802 is picked.
    EXPECT_TRUE(Contains(r.out, " 7  Becker, Paul         –")) << r.out;

    // The same database and the same players gave status 0 above; --streng turns the unsettled
    // players into a failure.
    EXPECT_EQ(Evaluate({kTrf, "--db", db, "--streng"}).status, 2);
    // A database named with --db has to exist. Contrast the default path, whose absence is no
    // error.
    const auto missing = Evaluate({kTrf, "--db", scratch.Path("fehlt.sqlite").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(Contains(missing.err, "gibt es noch nicht")) << missing.err;
}

TEST_F(TournamentFillTest, UnderFideEloAndKComeFromTheFideList) {
    // Both entries carry an Elo and a K, so what the report takes from each depends on what the
    // TRF already has. The other 15 of the 17 players are left out on purpose of the count checked
    // at the end.
    Import(scratch.Write(
        "foa.txt",
        testing::kFideHeader +
            testing::FideLine("24630153", "Fischer, Mia", "GER", "1610", "40", "2013", "w") +
            testing::FideLine("24630000", "Lindner, Jonas", "GER", "2290", "10", "1994", "")));
    const auto r = Evaluate({kTrf, "--db", db, "--rules", "fide", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Lindner's Elo is the TRF's, his K the list's; Fischer has no Elo in the TRF.
    EXPECT_EQ(Count(r.out, "\"fideRating\": \"list\""), 1u) << r.out;
    EXPECT_EQ(Count(r.out, "\"fideK\": \"list\""), 2u) << r.out;
    EXPECT_TRUE(Contains(r.err, "Nicht in der FIDE-Liste gefunden (15 Spieler)")) << r.err;
}

TEST_F(TournamentFillTest, TheDefaultDatabaseIsUsedWhereItIsAndSaysHowToGoWithout) {
    // The variable holds for the whole process and would leak into later tests. The checks here
    // are all EXPECT, so a failed one still reaches the unsetenv at the end.
    setenv("XDG_DATA_HOME", scratch.Path("daten").c_str(), 1);
    EXPECT_EQ(Evaluate({kTrf}).status, 0);  // none there: no lists, no error
    std::filesystem::create_directories(scratch.Path("daten/pavona"));
    // The file now exists at the default path but is no SQLite database. That must be reported,
    // unlike a missing file, which is passed over silently.
    scratch.Write("daten/pavona/wertungslisten.sqlite", "kein SQLite");
    const auto r = Evaluate({kTrf});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "(ohne die Wertungslisten: --ohne-liste)")) << r.err;
    // With the lists switched off, the unreadable file at the default path no longer stops the
    // run.
    EXPECT_EQ(Evaluate({kTrf, "--ohne-liste"}).status, 0);
    unsetenv("XDG_DATA_HOME");
}

// A report never takes the database's place: given, the default one, or through a link.
TEST_F(TournamentFillTest, TheOutputNeverReplacesTheDatabase) {
    Import(kDocs + "/stadtmeisterschaft-2026-dwz.zip");
    // Reads in binary so that the comparison covers each byte of the database; the empty braces
    // are the end iterator.
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = read(db);
    std::filesystem::create_symlink(db, scratch.Path("verweis"));
    std::filesystem::create_directories(scratch.Path("daten/pavona"));
    const std::string fallback = scratch.Path("daten/pavona/wertungslisten.sqlite").string();
    // A copy of the same bytes, so the one snapshot in before serves to check both files at the
    // end.
    std::filesystem::copy_file(db, fallback);
    setenv("XDG_DATA_HOME", scratch.Path("daten").c_str(), 1);
    // The output path must stay last in each call, since the loop takes it from call.back(). The
    // third call names no database and uses no lists, yet the default one, found through
    // XDG_DATA_HOME, is still protected.
    const std::vector<std::vector<std::string>> calls = {
        {kTrf, "--db", db, "-o", db},
        {kTrf, "--db", db, "-o", scratch.Path("verweis").string()},
        {kTrf, "--ohne-liste", "-o", fallback},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.back());
        const auto r = Evaluate(call);
        EXPECT_EQ(r.status, 2);
        // The message repeats the path as it was given, so for the symbolic link it names the link
        // and not the database behind it. Only the end is compared, which leaves room for earlier
        // messages.
        EXPECT_TRUE(r.err.ends_with("pavona-auswertung: Die Datei „" + call.back() +
                                    "“ kann nicht geschrieben werden: sie ist die Datenbank der "
                                    "Wertungslisten\n"))
            << r.err;
    }
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(read(db), before);
    EXPECT_EQ(read(fallback), before);
}

// The example's players file (today's layout) with each player's DWZ raised by delta and his last
// evaluation in the week given (the first rows; the others keep theirs, week 5).
std::string ExampleListChanged(int delta, const std::vector<int>& weeks) {
    archive* zip = archive_read_new();
    archive_read_support_format_zip(zip);
    archive_read_open_filename(zip, (kDocs + "/stadtmeisterschaft-2026-dwz.zip").c_str(), 65536);
    std::string bytes;
    archive_entry* entry = nullptr;
    // Stepping to the next header skips the data of entries that are not read, so only spieler.csv
    // is unpacked.
    while (archive_read_next_header(zip, &entry) == ARCHIVE_OK) {
        if (std::string(archive_entry_pathname(entry)) == "spieler.csv") {
            // The buffer gets its full size from the entry's header first, because
            // archive_read_data writes into memory that must already be there.
            bytes.resize(static_cast<std::size_t>(archive_entry_size(entry)));
            archive_read_data(zip, bytes.data(), bytes.size());
        }
    }
    archive_read_free(zip);
    std::istringstream in(bytes);
    std::string line;
    // The header line is passed on as it stands; only the rows after it are split and changed.
    std::getline(in, line);
    std::string list = line + "\n";
    for (std::size_t row = 0; std::getline(in, line); ++row) {
        std::vector<std::string> f;
        // Starts afresh for each row, so a quoted field cannot run over a line end. The quotes
        // stay in the field, so joining the fields with commas gives the row back.
        bool quoted = false;
        f.emplace_back();
        for (const char c : line) {
            if (c == ',' && !quoted) {
                f.emplace_back();
                continue;
            }
            // Each quote flips the state, which keeps the comma inside a quoted name from
            // splitting it. A doubled quote flips twice and changes nothing.
            quoted = c == '"' ? !quoted : quoted;
            if (c != '\r') {
                f.back() += c;
            }
        }
        // Rows count from 0 after the header. In this layout column 8 is the week and column 9 the
        // DWZ, one further right than in the rows written by hand above.
        if (row < weeks.size()) {
            f[8] = std::to_string(weeks[row]);
        }
        // A player without a DWZ keeps the empty field: he must stay unrated, and std::stoi would
        // throw on it.
        if (!f[9].empty()) {
            f[9] = std::to_string(std::stoi(f[9]) + delta);
        }
        for (std::size_t i = 0; i < f.size(); ++i) {
            list += (i == 0 ? "" : ",") + f[i];
        }
        list += "\n";
    }
    return list;
}

TEST_F(TournamentFillTest, TheListFromBeforeTheTournamentCountsAndALaterOneIsNamed) {
    // The tournament's first round is on 26 June 2026, in week 26.
    Database(db).Import(scratch.Write("juni.csv", ExampleListChanged(0, {})), {},
                        {.listDate = "2026-06-01", .force = false});
    // The first two rows get weeks 26 and 27 of 2026, the tournament's own week and the one after.
    // Both players are named in the notice below, so an evaluation in week 26 itself already
    // counts as suspicious.
    Database(db).Import(scratch.Write("juli.csv", ExampleListChanged(5, {202626, 202627})), {},
                        {.listDate = "2026-07-01", .force = false});
    // No date is asked for: of the two lists, the one of 1 June lies before the first round on 26
    // June and is chosen over the newer one of 1 July.
    const auto before = Evaluate({kTrf, "--db", db});
    ASSERT_EQ(before.status, 0) << before.err;
    EXPECT_TRUE(Contains(before.out, " 1  Lindner, Jonas    2268°")) << before.out;
    EXPECT_TRUE(Contains(before.out, "aus der DWZ-Liste vom 01.06.2026 (juni.csv)")) << before.out;
    EXPECT_EQ(before.err, "");

    // Compared as the complete error output, so the program's prefix, the line end and the absence
    // of further names are all part of the expectation.
    const std::string notice =
        "pavona-auswertung: Hinweis: DWZ aus der Liste vom 01.07.2026: enthält vielleicht schon "
        "dieses Turnier: Nr. 1 Lindner, Jonas; Nr. 2 Özdemir, Selin\n";
    const auto chosen = Evaluate({kTrf, "--db", db, "--liste-vom", "01.07.2026"});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    // The DWZ 2268 raised by 5 gives 2273, which proves that the July list supplied the value.
    EXPECT_TRUE(Contains(chosen.out, " 1  Lindner, Jonas    2273°")) << chosen.out;
    EXPECT_TRUE(Contains(chosen.out, "aus der DWZ-Liste vom 01.07.2026 (juli.csv)"));
    EXPECT_EQ(chosen.err, notice);
    // Under --streng the notice alone is enough to fail the run, and no report is written.
    const auto strict = Evaluate({kTrf, "--db", db, "--liste-vom", "01.07.2026", "--streng"});
    EXPECT_EQ(strict.status, 2);
    EXPECT_EQ(strict.out, "");

    // A date with no list is refused; the program does not fall back to a neighbouring list.
    const auto missing = Evaluate({kTrf, "--db", db, "--liste-vom", "02.02.2026"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(Contains(missing.err, "Eine DWZ-Liste vom 02.02.2026 gibt es in der Datenbank"))
        << missing.err;

    // With only the later list that one counts, with the same notice.
    Database(db).Remove({.key = "dwz", .date = "2026-06-01", .before = ""});
    const auto later = Evaluate({kTrf, "--db", db});
    ASSERT_EQ(later.status, 0) << later.err;
    EXPECT_TRUE(Contains(later.out, "aus der DWZ-Liste vom 01.07.2026 (juli.csv)"));
    EXPECT_EQ(later.err, notice);
}

// The club of every player the DWZ list matches, also of one whose values all come from the
// files, for the tournament window's detail.
TEST_F(TournamentFillTest, EveryMatchedPlayerHasHisClub) {
    Import(kDocs + "/stadtmeisterschaft-2026-dwz.zip");
    tournament::EvaluationOptions options;
    // The evaluation reaches the lists through this function, which the caller sets; here the test
    // calls it directly and not through Main.
    options.openLists = OpenTournamentLists;
    options.database = db;
    const tournament::Evaluation e =
        tournament::EvaluateFiles(kTrf, kDocs + "/stadtmeisterschaft-2026-spieler.csv", options);
    const auto& players = e.assembled.tournament.players;
    // The clubs run parallel to the players, one for each, so index 5 is starting number 6. A
    // wrong size has to end the test before the elements are accessed.
    ASSERT_EQ(e.fromLists.clubs.size(), players.size());
    ASSERT_EQ(players[0].name, "Lindner, Jonas");
    EXPECT_EQ(e.fromLists.players, 0);  // the files give all his values
    EXPECT_EQ(e.fromLists.clubs[0], "SK Musterstadt 1920 (M0101)");
    // Wagner, a member of two clubs: his active membership.
    EXPECT_EQ(e.fromLists.clubs[5], "Schachfreunde Beispielhausen (M0103)");
}

}  // namespace
}  // namespace pavona::lists
