// Dated snapshots side by side, the migration from the first schema, the list that counts for a
// tournament, and what reading and writing refuse.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/Errors.h"
#include "lists/Database.h"
#include "lists/ListChoice.h"
#include "tests/Nobody.h"
#include "tests/lists/ListFiles.h"

namespace pavona::lists {
namespace {

using testing::kDwzHeader1;
using testing::kDwzHeader2;

// Keeps the order of the results, so comparing the names also checks their ranking.
std::vector<std::string> Names(const std::vector<Player>& players) {
    std::vector<std::string> names;
    for (const auto& p : players) {
        names.push_back(p.name);
    }
    return names;
}

// Makes rows for kDwzHeader1 with active members 1 to count of club C0327, named for instance
// "Alt,Nr1". The numbers are the same in every list and the surname differs, so an ID such as
// C0327-1 shows by its name which snapshot answered.
std::string Rows(int count, const std::string& surname) {
    std::string rows;
    for (int i = 1; i <= count; ++i) {
        rows += "C0327," + std::to_string(i) + ",A,\"" + surname + ",Nr" + std::to_string(i) +
                "\",M,D,1980,,1500,3,,,,\r\n";
    }
    return rows;
}

// Writes snapshots as "key@date" with spaces between, in the order given, so one comparison covers
// which lists there are and how they are sorted.
std::string Dates(const std::vector<ListInfo>& snapshots) {
    std::string text;
    for (const auto& s : snapshots) {
        text += (text.empty() ? "" : " ") + s.key + "@" + s.listDate;
    }
    return text;
}

class SnapshotTest : public ::testing::Test {
  protected:
    testing::Scratch scratch;
    // Must stay below scratch: members are initialised in the order of their declaration, and this
    // one calls scratch.
    std::filesystem::path dbPath = scratch.Path("w.sqlite");

    // Writes the bytes to a file and imports it with a given date, without a progress callback.
    // With force a list much smaller than the one before is accepted.
    ImportResult Import(Database& db, const std::string& name, const std::string& bytes,
                        const std::string& date, bool force = false) {
        return db.Import(scratch.Write(name, bytes), {}, {.listDate = date, .force = force});
    }

