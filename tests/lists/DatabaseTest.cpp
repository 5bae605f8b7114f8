/*
 * Checks that rating and club lists in their various formats get into the SQLite database and can
 * be found again, and that a failed import changes nothing. The tests write small invented files
 * into a scratch directory, import them and read the result back through Search, Lookup,
 * FindByFideId and Status. Where an import is to be refused, cancelled or killed, a good list goes
 * in first, because the point is that this one is still there afterwards. Failure turns a refusal
 * into its message, so that one test can go through many bad files on the same open database.
 */
#include "lists/Database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/Errors.h"
#include "tests/lists/ListFiles.h"

namespace pavona::lists {
namespace {

using testing::FideLine;
using testing::kClubsHeader;
using testing::kDwzHeader1;
using testing::kDwzHeader2;
using testing::kFideHeader;

// Keeps the order of the players, so comparing the names also checks how Search ranks its hits.
std::vector<std::string> Names(const std::vector<Player>& players) {
    std::vector<std::string> names;
    for (const auto& p : players) {
        names.push_back(p.name);
    }
    return names;
}

class DatabaseTest : public ::testing::Test {
  protected:
    testing::Scratch scratch;
    // Initialized from scratch, which therefore has to be declared first.
    std::filesystem::path dbPath = scratch.Path("db/wertungslisten.sqlite");

    // Returns the message of a refused import, or an empty text if the import went through, which
    // then fails the comparison in the test. Exceptions other than Error are not caught and end
    // the test.
    std::string Failure(Database& db, const std::filesystem::path& file) {
        try {
            db.Import(file);
        } catch (const Error& error) {
            return error.what();
        }
        return "";
    }
};

TEST_F(DatabaseTest, DwzListsOfBothVersionsAreSearchedByFoldedNamePrefixes) {
    Database db(dbPath);
    // The names are in a single-byte encoding, \xFC for "ü", while the names expected below are
    // UTF-8; the second file further down is UTF-8 itself. Both have to come out alike without the
    // import being told which is which.
    const auto v1 = scratch.Write(
        "v1.csv",
        kDwzHeader1 +
            "C0327,1044,A,\"M\xFCller,Hans\",M,D,1961,202611,1850,45,1843,,4611111,GER\r\n"
            "C0327,0044,P,\"Mueller,Heinz,Dr.\",M,D,1950,201901,1620,12,,,,\r\n"
            "C0328,7,A,\"M\xFCllersch\xF6n,Hubert\",M,D,,,,,,,,\r\n"
            "C0328,8,A,\"Meyer,Hans\",M,D,1990,202401,1500,3,,,,\r\n");
    const auto result = db.Import(v1);
    ASSERT_EQ(result.lists.size(), 1u);
    EXPECT_EQ(result.lists[0].kind, "DWZ-Spielerliste Version 1");
    EXPECT_EQ(result.lists[0].players, 4);

    // Prefixes: active before passive.
    EXPECT_EQ(
        Names(db.Search("mül h")),
        (std::vector<std::string>{"Müller, Hans", "Müllerschön, Hubert", "Mueller, Heinz, Dr."}));
    // The exact surname before the longer one, the passive player too.
    EXPECT_EQ(
        Names(db.Search("mueller h")),
        (std::vector<std::string>{"Müller, Hans", "Mueller, Heinz, Dr.", "Müllerschön, Hubert"}));
    // Surname and given name together leave one hit; Heinz and Hubert match "Müller" or the "H"
    // but not "Hans".
    EXPECT_EQ(Names(db.Search("Müller, Hans")), (std::vector<std::string>{"Müller, Hans"}));
    // The second argument limits the hits: four names start with "m", and the first two in order
    // come back.
    EXPECT_EQ(Names(db.Search("m", 2)), (std::vector<std::string>{"Meyer, Hans", "Müller, Hans"}));

    const auto hans = db.Lookup("C0327-1044");
    ASSERT_EQ(hans.size(), 1u);
    EXPECT_EQ(hans[0].dwz, 1850);
    EXPECT_EQ(hans[0].index, 45);
    EXPECT_EQ(hans[0].birthYear, 1961);
    EXPECT_EQ(hans[0].fideId, 4611111);
    // The evaluation stays the text from the file, not a number like the fields above.
    EXPECT_EQ(hans[0].lastEvaluation, "202611");
    // Neither the case of the club code nor leading zeros matter: "c0327-44" finds the row with
    // C0327 and 0044.
    EXPECT_EQ(db.Lookup("c0327-44").at(0).name, "Mueller, Heinz, Dr.");
    EXPECT_FALSE(db.Lookup("C0327-44").at(0).active);

    // Version 2 of the same date replaces the list (forced: it is far smaller); the federation's
    // player number finds the player.
    const auto v2 =
        scratch.Write("v2.csv", kDwzHeader2 +
                                    "10001,C0401,12,A,\"Kr\xC3\xBCger,Anna\",W,D,2001,202602,1720,"
                                    "20,,,,\n");
    db.Import(v2, {}, {.listDate = {}, .force = true});
    // Nothing of the first list may be left, or the search would mix players of both.
    EXPECT_TRUE(db.Search("mül").empty());
    const auto anna = db.Search("10001");
    ASSERT_EQ(anna.size(), 1u);
    EXPECT_EQ(anna[0].name, "Krüger, Anna");
    // The ID is made of club code and membership number in this version too; the player number
    // from the first column goes to federationId.
    EXPECT_EQ(anna[0].id, "C0401-12");
    EXPECT_EQ(anna[0].federationId, "10001");
}

TEST_F(DatabaseTest, FideTextTakesItsColumnsFromTheHeader) {
    Database db(dbPath);
    // The name of the first player is in the single-byte encoding here as well, and has to be
    // found below by "muell".
    db.Import(scratch.Write(
        "foa.txt", kFideHeader +
                       FideLine("4611111", "M\xFCller, Hans", "GER", "1843", "20", "1961", "") +
                       FideLine("24688888", "Oduya, Amara", "KEN", "2105", "40", "2008", "wi")));
    const auto players = db.FindByFideId(24688888);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].name, "Oduya, Amara");
    EXPECT_EQ(players[0].elo, 2105);
    EXPECT_EQ(players[0].fideK, 40);
    EXPECT_EQ(players[0].birthYear, 2008);
    EXPECT_EQ(players[0].federation, "KEN");
    // The flag "wi" is two marks in one field; its "i" makes her inactive, so the flag cannot be
    // compared as a whole.
    EXPECT_FALSE(players[0].active);
    EXPECT_EQ(Names(db.Search("muell")), (std::vector<std::string>{"Müller, Hans"}));

