/*
 * Keeps rating lists in an SQLite file as dated snapshots, whose rows lie in numbered tables of
 * their own, and answers searches and lookups from them. Opening a database checks or migrates its
 * schema and then picks the snapshots to read; Use changes that pick. An import runs in one
 * transaction: it registers a snapshot, creates its tables, has a TableSink fill them, compares
 * the size with an earlier list, builds the indexes and drops what it replaces. Queries build
 * their SQL from the picked snapshots' ids, collect Ranked rows and turn them into players. Cached
 * statements name those tables, so they are cleared whenever the pick is refreshed.
 */
#include "lists/Database.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <tuple>
#include <unordered_map>

#include "base/Errors.h"
#include "base/Text.h"
#include "lists/Input.h"
#include "lists/Pipeline.h"
#include "lists/Readers.h"
#include "lists/Sqlite.h"

namespace pavona::lists {

using base::InputError;
using base::Quoted;

namespace {

constexpr int kSchemaVersion = 2;
// Written by CreateSchema and compared by CheckSchema, which refuses a file with tables that does
// not carry it. MigrateTo2 does not set it, so a version 1 file has to have it already.
constexpr int kApplicationId = 0x50564C31;  // "PVL1"

// Each snapshot's entries in tables of their own, named by its number: an import builds its
// tables and their indexes after the rows, and replacing or removing a snapshot drops tables
// instead of deleting a million rows.
constexpr const char* kSnapshotsTable = R"(CREATE TABLE snapshots(
    id INTEGER PRIMARY KEY, key TEXT NOT NULL, kind TEXT NOT NULL, list_date TEXT NOT NULL,
    date_source TEXT NOT NULL, file_name TEXT NOT NULL, file_hash TEXT NOT NULL,
    imported_at TEXT NOT NULL, entries INTEGER NOT NULL);
    CREATE INDEX snapshots_by_date ON snapshots(key, list_date))";

// DWZ: one row per person with his first membership (the active one before a passive one) in its
// columns, and a row beside for each further membership: few have one. The view dwzm_N holds
// every membership.
std::string DwzTables(std::int64_t id) {
    // The order of the columns matters: TableSink and MigrateTo2 insert by position, without
    // naming them. The table has no key column of its own; a person is addressed by the implicit
    // rowid, which dwzx_N stores as person and the view exposes under the same name.
    const std::string n = std::to_string(id);
    return "CREATE TABLE dwz_" + n +
           R"((person_id TEXT, federation_id TEXT, club_code TEXT NOT NULL,
    membership TEXT NOT NULL, name TEXT NOT NULL, surname_f TEXT NOT NULL, given_f TEXT NOT NULL,
    federation TEXT, sex TEXT, passive INTEGER NOT NULL, birth_year INTEGER, dwz INTEGER,
    idx INTEGER, elo INTEGER, title TEXT, fide_id INTEGER, eligibility TEXT, last_eval TEXT,
    last_week INTEGER, women_title TEXT, rapid INTEGER, blitz INTEGER);
    CREATE TABLE dwzx_)" +
           n + R"((person INTEGER NOT NULL, club_code TEXT NOT NULL, membership TEXT NOT NULL,
    passive INTEGER NOT NULL, eligibility TEXT);
    CREATE VIEW dwzm_)" +
           n + " AS SELECT rowid AS person, club_code, membership, passive, eligibility FROM dwz_" +
           n + " UNION ALL SELECT person, club_code, membership, passive, eligibility FROM dwzx_" +
           n + ";";
}
// Lookups by number compare with = ?, which a partial index cannot serve: plain indexes.
std::string DwzIndexes(std::int64_t id) {
    // The name index puts passive first because the searches fix it with = and then take a range
    // of surnames or given names. The club and person indexes on dwzx_N serve the search for
    // further memberships of a club and the fetching of one person's memberships in Players.
    const std::string n = std::to_string(id);
    return "CREATE INDEX dwz_" + n + "_name ON dwz_" + n + "(passive, surname_f, given_f);" +
           "CREATE INDEX dwz_" + n + "_club ON dwz_" + n + "(club_code, membership);" +
           "CREATE INDEX dwz_" + n + "_fide ON dwz_" + n + "(fide_id);" + "CREATE INDEX dwz_" + n +
           "_federation ON dwz_" + n + "(federation_id);" + "CREATE INDEX dwz_" + n +
           "_person ON dwz_" + n + "(person_id);" + "CREATE INDEX dwzx_" + n + "_club ON dwzx_" +
           n + "(club_code, membership);" + "CREATE INDEX dwzx_" + n + "_person ON dwzx_" + n +
           "(person);";
}
// fide_id as INTEGER PRIMARY KEY is the rowid itself, so a lookup by FIDE ID needs no index of its
// own. It also makes a number that occurs twice a primary key conflict, which TableSink reports
// with the line.
std::string FideTable(std::int64_t id) {
    return "CREATE TABLE fide_" + std::to_string(id) +
           R"((fide_id INTEGER PRIMARY KEY, name TEXT NOT NULL,
    surname_f TEXT NOT NULL, given_f TEXT NOT NULL, federation TEXT, sex TEXT,
    passive INTEGER NOT NULL, birth_year INTEGER, elo INTEGER, fide_k INTEGER, title TEXT,
    women_title TEXT, rapid INTEGER, blitz INTEGER, flags TEXT))";
}
// Select and NarrowGiven name the _given index in INDEXED BY. If it is renamed or lacks a usable
// column, preparing those queries fails instead of falling back to another plan.
std::string FideIndexes(std::int64_t id) {
    const std::string n = std::to_string(id);
    return "CREATE INDEX fide_" + n + "_name ON fide_" + n + "(passive, surname_f, given_f);" +
           "CREATE INDEX fide_" + n + "_given ON fide_" + n + "(passive, given_f);";
}
// Clubs, and in the same shape the associations ("verbaende").
std::string ClubsTable(std::int64_t id, std::string_view prefix = "clubs_") {
    // The code is the primary key, so TableSink's INSERT OR REPLACE keeps the last row of a
    // repeated code. Without a rowid the rows lie directly in the key's tree, where the joins on
    // code find them.
    return "CREATE TABLE " + std::string(prefix) + std::to_string(id) +
           "(code TEXT PRIMARY KEY, region TEXT, district TEXT, name TEXT) WITHOUT ROWID";
}

// The tables of a snapshot of this key.
std::vector<std::string> TablesOf(std::string_view key, std::int64_t id) {
    // DropSnapshot goes by this list, so a new table per snapshot has to be named here as well.
    // The view dwzm_N is missing because it needs DROP VIEW, and the indexes go with their tables.
    const std::string n = std::to_string(id);
    if (key == "dwz") {
        return {"dwz_" + n, "dwzx_" + n};
    }
    if (key == "fide") {
        return {"fide_" + n};
    }
    if (key == "dwz-verbaende") {
        return {"verbaende_" + n};
    }
    return {"clubs_" + n};
}

// A short surname prefix with a given name that few of its surnames have ("m qx") would scan
// the whole surname range in name order; when the given name's range is small, the search
// goes through it instead and sorts what it finds. Only FIDE's list is large enough to need it:
// the DWZ list's surname ranges are scanned within a millisecond. The index by given name holds
// no surname: it halves the index's build, and at most kNarrowGiven rows are then looked at.
constexpr std::int64_t kNarrowGiven = 5000;

// Version 1 to 2: each list becomes the first snapshot of its kind (its date from the file's
// time, as version 1 took it); a DWZ row stays one person with its one membership.
void MigrateTo2(sqlite3* db) {
    // Runs inside the transaction that Migrate opens. The order is fixed: first the snapshot rows,
    // because their ids name the new tables, then the copied data, and last the drop of the old
    // tables.
    sql::Execute(db, kSnapshotsTable);
    std::vector<std::pair<std::string, std::int64_t>> moved;
    {
        // Both statements live in a block of their own, so they are finalised before the tables
        // they read are dropped. SQLite refuses to drop a table that a statement is still reading.
        sql::Statement lists(db,
                             "SELECT key, kind, list_date, file_name, file_hash, imported_at, "
                             "entries FROM lists ORDER BY key");
        sql::Statement insert(db,
                              "INSERT INTO snapshots(key, kind, list_date, date_source, file_name, "
                              "file_hash, imported_at, entries) VALUES(?1, ?2, ?3, 'datei', ?4, "
                              "?5, ?6, ?7)");
        while (lists.Step()) {
            insert.Bind(1, lists.Text(0)).Bind(2, lists.Text(1)).Bind(3, lists.Text(2));
            insert.Bind(4, lists.Text(3)).Bind(5, lists.Text(4)).Bind(6, lists.Text(5));
            insert.Bind(7, lists.Int(6)).Run();
            insert.Reset();
            // The id belongs to the row just inserted and has to be read before another insert on
            // this connection. It is kept with the key until the data is copied below.
            moved.emplace_back(lists.Text(0), sqlite3_last_insert_rowid(db));
        }
    }
    for (const auto& [key, id] : moved) {
        const std::string n = std::to_string(id);
        // The 22 values follow the column order of DwzTables; columns without a counterpart in the
        // old table become NULL. NULLIF turns an empty federation ID into NULL, the same form
        // TableSink writes for new imports.
        if (key == "dwz") {
            sql::Execute(db, DwzTables(id));
            sql::Execute(db, "INSERT INTO dwz_" + n +
                                 " SELECT NULL, NULLIF(federation_id, ''), club_code, membership, "
                                 "name, surname_f, given_f, federation, sex, passive, birth_year, "
                                 "dwz, idx, elo, title, fide_id, eligibility, last_eval, NULL, "
                                 "NULL, NULL, NULL FROM dwz_players ORDER BY rowid");
            // The indexes come after the rows here too, so they are built in one go instead of
            // being updated row by row.
            sql::Execute(db, DwzIndexes(id));
        } else if (key == "fide") {
            sql::Execute(db, FideTable(id));
            // Sorted by fide_id, the rows arrive in the order of the primary key and are appended
            // to the table instead of being inserted in its middle.
            sql::Execute(db, "INSERT INTO fide_" + n +
                                 " SELECT fide_id, name, surname_f, given_f, federation, sex, "
                                 "passive, birth_year, elo, fide_k, title, NULL, NULL, NULL, flags "
                                 "FROM fide_players ORDER BY fide_id");
            sql::Execute(db, FideIndexes(id));
        } else {
            // Any key other than the two player lists is taken for the club list, since version 1
            // had just this one further table to copy.
            sql::Execute(db, ClubsTable(id));
            sql::Execute(db, "INSERT INTO clubs_" + n +
                                 " SELECT code, region, district, name "
                                 "FROM clubs");
        }
    }
    sql::Execute(db,
                 "DROP TABLE lists; DROP TABLE clubs; DROP TABLE dwz_players; "
                 "DROP TABLE fide_players");
}

