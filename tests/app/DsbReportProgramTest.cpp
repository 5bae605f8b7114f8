// pavona-auswertung --format dsb-xml: the report written, its UUID kept from run to run, what is
// missing named, and a report read back to the evaluation of the TRF file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "lists/Database.h"
#include "tests/app/Helpers.h"
#include "tests/tournament/SchemaCheck.h"

namespace pavona::auswertung {
namespace {

using testing::ReadText;
using testing::RunProgram;

// The example tournament from the docs directory and its players file. The tests below check
// values out of it, such as the sender and the club data of player 1, so an edit to these
// documents can break them.
const std::string kTrf = std::string(PAVONA_DOCS) + "/stadtmeisterschaft-2026.trf";
const std::string kPlayers = std::string(PAVONA_DOCS) + "/stadtmeisterschaft-2026-spieler.csv";

// Takes the first `open` and the next `close` after it: with "<a>x</a>", "<a>" and "<", the value
// starts at 3, the "<" is found at 4, and "x" comes back. Without `open` the result is empty, the
// same as for an empty element; without `close`, substr clamps the length and the rest of the text
// is returned.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    const std::size_t from = text.find(open);
    if (from == std::string::npos) {
        return {};
    }
    const std::size_t start = from + open.size();
    return text.substr(start, text.find(close, start) - start);
}

// Each test remembers its UUIDs in a data directory of its own.
class DsbReportProgram : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so dir_ exists before SetUp and differs from test
    // to test. The variable belongs to the whole process and stays set until the next SetUp
    // overwrites it, which the last argument 1 allows.
    void SetUp() override { ::setenv("XDG_DATA_HOME", dir_.path().c_str(), 1); }
    const testing::ScratchDir dir_;
};