    // The same layout shifted: the header says where the columns stand.
    db.Import(scratch.Write(
        "shifted.txt",
        "  " + kFideHeader + "  " + FideLine("123", "Ng, Li", "SGP", "1500", "20", "", "")));
    // Header and row are both two places further right. Reading at fixed positions would cut the
    // fields wrongly, for instance the 1500 of the rating.
    EXPECT_EQ(db.FindByFideId(123).at(0).elo, 1500);
    // The second FIDE list has replaced the first, whose players are gone.
    EXPECT_TRUE(db.FindByFideId(24688888).empty());
}

TEST_F(DatabaseTest, FideXmlAndZipsWithPlayersAndClubs) {
    Database db(dbPath);
    // The XML declares ISO-8859-1, and \xFC is "ü" in it. The second player leaves out most
    // elements, which must not stop the import.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<playerslist>\n"
        "<player><fideid>4611111</fideid><name>M\xFCller, Hans</name><country>GER</country>"
        "<sex>M</sex><title></title><rating>1843</rating><games>0</games><k>20</k>"
        "<birthday>1961</birthday><flag></flag></player>\n"
        "<player><fideid>999</fideid><name>Ng, Li</name><rating>0</rating><flag>i</flag>"
        "</player>\n</playerslist>\n";
    const auto fide = db.Import(scratch.Zip("players_list_xml.zip", {{"players_list.xml", xml}}));
    EXPECT_EQ(fide.lists.at(0).kind, "FIDE-Liste (XML)");
    // For a list from an archive the name is that of the archive, a slash and the entry, so that
    // two archives with a players_list.xml can be told apart.
    EXPECT_EQ(fide.lists.at(0).fileName, "players_list_xml.zip/players_list.xml");
    const auto hans = db.FindByFideId(4611111);
    ASSERT_EQ(hans.size(), 1u);
    EXPECT_EQ(hans[0].name, "Müller, Hans");
    EXPECT_EQ(hans[0].fideK, 20);
    // A rating of 0 stands for no rating and must come back as an empty value, not as an Elo of 0.
    EXPECT_FALSE(db.FindByFideId(999).at(0).elo.has_value());

    const auto dwz = db.Import(scratch.Zip(
        "LV-0-csv.zip", {{"liesmich.txt", "Nichts\n"},
                         {"spieler.csv", kDwzHeader1 + "C0327,1044,A,\"Müller,Hans\",M,D,1961,"
                                                       "202611,1850,45,1843,,4611111,GER\n"},
                         {"vereine.csv", kClubsHeader + "C0327,C,C03,SK Musterstadt 1920\n"}}));
    // Three entries but two lists: liesmich.txt is no list and is passed over without an error.
    ASSERT_EQ(dwz.lists.size(), 2u);
    // One FIDE ID: the FIDE entry first, then the DWZ list's.
    const auto both = db.Lookup("4611111");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].source, RatingSystem::Fide);
    // The player row has just the code C0327; the name comes from vereine.csv in the same archive.
    EXPECT_EQ(both[1].club, "SK Musterstadt 1920");
    // These files name no date, so the test can check no more than the length of one written like
    // 2026-09-15.
    EXPECT_EQ(both[1].listDate.size(), 10u);

    const auto status = db.Status();
    // The order goes by kind and not by time: the FIDE list was imported first and stands last.
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(status[0].kind, "DWZ-Spielerliste Version 1");
    EXPECT_EQ(status[1].kind, "DWZ-Vereinsliste");
    EXPECT_EQ(status[2].players, 2);
    EXPECT_EQ(status[2].fileHash.size(), 16u);
}

