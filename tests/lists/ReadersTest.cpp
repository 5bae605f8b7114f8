/*
 * Checks the list readers end to end, from bytes on disk to finished records. A test writes a file
 * or a ZIP into its scratch directory, ReadAll walks the parts that ListSource finds there, and
 * ReadList hands the rows of each part to a Collected sink whose contents are then compared. Bad
 * input takes the same path through Failure, which turns the exception into its text, so wording
 * and position of the error are tested too. Input is spelled as raw bytes in the format's own
 * encoding while the expected names are UTF-8, so conversion is covered along with parsing.
 */
#include "lists/Readers.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Errors.h"
#include "tests/lists/ListFiles.h"

namespace pavona::lists {
namespace {

using testing::kDwzToday17;
using testing::kDwzToday20;

// Stores a copy of every row it is handed, in the order of arrival, so the rows can be examined
// after the source is closed. The number passed along with a row is dropped.
struct Collected : Sink {
    std::vector<Record> players;
    std::vector<Club> clubs;
    void Add(const Record& record, int) override { players.push_back(record); }
    void Add(const Club& club, int) override { clubs.push_back(club); }
};

// What ListSource told about one part, together with the rows read from it. It holds its own
// strings because the ListSource and its ListPart are gone once ReadAll returns.
struct Part {
    ListKind kind;
    std::string name;
    std::string date;
    DateSource dateSource;
    std::vector<std::string> ignored;
    Collected read;
};

// Reads a file to its end, one Part for each list found in it. An empty date stands for no date
// given by the user. Errors are not caught here, so one bad part means that no parts are returned
// at all.
std::vector<Part> ReadAll(const std::filesystem::path& file, const std::string& given = {}) {
    ListSource source(file, given);
    std::vector<Part> parts;
    ListPart part;
    while (source.Next(part)) {
        // Date and ignored columns are copied before a single row is read. Next must therefore
        // have settled both by itself: the header is already parsed, and the date is known even if
        // the README comes last in the archive.
        Part p{part.kind, part.name, part.date, part.dateSource, part.ignoredColumns, {}};
        // The rows are read before Next is called again, while the reader still belongs to this
        // part.
        ReadList(part.kind, *part.reader, p.read);
        parts.push_back(std::move(p));
    }
    return parts;
}

// Gives the message of the Error that reading throws, or an empty string if it throws none, so a
// file wrongly accepted shows up as a mismatch. Exceptions of another type pass through and fail
// the test.
std::string Failure(const std::filesystem::path& file, const std::string& given = {}) {
    try {
        ReadAll(file, given);
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

// Today's row of an invented player, in the 17 columns' order.
const std::string kRow17 =
    "NU4005017,C0505,1043,A,\"M\xFCller,Hans\",M,D,1963,202611,1802,45,1850,FM,4711,GER,Hans,"
    "M\xFCller";

class ReadersTest : public ::testing::Test {
  protected:
    testing::Scratch scratch;
};

TEST_F(ReadersTest, TodaysPlayersAreFoundByTheirColumnTitles) {
    // The same player under every header the list has had or may get.
    const std::string header17 = kDwzToday17.substr(0, kDwzToday17.size() - 2);
    // header17 has lost its closing CR LF, so that further column titles can be put on the same
    // line. An empty rapid means that the header has no such column.
    const struct {
        std::string name;
        std::string bytes;
        std::vector<std::string> ignored;
        std::optional<int> rapid;
    } cases[] = {
        {"17", kDwzToday17 + kRow17 + "\r\n", {}, {}},
        {"20", kDwzToday20 + kRow17 + ",WFM,1790,1755\r\n", {}, 1790},
        {"reordered",
         "DWZ,Index,\"Name,Vorname\",ID,Mitgliedsnummer,ZPS,Status,Geschlecht,"
         "Spielberechtigung,Geburtsjahr,\"Letzte Auswertung\",FIDE-Elozahl,FIDE-Titel,FIDE-ID,"
         "FIDE-Land\r\n1802,45,\"M\xFCller,Hans\",NU4005017,1043,C0505,A,M,D,1963,202611,1850,"
         "FM,4711,GER\r\n",
         {},
         {}},
        {"appended",
         header17 + ",Neu,\"Noch eine\"\r\n" + kRow17 + ",x,y\r\n",
         {"Neu", "Noch eine"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are kept in a named variable because p below refers into them.
        const auto parts = ReadAll(scratch.Write("spieler-" + c.name + ".csv", c.bytes));
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].kind, ListKind::DwzPlayers);
        // Unknown columns are reported by title and do not stop the reading. Here the row's x and
        // y belong to them and must not shift any other value.
        EXPECT_EQ(parts[0].ignored, c.ignored);
        ASSERT_EQ(parts[0].read.players.size(), 1u);
        const Player& p = parts[0].read.players[0].player;
        EXPECT_EQ(p.personId, "NU4005017");
        // The ID is put together from the club code and the membership number: C0505 and 1043 give
        // C0505-1043.
        EXPECT_EQ(p.id, "C0505-1043");
        // The byte FC of the file has become a UTF-8 ü, and a space follows the comma.
        EXPECT_EQ(p.name, "Müller, Hans");
        // The reordered list has no separate column for the given name, so there Hans must come
        // out of the field "Müller,Hans".
        EXPECT_EQ(parts[0].read.players[0].given, "Hans");
        EXPECT_EQ(p.dwz, 1802);
        EXPECT_EQ(p.index, 45);
        EXPECT_EQ(p.birthYear, 1963);
        EXPECT_EQ(p.lastEvaluation, "202611");
        // The same field is kept twice, as the text of the list and as a number that can be
        // compared with other weeks.
        EXPECT_EQ(p.lastEvaluationWeek, 202611);
        EXPECT_EQ(p.elo, 1850);
        EXPECT_EQ(p.fideId, 4711);
        EXPECT_EQ(p.title, "FM");
        EXPECT_EQ(p.rapid, c.rapid);
        EXPECT_TRUE(p.active);
    }
}

TEST_F(ReadersTest, TheCsvZipIsReadInOneGoWithTheDateOfItsReadMe) {
    // The README last: its date counts for the lists before it too.
    const auto zip = scratch.Zip(
        "LV-0-csv.zip",
        {{"spieler.csv",
          kDwzToday20 + kRow17 + ",,,\r\n" +
              // One person in two clubs: one row per membership, the passive one too.
              "NU1000001,C0505,0007,P,\"Vogel,Greta\",W,D,2001,,,,0,,0,,Greta,Vogel,,0,0\r\n"
              "NU1000001,C0601,12,A,\"Vogel,Greta\",W,D,2001,,,,0,,0,,Greta,Vogel,,0,0\r\n"},
         {"vereine.csv",
          "ZPS-Nummer,Landesverband,UebergeordneterVerband,Vereinsname\r\n"
          "C0505,C,C0500,\"SK Musterstadt 1920\"\r\nC0601,C,C0600,\"SV Beispiel, Nord\"\r\n"},
         {"verbaende.csv",
          "Verbandnummer,Landesverband,UebergeordneterVerband,Verbandname\r\n"
          "C0500,C,C0000,\"Bezirk Musterland\"\r\n"},
         {"README.txt",
          "Wertungsliste\r\nDWZ-Datenbank vom 15.09.2026 - 3 Spieler in 2 "
          "Vereinen\r\n"}});
    const auto parts = ReadAll(zip);
    // The archive has four files but gives three parts: the README supplies the date and is no
    // list itself.
    ASSERT_EQ(parts.size(), 3u);
    for (const auto& part : parts) {
        EXPECT_EQ(part.date, "2026-09-15");
        EXPECT_EQ(part.dateSource, DateSource::List);
    }
    // A part from an archive is named by the archive and its entry, which is also how error
    // messages point to it.
    EXPECT_EQ(parts[0].name, "LV-0-csv.zip/spieler.csv");
    const auto& players = parts[0].read.players;
    ASSERT_EQ(players.size(), 3u);
    // The reader passes on both rows of the person and does not merge them. Joining memberships is
    // left to the database.
    EXPECT_EQ(players[1].player.personId, players[2].player.personId);
    // Membership numbers are text: 0007 keeps its leading zeros.
    EXPECT_EQ(players[1].player.membership, "0007");
    EXPECT_FALSE(players[1].player.active);
    // Today's list writes 0 for no Elo and no FIDE ID, nothing for no DWZ.
    EXPECT_FALSE(players[1].player.elo || players[1].player.fideId || players[1].player.dwz ||
                 players[1].player.lastEvaluationWeek || players[1].player.rapid);
    EXPECT_EQ(parts[1].kind, ListKind::DwzClubs);
    ASSERT_EQ(parts[1].read.clubs.size(), 2u);
    // The comma stands inside quotes and so belongs to the name instead of starting a new field.
    EXPECT_EQ(parts[1].read.clubs[1].name, "SV Beispiel, Nord");
    EXPECT_EQ(parts[1].read.clubs[1].district, "C0600");
    EXPECT_EQ(parts[2].kind, ListKind::DwzAssociations);
    ASSERT_EQ(parts[2].read.clubs.size(), 1u);
    // Associations arrive as Club records like the clubs themselves; this flag tells them apart.
    EXPECT_TRUE(parts[2].read.clubs[0].association);
    EXPECT_EQ(parts[2].read.clubs[0].name, "Bezirk Musterland");

    // A date given that contradicts the README's is refused; the same one is fine.
    EXPECT_EQ(Failure(zip, "2026-09-01"),
              "Die Liste „LV-0-csv.zip“ trägt den Stand 15.09.2026 (LV-0-csv.zip/README.txt); der "
              "angegebene Stand 01.09.2026 widerspricht dem");
    // A given date that agrees changes nothing: the source stays List and does not become Given.
    EXPECT_EQ(ReadAll(zip, "2026-09-15").at(0).dateSource, DateSource::List);
}

// The DOS lists have no header, so fields are known by their place: 14 to a player, split at the
// bars. Bytes are code page 850, where 81 is ü, 94 ö, 84 ä and E1 ß.
TEST_F(ReadersTest, TheDosZipReadsCodePage850AndDwzWithIndexInOneField) {
    const auto zip = scratch.Zip(
        "LV-0-dos.zip",
        {{"README.TXT", "DWZ-Datenbank vom 02.10.2026 - 2 Spieler in 1 Vereinen\r\n"},
         {"SPIELER.TXT",
          "NU4005017|C0505|1043|A|M\x81ller,J\x94rg|M||1963|202611|1802-45|1850|FM|4711|GER\r\n"
          "NU4005018|C0505|0044|P|Wei\xE1,B\x84rbel|W|D||||0|||\r\n"
          "NU4005019|C0505|45|A|Neu,Nina|W|D|2015||0-0|0||0|\r\n"},
         {"VEREINE.TXT", "C0505|C|C0500|SK M\x81sterstadt, 1920 e.V. | Abt. Schach\r\n"},
         {"VERBAENDE.TXT", "C0500|C|C0000|Bezirk Musterland\r\n"}});
    const auto parts = ReadAll(zip);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].kind, ListKind::DosPlayers);
    EXPECT_EQ(parts[0].date, "2026-10-02");
    const auto& players = parts[0].read.players;
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0].player.name, "Müller, Jörg");
    EXPECT_EQ(players[0].player.dwz, 1802);
    // The one field 1802-45 is split at the hyphen into DWZ 1802 and index 45.
    EXPECT_EQ(players[0].player.index, 45);
    EXPECT_EQ(players[0].player.lastEvaluationWeek, 202611);
    EXPECT_EQ(players[0].player.personId, "NU4005017");
    EXPECT_EQ(players[1].player.name, "Weiß, Bärbel");
    EXPECT_EQ(players[1].player.id, "C0505-0044");
    EXPECT_FALSE(players[1].player.dwz || players[1].player.elo);
    // The third row writes 0-0 and 0 where the second leaves DWZ and FIDE ID empty. Both spellings
    // mean no value, and none of them may turn into a rating of 0.
    EXPECT_FALSE(players[2].player.dwz || players[2].player.index || players[2].player.fideId);
    EXPECT_EQ(parts[1].kind, ListKind::DosClubs);
    // A bar inside a club's name does not end it: everything after the third bar is the name.
    EXPECT_EQ(parts[1].read.clubs.at(0).name, "SK Müsterstadt, 1920 e.V. | Abt. Schach");
    EXPECT_EQ(parts[2].kind, ListKind::DosAssociations);
    EXPECT_TRUE(parts[2].read.clubs.at(0).association);

