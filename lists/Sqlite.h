#pragma once
// A thin hold on SQLite's C interface: a connection and prepared statements that finalise
// themselves, and SQLite's failures as Errors with a German message.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pavona::lists::sql {

class Statement {
  public:
    Statement(sqlite3* db, std::string_view text);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, const std::optional<int>& value);
    Statement& Bind(int index, const std::optional<std::int64_t>& value);
    // The raw result of one step, for a caller that tells constraint failures apart.
    int TryStep();
    // True while a row is there.
    bool Step();
    void Run() { Step(); }
    void Reset();

    std::string Text(int column) const;
    std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    std::optional<int> OptionalInt(int column) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Throws the Error for an SQLite result code, naming the database file (the connection's, or
// file where the connection has none yet).
[[noreturn]] void Fail(sqlite3* db, int code, const std::string& file = {});
void Execute(sqlite3* db, const char* text);
inline void Execute(sqlite3* db, const std::string& text) {
    Execute(db, text.c_str());
}

// One write transaction (BEGIN IMMEDIATE): rolled back when it ends without Commit, so that an
// error or exception leaves the database as it was.
class Transaction {
  public:
    explicit Transaction(sqlite3* db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

  private:
    sqlite3* db_;
    bool open_ = true;
};

}  // namespace pavona::lists::sql