TEST_F(DatabaseTest, TodaysZipBringsPlayersClubsAndAssociationsOfTheReadMesDate) {
    Database db(dbPath);
    // Four entries, of which the README is no list but gives its date to the other three.
    const auto result = db.Import(scratch.Zip(
        "LV-0-csv.zip",
        {{"spieler.csv",
          testing::kDwzToday20 +
              "NU4005017,C0505,1043,A,\"M\xFCller,Hans\",M,D,1963,202611,1802,45,1850,FM,4711,"
              "GER,Hans,M\xFCller,,1790,1755\r\n"},
         {"vereine.csv",
          "ZPS-Nummer,Landesverband,UebergeordneterVerband,Vereinsname\r\n"
          "C0505,C,C0500,SK Musterstadt 1920\r\n"},
         {"verbaende.csv",
          "Verbandnummer,Landesverband,UebergeordneterVerband,Verbandname\r\n"
          "C0500,C,C0000,Bezirk Musterland\r\n"},
         {"README.txt", "DWZ-Datenbank vom 15.09.2026 - 1 Spieler in 1 Vereinen\r\n"}}));
    ASSERT_EQ(result.lists.size(), 3u);
    EXPECT_EQ(result.lists[0].kind, "DWZ-Spielerliste");
    EXPECT_EQ(result.lists[2].kind, "DWZ-Verbandsliste");
    // 15.09.2026 from the README becomes 2026-09-15 for players, clubs and associations alike.
    // dateOrigin names the entry the date was read from, not the list it applies to.
    for (const auto& list : result.lists) {
        EXPECT_EQ(list.listDate, "2026-09-15");
        EXPECT_EQ(list.dateSource, DateSource::List);
        EXPECT_EQ(list.dateOrigin, "LV-0-csv.zip/README.txt");
    }
    const auto hans = db.Lookup("C0505-1043");
    ASSERT_EQ(hans.size(), 1u);
    EXPECT_EQ(hans[0].club, "SK Musterstadt 1920");
    EXPECT_EQ(hans[0].dwz, 1802);
    EXPECT_EQ(hans[0].listDate, "2026-09-15");
}

