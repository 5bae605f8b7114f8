#include "lists/Database.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <system_error>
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

constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x50564C31;  // "PVL1"

// The players of each list in a table of its own, so that an import drops and builds one
// table in its transaction instead of deleting a million rows.
constexpr const char* kDwzTable = R"(CREATE TABLE dwz_players(
    club_code TEXT NOT NULL, membership TEXT NOT NULL, federation_id TEXT, name TEXT NOT NULL,
    surname_f TEXT NOT NULL, given_f TEXT NOT NULL, federation TEXT, sex TEXT,
    passive INTEGER NOT NULL, birth_year INTEGER, dwz INTEGER, idx INTEGER, elo INTEGER,
    title TEXT, fide_id INTEGER, eligibility TEXT, last_eval TEXT))";
constexpr const char* kDwzIndexes = R"(
    CREATE INDEX dwz_by_name ON dwz_players(passive, surname_f, given_f);
    CREATE INDEX dwz_by_club ON dwz_players(club_code, membership);
    CREATE INDEX dwz_by_fide_id ON dwz_players(fide_id) WHERE fide_id IS NOT NULL;
    CREATE INDEX dwz_by_federation_id ON dwz_players(federation_id)
        WHERE federation_id IS NOT NULL AND federation_id <> '';)";
constexpr const char* kFideTable = R"(CREATE TABLE fide_players(
    fide_id INTEGER PRIMARY KEY, name TEXT NOT NULL, surname_f TEXT NOT NULL,
    given_f TEXT NOT NULL, federation TEXT, sex TEXT, passive INTEGER NOT NULL,
    birth_year INTEGER, elo INTEGER, fide_k INTEGER, title TEXT, flags TEXT))";
constexpr const char* kFideIndexes = R"(
    CREATE INDEX fide_by_name ON fide_players(passive, surname_f, given_f);
    CREATE INDEX fide_by_given ON fide_players(passive, given_f, surname_f);)";

// A short surname prefix with a given name that few of its surnames have ("m qx") would scan
// the whole surname range in name order; when the given name's range is small, the search
// goes through it instead and sorts what it finds. Only FIDE's list is large enough to need it:
// the DWZ list's surname ranges are scanned within a millisecond.
constexpr std::int64_t kNarrowGiven = 5000;
constexpr const char* kClubsTable = R"(CREATE TABLE clubs(
    code TEXT PRIMARY KEY, region TEXT, district TEXT, name TEXT) WITHOUT ROWID)";
// The associations of the DWZ list (verbaende.csv), made where an import first brings them.
constexpr const char* kAssociationsTable = R"(CREATE TABLE IF NOT EXISTS associations(
    code TEXT PRIMARY KEY, region TEXT, parent TEXT, name TEXT) WITHOUT ROWID)";
constexpr const char* kListsTable = R"(CREATE TABLE lists(
    key TEXT PRIMARY KEY, kind TEXT NOT NULL, list_date TEXT NOT NULL, file_name TEXT NOT NULL,
    file_hash TEXT NOT NULL, imported_at TEXT NOT NULL, entries INTEGER NOT NULL))";

// Both tables read into one shape of row.
constexpr std::string_view kSelectDwz = R"(SELECT 0, p.club_code, p.membership, p.federation_id,
    p.name, p.federation, p.sex, p.passive, p.birth_year, p.dwz, p.idx, p.elo, NULL, p.fide_id,
    p.title, p.eligibility, p.last_eval, '', p.surname_f, p.given_f, c.name,
    (SELECT list_date FROM lists WHERE key = 'dwz')
    FROM dwz_players p LEFT JOIN clubs c ON c.code = p.club_code )";
constexpr std::string_view kSelectFide = R"(SELECT 1, '', '', '', p.name, p.federation, p.sex,
    p.passive, p.birth_year, NULL, NULL, p.elo, p.fide_k, p.fide_id, p.title, '', '', p.flags,
    p.surname_f, p.given_f, NULL, (SELECT list_date FROM lists WHERE key = 'fide')
    FROM fide_players p )";

