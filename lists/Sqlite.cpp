/*
 * Turns the failure codes of preparing, stepping and executing into one German Error, thrown by
 * Fail. A statement is prepared once, then bound, stepped and read column by column, and it needs
 * a Reset before it takes new values for another run. A Transaction brackets such work between
 * BEGIN and COMMIT on the same connection.
 */
#include "lists/Sqlite.h"

#include <cerrno>

#include "base/Errors.h"
#include "engine/Errors.h"

namespace pavona::lists::sql {

namespace {

// The low byte of a code is its primary code, the bits above it carry detail: SQLITE_IOERR_WRITE
// is 778 = 3 * 256 + 10, and 778 & 0xFF gives 10, SQLITE_IOERR.
std::string Reason(sqlite3* db, int code) {
    // A full disk shows as SQLITE_FULL, or as a write error with ENOSPC underneath.
    if ((code & 0xFF) == SQLITE_FULL ||
        ((code & 0xFF) == SQLITE_IOERR && db != nullptr && sqlite3_system_errno(db) == ENOSPC)) {
        return "kein Platz mehr auf dem Datenträger (die Platte ist voll)";
    }
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "sie ist gerade gesperrt (ein anderer Import läuft)";
        case SQLITE_READONLY:
            return "sie ist schreibgeschützt";
        case SQLITE_CANTOPEN:
            return "sie kann nicht geöffnet werden";
        case SQLITE_NOTADB:
            return "die Datei ist keine Datenbank";
        case SQLITE_CORRUPT:
            return "sie ist beschädigt";
        case SQLITE_IOERR:
            return "Ein-/Ausgabefehler";
        case SQLITE_NOMEM:
            return "nicht genug Speicher";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "keine Berechtigung";
        default:
            return "SQLite-Fehler " + std::to_string(code);
    }
}

}  // namespace

void Fail(sqlite3* db, int code, const std::string& file) {
    // The name is empty for an in-memory or temporary database, so file steps in there as well as
    // for a null connection.
    const char* name = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
    throw pavona::Error("Die Wertungslisten-Datenbank " +
                        base::Quoted(name != nullptr && name[0] != '\0' ? name : file) +
                        " ist nicht nutzbar: " + Reason(db, code));
}

Transaction::Transaction(sqlite3* db) : db_(db) {
    // IMMEDIATE takes the write lock at once, so a competing writer shows here and not halfway
    // through the work. If this throws, the destructor does not run and nothing is rolled back.
    Execute(db, "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (open_) {
        // Not Execute, because an exception leaving a destructor would end the program.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::Commit() {
    Execute(db_, "COMMIT");
    // Reached only when COMMIT succeeded; after a failed one open_ stays true and the destructor
    // rolls back.
    open_ = false;
}

void Execute(sqlite3* db, const char* text) {
    const int code = sqlite3_exec(db, text, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        Fail(db, code);
    }
}

Statement::Statement(sqlite3* db, std::string_view text) : db_(db) {
    const int code = sqlite3_prepare_v3(db, text.data(), static_cast<int>(text.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    if (code != SQLITE_OK) {
        Fail(db, code);
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away right after
    // the call.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

Statement& Statement::Bind(int index, const std::optional<int>& value) {
    if (value) {
        sqlite3_bind_int64(statement_, index, *value);
    } else {
        sqlite3_bind_null(statement_, index);
    }
    return *this;
}

Statement& Statement::Bind(int index, const std::optional<std::int64_t>& value) {
    if (value) {
        sqlite3_bind_int64(statement_, index, *value);
    } else {
        sqlite3_bind_null(statement_, index);
    }
    return *this;
}

int Statement::TryStep() {
    return sqlite3_step(statement_);
}

bool Statement::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    // Ends the failed run first, so that the statement holds nothing open while the exception
    // travels.
    sqlite3_reset(statement_);
    Fail(db_, code);
}

void Statement::Reset() {
    sqlite3_reset(statement_);
    // sqlite3_reset alone keeps the old values, which would slip into the next run wherever a
    // parameter is not bound again.
    sqlite3_clear_bindings(statement_);
}

std::string Statement::Text(int column) const {
    // The text is fetched before its byte count, since fetching may convert the value and change
    // its length. NULL becomes an empty string; IsNull tells the two apart.
    const auto* text = sqlite3_column_text(statement_, column);
    return text == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(text),
                             static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::optional<int> Statement::OptionalInt(int column) const {
    if (IsNull(column)) {
        return std::nullopt;
    }
    return static_cast<int>(sqlite3_column_int64(statement_, column));
}

}  // namespace pavona::lists::sql