TEST_F(DatabaseTest, BadInputNamesThePlaceAndLeavesThePreviousList) {
    Database db(dbPath);
    // The list that has to survive all the failures below.
    db.Import(scratch.Write("good.csv", kDwzHeader1 + "C0327,1,A,\"Alt,Anton\",M,D,1950,,1500,"
                                                      "10,,,,\n"));
    // A valid row, put before the bad one in the first case, so that the error comes after
    // something has already been read.
    const std::string row = "C0327,2,A,\"Neu,Nina\",W,D,1990,,1600,5,,,,\n";
    const struct {
        std::string name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"fields.csv", kDwzHeader1 + row + "C0327,3,A,\"Kurz,Karl\",M,D\n",
         "fields.csv: Zeile 3, Spalte 26: Zu wenige Felder: 6 statt 14 (es fehlt Geburtsjahr)"},
        {"number.csv", kDwzHeader1 + "C0327,3,A,\"Kurz,Karl\",M,D,19x0,,,,,,,\n",
         "number.csv: Zeile 2, Spalte 27: „19x0“ in der Spalte Geburtsjahr ist keine gültige "
         "Zahl"},
        {"header.csv", "ZPS,Mgl-Nr,Status,Name,Geschlecht\n" + row,
         "header.csv: Zeile 1: Der Kopfzeile der DWZ-Spielerliste Version 1 fehlt die Spalte "
         "„Spielername“"},
        {"quote.csv", kDwzHeader1 + "C0327,3,A,\"Kurz,Karl,M,D,1990,,,,,,,\n",
         "quote.csv: Zeile 2, Spalte 11: Das Anführungszeichen wird nicht geschlossen"},
        {"unknown.txt", "Hallo Welt\n", "unknown.txt: Zeile 1, Spalte 1: Die Kopfzeile passt zu"},
        {"fide.txt", kFideHeader + FideLine("12x", "Ng, Li", "SGP", "1500", "20", "", ""),
         "fide.txt: Zeile 2, Spalte 1: „12x“ in der Spalte ID Number ist keine gültige Zahl"},
        {"standard.txt",
         "ID Number      Name                              Fed Sex Tit  WTit OTit FOA JUN26 Gms  K "
         "B-day Flag\n",
         "standard.txt: Zeile 1: Die Kopfzeile der FIDE-Liste nennt keine Spalten „SRtng“ und "
         "„SK“"},
        {"tag.xml", "<playerslist><player><fideid>1</fideid><name>A, B</nam></player>",
         "tag.xml: Zeile 1, Spalte 52: Die XML-Datei ist fehlerhaft: schließendes Element passt "
         "nicht"},
        {"bomb.xml",
         "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><playerslist><player><name>&b;</name>"
         "</player></playerslist>",
         "bomb.xml: Zeile 1, Spalte 34: Die XML-Datei enthält eine DOCTYPE-Deklaration"},
        {"twice.xml",
         "<playerslist><player><fideid>1</fideid><name>A, B</name></player>\n"
         "<player><fideid>1</fideid><name>C, D</name></player></playerslist>",
         "twice.xml: Zeile 2: Die FIDE-ID 1 steht zweimal in der Liste"},
    };
    // The cases run on the same database one after another, so a refused import must also leave it
    // ready for the next. Comparing the start is enough, as some messages go on after the part
    // given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = Failure(db, scratch.Write(c.name, c.bytes));
        EXPECT_TRUE(message.starts_with(c.message)) << message;
    }
    // A ZIP file has its directory at the end, so the first half of a good archive lacks it.
    const std::string zip = scratch.Read(scratch.Zip("ok.zip", {{"s.csv", kDwzHeader1 + row}}));
    const std::string truncated =
        Failure(db, scratch.Write("kaputt.zip", zip.substr(0, zip.size() / 2)));
    EXPECT_TRUE(
        truncated.starts_with("Die ZIP-Datei „kaputt.zip“ ist beschädigt oder "
                              "unvollständig"))
        << truncated;
    // The two files differ in version but are both lists of players. Taking them would leave open
    // which one counts.
    const std::string twice = Failure(
        db,
        scratch.Zip("zwei.zip", {{"a.csv", kDwzHeader1 + row},
                                 {"b.csv", kDwzHeader2 + "1,C0327,3,A,\"X,Y\",M,D,,,,,,,,\n"}}));
    EXPECT_EQ(twice, "zwei.zip/b.csv: Die Datei enthält zwei Listen derselben Art");
    // Looked up after the last failure, so this covers every refused file above at once.
    EXPECT_EQ(Names(db.Search("alt")), (std::vector<std::string>{"Alt, Anton"}));
    EXPECT_EQ(db.Status().at(0).fileName, "good.csv");
}