struct Ranked {
    int stage = 0;
    Player player;
    std::string surname;
    std::string given;
};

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
    p.listDate = row.Text(21);
    p.id = p.source == RatingSystem::Dwz ? p.clubCode + "-" + p.membership
                                         : (p.fideId ? std::to_string(*p.fideId) : "");
    return r;
}

// The first text after every folded text that starts with prefix (folded texts hold only
// a-z and 0-9).
std::string PrefixEnd(std::string prefix) {
    if (prefix.empty()) {
        return "{";
    }
    ++prefix.back();
    return prefix;
}

std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

bool IsDigits(std::string_view text) {
    return !text.empty() && text.size() <= 12 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "C0327-1044": a club code of five letters or digits, a dash, the membership number.
bool IsClubId(std::string_view text) {
    const std::size_t dash = text.find('-');
    return dash == 5 && IsDigits(text.substr(6)) &&
           std::all_of(text.begin(), text.begin() + 5, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

}  // namespace

std::string_view SourceName(RatingSystem source) {
    return source == RatingSystem::Dwz ? "DWZ" : "FIDE";
}

std::string GermanDate(std::string_view iso) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') {
        return std::string(iso);
    }
    return std::string(iso.substr(8, 2)) + "." + std::string(iso.substr(5, 2)) + "." +
           std::string(iso.substr(0, 4));
}

std::filesystem::path DefaultDatabasePath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (data != nullptr && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr ? home : "") / ".local" / "share";
    }
    return base / "pavona" / "wertungslisten.sqlite";
}

struct Database::Impl {
    std::filesystem::path path;
    sqlite3* db = nullptr;

    ~Impl() {
        prepared.clear();
        sqlite3_close_v2(db);
    }

    [[noreturn]] void Refuse(const std::string& reason) const {
        throw pavona::Error("Die Datei " + Quoted(path.string()) + " " + reason);
    }

    std::int64_t Pragma(const char* text) const {
        sql::Statement statement(db, text);
        return statement.Step() ? statement.Int(0) : 0;
    }

    void CheckSchema(Mode mode) {
        const std::int64_t application = Pragma("PRAGMA application_id");
        const std::int64_t version = Pragma("PRAGMA user_version");
        const std::int64_t tables = Pragma("SELECT count(*) FROM sqlite_master");
        if (application != kApplicationId && (application != 0 || tables != 0)) {
            Refuse("ist keine Wertungslisten-Datenbank von Pavona; sie bleibt unverändert");
        }
        if (version > kSchemaVersion) {
            Refuse("hat das Datenbankschema " + std::to_string(version) +
                   "; dieses Programm kennt nur bis " + std::to_string(kSchemaVersion) +
                   ". Die Datei bleibt unverändert; eine neuere Version von Pavona liest sie");
        }
        if (tables == 0) {
            if (mode == Mode::ReadOnly) {
                Refuse("enthält noch keine Wertungslisten");
            }
            CreateSchema();
        }
    }