// The steps from each version to the next, in order: kMigrations[v - 1] takes version v to v + 1.
constexpr void (*kMigrations[])(sqlite3*) = {MigrateTo2};
// With schema version 2 there has to be exactly one step, the one from 1 to 2.
static_assert(std::size(kMigrations) == kSchemaVersion - 1);

// The keys are stored in the file and read back by DateSourceOf, so existing ones must keep their
// spelling. MigrateTo2 writes "datei" directly in its SQL. The switch has no default, so a
// compiler can warn when a new DateSource is left out.
std::string DateSourceKey(DateSource source) {
    switch (source) {
        case DateSource::List:
            return "liste";
        case DateSource::Given:
            return "stand";
        case DateSource::FileTime:
            break;
    }
    return "datei";
}

// Reverses DateSourceKey. A key it does not know counts as the file's time.
DateSource DateSourceOf(std::string_view key) {
    return key == "liste"   ? DateSource::List
           : key == "stand" ? DateSource::Given
                            : DateSource::FileTime;
}

// SnapshotOf reads these columns by position, so both have to change together. The text ends in a
// blank because the callers append their WHERE or ORDER BY directly.
constexpr std::string_view kSnapshotColumns =
    "SELECT id, key, kind, list_date, date_source, file_name, file_hash, imported_at, entries "
    "FROM snapshots ";

// Restores what the table holds. The date's origin, the ignored columns and the replaced lists are
// not stored, so they are filled only in the result that Import returns.
ListInfo SnapshotOf(const sql::Statement& s) {
    ListInfo info;
    info.id = s.Int(0);
    info.key = s.Text(1);
    // Club and association lists count as DWZ, since everything but "fide" comes under that system
    // here.
    info.source = info.key == "fide" ? RatingSystem::Fide : RatingSystem::Dwz;
    info.kind = s.Text(2);
    info.listDate = s.Text(3);
    info.dateSource = DateSourceOf(s.Text(4));
    info.fileName = s.Text(5);
    info.fileHash = s.Text(6);
    info.importedAt = s.Text(7);
    info.players = s.Int(8);
    return info;
}

// A row between the query and the finished Player. The folded names let Search merge rows of both
// tables into one order, and the row number tells whether an earlier reading already found the
// same entry; for FIDE it is the FIDE ID.
struct Ranked {
    int stage = 0;
    Player player;
    std::string surname;
    std::string given;
    std::int64_t row = 0;  // DWZ: the person's row, for his memberships
};

// Reads columns 0 to 26 by position. Both branches of Select have to deliver them in this order,
// with NULL or '' where a list has no such value.
Ranked RowOf(const sql::Statement& row) {
    Ranked r;
    Player& p = r.player;
    p.source = row.Int(0) == 0 ? RatingSystem::Dwz : RatingSystem::Fide;
    p.clubCode = row.Text(1);
    p.membership = row.Text(2);
    p.federationId = row.Text(3);
    p.name = row.Text(4);
    p.federation = row.Text(5);
    p.sex = row.Text(6);
    p.active = row.Int(7) == 0;
    p.birthYear = row.OptionalInt(8);
    p.dwz = row.OptionalInt(9);
    p.index = row.OptionalInt(10);
    p.elo = row.OptionalInt(11);
    p.fideK = row.OptionalInt(12);
    if (!row.IsNull(13)) {
        p.fideId = row.Int(13);
    }
    p.title = row.Text(14);
    p.eligibility = row.Text(15);
    p.lastEvaluation = row.Text(16);
    p.flags = row.Text(17);
    r.surname = row.Text(18);
    r.given = row.Text(19);
    p.club = row.Text(20);
    p.personId = row.Text(21);
    p.lastEvaluationWeek = row.OptionalInt(22);
    p.womenTitle = row.Text(23);
    p.rapid = row.OptionalInt(24);
    p.blitz = row.OptionalInt(25);
    r.row = row.Int(26);
    // A DWZ entry is identified by club code and membership number, as in "C0327-1044", a FIDE
    // entry by its number. Lookup compares DWZ players by this id to avoid doubles.
    p.id = p.source == RatingSystem::Dwz ? p.clubCode + "-" + p.membership
                                         : (p.fideId ? std::to_string(*p.fideId) : "");
    return r;
}

// The first text after every folded text that starts with prefix (folded texts hold only
// a-z and 0-9).
std::string PrefixEnd(std::string prefix) {
    // An empty prefix has to admit every folded text. "{" follows "z" in ASCII, so the range from
    // "" to "{" holds them all, which is how a search without a given name works.
    if (prefix.empty()) {
        return "{";
    }
    // The last character moves on by one: "han" gives "hao", and the range from "han" up to but
    // not including "hao" holds "hans" and "hanna". A final "9" becomes ":" and a final "z"
    // becomes "{", both of which lie outside the folded letters and digits that could follow.
    ++prefix.back();
    return prefix;
}