TEST_F(DatabaseTest, ALongLineIsRefusedWithBoundedMemory) {
    Database db(dbPath);
    // A sparse file: a header and 2 GB of zero bytes without a line end, no disk space used.
    const auto path = scratch.Path("lang.csv");
    { std::ofstream(path, std::ios::binary) << kDwzHeader1 << "C0327,"; }
    // The type matters: 2 << 30 is 2147483648, one more than a 32-bit int can hold.
    std::filesystem::resize_file(path, std::uintmax_t{2} << 30);
    const std::string message = Failure(db, path);
    EXPECT_EQ(message,
              "lang.csv: Zeile 2: Die Zeile ist länger als 65536 Zeichen; so sieht "
              "keine Wertungsliste aus");
    // The same in XML: no </player> to cut a block at within 64 MB.
    const auto xml = scratch.Path("lang.xml");
    { std::ofstream(xml, std::ios::binary) << "<playerslist><player><name>"; }
    // The same size once more, now behind an opened <name>. XML may have long lines, so the limit
    // here is on a block without a closing </player>.
    std::filesystem::resize_file(xml, std::uintmax_t{2} << 30);
    EXPECT_EQ(Failure(db, xml),
              "lang.xml: Zeile 1: Hier endet auf 64 MB kein <player>-Element; so sieht die "
              "FIDE-Liste nicht aus");
}

TEST_F(DatabaseTest, ACancelledImportKeepsThePreviousList) {
    Database db(dbPath);
    std::string rows;
    // Enough rows for the import to report progress while it is still running; a handful might be
    // through before the first report.
    for (int i = 0; i < 10000; ++i) {
        rows += "C0327," + std::to_string(i) + ",A,\"Name" + std::to_string(i) +
                ",Hans\",M,D,1980,,1500,3,,,,\n";
    }
    db.Import(scratch.Write("alt.csv", kDwzHeader1 + "C0001,1,A,\"Alt,Anton\",M,D,,,,,,,,\n"));
    int calls = 0;
    try {
        // Returning false asks the import to stop. What was read up to then must be dropped, which
        // is why the checks in the callback want some bytes and players to have been read already.
        db.Import(scratch.Write("neu.csv", kDwzHeader1 + rows), [&](const Progress& progress) {
            ++calls;
            EXPECT_GT(progress.bytesRead, 0u);
            EXPECT_GT(progress.players, 0);
            return false;
        });
        // FAIL records the failure and returns from the test; it throws nothing that the handler
        // below could take for the cancellation.
        FAIL() << "not cancelled";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Der Import wurde abgebrochen; die bisherige Liste bleibt");
    }
    // After the first "no" the callback is not asked again.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Names(db.Search("alt")), (std::vector<std::string>{"Alt, Anton"}));
    // Another reader meanwhile sees the same.
    Database reader(dbPath, Database::Mode::ReadOnly);
    EXPECT_EQ(reader.Status().at(0).players, 1);
}