    void CreateSchema() {
        sql::Execute(db, "BEGIN IMMEDIATE");
        try {
            for (const char* text :
                 {kListsTable, kClubsTable, kDwzTable, kDwzIndexes, kFideTable, kFideIndexes}) {
                sql::Execute(db, text);
            }
            sql::Execute(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
            sql::Execute(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
            sql::Execute(db, "COMMIT");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // Prepared once per connection; an import drops them, since it rebuilds the tables.
    mutable std::unordered_map<std::string, std::unique_ptr<sql::Statement>> prepared;

    std::vector<Ranked> Query(std::string_view select, std::string_view where,
                              const auto& bind) const {
        std::string text = std::string(select) + std::string(where);
        auto& statement = prepared[text];
        if (!statement) {
            statement = std::make_unique<sql::Statement>(db, text);
        }
        struct Done {
            sql::Statement& s;
            ~Done() { s.Reset(); }
        } done{*statement};
        bind(*statement);
        std::vector<Ranked> rows;
        while (statement->Step()) {
            rows.push_back(RowOf(*statement));
        }
        return rows;
    }

    enum class Table { Dwz, Fide };

    // The table's select, through the index by given name where asked and there.
    std::string Select(Table table, bool byGiven) const {
        std::string select(table == Table::Dwz ? kSelectDwz : kSelectFide);
        if (byGiven) {
            const std::string name = table == Table::Dwz ? "dwz_players p " : "fide_players p ";
            select.replace(
                select.find(name), name.size(),
                name + "INDEXED BY " + (table == Table::Dwz ? "dwz" : "fide") + "_by_given ");
        }
        return select;
    }

    // Whether fewer than kNarrowGiven entries have a given name in the range (a table without
    // the index by given name: never).
    bool NarrowGiven(Table table, std::int64_t passive, const std::string& given,
                     const std::string& givenEnd) const {
        const char* index = table == Table::Dwz ? "dwz_by_given" : "fide_by_given";
        sql::Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1");
        exists.Bind(1, index);
        if (!exists.Step()) {
            return false;
        }
        const std::string count =
            std::string("SELECT count(*) FROM (SELECT 1 FROM ") +
            (table == Table::Dwz ? "dwz_players" : "fide_players") + " INDEXED BY " + index +
            " WHERE passive = ?1 AND given_f >= ?2 AND given_f < ?3 LIMIT ?4)";
        auto& statement = prepared[count];
        if (!statement) {
            statement = std::make_unique<sql::Statement>(db, count);
        }
        statement->Bind(1, passive).Bind(2, given).Bind(3, givenEnd).Bind(4, kNarrowGiven);
        const bool narrow = statement->Step() && statement->Int(0) < kNarrowGiven;
        statement->Reset();
        return narrow;
    }

    std::vector<Player> Players(std::vector<Ranked> rows) const {
        std::vector<Player> players;
        players.reserve(rows.size());
        for (auto& row : rows) {
            players.push_back(std::move(row.player));
        }
        return players;
    }
};

Database::Database(const std::filesystem::path& path, Mode mode) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (mode == Mode::ReadOnly && !exists) {
        throw pavona::Error("Die Wertungslisten-Datenbank " + Quoted(path.string()) +
                            " gibt es noch nicht: zuerst eine Liste mit „pavona-liste import“ "
                            "einlesen");
    }
    if (mode == Mode::Create && !exists && path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            throw base::FileError("Das Verzeichnis %s kann nicht angelegt werden",
                                  path.parent_path().string(), error.value());
        }
    }
    // One connection per thread: SQLite's own locking between threads is not needed.
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                              : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path.c_str(), &impl_->db, flags, nullptr);
    if (code != SQLITE_OK) {
        sql::Fail(impl_->db, code);
    }
    sqlite3_extended_result_codes(impl_->db, 1);
    sqlite3_busy_timeout(impl_->db, 2000);
    try {
        impl_->CheckSchema(mode);
    } catch (const pavona::Error&) {
        throw;
    }
    if (mode == Mode::Create && !sqlite3_db_readonly(impl_->db, "main")) {
        sql::Execute(impl_->db, "PRAGMA journal_mode = WAL");
        sql::Execute(impl_->db, "PRAGMA synchronous = NORMAL");
    }
}

Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

const std::filesystem::path& Database::path() const {
    return impl_->path;
}

namespace {

// Writes what a reader hands over into the new table, reporting progress.
class TableSink : public Sink {
  public:
    TableSink(sqlite3* db, ListKind kind, const Reader& reader, const ProgressCallback& progress,
              std::int64_t& done)
        : db_(db), kind_(kind), reader_(reader), progress_(progress), done_(done) {
        switch (TableOf(kind)) {
            case ListTable::DwzPlayers:
                insert_.emplace(db, R"(INSERT INTO dwz_players VALUES(?1, ?2, ?3, ?4, ?5, ?6,
                    ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17))");
                break;
            case ListTable::FidePlayers:
                insert_.emplace(db, R"(INSERT INTO fide_players VALUES(?1, ?2, ?3, ?4, ?5, ?6,
                    ?7, ?8, ?9, ?10, ?11, ?12))");
                break;
            case ListTable::Clubs:
                insert_.emplace(db, "INSERT OR REPLACE INTO clubs VALUES(?1, ?2, ?3, ?4)");
                break;
            case ListTable::Associations:
                insert_.emplace(db, "INSERT OR REPLACE INTO associations VALUES(?1, ?2, ?3, ?4)");
                break;
        }
    }