std::string Now() {
    // Local time, not UTC. The text has 19 characters, which the buffer of 32 holds with its end.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string Hex(std::uint64_t value) {
    // Room for 16 hexadecimal digits and the terminating zero. Leading zeros are kept, so the
    // hashes all have the same length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// An empty text is not a number. The limit of 12 digits keeps std::stoll in Lookup within 64 bits,
// so it cannot throw there.
bool IsDigits(std::string_view text) {
    return !text.empty() && text.size() <= 12 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Compares with ASCII ranges, so the result does not depend on the locale and a byte of a UTF-8
// umlaut is not a letter.
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "C0327-1044": a club code of five letters or digits, a dash, the membership number.
bool IsClubId(std::string_view text) {
    const std::size_t dash = text.find('-');
    // The test for the dash at position 5 has to come first: it guarantees at least six
    // characters, without which substr(6) would throw and begin() + 5 could pass the end. "C0327-"
    // still fails, because IsDigits refuses the empty rest.
    return dash == 5 && IsDigits(text.substr(6)) &&
           std::all_of(text.begin(), text.begin() + 5,
                       [](char c) { return (c >= '0' && c <= '9') || IsLetter(c); });
}

// "NU4005017": the person's ID, letters and then digits.
bool IsPersonId(std::string_view text) {
    const auto digits = std::find_if(text.begin(), text.end(), [](char c) { return !IsLetter(c); });
    // One to three letters, then up to 12 digits: "NU4005017" has its first digit at position 2. A
    // plain name such as "Hans" fails, as there are no digits after the letters, and so goes
    // through the name search.
    return digits != text.begin() && digits - text.begin() <= 3 &&
           IsDigits(text.substr(static_cast<std::size_t>(digits - text.begin())));
}

// Changes ASCII letters only and leaves other bytes alone. Lookups use it so that "c0327-1044" is
// queried as "C0327" and "1044".
std::string Upper(std::string text) {
    for (char& c : text) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return text;
}

// The path as an SQLite URI's path: everything but unreserved characters and slashes escaped.
std::string UriPath(const std::string& path) {
    // A "?" or "#" in a file name would end the path of the URI, and a "%" would start an escape.
    // "a b?" becomes "a%20b%3F".
    std::string uri;
    for (const unsigned char c : path) {
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            // Percent sign, two hexadecimal digits and the terminating zero. Because c is
            // unsigned, a byte above 7F also gives two digits: "ü" in UTF-8 becomes "%C3%BC".
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

}  // namespace

std::string_view SourceName(RatingSystem source) {
    return source == RatingSystem::Dwz ? "DWZ" : "FIDE";
}

std::string GermanDate(std::string_view iso) {
    // Turns YYYY-MM-DD into DD.MM.YYYY. Only the length and the two dashes are checked; a text of
    // another shape is returned unchanged, so messages can show whatever the list had as its date.
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') {
        return std::string(iso);
    }
    return std::string(iso.substr(8, 2)) + "." + std::string(iso.substr(5, 2)) + "." +
           std::string(iso.substr(0, 4));
}

std::filesystem::path DefaultDatabasePath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // XDG_DATA_HOME counts only as an absolute path; unset, empty or relative, it gives way to
    // .local/share below HOME.
    if (data != nullptr && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME the result is a relative path that begins with .local, so it depends on the
        // working directory.
        base = std::filesystem::path(home != nullptr ? home : "") / ".local" / "share";
    }
    return base / "pavona" / "wertungslisten.sqlite";
}

// The connection together with the pick of snapshots and the statements prepared for it. The
// reading methods are const but may have to renew pick and statements, which is why these are
// mutable.
struct Database::Impl {
    std::filesystem::path path;
    sqlite3* db = nullptr;
    // The snapshots read: DWZ players, clubs, FIDE players; chosen by Use, else the latest.
    // Another connection may import or remove meanwhile: before each read the snapshots are
    // looked up again when the database has changed (PRAGMA data_version).
    mutable std::optional<ListInfo> dwz, clubs, fide;
    // The ids set by Use outlast a refresh. If such a snapshot has been removed meanwhile, ById
    // finds nothing and Refresh takes the latest one instead.
    std::optional<std::int64_t> chosenDwz, chosenFide;
    // SQLite changes data_version only for commits of other connections. This connection's own
    // imports and removals do not show in it, so Import and Remove call Refresh themselves.
    mutable std::int64_t dataVersion = -1;

    // Members are destroyed only after this body has run, so the cached statements are finalised
    // by hand before the connection is closed. A db that was never opened is null, which
    // sqlite3_close_v2 accepts.
    ~Impl() {
        prepared.clear();
        sqlite3_close_v2(db);
    }

    // The message starts with the file's path, so reason has to continue the sentence with a verb.
    // The callers rely on it not returning.
    [[noreturn]] void Refuse(const std::string& reason) const {
        throw pavona::Error("Die Datei " + Quoted(path.string()) + " " + reason);
    }

    std::int64_t Pragma(const char* text) const {
        sql::Statement statement(db, text);
        return statement.Step() ? statement.Int(0) : 0;
    }

    void Open(int flags, const std::string& uriOptions) {
        // OpenForReading may open a second time, so an earlier connection is closed first, with
        // its statements cleared before it.
        if (db != nullptr) {
            prepared.clear();
            sqlite3_close_v2(db);
            db = nullptr;
        }
        const std::string uri = "file:" + UriPath(path.string()) + uriOptions;
        // SQLite usually hands back a connection even when opening fails. It is stored in db at
        // once, so Fail can take the message from it and the destructor closes it.
        const int code = sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr);
        if (code != SQLITE_OK) {
            sql::Fail(db, code, path.string());
        }
        // Insert in TableSink tells a repeated primary key from other constraints by the extended
        // code. With this on, OpenForReading has to mask a code to its low byte to get the primary
        // one.
        sqlite3_extended_result_codes(db, 1);
        // Waits up to two seconds for a lock held by another connection before a call fails as
        // busy.
        sqlite3_busy_timeout(db, 2000);
    }

    // Reading: read-only, and where the log beside a WAL database can be neither used nor made
    // (a read-only directory or mount, a full disk), as an immutable file. Nobody writes there
    // then, and the last import's pages are in the file itself (it checkpoints).
    void OpenForReading() {
        Open(SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, "?mode=ro");
        // Opening alone does not yet read the file. This query makes SQLite read the schema and,
        // for a WAL database, reach for the log, so a failure shows here and not in a later
        // search.
        const int code =
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) {
            return;
        }
        // Only where the log's shared memory is what fails: a busy or damaged file stays an error.
        const int primary = code & 0xFF;
        if (primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY && primary != SQLITE_IOERR &&
            primary != SQLITE_FULL && primary != SQLITE_PERM) {
            sql::Fail(db, code, path.string());
        }
        // With immutable=1 SQLite neither locks the file nor looks for a log beside it, so the
        // directory need not be writable.
        Open(SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, "?mode=ro&immutable=1");
    }

    // Decides by three numbers whether the file is new, current, older, newer or not ours. The
    // refusals come before anything is written, so a file that is turned away stays as it was.
    void CheckSchema(Mode mode) {
        const std::int64_t application = Pragma("PRAGMA application_id");
        const std::int64_t version = Pragma("PRAGMA user_version");
        const std::int64_t tables = Pragma("SELECT count(*) FROM sqlite_master");
        // Passes with the right id, or with id 0 and no tables, which is what an empty or just
        // created file has. Id 0 together with tables means the database of some other program.
        if (application != kApplicationId && (application != 0 || tables != 0)) {
            Refuse("ist keine Wertungslisten-Datenbank von Pavona; sie bleibt unverändert");
        }
        if (version > kSchemaVersion) {
            Refuse("hat das Datenbankschema " + std::to_string(version) +
                   "; dieses Programm kennt nur bis " + std::to_string(kSchemaVersion) +
                   ". Die Datei bleibt unverändert; eine neuere Version von Pavona liest sie");
        }
        // An empty file is set up when it may be written. A reader can do nothing with it and says
        // so.
        if (tables == 0) {
            if (mode == Mode::ReadOnly) {
                Refuse("enthält noch keine Wertungslisten");
            }
            CreateSchema();
        } else if (version < kSchemaVersion) {
            if (mode == Mode::ReadOnly) {
                // A reader migrates through a connection of its own, where it may write.
                Impl writer;
                // The writer has a connection of its own, closed at the end of this block. The
                // reading connection stays read-only and sees the new tables afterwards.
                writer.path = path;
                writer.Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, "");
                // SQLite opens a write-protected file read-only even when asked for READWRITE.
                // Asking here gives a message that tells the user what to do, instead of a failed
                // write halfway through the migration.
                if (sqlite3_db_readonly(writer.db, "main") == 1) {
                    Refuse("hat das Datenbankschema " + std::to_string(version) + " und muss auf " +
                           std::to_string(kSchemaVersion) +
                           " umgestellt werden; das geht nur mit Schreibrecht (einmal "
                           "„pavona-liste status“ mit Schreibrecht aufrufen)");
                }
                writer.Migrate(version);
            } else {
                Migrate(version);
            }
        }
    }

    // Every step from version to today's in one transaction: a failed or killed migration
    // leaves the file as it was.
    void Migrate(std::int64_t version) {
        try {
            sql::Transaction transaction(db);
            // For version 1 this runs kMigrations[0]. A file several versions behind goes through
            // the steps one after another.
            for (auto v = version; v < kSchemaVersion; ++v) {
                kMigrations[v - 1](db);
            }
            // Setting the version belongs to the transaction, so the new number and the new tables
            // appear together or not at all.
            sql::Execute(db, "PRAGMA user_version = " + std::to_string(kSchemaVersion));
            transaction.Commit();
        } catch (const pavona::Error& error) {
            // By now the transaction has left its scope uncommitted, so the message can say that
            // the file is unchanged.
            Refuse("kann nicht auf das Datenbankschema " + std::to_string(kSchemaVersion) +
                   " umgestellt werden; sie bleibt unverändert (" + error.what() + ")");
        }
    }

    void CreateSchema() {
        // Table, application id and version appear together. A table without the id would make
        // CheckSchema refuse the file at the next opening.
        sql::Transaction transaction(db);
        sql::Execute(db, kSnapshotsTable);
        sql::Execute(db, "PRAGMA application_id = " + std::to_string(kApplicationId));
        sql::Execute(db, "PRAGMA user_version = " + std::to_string(kSchemaVersion));
        transaction.Commit();
    }

    // The condition is put into the SQL as text, so values belong in bind and not in where. The
    // statement is prepared anew and not cached, so Refresh can call this while it renews the
    // cache.
    std::vector<ListInfo> Snapshots(std::string_view where, const auto& bind) const {
        sql::Statement s(db, std::string(kSnapshotColumns) + std::string(where));
        bind(s);
        std::vector<ListInfo> found;
        while (s.Step()) {
            found.push_back(SnapshotOf(s));
        }
        return found;
    }

    // The dates are compared as text, so the newest comes first as long as they are written year,
    // month, day. The index snapshots_by_date on key and date gives this order directly.
    std::optional<ListInfo> Latest(std::string_view key) const {
        auto found = Snapshots("WHERE key = ?1 ORDER BY list_date DESC LIMIT 1",
                               [&](sql::Statement& s) { s.Bind(1, key); });
        return found.empty() ? std::nullopt : std::optional<ListInfo>(found.front());
    }

    std::optional<ListInfo> ById(std::optional<std::int64_t> id) const {
        if (!id) {
            return std::nullopt;
        }
        auto found = Snapshots("WHERE id = ?1", [&](sql::Statement& s) { s.Bind(1, *id); });
        return found.empty() ? std::nullopt : std::optional<ListInfo>(found.front());
    }

    // The snapshots read, after an import or removal or a choice.
    void Refresh() const {
        // The cached statements carry the ids of the old pick in their table names. References
        // obtained from Prepared are invalid from here on.
        prepared.clear();
        // Read before the snapshots are looked up: if another connection commits in between, the
        // next Fresh sees a different number and refreshes again, instead of missing the change.
        dataVersion = Pragma("PRAGMA data_version");
        dwz = ById(chosenDwz);
        if (!dwz) {
            dwz = Latest("dwz");
        }
        fide = ById(chosenFide);
        if (!fide) {
            fide = Latest("fide");
        }
        clubs.reset();
        if (dwz) {
            // Club names should fit the players, so the club list of the same date as the DWZ
            // snapshot comes first and the latest one is only the fallback. Choosing an older DWZ
            // snapshot thereby changes the club list too.
            auto same = Snapshots("WHERE key = 'dwz-vereine' AND list_date = ?1",
                                  [&](sql::Statement& s) { s.Bind(1, dwz->listDate); });
            if (!same.empty()) {
                clubs = same.front();
            }
        }
        if (!clubs) {
            clubs = Latest("dwz-vereine");
        }
    }

    // Called at the start of reading methods, since another connection may have dropped the tables
    // that the cached statements name. When nothing has changed it costs one small query.
    void Fresh() const {
        sql::Statement& version = Prepared("PRAGMA data_version");
        const std::int64_t now = version.Step() ? version.Int(0) : -1;
        // Has to happen before Refresh, which clears the cache and destroys the statement that
        // version refers to.
        version.Reset();
        if (now != dataVersion) {
            Refresh();
        }
    }

    // Prepared once per snapshot read; an import or a removal drops them.
    mutable std::unordered_map<std::string, std::unique_ptr<sql::Statement>> prepared;

    // The SQL text is the key, so the same text gives the same statement. Whoever takes one has to
    // reset it after use and must not start it again while still stepping through it.
    sql::Statement& Prepared(const std::string& text) const {
        auto& statement = prepared[text];
        // If preparing throws, the entry stays null and the next call with this text tries again.
        if (!statement) {
            statement = std::make_unique<sql::Statement>(db, text);
        }
        return *statement;
    }

    // Runs one of the Select texts with a condition and reads all rows at once. The rows are
    // complete copies, so the statement is free again when this returns.
    std::vector<Ranked> Query(const std::string& select, std::string_view where,
                              const auto& bind) const {
        if (select.empty()) {
            return {};  // no snapshot of the kind
        }
        sql::Statement& statement = Prepared(select + std::string(where));
        // Resets the statement also when bind, Step or RowOf throws. A cached statement left in
        // the middle of its rows would hold a read lock and could not be bound again.
        struct Done {
            sql::Statement& s;
            ~Done() { s.Reset(); }
        } done{statement};
        // A reset keeps the old bindings, so bind has to set every parameter the condition uses;
        // one left out would silently carry the value of an earlier call.
        bind(statement);
        std::vector<Ranked> rows;
        while (statement.Step()) {
            rows.push_back(RowOf(statement));
        }
        return rows;
    }

    enum class Table { Dwz, Fide };

    // Both tables read into one shape of row; empty where no snapshot of the kind is there.
    std::string Select(Table table, bool byGiven = false) const {
        // Both branches have to list their columns in the order RowOf reads. The result is part of
        // the key in the statement cache and ends in a blank, so that the condition can follow.
        if (table == Table::Dwz) {
            if (!dwz) {
                return "";
            }
            // The LEFT JOIN keeps players whose club is missing from the club list; their club
            // name is then NULL. Without a club list the join is left out and NULL takes the
            // name's place.
            const std::string n = std::to_string(dwz->id);
            return R"(SELECT 0, p.club_code, p.membership, p.federation_id, p.name, p.federation,
                p.sex, p.passive, p.birth_year, p.dwz, p.idx, p.elo, NULL, p.fide_id, p.title,
                p.eligibility, p.last_eval, '', p.surname_f, p.given_f, )" +
                   std::string(clubs ? "c.name" : "NULL") +
                   ", p.person_id, p.last_week, p.women_title, p.rapid, p.blitz, p.rowid "
                   "FROM dwz_" +
                   n + " p " +
                   (clubs ? "LEFT JOIN clubs_" + std::to_string(clubs->id) +
                                " c ON c.code = p.club_code "
                          : std::string());
        }
        if (!fide) {
            return "";
        }
        const std::string n = std::to_string(fide->id);
        // INDEXED BY forces the index by given name, which the name order of the query would
        // otherwise speak against. It needs a condition on passive and given_f, as the prefix
        // stages of Search have, or preparing fails.
        return R"(SELECT 1, '', '', '', p.name, p.federation, p.sex, p.passive, p.birth_year,
            NULL, NULL, p.elo, p.fide_k, p.fide_id, p.title, '', '', p.flags, p.surname_f,
            p.given_f, NULL, '', NULL, p.women_title, p.rapid, p.blitz, p.fide_id FROM fide_)" +
               n + " p " + (byGiven ? "INDEXED BY fide_" + n + "_given " : "");
    }

    // Whether fewer than kNarrowGiven FIDE entries have a given name in the range.
    bool NarrowGiven(Table table, std::int64_t passive, const std::string& given,
                     const std::string& givenEnd) const {
        // The DWZ table has no index by given name, so the question is put for FIDE alone.
        if (table != Table::Fide || !fide) {
            return false;
        }
        const std::string n = std::to_string(fide->id);
        // The inner LIMIT stops at kNarrowGiven rows, so a frequent name costs no full count. 300
        // matches give 300 and true; 12000 give 5000, which is not less than the limit, and false.
        sql::Statement& statement =
            Prepared("SELECT count(*) FROM (SELECT 1 FROM fide_" + n + " INDEXED BY fide_" + n +
                     "_given WHERE passive = ?1 AND given_f >= ?2 AND given_f < ?3 LIMIT ?4)");
        statement.Bind(1, passive).Bind(2, given).Bind(3, givenEnd).Bind(4, kNarrowGiven);
        const bool narrow = statement.Step() && statement.Int(0) < kNarrowGiven;
        statement.Reset();
        return narrow;
    }

    // The entries as players, a DWZ person with his memberships and each with the list's date.
    std::vector<Player> Players(std::vector<Ranked> rows) const {
        // Works with the snapshot picked now, so the rows have to come from the same pick: no
        // refresh may lie between Query and this call, or the row numbers would point into another
        // table.
        std::vector<Player> players;
        players.reserve(rows.size());
        for (auto& row : rows) {
            Player& p = row.player;
            if (p.source == RatingSystem::Dwz) {
                p.listDate = dwz->listDate;
                // The membership from the person's own row comes first, followed by those in
                // dwzx_N, active before passive. That keeps the first entry the same as clubCode
                // and membership of the player.
                p.memberships.push_back(
                    {p.clubCode, p.membership, p.club, p.active, p.eligibility});
                // Asked once per person, so the cached statement and the index on person matter
                // here. Most of the cost of a long result would otherwise be in preparing the same
                // text again.
                sql::Statement& s =
                    Prepared("SELECT m.club_code, m.membership, m.passive, m.eligibility, " +
                             std::string(clubs ? "c.name" : "NULL") + " FROM dwzx_" +
                             std::to_string(dwz->id) + " m " +
                             (clubs ? "LEFT JOIN clubs_" + std::to_string(clubs->id) +
                                          " c ON c.code = m.club_code "
                                    : std::string()) +
                             "WHERE m.person = ?1 ORDER BY m.passive, m.rowid");
                s.Bind(1, row.row);
                while (s.Step()) {
                    p.memberships.push_back(
                        {s.Text(0), s.Text(1), s.Text(4), s.Int(2) == 0, s.Text(3)});
                }
                s.Reset();
            } else {
                p.listDate = fide->listDate;
            }
            players.push_back(std::move(p));
        }
        return players;
    }
};