    // Gives the message of the Error thrown by the action, or an empty string if there was none.
    // It takes any action because opening, importing and migrating can all fail.
    static std::string Failure(const std::function<void()>& action) {
        try {
            action();
        } catch (const Error& error) {
            return error.what();
        }
        return "";
    }
};

TEST_F(SnapshotTest, ListsOfSeveralDatesStandSideBySide) {
    Database db(dbPath);
    Import(db, "jan.csv", kDwzHeader1 + Rows(4, "Alt"), "2026-01-03");
    Import(db, "jun.csv", kDwzHeader1 + Rows(4, "Neu"), "2026-06-01");
    Import(db, "sep.csv", kDwzHeader1 + Rows(4, "Spaet"), "2026-09-15");
    // The newest comes first, although the lists were imported from the oldest on.
    EXPECT_EQ(Dates(db.Snapshots()), "dwz@2026-09-15 dwz@2026-06-01 dwz@2026-01-03");
    // The latest is read, another on request.
    EXPECT_EQ(db.Search("spaet").size(), 4u);
    // A search covers one snapshot: the four players named Alt are stored but belong to January.
    EXPECT_TRUE(db.Search("alt").empty());
    // The last of the snapshots is the oldest, January. The choice holds for this connection until
    // that snapshot is gone.
    db.Use(db.Snapshots().back());
    EXPECT_EQ(db.Search("alt").at(0).listDate, "2026-01-03");
    EXPECT_TRUE(db.Search("spaet").empty());

    // A list of a date held replaces that one only.
    Import(db, "jun2.csv", kDwzHeader1 + Rows(3, "Korr"), "2026-06-01");
    // Three players in place of four are not few enough to be refused, so the correction needs no
    // force.
    const auto all = db.Snapshots();
    EXPECT_EQ(Dates(all), "dwz@2026-09-15 dwz@2026-06-01 dwz@2026-01-03");
    EXPECT_EQ(all[1].fileName, "jun2.csv");
    EXPECT_EQ(all[1].players, 3);
    EXPECT_EQ(all[1].dateSource, DateSource::Given);

    // Removal by date, by what is older, by kind.
    EXPECT_EQ(Dates(db.Remove({.key = "", .date = "2026-06-01", .before = ""})), "dwz@2026-06-01");
    // Criteria left empty do not restrict. Of January and September, January alone is older than
    // the limit. The call returns what it removed.
    EXPECT_EQ(Dates(db.Remove({.key = "dwz", .date = "", .before = "2026-09-01"})),
              "dwz@2026-01-03");
    // The chosen snapshot went: the latest is read again.
    EXPECT_EQ(db.Search("spaet").size(), 4u);
    // Nothing matches, and that is an empty result, not an error.
    EXPECT_TRUE(db.Remove({.key = "fide", .date = "", .before = ""}).empty());
    EXPECT_EQ(db.Remove({.key = "dwz", .date = "", .before = ""}).size(), 1u);
    EXPECT_TRUE(db.Snapshots().empty());
    // With no snapshot left a search finds nothing and does not throw.
    EXPECT_TRUE(db.Search("spaet").empty());
}

TEST_F(SnapshotTest, AReaderSeesWhatAnotherConnectionImportsAndRemoves) {
    Database writer(dbPath);
    Import(writer, "a.csv", kDwzHeader1 + Rows(3, "Alt"), "2026-06-01");
    // The reader stays open during all the writer's changes below and is never told of them; it
    // has to notice by itself that its snapshot is out of date.
    const Database reader(dbPath, Database::Mode::ReadOnly);
    EXPECT_EQ(reader.Search("alt").size(), 3u);
    // The snapshot it reads is replaced, then a later one comes, then all go.
    Import(writer, "b.csv", kDwzHeader1 + Rows(3, "Neu"), "2026-06-01");
    EXPECT_EQ(reader.Search("neu").size(), 3u);
    EXPECT_TRUE(reader.Search("alt").empty());
    Import(writer, "c.csv", kDwzHeader1 + Rows(3, "Spaet"), "2026-07-01");
    // The reader moves on to the later list without a call to Use, since it had not chosen a
    // snapshot itself.
    EXPECT_EQ(reader.Lookup("C0327-1").at(0).name, "Spaet, Nr1");
    writer.Remove({.key = "dwz", .date = "", .before = ""});
    // The snapshot last read no longer exists. The reader must answer with nothing and not with an
    // error about missing data.
    EXPECT_TRUE(reader.Lookup("C0327-1").empty());
    EXPECT_TRUE(reader.Status().empty());
}

TEST_F(SnapshotTest, AnEmptyOrFarSmallerListIsRefusedAndTheOldOneKept) {
    Database db(dbPath);
    Import(db, "voll.csv", kDwzHeader1 + Rows(10, "Voll"), "2026-06-01");
    // An empty list is refused whether its date is held already or new. The list of 4 has a new
    // date and would replace nothing, yet it is measured against the June list: 4 is less than
    // half of 10.
    const struct {
        std::string name;
        std::string bytes;
        std::string date;
        std::string message;
    } cases[] = {
        {"leer.csv", kDwzHeader1, "2026-06-01",
         "Die Liste „leer.csv“ enthält keine Spieler; die bisherige Liste bleibt"},
        {"leer2.csv", kDwzHeader1, "2026-07-01",
         "Die Liste „leer2.csv“ enthält keine Spieler; die bisherige Liste bleibt"},
        {"halb.csv", kDwzHeader1 + Rows(4, "Halb"), "2026-07-01",
         "Die Liste „halb.csv“ hat nur 4 Spieler, die vom 01.06.2026 hatte 10: wohl "
         "unvollständig. Die bisherige Liste bleibt; mit --erzwingen wird sie trotzdem "
         "eingelesen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Failure([&] { Import(db, c.name, c.bytes, c.date); }), c.message);
        // A refusal leaves no trace: neither a new snapshot nor changed rows in the old one.
        EXPECT_EQ(Dates(db.Snapshots()), "dwz@2026-06-01");
        EXPECT_EQ(db.Search("voll").size(), 10u);
    }
    // Half is no broken download; forced, less is taken too.
    Import(db, "fuenf.csv", kDwzHeader1 + Rows(5, "Fuenf"), "2026-07-01");
    // Two players are fewer than half of either earlier list, 5 or 10, so this one depends on
    // force.
    Import(db, "zwei.csv", kDwzHeader1 + Rows(2, "Zwei"), "2026-08-01", true);
    EXPECT_EQ(Dates(db.Snapshots()), "dwz@2026-08-01 dwz@2026-07-01 dwz@2026-06-01");
}

TEST_F(SnapshotTest, APersonOfTwoClubsIsOneEntryWithTheActiveMembershipFirst) {
    Database db(dbPath);
    // Anna has two rows with the same person number, the passive membership first, so the expected
    // order cannot come from the file. The umlauts are UTF-8 here, whereas other lists in these
    // tests use the single byte FC.
    Import(db, "v2.csv",
           kDwzHeader2 + "10001,C0401,12,P,\"Kr\xC3\xBCger,Anna\",W,D,2001,202602,1720,20,,,,\n" +
               "10002,C0401,13,A,\"Kr\xC3\xBCger,Berta\",W,D,2003,,,,,,,\n" +
               "10001,C0502,7,A,\"Kr\xC3\xBCger,Anna\",W,D,2001,202602,1720,20,,,,\n",
           "2026-06-01");
    // Persons are counted, not rows: three rows make two players.
    EXPECT_EQ(db.Snapshots().at(0).players, 2);
    // The passive membership, the active one and the person number all lead to the same entry.
    for (const char* id : {"C0401-12", "C0502-7", "10001"}) {
        SCOPED_TRACE(id);
        const auto found = db.Lookup(id);
        ASSERT_EQ(found.size(), 1u);
        // The active membership gives the entry its ID, even if it was looked up by the passive
        // one.
        EXPECT_EQ(found[0].id, "C0502-7");
        EXPECT_TRUE(found[0].active);
        ASSERT_EQ(found[0].memberships.size(), 2u);
        EXPECT_EQ(found[0].memberships[0].clubCode, "C0502");
        EXPECT_EQ(found[0].memberships[1].membership, "12");
        EXPECT_FALSE(found[0].memberships[1].active);
    }
    EXPECT_EQ(Names(db.Search("krüger")),
              (std::vector<std::string>{"Krüger, Anna", "Krüger, Berta"}));
    // The club code is found in lower case too. Anna belongs to the result although her membership
    // here is passive and her entry carries the ID of the other club.
    EXPECT_EQ(Names(db.ClubMembers("c0401")),
              (std::vector<std::string>{"Krüger, Anna", "Krüger, Berta"}));
    // Every membership in one place, for a club's list over the snapshots.
    sqlite3* raw = nullptr;
    // A second, plain connection beside the open Database, to see the stored rows without its
    // merging.
    sqlite3_open(dbPath.c_str(), &raw);
    sqlite3_stmt* s = nullptr;
    // The name ends in the ID of the snapshot. The passive flag is joined on without a separator:
    // C0401-121 is membership 12 with flag 1, C0401-130 is 13 with flag 0, and C0502-70 is 7 with
    // flag 0.
    const std::string view =
        "SELECT group_concat(club_code || '-' || membership || passive, ' ') "
        "FROM (SELECT * FROM dwzm_" +
        std::to_string(db.Snapshots().at(0).id) + " ORDER BY club_code, membership)";
    sqlite3_prepare_v2(raw, view.c_str(), -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                 "C0401-121 C0401-130 C0502-70");
    sqlite3_finalize(s);
    sqlite3_close(raw);
}

TEST_F(SnapshotTest, SearchFindsWhatUsersTypeBelowTheExactMatch) {
    Database db(dbPath);
    // The literal for Lüdenscheidt is split after the escape FC because the letters d and e would
    // otherwise be read as further hexadecimal digits.
    Import(db, "s.csv",
           kDwzHeader1 + "C0327,1,A,\"M\xFCller,Hans\",M,D,1961,,1850,45,,,,\r\n" +
               "C0327,2,A,\"Hans,M\xFCller\",M,D,1970,,1600,5,,,,\r\n" +
               "C0327,3,A,\"van der Berg,Jan\",M,D,1980,,1700,9,,,,\r\n" +
               "C0327,4,A,\"M\xFCller-L\xFC"
               "denscheidt,Ute\",W,D,1975,,1400,9,,,,\r\n" +
               "C0327,5,A,\"Kr\xFCger,Anna\",W,D,1990,,1500,9,,,,\r\n" +
               "C0327,6,A,\"Kruger,Bernd\",M,D,1991,,1510,9,,,,\r\n" +
               "C0327,7,A,\"Vander,Berg\",M,D,1992,,1520,9,,,,\r\n",
           "2026-06-01");
    // Without a comma either word may be the surname, so both orders are found; with one, the part
    // before it is the surname. Spaces and hyphens do not matter, ue matches ü, and so does a
    // plain u, ranked after the exact spelling. The beginnings of words suffice: "krug b" finds
    // Kruger, Bernd but not Krüger, Anna.
    const struct {
        const char* typed;
        std::vector<std::string> found;
    } cases[] = {
        {"Hans Müller", {"Hans, Müller", "Müller, Hans"}},
        {"van der Berg", {"Vander, Berg", "van der Berg, Jan"}},
        {"vander berg", {"Vander, Berg", "van der Berg, Jan"}},
        {"Mueller Luedenscheidt", {"Müller-Lüdenscheidt, Ute"}},
        {"Kruger", {"Kruger, Bernd", "Krüger, Anna"}},
        {"krug b", {"Kruger, Bernd"}},
        {"Müller, Hans", {"Müller, Hans"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Names(db.Search(c.typed)), c.found);
    }
}

// The first schema's tables as that version wrote them, with one list of each kind.
void WriteFirstSchema(const std::filesystem::path& path, const std::string& extra = "") {
    // Uses plain SQLite so that the file does not depend on the code being tested.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // The text of extra runs last, on a finished database of version 1, so a test can add tables
    // or rows that the migration then meets. The two players, the club and the FIDE entry are what
    // the migration tests look for; Müller, Hans stands in both lists with the same FIDE ID.
    const std::string sql = R"(
        PRAGMA journal_mode = WAL;
        CREATE TABLE lists(key TEXT PRIMARY KEY, kind TEXT NOT NULL, list_date TEXT NOT NULL,
            file_name TEXT NOT NULL, file_hash TEXT NOT NULL, imported_at TEXT NOT NULL,
            entries INTEGER NOT NULL);
        CREATE TABLE clubs(code TEXT PRIMARY KEY, region TEXT, district TEXT, name TEXT)
            WITHOUT ROWID;
        CREATE TABLE dwz_players(club_code TEXT NOT NULL, membership TEXT NOT NULL,
            federation_id TEXT, name TEXT NOT NULL, surname_f TEXT NOT NULL,
            given_f TEXT NOT NULL, federation TEXT, sex TEXT, passive INTEGER NOT NULL,
            birth_year INTEGER, dwz INTEGER, idx INTEGER, elo INTEGER, title TEXT,
            fide_id INTEGER, eligibility TEXT, last_eval TEXT);
        CREATE INDEX dwz_by_name ON dwz_players(passive, surname_f, given_f);
        CREATE INDEX dwz_by_club ON dwz_players(club_code, membership);
        CREATE INDEX dwz_by_fide_id ON dwz_players(fide_id) WHERE fide_id IS NOT NULL;
        CREATE INDEX dwz_by_federation_id ON dwz_players(federation_id)
            WHERE federation_id IS NOT NULL AND federation_id <> '';
        CREATE TABLE fide_players(fide_id INTEGER PRIMARY KEY, name TEXT NOT NULL,
            surname_f TEXT NOT NULL, given_f TEXT NOT NULL, federation TEXT, sex TEXT,
            passive INTEGER NOT NULL, birth_year INTEGER, elo INTEGER, fide_k INTEGER,
            title TEXT, flags TEXT);
        CREATE INDEX fide_by_name ON fide_players(passive, surname_f, given_f);
        CREATE INDEX fide_by_given ON fide_players(passive, given_f, surname_f);
        INSERT INTO lists VALUES('dwz', 'DWZ-Spielerliste Version 2', '2026-01-03', 'alt.csv',
            '0123456789abcdef', '2026-01-04 10:00:00', 2);
        INSERT INTO lists VALUES('dwz-vereine', 'DWZ-Vereinsliste', '2026-01-03',
            'LV-0.zip/vereine.csv', '0123456789abcdef', '2026-01-04 10:00:00', 1);
        INSERT INTO lists VALUES('fide', 'FIDE-Liste (XML)', '2025-12-01', 'players.xml',
            '0123456789abcdef', '2026-01-04 10:00:00', 1);
        INSERT INTO clubs VALUES('C0327', 'C', 'C03', 'SK Musterstadt 1920');
        INSERT INTO dwz_players VALUES('C0327', '1044', '10001', 'Müller, Hans', 'mueller',
            'hans', 'GER', 'M', 0, 1961, 1850, 45, 1843, '', 4611111, 'D', '202611');
        INSERT INTO dwz_players VALUES('C0327', '0044', '', 'Mueller, Heinz', 'mueller',
            'heinz', '', 'M', 1, 1950, 1620, 12, NULL, '', NULL, 'D', '');
        INSERT INTO fide_players VALUES(4611111, 'Müller, Hans', 'mueller', 'hans', 'GER', 'M',
            0, 1961, 1843, 20, '', '');
        PRAGMA application_id = 1347832881;
        PRAGMA user_version = 1;)" +
                            extra;
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(raw);
    // Closing the last connection moves the log into the database file and deletes it, so a test
    // starts from one complete file.
    sqlite3_close(raw);
}

// Asks the file itself over a separate read-only connection, independent of what an open Database
// believes.
std::int64_t UserVersion(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA user_version", -1, &s, nullptr);
    sqlite3_step(s);
    const std::int64_t version = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(raw);
    return version;
}

TEST_F(SnapshotTest, ADatabaseOfTheFirstSchemaIsMigratedInPlace) {
    // Opening for reading migrates as well, provided that the process may write to the file.
    for (const auto mode : {Database::Mode::Create, Database::Mode::ReadOnly}) {
        SCOPED_TRACE(mode == Database::Mode::Create ? "zum Schreiben" : "zum Lesen");
        // The second round needs an old file again; the Database of the first has been closed at
        // the end of its round.
        std::filesystem::remove(dbPath);
        WriteFirstSchema(dbPath);
        const Database db(dbPath, mode);
        EXPECT_EQ(UserVersion(dbPath), 2);
        const auto snapshots = db.Snapshots();
        EXPECT_EQ(Dates(snapshots), "dwz@2026-01-03 dwz-vereine@2026-01-03 fide@2025-12-01");
        // The first schema did not record where a date came from. Migrated lists are marked with
        // FileTime, not with List or Given.
        EXPECT_EQ(snapshots.at(0).dateSource, DateSource::FileTime);
        EXPECT_EQ(snapshots.at(0).fileName, "alt.csv");
        EXPECT_EQ(snapshots.at(2).players, 1);
        const auto hans = db.Lookup("C0327-1044");
        ASSERT_EQ(hans.size(), 1u);
        // The name comes from the club list, which has to stay linked to the players after the
        // migration.
        EXPECT_EQ(hans[0].club, "SK Musterstadt 1920");
        EXPECT_EQ(hans[0].dwz, 1850);
        EXPECT_EQ(hans[0].listDate, "2026-01-03");
        EXPECT_EQ(db.Lookup("10001").at(0).name, "Müller, Hans");
        // A FIDE ID is looked up in both systems: one entry is from the DWZ list and one from the
        // FIDE list.
        EXPECT_EQ(db.Lookup("4611111").size(), 2u);
        // Hans appears once for each list, and the passive Heinz comes after the active players.
        EXPECT_EQ(Names(db.Search("mueller")),
                  (std::vector<std::string>{"Müller, Hans", "Müller, Hans", "Mueller, Heinz"}));
    }
}

TEST_F(SnapshotTest, AReaderWithoutWriteAccessLeavesAnOldFileAndSaysWhy) {
    WriteFirstSchema(dbPath);
    // Another user must be able to pass through the directory and read the file. Without that,
    // opening would fail for a different reason than the one tested.
    ASSERT_EQ(::chmod(scratch.Path("").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(dbPath.c_str(), 0644), 0);
    // Giving up the user's rights cannot be undone, so it happens in a child process. A failed
    // expectation there would not reach the parent, which is why the result travels as exit code:
    // 0 as expected, 1 a wrong message, 3 no change of user.
    const pid_t child = ::fork();
    if (child == 0) {
        if (!BecomeNobody()) {
            ::_exit(3);
        }
        const std::string message =
            Failure([&] { const Database db(dbPath, Database::Mode::ReadOnly); });
        ::_exit(message.find("muss auf 2 umgestellt werden; das geht nur mit Schreibrecht") !=
                        std::string::npos
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The refused opening has not touched the file.
    EXPECT_EQ(UserVersion(dbPath), 1);
}

TEST_F(SnapshotTest, AFailedMigrationLeavesTheOldFileUsable) {
    // A table in the way of the second step: the migration fails halfway.
    WriteFirstSchema(dbPath, "CREATE TABLE fide_3(x);");
    // The table fide_3 was added to the old file, and the migration cannot create what it needs
    // under a name already taken.
    const std::string message = Failure([&] { Database db(dbPath); });
    EXPECT_TRUE(message.starts_with("Die Datei „" + dbPath.string() +
                                    "“ kann nicht auf das Datenbankschema 2 umgestellt werden; "
                                    "sie bleibt unverändert"))
        << message;
    EXPECT_EQ(UserVersion(dbPath), 1);
    sqlite3* raw = nullptr;
    sqlite3_open(dbPath.c_str(), &raw);
    // Both old tables can still be read, so a program that knows the first schema could go on with
    // the file.
    EXPECT_EQ(sqlite3_exec(raw, "SELECT count(*) FROM dwz_players; SELECT * FROM lists", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // The new table must be missing: a half-finished migration has been rolled back as a whole,
    // not just its failing step.
    EXPECT_NE(sqlite3_exec(raw, "SELECT * FROM snapshots", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

TEST_F(SnapshotTest, AKilledMigrationLeavesTheOldFileUsable) {
    // A large FIDE list, so that the migration is still copying when its log has grown.
    WriteFirstSchema(dbPath,
                     "WITH RECURSIVE n(i) AS (SELECT 5000000 UNION ALL SELECT i + 1 FROM n "
                     "WHERE i < 5100000) INSERT INTO fide_players SELECT i, 'Name, Vorname', "
                     "'name' || i, 'vorname', 'GER', 'M', 0, 1980, 1500, 20, '', '' FROM n;");
    // SQLite keeps the log beside the database, under the same name with -wal added.
    const std::filesystem::path wal = dbPath.string() + "-wal";
    const pid_t child = ::fork();
    if (child == 0) {
        Database db(dbPath);
        ::_exit(0);
    }
    // Killed once its transaction has written into the log, before it can commit.
    std::error_code error;
    while (std::filesystem::file_size(wal, error) < (1u << 20)) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            FAIL() << "the migration ended before it could be killed";
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Confirms that the child died by the signal and did not reach its normal exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(UserVersion(dbPath), 1);
    // Opening a database whose writer was killed makes SQLite ignore whatever the log holds
    // without a commit.
    sqlite3* raw = nullptr;
    sqlite3_open(dbPath.c_str(), &raw);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw, "SELECT count(*) FROM fide_players", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // The added rows run from 5000000 to 5100000 inclusive, which is 100001, and the schema brings
    // one FIDE player of its own.
    EXPECT_EQ(sqlite3_column_int64(s, 0), 100002);
    sqlite3_finalize(s);
    sqlite3_close(raw);
    // And the next opening migrates it.
    const Database db(dbPath);
    EXPECT_EQ(UserVersion(dbPath), 2);
    // The first of the added rows, found after the migration; no DWZ player has this number.
    EXPECT_EQ(db.FindByFideId(5000000).size(), 1u);
}

TEST(ChooseSnapshot, TheLatestBeforeTheFirstRoundOrTheLatestWithANotice) {
    testing::Scratch scratch;
    Database db(scratch.Path("w.sqlite"));
    // Two lists are enough for every position of the first round: before both, between them and
    // after both.
    for (const char* date : {"2026-01-03", "2026-06-01"}) {
        db.Import(scratch.Write(std::string(date) + ".csv", kDwzHeader1 + Rows(3, "X")), {},
                  {.listDate = date, .force = false});
    }
    // An empty firstRound or chosen means not known or not chosen. The expected notBefore says
    // that the list taken is not older than the first round, so it may already contain the
    // tournament. An explicit choice wins over the automatic one: for 10 March the January list
    // would fit, but the chosen June list is taken and flagged.
    const struct {
        const char* firstRound;
        const char* chosen;
        const char* taken;
        bool notBefore;
    } cases[] = {
        {"2025-11-20", "", "2026-06-01", true},   // only later lists
        {"2026-01-03", "", "2026-06-01", true},   // a list of the first round's day is later
        {"2026-01-04", "", "2026-01-03", false},  // between
        {"2026-06-01", "", "2026-01-03", false},
        {"2026-07-10", "", "2026-06-01", false},  // after both
        {"", "", "2026-06-01", false},            // no date: the latest
        {"2026-03-10", "2026-06-01", "2026-06-01", true},
        {"2026-07-10", "2026-01-03", "2026-01-03", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.firstRound) + " " + c.chosen);
        const auto choice = ChooseSnapshot(db, RatingSystem::Dwz, c.firstRound, c.chosen);
        // Must stop the test if it fails, since the next line reads through the snapshot.
        ASSERT_TRUE(choice.snapshot);
        EXPECT_EQ(choice.snapshot->listDate, c.taken);
        EXPECT_EQ(choice.notBefore, c.notBefore);
    }
    // Having no list of a system is an ordinary answer without a snapshot.
    EXPECT_FALSE(ChooseSnapshot(db, RatingSystem::Fide, "2026-03-10").snapshot);
    try {
        // A chosen date that is not held is an error, and no neighbouring list is taken in its
        // place. The message lists the dates there are, newest first and in German form.
        ChooseSnapshot(db, RatingSystem::Dwz, "2026-03-10", "2026-02-01");
        FAIL() << "chosen";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Eine DWZ-Liste vom 01.02.2026 gibt es in der Datenbank „" +
                      scratch.Path("w.sqlite").string() +
                      "“ nicht (vorhanden: 01.06.2026, 03.01.2026)");
    }
}

TEST(ChooseSnapshot, TheWeekOfTheLastEvaluationDecidesPerPlayer) {
    // Weeks are written as year times 100 plus week, by the ISO rule that a week belongs to the
    // year of its Thursday. 1 January 2027 is a Friday and falls in 202653; 30 December 2024 is a
    // Monday and already falls in 202501.
    const struct {
        const char* date;
        int week;
    } weeks[] = {{"2026-03-12", 202611}, {"2026-01-01", 202601}, {"2027-01-01", 202653},
                 {"2024-12-30", 202501}, {"2026-12-31", 202653}, {"2021-01-03", 202053}};
    for (const auto& w : weeks) {
        EXPECT_EQ(IsoWeek(w.date), w.week) << w.date;
    }
    // First round on Thursday 12 March 2026, week 202611.
    const struct {
        std::optional<int> week;
        std::optional<int> dwz;
        bool mayHold;
    } cases[] = {
        {202610, 1800, false},
        {202611, 1800, true},
        {202614, 1800, true},
        {std::nullopt, 1800, true},
        {std::nullopt, std::nullopt, false},
        {202540, 1500, false},
    };
    // A player is suspect if the last evaluation is in the week of the first round or later. Year
    // and week form one number, so 202540 is correctly earlier than 202611. If the week is unknown
    // but there is a DWZ, the doubt counts and the answer is yes; without a DWZ there is nothing
    // that could hold the tournament.
    for (const auto& c : cases) {
        Player p;
        p.lastEvaluationWeek = c.week;
        p.dwz = c.dwz;
        EXPECT_EQ(MayHoldTournament(p, "2026-03-12"), c.mayHold) << c.week.value_or(0);
    }
    // The notice names the players by number and name, separated by semicolons, with the date of
    // the list in German form.
    ListInfo later;
    later.listDate = "2026-09-15";
    EXPECT_EQ(LaterListNotice(later, {{3, "Müller, Hans"}, {12, "Roth, Eva"}}),
              "DWZ aus der Liste vom 15.09.2026: enthält vielleicht schon dieses Turnier: "
              "Nr. 3 Müller, Hans; Nr. 12 Roth, Eva");
    // Dates typed by users may be German or ISO, and both give ISO. An empty expectation means
    // refused: a day that does not exist, a year of two digits, or no date at all.
    for (const auto& [text, iso] :
         std::vector<std::pair<std::string, std::string>>{{"15.09.2026", "2026-09-15"},
                                                          {"1.9.2026", "2026-09-01"},
                                                          {"2026-09-15", "2026-09-15"},
                                                          {"31.02.2026", ""},
                                                          {"15.9.26", ""},
                                                          {"gestern", ""}}) {
        EXPECT_EQ(ParseDate(text).value_or(""), iso) << text;
    }
}

TEST_F(SnapshotTest, ReadingNeedsNoWriteAccess) {
    // A database in WAL mode, copied without its log into a directory nobody may write to.
    {
        // The inner block closes the database before it is copied. SQLite then empties the log
        // into the file, so the copy is complete without it.
        Database db(dbPath);
        Import(db, "l.csv", kDwzHeader1 + Rows(3, "Lesen"), "2026-06-01");
    }
    const auto shared = scratch.Path("geteilt");
    std::filesystem::create_directory(shared);
    std::filesystem::copy_file(dbPath, shared / "w.sqlite");
    ASSERT_EQ(::chmod((shared / "w.sqlite").c_str(), 0444), 0);
    // No new file can be created in this directory. The parent gives the right back once the child
    // has ended.
    ASSERT_EQ(::chmod(shared.c_str(), 0555), 0);
    // The scratch directory above has to let the other user through as well.
    ASSERT_EQ(::chmod(scratch.Path("").c_str(), 0755), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (!BecomeNobody()) {
            ::_exit(3);
        }
        try {
            // A database in WAL mode normally needs its log and shared memory files beside it, and
            // neither exists nor can be created here. Reading has to manage without them.
            const Database db(shared / "w.sqlite", Database::Mode::ReadOnly);
            // Exit code 1 means wrong results, 2 an exception and 3 that the user could not be
            // changed, so a failure tells its cause.
            const bool ok = db.Search("lesen").size() == 3 && db.Snapshots().size() == 1 &&
                            db.Lookup("C0327-2").size() == 1;
            ::_exit(ok ? 0 : 1);
        } catch (...) {
            ::_exit(2);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(shared.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(shared / "w.sqlite-wal"));
}

TEST_F(SnapshotTest, AFullDiskIsReadAndNamedWhenWritten) {
    {
        Database db(dbPath);
        Import(db, "l.csv", kDwzHeader1 + Rows(3, "Voll"), "2026-06-01");
    }
    // A small file system of its own, filled up: only where this process may mount one.
    const auto disk = scratch.Path("platte");
    std::filesystem::create_directory(disk);
    // Mounting needs privileges. Without them the test is skipped, before anything exists that
    // would have to be unmounted.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "kein tmpfs einzuhängen (nur als root)";
    }
    // Unmounts however the test ends, also after a failed assertion. It is created after the mount
    // has succeeded, and detaching works even while files there are still in use.
    struct Unmount {
        std::filesystem::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};
    // The copy has to come before the filling, or there would be no room for it.
    std::filesystem::copy_file(dbPath, disk / "w.sqlite");
    {
        std::ofstream fill(disk / "fuellung", std::ios::binary);
        const std::string block(4096, '\0');
        // Writes blocks until the stream reports a failure, which here means that the file system
        // is full.
        while (fill.write(block.data(), block.size())) {
        }
    }
    {
        // Reading must need no space at all, not even for auxiliary files.
        const Database db(disk / "w.sqlite", Database::Mode::ReadOnly);
        EXPECT_EQ(db.Search("voll").size(), 3u);
    }
    // Opening stands inside the action too, because on a full disk that step may already fail. The
    // list is larger than the old one, so it cannot be refused for its size.
    const std::string message = Failure([&] {
        Database db(disk / "w.sqlite");
        Import(db, "n.csv", kDwzHeader1 + Rows(2000, "Neu"), "2026-07-01");
    });
    EXPECT_NE(message.find("kein Platz mehr auf dem Datenträger"), std::string::npos) << message;
    EXPECT_NE(message.find(disk.string()), std::string::npos) << message;
}

TEST_F(SnapshotTest, TheLogLeftByAKilledWriterGoesAtTheNextOpeningThatMayWrite) {
    {
        Database db(dbPath);
        Import(db, "alt.csv", kDwzHeader1 + Rows(3, "Alt"), "2026-06-01");
    }
    // A writer that dies after its commits and before any checkpoint leaves its log behind.
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* raw = nullptr;
        sqlite3_open(dbPath.c_str(), &raw);
        // Without automatic checkpoints everything stays in the log. The random blob makes it
        // larger than 1000000 bytes, and dropping the table restores the schema but does not
        // shorten the log. The signal that follows prevents a regular close, which would have
        // cleared it away.
        sqlite3_exec(raw,
                     "PRAGMA wal_autocheckpoint = 0; CREATE TABLE ballast(x); "
                     "INSERT INTO ballast VALUES(randomblob(1000000)); DROP TABLE ballast",
                     nullptr, nullptr, nullptr);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::filesystem::path wal = dbPath.string() + "-wal";
    // Makes sure of the starting point: with no log left behind, the checks below would prove
    // nothing.
    ASSERT_GT(std::filesystem::file_size(wal), 1000000u);
    {
        const Database reader(dbPath, Database::Mode::ReadOnly);
        // The reader has to take the log into account, since the latest committed state is there.
        EXPECT_EQ(reader.Search("alt").size(), 3u);
        EXPECT_GT(std::filesystem::file_size(wal), 1000000u);  // reading writes nothing
    }
    const Database writer(dbPath);
    // The log is emptied on opening, while the writer is still connected. The file itself must
    // still exist, because this form of file_size throws if it is missing.
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    EXPECT_EQ(writer.Search("alt").size(), 3u);
}

TEST_F(SnapshotTest, OnlyARegularFileIsOpenedAndEveryMessageNamesIt) {
    // Opening a FIFO can block until someone opens its other end, so the kind of file has to be
    // found out without waiting for that.
    const auto fifo = scratch.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directory(scratch.Path("ordner"));
    for (const auto& path : {fifo, std::filesystem::path("/dev/null"), scratch.Path("ordner")}) {
        // Create mode must refuse as well: the path exists, so there is nothing to create and
        // nothing to overwrite.
        for (const auto mode : {Database::Mode::Create, Database::Mode::ReadOnly}) {
            SCOPED_TRACE(path.string());
            const std::string message = Failure([&] { Database db(path, mode); });
            EXPECT_TRUE(message.starts_with("Die Wertungslisten-Datenbank „" + path.string() +
                                            "“ ist keine gewöhnliche Datei"))
                << message;
        }
    }
    // SQLite puts its journal and its log beside the database under these names. Finding neither
    // shows that it did not start writing for /dev/null.
    EXPECT_FALSE(std::filesystem::exists("/dev/null-journal"));
    EXPECT_FALSE(std::filesystem::exists("/dev/null-wal"));
}

TEST_F(SnapshotTest, ImportTellsWhatItDoesAfterReading) {
    Database db(dbPath);
    std::vector<std::string> phases;
    db.Import(scratch.Write("l.csv", kDwzHeader1 + Rows(3, "P")), [&](const Progress& p) {
        // The callback may come many times in one phase, and also without a phase. Leaving out
        // empty and repeated texts keeps one entry for each change, so the sequence can be
        // compared exactly.
        if (!p.phase.empty() && (phases.empty() || phases.back() != p.phase)) {
            phases.push_back(p.phase);
        }
        // Answers true each time, and the import runs to its end.
        return true;
    });
    EXPECT_EQ(phases, (std::vector<std::string>{"Index wird aufgebaut …", "Wird gespeichert …",
                                                "Datenbank wird aufgeräumt …"}));
}

}  // namespace
}  // namespace pavona::lists