TEST_F(DatabaseTest, AKilledImportLeavesThePreviousListComplete) {
    {
        // The block closes this connection before the fork. SQLite does not allow an open
        // connection to be carried into a child process.
        Database db(dbPath);
        db.Import(scratch.Write("alt.csv", kDwzHeader1 + "C0001,1,A,\"Alt,Anton\",M,D,,,,,,,,\n"));
    }
    // Every row has the same name, so one search for "neu" shows whether anything of the killed
    // import got through.
    std::string rows;
    for (int i = 0; i < 10000; ++i) {
        rows += "C0327," + std::to_string(i) + ",A,\"Neu,Nina\",W,D,1990,,1600,5,,,,\n";
    }
    const auto file = scratch.Write("neu.csv", kDwzHeader1 + rows);
    // Only a process of its own can be killed in the middle of an import without taking the test
    // along.
    const pid_t child = ::fork();
    if (child == 0) {
        // The child opens the database itself and dies with the connection open, so no destructor
        // gets to tidy up.
        Database db(dbPath);
        db.Import(file, [](const Progress&) {
            ::kill(::getpid(), SIGKILL);  // midway, rows written but not committed
            return true;
        });
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Makes sure that the child really died by the signal. Had the import ended before its first
    // progress report, the child would have left with _exit(0) and the checks below would prove
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Opening the file again is part of the test: SQLite has to discard what was written without a
    // commit.
    Database db(dbPath);
    EXPECT_EQ(Names(db.Search("alt")), (std::vector<std::string>{"Alt, Anton"}));
    EXPECT_TRUE(db.Search("neu").empty());
    EXPECT_EQ(db.Status().at(0).fileName, "alt.csv");
}

TEST_F(DatabaseTest, ForeignAndNewerFilesAreRefusedUnchanged) {
    // As long as a small database page but without SQLite's header. It must be refused and not
    // overwritten, as it could be someone's own file.
    const auto text = scratch.Write("text.sqlite", std::string(4096, 'x'));
    EXPECT_THROW(Database{text}, Error);
    EXPECT_EQ(scratch.Read(text), std::string(4096, 'x'));

    { Database created(dbPath); }
    {
        // Goes past Database to SQLite itself, since the class would not write a foreign version.
        // user_version is a number in the file's header that SQLite leaves to the application.
        sqlite3* raw = nullptr;
        sqlite3_open(dbPath.c_str(), &raw);
        sqlite3_exec(raw, "PRAGMA user_version = 9", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    // Read after the raw connection is closed, so the new version number is already in these
    // bytes.
    const std::string before = scratch.Read(dbPath);
    try {
        Database newer(dbPath);
        FAIL() << "opened";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what())
                      .find("hat das Datenbankschema 9; dieses Programm "
                            "kennt nur bis 2"),
                  std::string::npos)
            << error.what();
    }
    // Refusing must come before any change to the schema, or a newer program would find its file
    // altered.
    EXPECT_EQ(scratch.Read(dbPath), before);

    // SQLite creates a missing file when opened in its usual way. Reading must not do that, or a
    // mistyped path would leave an empty database behind.
    EXPECT_THROW(Database(scratch.Path("fehlt.sqlite"), Database::Mode::ReadOnly), Error);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("fehlt.sqlite")));
}

TEST(DefaultDatabasePath, FollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // A copy, because setenv may invalidate the text that getenv pointed to. After that, saved
    // serves merely to tell whether the variable was set.
    const std::string keep = saved != nullptr ? saved : "";
    setenv("XDG_DATA_HOME", "/daten", 1);
    EXPECT_EQ(DefaultDatabasePath(), "/daten/pavona/wertungslisten.sqlite");
    // The XDG rules accept absolute paths only, so a relative value counts as not set and the path
    // below HOME is taken.
    setenv("XDG_DATA_HOME", "relativ", 1);
    setenv("HOME", "/home/anna", 1);
    EXPECT_EQ(DefaultDatabasePath(), "/home/anna/.local/share/pavona/wertungslisten.sqlite");
    // An unset variable and an empty one both leave keep empty, so the pointer decides whether to
    // put the value back or remove the variable.
    if (saved != nullptr) {
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace pavona::lists