// Checks the path, opens, checks the schema, sets the journal and at last picks the snapshots. The
// order counts: the journal mode is written into the file, which must not happen before
// CheckSchema has accepted it.
Database::Database(const std::filesystem::path& path, Mode mode) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    // Never opened blocking, never a device beside which SQLite makes its journal: only a
    // regular file (through links) or nothing yet.
    struct stat info {};
    // stat follows links, so a link to a regular file passes. A path that cannot be examined
    // counts as not existing, and opening then gives the actual error.
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        throw pavona::Error("Die Wertungslisten-Datenbank " + Quoted(path.string()) +
                            " ist keine gewöhnliche Datei" +
                            (S_ISDIR(info.st_mode) ? " (ein Verzeichnis)" : "") +
                            "; eine Datenbank kann nur eine Datei sein");
    }
    if (mode == Mode::ReadOnly && !exists) {
        throw pavona::Error("Die Wertungslisten-Datenbank " + Quoted(path.string()) +
                            " gibt es noch nicht: zuerst eine Liste mit „pavona-liste import“ "
                            "einlesen");
    }
    std::error_code error;
    // A bare file name has no parent path, and its directory, the current one, is there already.
    if (mode == Mode::Create && !exists && path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            throw base::FileError("Das Verzeichnis %s kann nicht angelegt werden",
                                  path.parent_path().string(), error.value());
        }
    }
    // One connection per thread: SQLite's own locking between threads is not needed.
    if (mode == Mode::ReadOnly) {
        impl_->OpenForReading();
    } else {
        impl_->Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, "");
    }
    impl_->CheckSchema(mode);
    // A write-protected file can be opened in this mode too, but its journal mode cannot be set.
    // With WAL, readers go on reading the old state while an import writes.
    if (mode == Mode::Create && !sqlite3_db_readonly(impl_->db, "main")) {
        sql::Execute(impl_->db, "PRAGMA journal_mode = WAL");
        sql::Execute(impl_->db, "PRAGMA synchronous = NORMAL");
        // A log left large by a killed import would slow every reader: its pages go into the
        // file (none of them, as uncommitted) and it is cut to nothing.
        sqlite3_exec(impl_->db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    impl_->Refresh();
}

// Destructor and moves are defined here because unique_ptr needs the complete Impl, which is known
// in this file alone.
Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

const std::filesystem::path& Database::path() const {
    return impl_->path;
}

namespace {

// Writes what a reader hands over into the snapshot's tables, reporting progress. A DWZ person
// of several rows (one per membership) is one row with his memberships beside it.
class TableSink : public Sink {
  public:
    TableSink(sqlite3* db, ListKind kind, std::int64_t snapshot, const Reader& reader,
              const ProgressCallback& progress, std::int64_t& done)
        : db_(db), kind_(kind), reader_(reader), progress_(progress), done_(done) {
        // Tables and statements have to match: the tables must exist when the statements are
        // prepared, so CreateTables runs before the sink is made. The values go in by position, in
        // the column order of the table.
        const std::string n = std::to_string(snapshot);
        switch (TableOf(kind)) {
            case ListTable::DwzPlayers:
                insert_.emplace(db, "INSERT INTO dwz_" + n + R"( VALUES(?1, ?2, ?3, ?4, ?5, ?6,
                    ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22))");
                membership_.emplace(db, "INSERT INTO dwzx_" + n + " VALUES(?1, ?2, ?3, ?4, ?5)");
                // Replaces only the membership part of a person's row. passive is set to 0
                // outright, because AddDwz uses this for an active membership alone.
                primary_.emplace(db, "UPDATE dwz_" + n +
                                         " SET club_code = ?2, membership = ?3, passive = 0, "
                                         "eligibility = ?4 WHERE rowid = ?1");
                break;
            case ListTable::FidePlayers:
                insert_.emplace(db, "INSERT INTO fide_" + n + R"( VALUES(?1, ?2, ?3, ?4, ?5, ?6,
                    ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15))");
                break;
            case ListTable::Associations:
                // A code that occurs again replaces the earlier row instead of stopping the
                // import, unlike a FIDE ID that occurs twice.
                insert_.emplace(
                    db, "INSERT OR REPLACE INTO verbaende_" + n + " VALUES(?1, ?2, ?3, ?4)");
                break;
            case ListTable::Clubs:
                insert_.emplace(db,
                                "INSERT OR REPLACE INTO clubs_" + n + " VALUES(?1, ?2, ?3, ?4)");
                break;
        }
    }

    // For the DWZ list this counts persons, since AddDwz does not count a further membership.
    // Import stores the number and compares it with the earlier snapshot.
    std::int64_t count() const { return count_; }

    void Add(const Record& record, int line) override {
        const Player& p = record.player;
        sql::Statement& s = *insert_;
        if (SourceOf(kind_) == RatingSystem::Dwz) {
            AddDwz(record, line);
            return;
        }
        s.Bind(1, p.fideId).Bind(2, p.name).Bind(3, record.surname);
        s.Bind(4, record.given).Bind(5, p.federation).Bind(6, p.sex);
        s.Bind(7, std::int64_t{p.active ? 0 : 1}).Bind(8, p.birthYear).Bind(9, p.elo);
        s.Bind(10, p.fideK).Bind(11, p.title).Bind(12, p.womenTitle).Bind(13, p.rapid);
        s.Bind(14, p.blitz).Bind(15, p.flags);
        // A FIDE ID has one row, so a second one stops the import with the line where it was
        // found.
        Insert(*insert_, line, "Die FIDE-ID " + p.id + " steht zweimal in der Liste");
        Counted();
    }

    void Add(const Club& club, int line) override {
        sql::Statement& s = *insert_;
        s.Bind(1, club.code).Bind(2, club.region).Bind(3, club.district).Bind(4, club.name);
        // The duplicate text is empty because INSERT OR REPLACE does not report a repeated code as
        // a conflict.
        Insert(s, line, "");
        Counted();
    }

    // Called between batches, in the importing thread.
    void Report(std::uint64_t position, const std::string& phase = {}) const {
        // A callback that returns false cancels by exception. It passes through Import before the
        // commit, so nothing of the new list remains.
        if (progress_ && !progress_({position, reader_.stream().Total(), done_, phase})) {
            throw pavona::Error("Der Import wurde abgebrochen; die bisherige Liste bleibt");
        }
    }

  private:
    void AddDwz(const Record& record, int line) {
        const Player& p = record.player;
        // Rows belong to the same person when their person ID agrees, or their federation ID where
        // the person ID is empty. With neither, each row becomes a person of its own and is not
        // remembered.
        const std::string& key = !p.personId.empty() ? p.personId : p.federationId;
        const std::int64_t passive = p.active ? 0 : 1;
        const auto known = key.empty() ? persons_.end() : persons_.find(key);
        if (known != persons_.end()) {
            Known& first = known->second;
            Membership further{p.clubCode, p.membership, "", p.active, p.eligibility};
            // Example: the first row is passive in club A, the next active in club B. The UPDATE
            // puts B into the person's row, the swap hands A to further, and A goes into dwzx_N.
            // The swap also records B as primary, so a third row is compared with the membership
            // that now stands in the row.
            if (!first.primary.active && p.active) {
                // An active membership goes before the passive one that came first.
                primary_->Bind(1, first.row).Bind(2, p.clubCode).Bind(3, p.membership);
                primary_->Bind(4, p.eligibility);
                Insert(*primary_, line, "");
                std::swap(further, first.primary);
            }
            sql::Statement& m = *membership_;
            m.Bind(1, first.row).Bind(2, further.clubCode).Bind(3, further.membership);
            m.Bind(4, std::int64_t{further.active ? 0 : 1}).Bind(5, further.eligibility);
            Insert(m, line, "");
        } else {
            sql::Statement& s = *insert_;
            // Empty IDs are stored as NULL, so a lookup with = does not match people who have
            // none.
            BindText(s, 1, p.personId).BindText(s, 2, p.federationId);
            s.Bind(3, p.clubCode).Bind(4, p.membership).Bind(5, p.name);
            s.Bind(6, record.surname).Bind(7, record.given);
            s.Bind(8, p.federation).Bind(9, p.sex).Bind(10, passive);
            s.Bind(11, p.birthYear).Bind(12, p.dwz).Bind(13, p.index).Bind(14, p.elo);
            s.Bind(15, p.title).Bind(16, p.fideId).Bind(17, p.eligibility);
            s.Bind(18, p.lastEvaluation).Bind(19, p.lastEvaluationWeek).Bind(20, p.womenTitle);
            s.Bind(21, p.rapid).Bind(22, p.blitz);
            Insert(s, line, "");
            if (!key.empty()) {
                // last_insert_rowid still refers to the row just inserted, as no other insert has
                // come between. The row number is what later memberships use as person.
                persons_.emplace(key,
                                 Known{sqlite3_last_insert_rowid(db_),
                                       {p.clubCode, p.membership, "", p.active, p.eligibility}});
            }
            Counted();
        }
    }

    TableSink& BindText(sql::Statement& s, int index, const std::string& text) {
        if (text.empty()) {
            s.Bind(index, std::optional<std::int64_t>());
        } else {
            s.Bind(index, text);
        }
        return *this;
    }

    // Serves the inserts and the UPDATE alike. The statement is reset before an error is thrown,
    // so it does not stay in the middle of a step.
    void Insert(sql::Statement& statement, int line, const std::string& duplicate) {
        const int code = statement.TryStep();
        statement.Reset();
        // This code comes only with extended result codes on, which Open arranges. Other failures,
        // such as a full disk, go to Fail with SQLite's own message.
        if (code == SQLITE_CONSTRAINT_PRIMARYKEY) {
            throw InputError(reader_.fileName(), line, 0, duplicate);
        }
        if (code != SQLITE_DONE) {
            sql::Fail(db_, code);
        }
    }

    void Counted() {
        // count_ belongs to this list, while done_ is Import's counter and runs on over all lists
        // of one file for the progress display.
        ++count_;
        ++done_;
    }

    // Where a person already read lies and which membership his row holds now, so that a later row
    // can be added without asking the database.
    struct Known {
        std::int64_t row = 0;
        Membership primary;  // the one in the person's row
    };

    sqlite3* db_;
    ListKind kind_;
    const Reader& reader_;
    // The reader, the callback and the counter are held by reference, so they have to outlive the
    // sink. In Import they do.
    const ProgressCallback& progress_;
    std::int64_t& done_;
    std::int64_t count_ = 0;
    std::optional<sql::Statement> insert_;
    std::optional<sql::Statement> membership_;
    std::optional<sql::Statement> primary_;
    // Stays in memory for the whole list, because the rows of one person need not follow each
    // other.
    std::unordered_map<std::string, Known> persons_;
};