    // SPIELER.TXT alone, with the date given.
    const auto bare = ReadAll(
        scratch.Write("SPIELER.TXT", "NU1|C0505|1|A|Ab,Cd|M||||1500-3||||\r\n"), "2026-10-01");
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].date, "2026-10-01");
    // Without a README beside it the file says nothing about its date, so the given one counts and
    // is recorded as such.
    EXPECT_EQ(bare[0].dateSource, DateSource::Given);
    EXPECT_EQ(bare[0].read.players.at(0).player.dwz, 1500);
}

TEST_F(ReadersTest, APlainFileWithoutDateTakesItsModificationTime) {
    const auto file = scratch.Write("spieler.csv", kDwzToday17 + kRow17 + "\r\n");
    const auto parts = ReadAll(file);
    EXPECT_EQ(parts.at(0).dateSource, DateSource::FileTime);
    // The date depends on when the test runs, so just the length of a form like 2026-06-01 is
    // checked.
    EXPECT_EQ(parts.at(0).date.size(), 10u);
    // A header alone is a list of no players, no error: whether to store it is the import's.
    EXPECT_TRUE(ReadAll(scratch.Write("leer.csv", kDwzToday20)).at(0).read.players.empty());
}

// The text list has columns of fixed width. Tit is blank here and WFM stands under WTit, which can
// be told only by position, so the spaces in the line must keep each value below its title.
TEST_F(ReadersTest, FideListsGiveRapidBlitzAndTheWomensTitle) {
    const std::string header =
        "ID Number      Name                           Fed Sex Tit  WTit OTit FOA SRtng SGm SK "
        "RRtng RGm Rk BRtng BGm BK B-day Flag\n";
    //                 ID             Name                           Fed Sex Tit  WTit OTit FOA
    const std::string line =
        "4711           Muster, Maxi                   GER F        WFM            2010 0   20 "
        "1990  0   20 1985  0   20 1990  w\n";
    const auto text = ReadAll(scratch.Write("foa.txt", header + line));
    const Player& t = text.at(0).read.players.at(0).player;
    EXPECT_EQ(t.womenTitle, "WFM");
    EXPECT_EQ(t.elo, 2010);
    EXPECT_EQ(t.rapid, 1990);
    EXPECT_EQ(t.blitz, 1985);
    const auto xml = ReadAll(
        scratch.Write("list.xml",
                      "<playerslist><player><fideid>4711</fideid><name>Muster, Maxi</name>"
                      "<w_title>WFM</w_title><rating>2010</rating><rapid_rating>1990</rapid_rating>"
                      "<blitz_rating>0</blitz_rating></player></playerslist>\n"));
    const Player& x = xml.at(0).read.players.at(0).player;
    EXPECT_EQ(x.womenTitle, "WFM");
    EXPECT_EQ(x.rapid, 1990);
    // A blitz rating of 0 in the XML means none, as the zeros of the DWZ lists do.
    EXPECT_FALSE(x.blitz.has_value());
}

