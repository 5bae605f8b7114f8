#pragma once
// The readers of the published lists: the DWZ list's players, clubs and associations (today's
// CSV with its columns found by their titles, the older CSV layouts, the DOS files in code page
// 850), FIDE's list as fixed-column text and as XML. Each reads a stream entry by entry and hands
// the entries to a sink; errors are InputErrors naming file, line and column. `ListSource` says
// which lists a file (or ZIP) holds, in which order and of which date.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/Database.h"
#include "lists/Input.h"

namespace pavona::lists {

enum class ListKind {
    DwzPlayers,   // today's spieler.csv
    DwzPlayers1,  // the older layouts, told apart by their headers
    DwzPlayers2,
    DwzClubs,         // vereine.csv, today's or the older header
    DwzAssociations,  // verbaende.csv
    DosPlayers,       // SPIELER.TXT of the DOS download
    DosClubs,
    DosAssociations,
    FideText,
    FideXml,
};

// Where a list's entries are kept.
enum class ListTable { DwzPlayers, Clubs, Associations, FidePlayers };

// "DWZ-Spielerliste", "DWZ-Spielerliste Version 1", …
std::string_view KindName(ListKind kind);
// The list a list replaces: "dwz", "dwz-vereine", "dwz-verbaende", "fide".
std::string_view ListKey(ListKind kind);
ListTable TableOf(ListKind kind);
RatingSystem SourceOf(ListKind kind);

// A club, or an association (ZPS ending in "00" in the players' lists).
struct Club {
    std::string code;
    std::string region;    // Landesverband
    std::string district;  // the association above it
    std::string name;
    bool association = false;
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

// The kind of list a file's beginning shows (a DOS file's also by its name), nothing for anything
// else. Throws InputError for a header that is almost a known one (a needed column missing).
std::optional<ListKind> DetectKind(Reader& reader);

// The header's titles that the reader of this kind passes over (CSV lists only).
std::vector<std::string> IgnoredColumns(ListKind kind, Reader& reader);

// Reads the whole list (its header included). Throws InputError at the first flaw.
void ReadList(ListKind kind, Reader& reader, Sink& sink);

// The date of the list in a README ("DWZ-Datenbank vom 15.09.2026 - …") as "2026-09-15";
// nothing when no such line is there. Throws InputError for a date that is none (31.02.2026).
std::optional<std::string> ReadMeDate(Reader& reader);
// "15.06.2026" (also "15.6.2026") as "2026-06-15", nothing for anything else.
std::optional<std::string> IsoDate(std::string_view germanDate);

// One list in a file, ready to be read from its header on.
struct ListPart {
    ListKind kind = ListKind::DwzPlayers;
    std::string name;  // "LV-0-csv.zip/spieler.csv", or the file's name
    Reader* reader = nullptr;
    std::string date;  // "2026-06-15"
    DateSource dateSource = DateSource::FileTime;
    std::string dateOrigin;
    std::vector<std::string> ignoredColumns;
};

// The lists a file holds: a plain list file is one, a ZIP's entries each one (read-mes and files
// of no known kind beside them are passed over). The date of all of them: the README's in the
// ZIP (read first, wherever it stands), else the given one, else the modification time of the
// file (in a ZIP: of the entry). Throws Error for a file that is no list (an HTML page, a plain
// file of no known kind), a ZIP that is damaged or encrypted, and a given date that contradicts
// the README's.
class ListSource {
  public:
    ListSource(const std::filesystem::path& file, const std::string& givenDate = {});
    ~ListSource();
    ListSource(const ListSource&) = delete;
    ListSource& operator=(const ListSource&) = delete;

    bool IsZip() const { return file_->IsZip(); }
    // The next list; the previous part's reader ends being valid.
    bool Next(ListPart& part);

  private:
    std::string fileName_;
    std::string givenDate_;
    std::optional<std::string> readMeDate_;
    std::string readMeName_;
    std::unique_ptr<ListFile> file_;
    std::unique_ptr<Reader> reader_;
};

}  // namespace pavona::lists