void CreateTables(sqlite3* db, ListKind kind, std::int64_t snapshot) {
    switch (TableOf(kind)) {
        case ListTable::Clubs:
            sql::Execute(db, ClubsTable(snapshot));
            break;
        case ListTable::Associations:
            sql::Execute(db, ClubsTable(snapshot, "verbaende_"));
            break;
        case ListTable::FidePlayers:
            sql::Execute(db, FideTable(snapshot));
            break;
        case ListTable::DwzPlayers:
            sql::Execute(db, DwzTables(snapshot));
            break;
    }
}

// The indexes built after the rows: the sorter then merges small sorted runs in helper
// threads, which a small cache makes many of.
void Index(sqlite3* db, ListKind kind, std::int64_t snapshot) {
    // Club and association lists are found by code, which is their primary key, so they get no
    // further index.
    if (TableOf(kind) != ListTable::DwzPlayers && TableOf(kind) != ListTable::FidePlayers) {
        return;
    }
    // A negative cache_size is in KiB, so this is about 2 MB. Afterwards the threads are switched
    // off and the import's 16 MB set again, because further lists of the same file may follow.
    sql::Execute(db, "PRAGMA cache_size = -2000");
    sql::Execute(db, "PRAGMA threads = 4");
    sql::Execute(
        db, SourceOf(kind) == RatingSystem::Fide ? FideIndexes(snapshot) : DwzIndexes(snapshot));
    sql::Execute(db, "PRAGMA threads = 0");
    sql::Execute(db, "PRAGMA cache_size = -16384");
}

