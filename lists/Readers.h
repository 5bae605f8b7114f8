#pragma once
// The readers of the published lists: the DWZ list's players (both header versions) and clubs
// (CSV), FIDE's list as fixed-column text and as XML. Each reads a stream entry by entry and hands
// the entries to a sink; errors are InputErrors naming file, line and column.

#include <optional>
#include <string>
#include <string_view>

#include "lists/Database.h"
#include "lists/Input.h"

namespace pavona::lists {

enum class ListKind { DwzPlayers1, DwzPlayers2, DwzClubs, FideText, FideXml };

// "DWZ-Spielerliste Version 1", …
std::string_view KindName(ListKind kind);
// The table a list replaces: the DWZ players, the clubs, the FIDE players.
std::string_view ListKey(ListKind kind);
RatingSystem SourceOf(ListKind kind);

struct Club {
    std::string code;
    std::string region;
    std::string district;
    std::string name;
};

// A player with his name's parts, as the database folds them.
struct Record {
    Player player;
    std::string surname;
    std::string given;
};

class Sink {
  public:
    virtual ~Sink() = default;
    virtual void Add(const Record& record, int line) = 0;
    virtual void Add(const Club& club, int line) = 0;
};

// The kind of list a file's beginning shows, nothing for anything else. Throws InputError for
// a header line that is almost a known one (the DWZ list's with a wrong column).
std::optional<ListKind> DetectKind(Reader& reader);

// Reads the whole list (its header included). Throws InputError at the first flaw.
void ReadList(ListKind kind, Reader& reader, Sink& sink);

}  // namespace pavona::lists