    std::int64_t count() const { return count_; }

    void Add(const Record& record, int line) override {
        const Player& p = record.player;
        sql::Statement& s = *insert_;
        if (SourceOf(kind_) == RatingSystem::Dwz) {
            s.Bind(1, p.clubCode).Bind(2, p.membership).Bind(3, p.federationId).Bind(4, p.name);
            s.Bind(5, record.surname).Bind(6, record.given);
            s.Bind(7, p.federation).Bind(8, p.sex).Bind(9, std::int64_t{p.active ? 0 : 1});
            s.Bind(10, p.birthYear).Bind(11, p.dwz).Bind(12, p.index).Bind(13, p.elo);
            s.Bind(14, p.title).Bind(15, p.fideId).Bind(16, p.eligibility);
            s.Bind(17, p.lastEvaluation);
        } else {
            s.Bind(1, p.fideId).Bind(2, p.name).Bind(3, record.surname);
            s.Bind(4, record.given).Bind(5, p.federation).Bind(6, p.sex);
            s.Bind(7, std::int64_t{p.active ? 0 : 1}).Bind(8, p.birthYear).Bind(9, p.elo);
            s.Bind(10, p.fideK).Bind(11, p.title).Bind(12, p.flags);
        }
        Insert(line, "Die FIDE-ID " + p.id + " steht zweimal in der Liste");
    }

    void Add(const Club& club, int line) override {
        sql::Statement& s = *insert_;
        s.Bind(1, club.code).Bind(2, club.region).Bind(3, club.district).Bind(4, club.name);
        Insert(line, "");
    }

  private:
    void Insert(int line, const std::string& duplicate) {
        const int code = insert_->TryStep();
        insert_->Reset();
        if (code == SQLITE_CONSTRAINT_PRIMARYKEY) {
            throw InputError(reader_.fileName(), line, 0, duplicate);
        }
        if (code != SQLITE_DONE) {
            sql::Fail(db_, code);
        }
        ++count_;
        ++done_;
    }

  public:
    // Called between batches, in the importing thread.
    void Report(std::uint64_t position) const {
        if (progress_ && !progress_({position, reader_.stream().Total(), done_})) {
            throw pavona::Error("Der Import wurde abgebrochen; die bisherige Liste bleibt");
        }
    }

    sqlite3* db_;
    ListKind kind_;
    const Reader& reader_;
    const ProgressCallback& progress_;
    std::int64_t& done_;
    std::int64_t count_ = 0;
    std::optional<sql::Statement> insert_;
};

void Rebuild(sqlite3* db, ListKind kind) {
    switch (TableOf(kind)) {
        case ListTable::DwzPlayers:
            sql::Execute(db, "DROP TABLE dwz_players");
            sql::Execute(db, kDwzTable);
            break;
        case ListTable::Clubs:
            sql::Execute(db, "DELETE FROM clubs");
            break;
        case ListTable::Associations:
            sql::Execute(db, kAssociationsTable);
            sql::Execute(db, "DELETE FROM associations");
            break;
        case ListTable::FidePlayers:
            sql::Execute(db, "DROP TABLE fide_players");
            sql::Execute(db, kFideTable);
            break;
    }
}

// The indexes built after the rows: the sorter then merges small sorted runs in helper
// threads, which a small cache makes many of.
void Index(sqlite3* db, ListKind kind) {
    sql::Execute(db, "PRAGMA cache_size = -2000");
    sql::Execute(db, "PRAGMA threads = 4");
    if (TableOf(kind) == ListTable::DwzPlayers) {
        sql::Execute(db, kDwzIndexes);
    } else if (TableOf(kind) == ListTable::FidePlayers) {
        sql::Execute(db, kFideIndexes);
    }
    sql::Execute(db, "PRAGMA threads = 0");
    sql::Execute(db, "PRAGMA cache_size = -16384");
}

}  // namespace