void DropSnapshot(sqlite3* db, const ListInfo& snapshot) {
    // The view goes before the tables it reads. The caller has to hold a transaction, as Import
    // and Remove do, so that the tables and the row in snapshots disappear together.
    if (snapshot.key == "dwz") {
        sql::Execute(db, "DROP VIEW IF EXISTS dwzm_" + std::to_string(snapshot.id));
    }
    for (const auto& table : TablesOf(snapshot.key, snapshot.id)) {
        sql::Execute(db, "DROP TABLE IF EXISTS " + table);
    }
    sql::Statement remove(db, "DELETE FROM snapshots WHERE id = ?1");
    remove.Bind(1, snapshot.id).Run();
}

std::string Entries(std::string_view key) {
    return key == "dwz-vereine" ? "Vereine" : key == "dwz-verbaende" ? "Verbände" : "Spieler";
}

}  // namespace

// All lists of the file go into one transaction. If the second of them fails or is cancelled, the
// first is not kept either, and the earlier snapshots remain.
ImportResult Database::Import(const std::filesystem::path& file, const ProgressCallback& progress,
                              const ImportOptions& options) {
    sqlite3* db = impl_->db;
    // Statements prepared for the old pick go before tables are created and dropped. The Refresh
    // at the end builds a new pick.
    impl_->prepared.clear();
    ListSource input(file, options.listDate);
    // Puts the cache size back on every way out. It is declared before the transaction and so
    // destroyed after it, when commit or rollback is over.
    struct CacheBack {
        sqlite3* db;
        ~CacheBack() { sqlite3_exec(db, "PRAGMA cache_size = -2000", nullptr, nullptr, nullptr); }
    } cacheBack{db};
    sql::Execute(db, "PRAGMA cache_size = -16384");
    ImportResult result;
    {
        sql::Transaction transaction(db);
        std::int64_t done = 0;
        std::vector<std::string_view> keys;  // of the lists read so far
        ListPart entry;
        std::uint64_t position = 0;
        while (input.Next(entry)) {
            Reader& reader = *entry.reader;
            const std::optional<ListKind> kind = entry.kind;
            const std::string_view key = ListKey(*kind);
            // Two lists of one kind in a file are refused, even if their dates differ.
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
                throw InputError(entry.name, 0, 0, "Die Datei enthält zwei Listen derselben Art");
            }
            keys.push_back(key);
            ListInfo info;
            info.source = SourceOf(*kind);
            info.key = std::string(key);
            info.kind = std::string(KindName(*kind));
            info.listDate = entry.date;
            info.dateSource = entry.dateSource;
            info.dateOrigin = entry.dateOrigin;
            info.ignoredColumns = entry.ignoredColumns;
            info.fileName = entry.name;
            info.importedAt = Now();
            // The row comes first because its id names the tables. Hash and number of entries are
            // known only after reading, so '' and 0 stand in until the UPDATE below.
            sql::Statement add(db,
                               "INSERT INTO snapshots(key, kind, list_date, date_source, "
                               "file_name, file_hash, imported_at, entries) VALUES(?1, ?2, ?3, ?4, "
                               "?5, '', ?6, 0)");
            add.Bind(1, info.key).Bind(2, info.kind).Bind(3, info.listDate);
            add.Bind(4, DateSourceKey(info.dateSource)).Bind(5, info.fileName);
            add.Bind(6, info.importedAt).Run();
            info.id = sqlite3_last_insert_rowid(db);
            CreateTables(db, *kind, info.id);
            TableSink sink(db, *kind, info.id, reader, progress, done);
            // The first function parses the list into the sink it is given, the second tells the
            // position in the input, and sink writes the result. The last function reports
            // progress and keeps the position for the messages after reading.
            RunPipeline([&](Sink& to) { ReadList(*kind, reader, to); },
                        [&] { return reader.stream().Position(); }, sink,
                        [&](std::uint64_t at) {
                            position = at;
                            sink.Report(at);
                        });
            info.players = sink.count();
            // The hash is taken after the pipeline has finished, when the reader has gone through
            // its input.
            info.fileHash = Hex(reader.hash());
            // Nothing lost: an empty list, or one far smaller than the one before it, is more
            // likely a broken download than the federation's list.
            if (info.players == 0) {
                throw pavona::Error("Die Liste " + Quoted(entry.name) + " enthält keine " +
                                    Entries(key) + "; die bisherige Liste bleibt");
            }
            // Snapshots of the same kind and date, which this import replaces. The new row is
            // already in the table and has to be left out by its id.
            auto same = impl_->Snapshots(
                "WHERE key = ?1 AND list_date = ?2 AND id <> ?3", [&](sql::Statement& s) {
                    s.Bind(1, info.key).Bind(2, info.listDate).Bind(3, info.id);
                });
            // The size is compared with the snapshot being replaced or, if there is none of this
            // date, with the newest of the kind, even when that is newer than the list being
            // imported.
            std::optional<ListInfo> before;
            if (!same.empty()) {
                before = same.front();
            } else if (auto latest = impl_->Snapshots(
                           "WHERE key = ?1 AND id <> ?2 ORDER BY list_date DESC LIMIT 1",
                           [&](sql::Statement& s) { s.Bind(1, info.key).Bind(2, info.id); });
                       !latest.empty()) {
                before = latest.front();
            }
            // Refuses a list with less than half the entries: against 90000 before, 44999 is
            // refused and 45000 accepted. The force option skips this test but not the one for an
            // empty list.
            if (before && !options.force && info.players * 2 < before->players) {
                throw pavona::Error(
                    "Die Liste " + Quoted(entry.name) + " hat nur " + std::to_string(info.players) +
                    " " + Entries(key) + ", die vom " + GermanDate(before->listDate) + " hatte " +
                    std::to_string(before->players) +
                    ": wohl unvollständig. Die bisherige Liste bleibt; mit --erzwingen wird "
                    "sie trotzdem eingelesen");
            }
            sink.Report(position, "Index wird aufgebaut …");
            Index(db, *kind, info.id);
            // The old snapshot goes only after the new one has passed the checks. Its file name
            // and size are noted first, for the result.
            for (const auto& old : same) {
                info.replaced.emplace(old.fileName, old.players);
                DropSnapshot(db, old);
            }
            sql::Statement store(db,
                                 "UPDATE snapshots SET file_hash = ?2, entries = ?3 WHERE id = ?1");
            store.Bind(1, info.id).Bind(2, info.fileHash).Bind(3, info.players).Run();
            // info is moved away here, so this has to stay the last use of it in the loop.
            result.lists.push_back(std::move(info));
        }
        if (result.lists.empty()) {
            throw pavona::Error("Die ZIP-Datei " + Quoted(file.string()) +
                                " enthält keine bekannte Wertungsliste");
        }
        // The last chance to cancel. After the commit the callback's answer is ignored, since the
        // lists are stored by then.
        if (progress && !progress({position, position, done, "Wird gespeichert …"})) {
            throw pavona::Error("Der Import wurde abgebrochen; die bisherige Liste bleibt");
        }
        transaction.Commit();
    }
    // The transaction's pages into the database now, so that the log does not stay large.
    if (progress) {
        progress({0, 0, 0, "Datenbank wird aufgeräumt …"});
    }
    // The result is not checked: if a reader still holds the log, it simply stays longer, and the
    // import is committed in either case.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    impl_->Refresh();
    return result;
}

// Reads the table directly instead of the pick, so it needs no Fresh. DWZ comes first, then clubs,
// associations and FIDE, with the newest first within each.
std::vector<ListInfo> Database::Snapshots() const {
    return impl_->Snapshots(
        "ORDER BY CASE key WHEN 'dwz' THEN 0 WHEN 'dwz-vereine' THEN 1 WHEN 'dwz-verbaende' THEN 2 "
        "ELSE 3 END, list_date DESC",
        [](sql::Statement&) {});
}

