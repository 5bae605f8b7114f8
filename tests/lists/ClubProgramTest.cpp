// pavona-liste verein on a small invented list of two snapshots: a club of two codes named by
// its name, a member of two clubs, leavers, passive members, the snapshot chosen, the errors.

#include <gtest/gtest.h>

#include <sstream>

#include "app/liste/Program.h"
#include "tests/lists/ListFiles.h"

namespace pavona::liste {
namespace {

// What one run of Main leaves behind. The two streams are kept apart so that a test can require an
// error to leave out empty and a good run to leave err empty.
struct Result {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the program in this process. The views in arguments point into words, which outlives the
// call to Main, and the texts are copied out of the streams before they go.
Result Call(const std::vector<std::string>& words) {
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = Main(arguments, out, err, false);
    return {status, out.str(), err.str()};
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// C0501 and C0502 share one name, so a search for it has to give one club of two codes. All three
// names begin with S, which the case of the ambiguous name "S" relies on.
const std::string kClubs =
    "ZPS-Nummer,Landesverband,UebergeordneterVerband,Vereinsname\r\n"
    "C0501,C,C0500,\"SF Nord\"\r\nC0502,C,C0500,\"SF Nord\"\r\nC0600,C,C0500,\"SK Süd\"\r\n";

// ID, club, membership, status, name, DWZ, index.
std::string Row(const std::string& id, const std::string& club, const std::string& number,
                const std::string& status, const std::string& name, const std::string& dwz,
                const std::string& index) {
    // The cut is at the first comma: "Albers,Anna" gives "Albers" and "Anna". Without a comma find
    // returns npos and npos + 1 wraps to 0, so both parts would be the whole name.
    const std::string surname = name.substr(0, name.find(','));
    const std::string given = name.substr(name.find(',') + 1);
    // The name holds a comma and so needs its quotes. The evaluation week goes in only together
    // with a DWZ: Conrad's row in June has neither, which makes her later 1320 a first rating.
    return id + "," + club + "," + number + "," + status + ",\"" + name + "\",M,D,1980," +
           (dwz.empty() ? "" : "202620") + "," + dwz + "," + index + ",,,,," + given + "," +
           surname + "\r\n";
}

// Gives each test its own database with both snapshots already imported through the program
// itself, so the commands under test run on data that came in by the ordinary way.
class ClubProgramTest : public ::testing::Test {
  protected:
    // An ASSERT that fails here keeps the test's body from running, so a broken import shows as
    // such and not as a wrong club list.
    void SetUp() override {
        // Falk has two rows under one ID, active in C0600 and passive in C0501, with a membership
        // number for each club.
        const std::string june = lists::testing::kDwzToday17 +
                                 Row("NU01", "C0501", "0001", "A", "Albers,Anna", "1800", "40") +
                                 Row("NU02", "C0501", "0002", "A", "Brandt,Bernd", "1650", "20") +
                                 Row("NU03", "C0502", "0003", "A", "Conrad,Carla", "", "") +
                                 Row("NU04", "C0501", "0004", "A", "Dorn,Dieter", "1500", "12") +
                                 Row("NU05", "C0501", "0005", "P", "Engel,Emil", "1400", "8") +
                                 Row("NU06", "C0600", "0006", "A", "Falk,Franz", "1700", "30") +
                                 Row("NU06", "C0501", "0016", "P", "Falk,Franz", "1700", "30") +
                                 Row("NU08", "C0502", "0008", "A", "Hahn,Heike", "1550", "15");
        // Against June, Dorn has no row left, Groß is new, Conrad has a DWZ, and Hahn has moved
        // from C0502 to C0600. She has therefore left SF Nord but is still found in the list.
        const std::string september =
            lists::testing::kDwzToday17 +
            Row("NU01", "C0501", "0001", "A", "Albers,Anna", "1812", "41") +
            Row("NU02", "C0501", "0002", "A", "Brandt,Bernd", "1650", "21") +
            Row("NU03", "C0502", "0003", "A", "Conrad,Carla", "1320", "1") +
            Row("NU05", "C0501", "0005", "P", "Engel,Emil", "1400", "8") +
            Row("NU06", "C0600", "0006", "A", "Falk,Franz", "1690", "31") +
            Row("NU06", "C0501", "0016", "P", "Falk,Franz", "1690", "31") +
            Row("NU07", "C0502", "0007", "A", "Groß,Gerd", "1700", "50") +
            Row("NU08", "C0600", "0018", "A", "Hahn,Heike", "1550", "15");
        // The date stands in the README, not in the file name. Each snapshot has 8 rows but 7
        // people, since Falk is counted once.
        for (const auto& [name, players, date] :
             {std::tuple{"juni.zip", june, "01.06.2026"},
              std::tuple{"september.zip", september, "15.09.2026"}}) {
            const auto zip =
                scratch.Zip(name, {{"spieler.csv", players},
                                   {"vereine.csv", kClubs},
                                   {"README.txt", std::string("DWZ-Datenbank vom ") + date +
                                                      " - 7 Spieler in 3 Vereinen\r\n"}});
            const auto r = Call({"--db", db, "import", zip.string()});
            ASSERT_EQ(r.status, 0) << r.err;
        }
    }

    // Must stand before db, whose initializer calls scratch.Path: members are initialized in the
    // order of their declaration.
    lists::testing::Scratch scratch;
    std::string db = scratch.Path("w.sqlite").string();
};

TEST_F(ClubProgramTest, ClubByNameWithBothCodesRankedWithChangesAndLeavers) {
    // The name comes as two words, as a shell passes it without quotes; the next test gives it as
    // one.
    const auto r = Call({"--db", db, "verein", "SF", "Nord"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Albers goes from 1800 to 1812, hence +12. Brandt keeps 1650, so his index rising from 20 to
    // 21 still gives ±0. Groß has no row in June and is "neu", while Conrad had one without a DWZ.
    // The spaces count too: the name column is as wide as its longest name, 13 letters here.
    for (const std::string_view line :
         {"Vereinsliste SF Nord (C0501, C0502)\n",
          "DWZ-Liste vom 15.09.2026; Änderungen seit der Liste vom 01.06.2026\n",
          "   1  Albers, Anna     1812-41    –  1980  20/2026        +12\n",
          "   2  Groß, Gerd       1700-50    –  1980  20/2026        neu\n",
          "   3  Brandt, Bernd    1650-21    –  1980  20/2026         ±0\n",
          "   4  Conrad, Carla     1320-1    –  1980  20/2026  erste DWZ\n",
          "Ausgetreten seit der Liste vom 01.06.2026\n"
          "Name          DWZ-Index  Elo  Geb.  Jetzt\n"
          "Dorn, Dieter    1500-12    –  1980  in keinem Verein der Liste\n"
          "Hahn, Heike     1550-15    –  1980  SK Süd (C0600)\n"}) {
        EXPECT_TRUE(Contains(r.out, line)) << line << "\n" << r.out;
    }
    EXPECT_FALSE(Contains(r.out, "Engel")) << "passive only with --passive";
    // The codes named give the same list.
    EXPECT_EQ(Call({"--db", db, "verein", "c0502", "C0501"}).out, r.out);
}

TEST_F(ClubProgramTest, AMemberOfTwoClubsIsInBothWithHisStatusInEach) {
    // The longest name in this club has 11 letters, so the DWZ stands two places further left than
    // in the list of SF Nord.
    const auto south = Call({"--db", db, "verein", "C0600"});
    ASSERT_EQ(south.status, 0) << south.err;
    EXPECT_TRUE(Contains(south.out, "   1  Falk, Franz    1690-31    –  1980  20/2026       -10\n"))
        << south.out;
    const auto north = Call({"--db", db, "verein", "SF Nord", "--passive"});
    ASSERT_EQ(north.status, 0) << north.err;
    // The passive ones within the same columns, their ranks going on.
    EXPECT_TRUE(Contains(north.out,
                         "   4  Conrad, Carla     1320-1    –  1980  20/2026  erste DWZ\n"
                         "Passive Mitglieder\n"
                         "   5  Falk, Franz      1690-31    –  1980  20/2026        -10\n"
                         "   6  Engel, Emil       1400-8    –  1980  20/2026         ±0\n"))
        << north.out;
}

TEST_F(ClubProgramTest, AnEarlierSnapshotByDate) {
    // September is in the database as well but must not show: Dorn, gone by then, is still third
    // behind 1800 and 1650. With no earlier list to compare with, his line ends after the
    // evaluation week.
    const auto r = Call({"--db", db, "verein", "C0501", "--liste-vom", "01.06.2026"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "DWZ-Liste vom 01.06.2026; keine frühere Liste zum Vergleich\n"));
    EXPECT_TRUE(Contains(r.out, "   3  Dorn, Dieter     1500-12    –  1980  20/2026\n")) << r.out;
}

TEST_F(ClubProgramTest, WhatItCannotFindOrDoIsNamedWithExitStatus2) {
    // The bytes of the whole database file, compared again after the last case: none of the
    // refused calls may have written to it, not even the one that names it as the output file.
    const std::string before = scratch.Read(db);
    // "S" fits two different names and is refused, though "SF Nord" with its two codes is
    // accepted. 02.06.2026 is a date without a list; 32.06.2026 is no date at all, so another
    // message is due.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"verein", "C0999"},
         "Kein Verein mit der Nummer „C0999“: weder in der Vereinsliste noch in den DWZ-Listen "
         "vom 01.06.2026, 15.09.2026"},
        {{"verein", "Schachclub Ost"}, "Kein Verein „Schachclub Ost“ in der Vereinsliste"},
        {{"verein", "S"},
         "Der Name „S“ passt auf 3 Vereine: SF Nord (C0501), SF Nord (C0502), "
         "SK Süd (C0600)"},
        {{"verein", "C0501", "--liste-vom", "02.06.2026"},
         "Keine DWZ-Liste vom 02.06.2026; eingelesen sind die vom 01.06.2026, 15.09.2026"},
        {{"verein", "C0501", "--liste-vom", "32.06.2026"}, "--liste-vom braucht ein Datum"},
        {{"verein", "C0501", "--format", "xml"}, "Unbekanntes Format „xml“"},
        {{"verein"}, "Zu verein fehlt die Vereinsnummer"},
        {{"suche", "Albers", "--passive"}, "gelten nur für verein"},
        {{"verein", "C0501", "-o", db}, "sie ist die Datenbank"},
    };
    for (const auto& [words, message] : cases) {
        std::vector<std::string> call = {"--db", db};
        call.insert(call.end(), words.begin(), words.end());
        const auto r = Call(call);
        // Names the case in a failure by its last word, so words must not be empty.
        SCOPED_TRACE(words.back());
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(Contains(r.err, message)) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(scratch.Read(db), before);
}

TEST_F(ClubProgramTest, EachFormatIntoItsFile) {
    // The CSV starts with the UTF-8 byte order mark. A hex escape runs on as long as hex digits
    // follow, and "V" is none, so \xBF ends where it should.
    for (const auto& [format, start] :
         {std::pair{"html", "<!DOCTYPE html>"}, std::pair{"pdf", "%PDF-1.4"},
          std::pair{"csv", "\xEF\xBB\xBFVerein;SF Nord"}, std::pair{"json", "{\n  \"club\""}}) {
        const std::string file = scratch.Path(std::string("verein.") + format).string();
        // With -o the list goes to the file and nothing to the standard output.
        const auto r =
            Call({"--db", db, "verein", "C0501", "C0502", "--format", format, "-o", file});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(scratch.Read(file).starts_with(start)) << format;
    }
    // Reads the page the loop wrote for "html", so this has to come after it.
    const std::string page = scratch.Read(scratch.Path("verein.html"));
    EXPECT_TRUE(Contains(page, "<td class=\"name\">Conrad, Carla</td>"));
    EXPECT_TRUE(Contains(page, "<td class=\"z neu\">erste DWZ</td>"));
}

}  // namespace
}  // namespace pavona::liste