ImportResult Database::Import(const std::filesystem::path& file, const ProgressCallback& progress,
                              const ImportOptions& options) {
    sqlite3* db = impl_->db;
    impl_->prepared.clear();
    ListSource input(file, options.listDate);
    sql::Execute(db, "PRAGMA cache_size = -16384");
    sql::Execute(db, "BEGIN IMMEDIATE");
    ImportResult result;
    try {
        std::int64_t done = 0;
        std::vector<std::string_view> keys;  // of the lists read so far
        ListPart entry;
        while (input.Next(entry)) {
            Reader& reader = *entry.reader;
            const auto kind = std::optional<ListKind>(entry.kind);
            if (std::find(keys.begin(), keys.end(), ListKey(*kind)) != keys.end()) {
                throw InputError(entry.name, 0, 0, "Die Datei enthält zwei Listen derselben Art");
            }
            keys.push_back(ListKey(*kind));
            Rebuild(db, *kind);
            TableSink sink(db, *kind, reader, progress, done);
            RunPipeline([&](Sink& to) { ReadList(*kind, reader, to); },
                        [&] { return reader.stream().Position(); }, sink,
                        [&](std::uint64_t position) { sink.Report(position); });
            Index(db, *kind);
            ListInfo info{SourceOf(*kind),    std::string(KindName(*kind)),
                          entry.date,         entry.name,
                          Hex(reader.hash()), Now(),
                          sink.count(),       entry.dateSource,
                          entry.dateOrigin,   entry.ignoredColumns};
            sql::Statement store(db,
                                 "INSERT OR REPLACE INTO lists VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            store.Bind(1, ListKey(*kind)).Bind(2, info.kind).Bind(3, info.listDate);
            store.Bind(4, info.fileName).Bind(5, info.fileHash).Bind(6, info.importedAt);
            store.Bind(7, info.players).Run();
            result.lists.push_back(std::move(info));
        }
        if (result.lists.empty()) {
            throw pavona::Error("Die ZIP-Datei " + Quoted(file.string()) +
                                " enthält keine bekannte Wertungsliste");
        }
        sql::Execute(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA cache_size = -2000", nullptr, nullptr, nullptr);
        throw;
    }
    sqlite3_exec(db, "PRAGMA cache_size = -2000", nullptr, nullptr, nullptr);
    // The transaction's pages into the database now, so that the log does not stay large.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    return result;
}

std::vector<Player> Database::Search(std::string_view text, std::size_t limit) const {
    const std::string query = std::string(base::Trim(text));
    if (IsClubId(query) || IsDigits(query)) {
        auto found = Lookup(query);
        if (found.size() > limit) {
            found.resize(limit);
        }
        return found;
    }
    // "Müller, Hans" or "mül h": surname, then given name.
    std::string surname;
    std::string given;
    if (const std::size_t comma = query.find(','); comma != std::string::npos) {
        surname = base::NormalisedName(query.substr(0, comma));
        given = base::NormalisedName(query.substr(comma + 1));
    } else {
        const std::size_t blank = query.find_first_of(" \t");
        surname = base::NormalisedName(query.substr(0, blank));
        given =
            blank == std::string::npos ? std::string() : base::NormalisedName(query.substr(blank));
    }
    if (surname.empty() || limit == 0) {
        return {};
    }
    const std::string surnameEnd = PrefixEnd(surname);
    const std::string givenEnd = PrefixEnd(given);
    const auto limitNumber = static_cast<std::int64_t>(limit);
    std::vector<Ranked> all;
    // Exact surname before prefix, active before passive: each stage in index order.
    for (int stage = 0; stage < 4 && all.size() < limit; ++stage) {
        const bool exact = stage < 2;
        const std::int64_t passive = stage % 2;
        const std::string_view where =
            exact ? "WHERE p.passive = ?1 AND p.surname_f = ?2 AND p.given_f >= ?3 AND "
                    "p.given_f < ?4 ORDER BY p.given_f, p.name LIMIT ?5"
                  : "WHERE p.passive = ?1 AND p.surname_f > ?2 AND p.surname_f < ?6 AND "
                    "p.given_f >= ?3 AND p.given_f < ?4 ORDER BY p.surname_f, p.given_f, p.name "
                    "LIMIT ?5";
        std::vector<Ranked> stageRows;
        for (const auto table : {Impl::Table::Dwz, Impl::Table::Fide}) {
            const bool byGiven =
                !exact && !given.empty() && impl_->NarrowGiven(table, passive, given, givenEnd);
            auto rows = impl_->Query(impl_->Select(table, byGiven), where, [&](sql::Statement& s) {
                s.Bind(1, passive).Bind(2, surname).Bind(3, given).Bind(4, givenEnd);
                s.Bind(5, static_cast<std::int64_t>(limit - all.size()));
                if (!exact) {
                    s.Bind(6, surnameEnd);
                }
            });
            std::move(rows.begin(), rows.end(), std::back_inserter(stageRows));
        }
        std::stable_sort(stageRows.begin(), stageRows.end(), [](const Ranked& a, const Ranked& b) {
            return std::tie(a.surname, a.given, a.player.name) <
                   std::tie(b.surname, b.given, b.player.name);
        });
        for (auto& row : stageRows) {
            if (all.size() < limit) {
                all.push_back(std::move(row));
            }
        }
    }
    (void)limitNumber;
    return impl_->Players(std::move(all));
}

std::vector<Player> Database::Lookup(std::string_view id) const {
    const std::string text = std::string(base::Trim(id));
    if (IsClubId(text)) {
        std::string code = text.substr(0, 5);
        for (char& c : code) {
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        return FindByClubId(code, text.substr(6));
    }
    if (!IsDigits(text)) {
        return {};
    }
    const std::int64_t number = std::stoll(text);
    auto found = FindByFideId(number);
    auto byFederation = impl_->Query(kSelectDwz, "WHERE p.federation_id = ?1",
                                     [&](sql::Statement& s) { s.Bind(1, text); });
    for (auto& player : impl_->Players(std::move(byFederation))) {
        found.push_back(std::move(player));
    }
    return found;
}

std::vector<Player> Database::FindByFideId(std::int64_t fideId) const {
    std::vector<Ranked> rows;
    for (const auto select : {kSelectFide, kSelectDwz}) {
        auto found = impl_->Query(select, "WHERE p.fide_id = ?1",
                                  [&](sql::Statement& s) { s.Bind(1, fideId); });
        std::move(found.begin(), found.end(), std::back_inserter(rows));
    }
    return impl_->Players(std::move(rows));
}

std::vector<Player> Database::FindByClubId(std::string_view clubCode,
                                           std::string_view membership) const {
    // Membership numbers compare with and without leading zeros: "0044" is "44".
    return impl_->Players(
        impl_->Query(kSelectDwz,
                     "WHERE p.club_code = ?1 AND (p.membership = ?2 OR (ltrim(p.membership, '0') = "
                     "ltrim(?2, '0')))",
                     [&](sql::Statement& s) { s.Bind(1, clubCode).Bind(2, membership); }));
}

std::vector<Player> Database::FindByFoldedName(std::string_view surname, std::string_view given,
                                               std::optional<RatingSystem> source) const {
    std::vector<Ranked> rows;
    for (const RatingSystem from : {RatingSystem::Dwz, RatingSystem::Fide}) {
        if (source && *source != from) {
            continue;
        }
        for (const std::int64_t passive : {0, 1}) {
            auto found = impl_->Query(
                from == RatingSystem::Dwz ? kSelectDwz : kSelectFide,
                "WHERE p.passive = ?1 AND p.surname_f = ?2 AND p.given_f = ?3",
                [&](sql::Statement& s) { s.Bind(1, passive).Bind(2, surname).Bind(3, given); });
            std::move(found.begin(), found.end(), std::back_inserter(rows));
        }
    }
    return impl_->Players(std::move(rows));
}

std::vector<ListInfo> Database::Status() const {
    sql::Statement s(impl_->db,
                     "SELECT key, kind, list_date, file_name, file_hash, imported_at, entries "
                     "FROM lists ORDER BY key");
    std::vector<ListInfo> lists;
    while (s.Step()) {
        lists.push_back({s.Text(0) == "fide" ? RatingSystem::Fide : RatingSystem::Dwz,
                         s.Text(1),
                         s.Text(2),
                         s.Text(3),
                         s.Text(4),
                         s.Text(5),
                         s.Int(6),
                         DateSource::FileTime,
                         "",
                         {}});
    }
    return lists;
}

}  // namespace pavona::lists