std::vector<ListInfo> Database::Remove(const Removal& removal) {
    std::vector<ListInfo> removed;
    for (const auto& snapshot : Snapshots()) {
        // An empty criterion admits everything, and those given have to hold together. With all
        // three empty every snapshot is removed. The date in before is itself excluded: a snapshot
        // of that very day stays.
        if ((!removal.key.empty() && snapshot.key != removal.key) ||
            (!removal.date.empty() && snapshot.listDate != removal.date) ||
            (!removal.before.empty() && snapshot.listDate >= removal.before)) {
            continue;
        }
        removed.push_back(snapshot);
    }
    if (!removed.empty()) {
        impl_->prepared.clear();
        sql::Transaction transaction(impl_->db);
        for (const auto& snapshot : removed) {
            DropSnapshot(impl_->db, snapshot);
        }
        transaction.Commit();
        sqlite3_exec(impl_->db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    // A removed snapshot may have been the chosen one; the refresh then moves on to the latest.
    impl_->Refresh();
    return removed;
}

// The choice holds for later reads until the next call for the same list. Club lists cannot be
// chosen: they follow the DWZ snapshot, and a call with another key just refreshes.
void Database::Use(const ListInfo& snapshot) {
    if (snapshot.key == "fide") {
        impl_->chosenFide = snapshot.id;
    } else if (snapshot.key == "dwz") {
        impl_->chosenDwz = snapshot.id;
    }
    impl_->Refresh();
}

std::optional<ListInfo> Database::InUse(RatingSystem source) const {
    impl_->Fresh();
    return source == RatingSystem::Dwz ? impl_->dwz : impl_->fide;
}

std::vector<Player> Database::ClubMembers(std::string_view clubCode) const {
    impl_->Fresh();
    if (!impl_->dwz) {
        return {};
    }
    // The subquery brings in those whose membership in this club is a further one. A person
    // appears once, with all his memberships, and clubCode may then name a different club from the
    // one asked for.
    return impl_->Players(
        impl_->Query(impl_->Select(Impl::Table::Dwz),
                     "WHERE p.club_code = ?1 OR p.rowid IN (SELECT person FROM dwzx_" +
                         std::to_string(impl_->dwz->id) +
                         " WHERE club_code = ?1) ORDER BY p.surname_f, p.given_f, p.name",
                     [&](sql::Statement& s) { s.Bind(1, Upper(std::string(clubCode))); }));
}

std::vector<Player> Database::ClubMemberships(std::string_view clubCode) const {
    std::vector<Player> players;
    if (!impl_->dwz) {
        return players;
    }
    const std::string n = std::to_string(impl_->dwz->id);
    const bool clubs = impl_->clubs.has_value();
    // Goes through the view, so there is one result per membership and not per person: clubCode,
    // membership and active describe the membership in this club. The list of memberships in the
    // Player stays empty.
    sql::Statement& s = impl_->Prepared(
        "SELECT m.club_code, m.membership, m.passive, m.eligibility, " +
        std::string(clubs ? "c.name" : "NULL") +
        ", p.person_id, p.federation_id, p.name, p.sex, p.birth_year, p.dwz, p.idx, p.elo, "
        "p.title, p.women_title, p.fide_id, p.federation, p.last_eval, p.last_week FROM dwzm_" +
        n + " m JOIN dwz_" + n + " p ON p.rowid = m.person " +
        (clubs
             ? "LEFT JOIN clubs_" + std::to_string(impl_->clubs->id) + " c ON c.code = m.club_code "
             : std::string()) +
        "WHERE m.club_code = ?1");
    s.Bind(1, Upper(std::string(clubCode)));
    while (s.Step()) {
        Player p;
        p.clubCode = s.Text(0);
        p.membership = s.Text(1);
        p.id = p.clubCode + "-" + p.membership;
        p.active = s.Int(2) == 0;
        p.eligibility = s.Text(3);
        p.club = s.Text(4);
        p.personId = s.Text(5);
        p.federationId = s.Text(6);
        p.name = s.Text(7);
        p.sex = s.Text(8);
        p.birthYear = s.OptionalInt(9);
        p.dwz = s.OptionalInt(10);
        p.index = s.OptionalInt(11);
        p.elo = s.OptionalInt(12);
        p.title = s.Text(13);
        p.womenTitle = s.Text(14);
        if (!s.IsNull(15)) {
            p.fideId = s.Int(15);
        }
        p.federation = s.Text(16);
        p.lastEvaluation = s.Text(17);
        p.lastEvaluationWeek = s.OptionalInt(18);
        p.listDate = impl_->dwz->listDate;
        players.push_back(std::move(p));
    }
    s.Reset();
    return players;
}

std::vector<ClubEntry> Database::Clubs() const {
    std::vector<ClubEntry> clubs;
    // Without a club list the result is empty, and LoadClubList words its messages accordingly.
    if (!impl_->clubs) {
        return clubs;
    }
    sql::Statement s(impl_->db, "SELECT code, name FROM clubs_" + std::to_string(impl_->clubs->id) +
                                    " ORDER BY code");
    while (s.Step()) {
        clubs.push_back({s.Text(0), s.Text(1)});
    }
    return clubs;
}

namespace {

// One way to read what the user typed: a surname (prefix) and a given name (prefix).
struct Reading {
    std::string surname;
    std::string given;
    bool operator==(const Reading&) const = default;
};

// The folded text with an "e" after some of its a, o and u: what "Kruger" is when the user
// meant Krüger (folded "krueger"). At most 3 such letters, 8 spellings.
std::vector<std::string> UmlautSpellings(const std::string& folded) {
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < folded.size() && places.size() < 3; ++i) {
        const char c = folded[i];
        // A vowel already followed by "e" is passed over, since it may be a written-out umlaut.
        if ((c == 'a' || c == 'o' || c == 'u') &&
            (i + 1 >= folded.size() || folded[i + 1] != 'e')) {
            places.push_back(i);
        }
    }
    std::vector<std::string> spellings;
    // Each bit of the mask decides whether its place gets an "e". Mask 0 would be the unchanged
    // text and is left out. "kruger" has one place and gives "krueger"; "rudolf" has two and gives
    // "ruedolf", "rudoelf" and "ruedoelf".
    for (unsigned mask = 1; mask < (1u << places.size()); ++mask) {
        std::string text;
        std::size_t from = 0;
        for (std::size_t b = 0; b < places.size(); ++b) {
            if ((mask & (1u << b)) != 0) {
                // Copies up to and including the vowel and adds the "e"; from marks what is still
                // to be copied. The rest follows after the loop.
                text += folded.substr(from, places[b] + 1 - from) + "e";
                from = places[b] + 1;
            }
        }
        spellings.push_back(text + folded.substr(from));
    }
    return spellings;
}

// The readings of a search text, the plain one first: "surname, given"; without a comma the
// first word as the surname, then several words as one surname ("van der Berg",
// "Mueller Luedenscheidt" for Müller-Lüdenscheidt), then the given name first ("Hans Müller"),
// then each of these with a typed u meaning ü.
std::vector<Reading> Readings(const std::string& query) {
    std::vector<Reading> readings;
    // A reading without a surname is dropped, since every query needs one, and so is one that is
    // already there. The first occurrence keeps its place, which sets its rank in the result.
    const auto add = [&](Reading r) {
        if (!r.surname.empty() &&
            std::find(readings.begin(), readings.end(), r) == readings.end()) {
            readings.push_back(std::move(r));
        }
    };
    // A comma fixes which part is the surname, so only this one reading is added. The split comes
    // before the folding, as folded texts hold no comma.
    if (const std::size_t comma = query.find(','); comma != std::string::npos) {
        add({base::NormalisedName(query.substr(0, comma)),
             base::NormalisedName(query.substr(comma + 1))});
    } else {
        std::vector<std::string> words;
        for (std::size_t at = 0; at < query.size();) {
            const std::size_t end = std::min(query.find_first_of(" \t", at), query.size());
            if (std::string word = base::NormalisedName(query.substr(at, end - at));
                !word.empty()) {
                words.push_back(std::move(word));
            }
            at = end + 1;
        }
        // Limits the work: six words give at most 6 + 5 = 11 plain readings, and Search may run
        // several queries for each of them.
        if (words.size() > 6) {
            words.resize(6);
        }
        const auto joined = [&](std::size_t from, std::size_t to) {
            std::string text;
            for (std::size_t i = from; i < to; ++i) {
                text += words[i];
            }
            return text;
        };
        const std::size_t n = words.size();
        // "Hans Müller" gives surname "hans" with given name "mueller", then surname "hansmueller"
        // alone; the second loop adds surname "mueller" with given name "hans".
        for (std::size_t k = 1; k <= n; ++k) {  // surname of k words, then the given name
            add({joined(0, k), joined(k, n)});
        }
        for (std::size_t k = 1; k < n; ++k) {  // given name of k words, then the surname
            add({joined(k, n), joined(0, k)});
        }
    }
    // The number is fixed before the loop, because add lengthens the vector. Otherwise the new
    // spellings would be respelled in their turn.
    const std::size_t plain = readings.size();
    for (std::size_t i = 0; i < plain; ++i) {
        for (auto& surname : UmlautSpellings(readings[i].surname)) {
            add({std::move(surname), readings[i].given});
        }
    }
    return readings;
}

}  // namespace

std::vector<Player> Database::Search(std::string_view text, std::size_t limit) const {
    impl_->Fresh();
    const std::string query = std::string(base::Trim(text));
    // Numbers and IDs go to Lookup and do not reach the name search. Lookup knows no limit, so it
    // is applied here.
    if (IsClubId(query) || IsDigits(query) || IsPersonId(query)) {
        auto found = Lookup(query);
        if (found.size() > limit) {
            found.resize(limit);
        }
        return found;
    }
    std::vector<Ranked> all;
    // The same row can fit several readings. The source is compared too, because row numbers of
    // the two tables can coincide; a player in both lists therefore appears once for each.
    const auto seen = [&](const Ranked& r) {
        return std::any_of(all.begin(), all.end(), [&](const Ranked& a) {
            return a.player.source == r.player.source && a.row == r.row;
        });
    };
    // Each reading after the one before; in each, exact surname before prefix, active before
    // passive: each stage in index order.
    for (const Reading& reading : Readings(query)) {
        if (limit == 0 || all.size() >= limit) {
            break;
        }
        const std::string& surname = reading.surname;
        const std::string& given = reading.given;
        const std::string surnameEnd = PrefixEnd(surname);
        const std::string givenEnd = PrefixEnd(given);
        // The stages are 0 exact and active, 1 exact and passive, 2 prefix and active, 3 prefix
        // and passive. Later stages are skipped once the limit is reached.
        for (int stage = 0; stage < 4 && all.size() < limit; ++stage) {
            const bool exact = stage < 2;
            const std::int64_t passive = stage % 2;
            // The prefix condition uses > and not >= for the surname, so it does not bring the
            // exact matches again. Only this variant has a parameter ?6, which is why it is bound
            // on a condition below.
            const std::string_view where =
                exact ? "WHERE p.passive = ?1 AND p.surname_f = ?2 AND p.given_f >= ?3 AND "
                        "p.given_f < ?4 ORDER BY p.given_f, p.name LIMIT ?5"
                      : "WHERE p.passive = ?1 AND p.surname_f > ?2 AND p.surname_f < ?6 AND "
                        "p.given_f >= ?3 AND p.given_f < ?4 ORDER BY p.surname_f, p.given_f, "
                        "p.name LIMIT ?5";
            std::vector<Ranked> stageRows;
            for (const auto table : {Impl::Table::Dwz, Impl::Table::Fide}) {
                // Worth asking only for a prefix with a given name: an exact surname already makes
                // the range small, and an empty given name covers the whole table.
                const bool byGiven =
                    !exact && !given.empty() && impl_->NarrowGiven(table, passive, given, givenEnd);
                // Rows already found by an earlier reading come again: ask for as many more.
                auto rows =
                    impl_->Query(impl_->Select(table, byGiven), where, [&](sql::Statement& s) {
                        s.Bind(1, passive).Bind(2, surname).Bind(3, given).Bind(4, givenEnd);
                        s.Bind(5, static_cast<std::int64_t>(limit));
                        if (!exact) {
                            s.Bind(6, surnameEnd);
                        }
                    });
                std::move(rows.begin(), rows.end(), std::back_inserter(stageRows));
            }
            // Merges the rows of both tables into one order by name. The sort is stable and the
            // DWZ rows were added first, so they stand before FIDE rows of the same name.
            std::stable_sort(stageRows.begin(), stageRows.end(),
                             [](const Ranked& a, const Ranked& b) {
                                 return std::tie(a.surname, a.given, a.player.name) <
                                        std::tie(b.surname, b.given, b.player.name);
                             });
            for (auto& row : stageRows) {
                if (all.size() < limit && !seen(row)) {
                    all.push_back(std::move(row));
                }
            }
        }
    }
    // The memberships are fetched at the end, for the rows that are actually returned.
    return impl_->Players(std::move(all));
}

// Recognises the kind of ID by its form: club code with membership number, person ID or plain
// digits. A text of no such form gives an empty result and no error.
std::vector<Player> Database::Lookup(std::string_view id) const {
    impl_->Fresh();
    const std::string text = std::string(base::Trim(id));
    if (IsClubId(text)) {
        return FindByClubId(Upper(text.substr(0, 5)), text.substr(6));
    }
    if (IsPersonId(text)) {
        return impl_->Players(impl_->Query(impl_->Select(Impl::Table::Dwz),
                                           "WHERE p.person_id = ?1",
                                           [&](sql::Statement& s) { s.Bind(1, Upper(text)); }));
    }
    if (!IsDigits(text)) {
        return {};
    }
    const std::int64_t number = std::stoll(text);
    // Plain digits may be a FIDE ID or a federation ID, so both are looked up, with the FIDE
    // matches first.
    auto found = FindByFideId(number);
    auto byFederation = impl_->Query(impl_->Select(Impl::Table::Dwz), "WHERE p.federation_id = ?1",
                                     [&](sql::Statement& s) { s.Bind(1, text); });
    for (auto& player : impl_->Players(std::move(byFederation))) {
        // A DWZ player whose two numbers are the same would be found both ways; the comparison of
        // ids keeps him from appearing twice.
        if (std::none_of(found.begin(), found.end(), [&](const Player& p) {
                return p.source == RatingSystem::Dwz && p.id == player.id;
            })) {
            found.push_back(std::move(player));
        }
    }
    return found;
}

std::vector<Player> Database::FindByFideId(std::int64_t fideId) const {
    impl_->Fresh();
    std::vector<Ranked> rows;
    // The entry of the FIDE list comes first, followed by the DWZ players who carry this number.
    // There may be several of these, as fide_id is not unique in the DWZ table.
    for (const auto table : {Impl::Table::Fide, Impl::Table::Dwz}) {
        auto found = impl_->Query(impl_->Select(table), "WHERE p.fide_id = ?1",
                                  [&](sql::Statement& s) { s.Bind(1, fideId); });
        std::move(found.begin(), found.end(), std::back_inserter(rows));
    }
    return impl_->Players(std::move(rows));
}

std::vector<Player> Database::FindByClubId(std::string_view clubCode,
                                           std::string_view membership) const {
    impl_->Fresh();
    if (!impl_->dwz) {
        return {};
    }
    // Membership numbers compare with and without leading zeros: "0044" is "44". The first
    // membership is in the person's row, further ones beside it.
    const auto bind = [&](sql::Statement& s) { s.Bind(1, clubCode).Bind(2, membership); };
    // Stripping the zeros on both sides makes "0044" and "44" equal. The comparison runs over a
    // function and cannot use the index, but the club code before it narrows the rows to one club.
    auto rows = impl_->Query(impl_->Select(Impl::Table::Dwz),
                             "WHERE p.club_code = ?1 AND (p.membership = ?2 OR "
                             "ltrim(p.membership, '0') = ltrim(?2, '0'))",
                             bind);
    auto further =
        impl_->Query(impl_->Select(Impl::Table::Dwz),
                     "WHERE p.rowid IN (SELECT person FROM dwzx_" + std::to_string(impl_->dwz->id) +
                         " WHERE club_code = ?1 AND (membership = ?2 OR ltrim(membership, '0') = "
                         "ltrim(?2, '0')))",
                     bind);
    // Two memberships in the same club can differ in leading zeros alone, and a person would then
    // be found by both queries. The row number keeps him single.
    for (auto& row : further) {
        if (std::none_of(rows.begin(), rows.end(),
                         [&](const Ranked& r) { return r.row == row.row; })) {
            rows.push_back(std::move(row));
        }
    }
    return impl_->Players(std::move(rows));
}

// Compares for equality, without prefixes or other spellings, so both names have to be folded in
// the same way as the stored ones.
std::vector<Player> Database::FindByFoldedName(std::string_view surname, std::string_view given,
                                               std::optional<RatingSystem> source) const {
    impl_->Fresh();
    std::vector<Ranked> rows;
    for (const auto table : {Impl::Table::Dwz, Impl::Table::Fide}) {
        // Skips the table that does not belong to the source asked for: with Fide given, the DWZ
        // table yields false != true and is passed over. Without a source both are read, DWZ
        // first.
        if (source && (*source == RatingSystem::Dwz) != (table == Impl::Table::Dwz)) {
            continue;
        }
        // Two queries instead of a condition on both values put active players before passive ones
        // and let each use the name index, which begins with passive.
        for (const std::int64_t passive : {0, 1}) {
            auto found = impl_->Query(
                impl_->Select(table),
                "WHERE p.passive = ?1 AND p.surname_f = ?2 AND p.given_f = ?3",
                [&](sql::Statement& s) { s.Bind(1, passive).Bind(2, surname).Bind(3, given); });
            std::move(found.begin(), found.end(), std::back_inserter(rows));
        }
    }
    return impl_->Players(std::move(rows));
}

// Lists the snapshots being read now, at most one of each kind, and not all that are stored;
// Snapshots gives those. Association lists are not part of the pick and do not appear.
std::vector<ListInfo> Database::Status() const {
    impl_->Fresh();
    std::vector<ListInfo> lists;
    for (const auto* snapshot : {&impl_->dwz, &impl_->clubs, &impl_->fide}) {
        if (*snapshot) {
            lists.push_back(**snapshot);
        }
    }
    return lists;
}

}  // namespace pavona::lists