// The order of the runs matters: the first must find no remembered UUID, the second must find the
// one the first left behind. Only the first writes `report`, so the later runs all read that
// version.
TEST_F(DsbReportProgram, WrittenReadAndWrittenAgain) {
    const std::string report = dir_.File("meldung.xml");
    const auto first = RunProgram({kTrf, "-p", kPlayers, "--format", "dsb-xml", "-o", report});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("neu vergeben"), std::string::npos) << first.err;
    const std::string xml = ReadText(report);
    EXPECT_VALID_REPORT(xml);
    EXPECT_EQ(Between(xml, "<sender>", "</sender>"), "Schiedsrichter, Sabine");  // 102
    // rfind with position 0 is a prefix test; what follows the name is left open.
    EXPECT_EQ(Between(xml, "<system>", "</system>").rfind("Pavona ", 0), 0u);
    const std::string uuid = Between(xml, "<tournamentUUID>", "<");

    // The same tournament again: the same tournament UUID, a new file UUID, and says so.
    const auto second = RunProgram(
        {kTrf, "-p", kPlayers, "--format", "dsb-xml", "--absender", "Turnierleitung SK Muster"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_VALID_REPORT(second.out);
    EXPECT_EQ(Between(second.out, "<tournamentUUID>", "<"), uuid);
    EXPECT_NE(Between(second.out, "<fileUUID>", "<"), Between(xml, "<fileUUID>", "<"));
    EXPECT_NE(second.err.find("wie in der Meldung vom"), std::string::npos) << second.err;
    EXPECT_EQ(Between(second.out, "<sender>", "</sender>"), "Turnierleitung SK Muster");

    // The report is a tournament file like the TRF: the same evaluation.
    const auto fromTrf = RunProgram({kTrf, "-p", kPlayers, "--format", "json"});
    // The complete JSON text is compared, so nothing in it may depend on which of the two formats
    // was read.
    const auto fromReport = RunProgram({report, "-p", kPlayers, "--format", "json"});
    ASSERT_EQ(fromReport.status, 0) << fromReport.err;
    EXPECT_EQ(fromReport.out, fromTrf.out);

    // A UUID named on the command line wins over the one in the report that is read.
    const std::string given = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const auto named = RunProgram({report, "--format", "dsb-xml", "--turnier-uuid", given});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_VALID_REPORT(named.out);
    EXPECT_EQ(Between(named.out, "<tournamentUUID>", "<"), given);
    // Without the option the report's own UUID counts, even right after a run that used another
    // one for the same tournament.
    const auto kept = RunProgram({report, "--format", "dsb-xml"});
    EXPECT_VALID_REPORT(kept.out);
    EXPECT_EQ(Between(kept.out, "<tournamentUUID>", "<"), uuid);  // the report's own
    EXPECT_NE(kept.err.find("aus der eingelesenen Turniermeldung"), std::string::npos);
}

// The person's ID, club code, membership number and club from the DWZ list where a player is
// found in it.
TEST_F(DsbReportProgram, ClubFromTheList) {
    // The temporary Database is destroyed at the end of this statement, before the program opens
    // the same file.
    const std::string db = dir_.File("w.sqlite");
    lists::Database(db).Import(std::string(PAVONA_DOCS) + "/stadtmeisterschaft-2026-dwz.zip");
    const auto listed = RunProgram({kTrf, "--db", db, "--format", "dsb-xml"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_VALID_REPORT(listed.out);
    // Cuts out the rest of player 1's element, so the look-ups below cannot hit another player.
    // They find only elements that come after tournamentPlayerNumber.
    const std::string lindner =
        Between(listed.out, "<tournamentPlayerNumber>1</tournamentPlayerNumber>", "</player>");
    EXPECT_EQ(Between(lindner, "<vkz>", "<"), "M0101");
    EXPECT_EQ(Between(lindner, "<numberClubMember>", "<"), "12");  // "0012" in the list
    EXPECT_EQ(Between(lindner, "<club>", "<"), "SK Musterstadt 1920");
    EXPECT_EQ(Between(lindner, "<dsbId>", "<"), "NU4100001");

    // The person's ID finds the player in the list again when the report is read.
    const std::string report = dir_.Write("meldung.xml", listed.out);
    // Both runs use the same list, so equal output shows that the report leads to the same list
    // entries as the TRF file.
    const auto back = RunProgram({report, "--db", db, "--format", "json"});
    const auto trf = RunProgram({kTrf, "--db", db, "--format", "json"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, trf.out);
    // --ohne-liste wins over --db: the club code, which came from the list, is gone.
    const auto without = RunProgram({kTrf, "--db", db, "--ohne-liste", "--format", "dsb-xml"});
    EXPECT_EQ(without.out.find("<vkz>"), std::string::npos);
}

TEST_F(DsbReportProgram, MissingValuesNamedAndRefusedUnderStreng) {
    // Leaves out the records 022, 122 and 102, so place, time control and sender are missing. The
    // two player lines mirror each other: 1 wins with White, 2 loses with Black.
    const std::string trf =
        dir_.Write("t.trf", "012 Ohne Ort\n042 2026/06/20\n052 2026/06/20\n" +
                                testing::PlayerLine(1, "Alpha, Anna", 1800, {"   2 w 1"}) +
                                testing::PlayerLine(2, "Beta, Bernd", 1700, {"   1 b 0"}));
    // Only Anna gets a birth year, which makes Beta the one player counted and named below.
    const std::string players = dir_.Write("p.csv", "Name;Geburtsjahr\nAlpha, Anna;1980\n");
    const std::string report = dir_.File("t.xml");
    const auto strict = RunProgram(
        {trf, "-p", players, "--format", "dsb-xml", "--streng", "--ohne-liste", "-o", report});
    EXPECT_EQ(strict.status, 2);
    EXPECT_NE(strict.err.find("Geburtsjahr fehlt für 1 Spieler"), std::string::npos) << strict.err;
    EXPECT_NE(strict.err.find("Nr. 2 Beta, Bernd"), std::string::npos);
    EXPECT_NE(strict.err.find("wegen --streng keine Turniermeldung"), std::string::npos);
    // Has to be checked before the lenient run, which writes to the same path.
    EXPECT_FALSE(std::filesystem::exists(report));

    // The same gaps without --streng give notices only, and the report is written.
    const auto lenient =
        RunProgram({trf, "-p", players, "--format", "dsb-xml", "--ohne-liste", "-o", report});
    EXPECT_EQ(lenient.status, 0) << lenient.err;
    for (const char* missing : {"der Ort (022)", "die Bedenkzeit (122)", "der Absender"}) {
        EXPECT_NE(lenient.err.find(std::string("Hinweis: Für die Turniermeldung fehlt ") + missing),
                  std::string::npos)
            << lenient.err;
    }
    EXPECT_TRUE(std::filesystem::exists(report));  // without Beta's year: not valid, as said

    // Without the players file nobody has a birth year. That is refused even without --streng,
    // unlike a single missing year.
    const auto noYears = RunProgram({trf, "--format", "dsb-xml", "--ohne-liste", "-o", report});
    EXPECT_EQ(noYears.status, 2);
    EXPECT_NE(noYears.err.find("kein Spieler hat ein Geburtsjahr"), std::string::npos);
}

TEST_F(DsbReportProgram, BadInputRefusedWithItsPlace) {
    const auto uuid = RunProgram({kTrf, "--format", "dsb-xml", "--turnier-uuid", "1234"});
    EXPECT_EQ(uuid.status, 2);
    EXPECT_NE(uuid.err.find("nicht die Form einer UUID"), std::string::npos) << uuid.err;
    // The format here is not dsb-xml, so the option is refused instead of being silently ignored.
    const auto alone = RunProgram({kTrf, "--absender", "X"});
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("--absender gilt nur für die Turniermeldung"), std::string::npos);

    const std::string bad = dir_.Write(
        "bad.xml",
        "<?xml version=\"1.0\"?>\n<DSB_DWZ_TournamentReport "
        "xmlns=\"http://www.schachbund.de/XMLSchema\" version=\"2.5\">\n<!-- -->\n<tournament>");
    const std::string out = dir_.File("out.json");
    const auto truncated = RunProgram({bad, "--format", "json", "-o", out});
    EXPECT_EQ(truncated.status, 2);
    EXPECT_NE(truncated.err.find("bad.xml: Zeile 4, Spalte"), std::string::npos) << truncated.err;
    // Input that fails to parse must not leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace pavona::auswertung