// Writes a ZIP whose one entry would be readable if it were not encrypted, so that encryption is
// the sole reason for refusing it. It returns the path for use within an expression.
std::filesystem::path EncryptedZip(const std::filesystem::path& path) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that has to return one.
    EXPECT_EQ(archive_write_set_options(a, "zip:encryption=zipcrypt"), ARCHIVE_OK)
        << archive_error_string(a);
    archive_write_set_passphrase(a, "geheim");
    archive_write_open_filename(a, path.c_str());
    archive_entry* entry = archive_entry_new();
    const std::string bytes = testing::kDwzToday17;
    archive_entry_set_pathname(entry, "spieler.csv");
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    archive_write_header(a, entry);
    archive_write_data(a, bytes.data(), bytes.size());
    archive_entry_free(entry);
    // Closing writes the directory at the end of the ZIP; before that the file is incomplete.
    archive_write_close(a);
    archive_write_free(a);
    return path;
}

// Positions count from 1 and point at the start of the offending field. In week.csv the fields
// before 2026 and their commas take 40 characters, hence column 41. An unclosed quote is reported
// where it opens, column 24 in cut.csv, and a missing field where the short line ends, column 22
// in kurz.txt.
TEST_F(ReadersTest, BadFilesAreRefusedInTheirOwnWordsAndByName) {
    const struct {
        std::string name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"missing.csv", "ID,ZPS,Mitgliedsnummer,Status,\"Name,Vorname\"\r\n",
         "missing.csv: Zeile 1: Der Kopfzeile der DWZ-Spielerliste fehlt die Spalte "
         "„Geschlecht“"},
        {"twice.csv", kDwzToday17.substr(0, kDwzToday17.size() - 2) + ",DWZ\r\n",
         "twice.csv: Zeile 1, Spalte 176: Die Spalte „DWZ“ steht zweimal in der Kopfzeile"},
        {"cut.csv", kDwzToday17 + "NU4005017,C0505,1043,A,\"M\xFC",
         "cut.csv: Zeile 2, Spalte 24: Das Anführungszeichen wird nicht geschlossen"},
        {"week.csv",
         kDwzToday17 + "NU4005017,C0505,1043,A,\"Ab,Cd\",M,D,1963,2026,1802,45,,,,,Cd,Ab\r\n",
         "week.csv: Zeile 2, Spalte 41: „2026“ in der Spalte Letzte Auswertung ist keine Woche "
         "JJJJWW"},
        {"SPIELER.TXT", "NU1|C0505|1|A|Ab,Cd|M||||1500/3||||\r\n",
         "SPIELER.TXT: Zeile 1, Spalte 26: „1500/3“ in der Spalte DWZ-Index ist nicht DWZ und "
         "Index wie 1802-45"},
        {"kurz.txt", "NU1|C0505|1|A|Ab,Cd|M||||1500-3||||\r\nNU2|C0505|2|A|Ef,Gh|M\r\n",
         "kurz.txt: Zeile 2, Spalte 22: Zu wenige Felder: 6 statt 14 (es fehlt "
         "Spielberechtigung)"},
        {"download.csv", "\r\n<!DOCTYPE html>\n<html><body>Nicht gefunden</body></html>\n",
         "download.csv: Die Datei ist eine HTML-Seite, keine Wertungsliste: wohl ein "
         "fehlgeschlagener Download"},
        {"cut.xml",
         "<playerslist><player><fideid>1</fideid><name>A, B</name></player>\n<player><fide",
         "cut.xml: Zeile 2, Spalte 9: Die XML-Datei ist fehlerhaft: unvollständiges Element"},
        {"README.txt", "DWZ-Datenbank vom 31.02.2026 - 1 Spieler\n",
         "README.txt: Zeile 1, Spalte 1: Die Kopfzeile passt zu keiner bekannten Liste"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = Failure(scratch.Write(c.name, c.bytes));
        // The message may go on after the expected text. An accepted file gives an empty message
        // and fails here as well.
        EXPECT_TRUE(message.starts_with(c.message)) << message;
    }
    // An impossible date in the README fails the whole archive, although spieler.csv is in order;
    // there is no falling back to the file's time. The date is found at column 19, behind the 18
    // characters of "DWZ-Datenbank vom ".
    EXPECT_EQ(
        Failure(scratch.Zip("datum.zip", {{"README.txt", "Liste\r\nDWZ-Datenbank vom 31.02.2026\n"},
                                          {"spieler.csv", kDwzToday17}})),
        "datum.zip/README.txt: Zeile 2, Spalte 19: „31.02.2026“ nach „DWZ-Datenbank vom“ "
        "ist kein Datum");
    EXPECT_EQ(Failure(EncryptedZip(scratch.Path("geheim.zip"))),
              "Die ZIP-Datei „geheim.zip“ ist verschlüsselt; gelesen werden nur Listen ohne "
              "Passwort, wie sie veröffentlicht werden");
    // A path without a file name still names the file.
    const std::string directory = Failure(scratch.Path("") / "");
    EXPECT_NE(directory.find(scratch.Path("").string()), std::string::npos) << directory;
}

TEST(IsoDate, ReadsGermanDatesAndRefusesOthers) {
    EXPECT_EQ(IsoDate("15.06.2026"), "2026-06-15");
    EXPECT_EQ(IsoDate("1.6.2026"), "2026-06-01");
    // One case for each way to fail: a day that 2026 lacks, a month 13, a year of two digits, the
    // ISO form itself, and text behind a valid date.
    for (const char* bad : {"29.02.2026", "15.13.2026", "15.06.26", "2026-06-15", "15.06.2026x"}) {
        EXPECT_FALSE(IsoDate(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace pavona::lists
