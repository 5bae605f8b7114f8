#pragma once
// The rating lists in an embedded SQLite database: the federation's DWZ list (players and
// clubs) and FIDE's list, imported from their published files, searched by name or ID. Each list
// is a snapshot of its date; the database keeps several of each kind side by side.
//
// One importer writes at a time; any number of readers (windows, programs) read meanwhile and see
// the previous list until an import has committed (WAL). Every error is an Error with its German
// message.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pavona::lists {

enum class RatingSystem { Dwz, Fide };

// "DWZ" or "FIDE", as the program shows it.
std::string_view SourceName(RatingSystem source);

// "2026-06-01" as "01.06.2026"; anything else as it is.
std::string GermanDate(std::string_view isoDate);

// A person's membership of a club (DWZ list).
struct Membership {
    std::string clubCode;     // "C0327"
    std::string membership;   // "0044", as the list writes it
    std::string club;         // the club's name where a clubs list is there
    bool active = true;       // status A (P: passive)
    std::string eligibility;  // Spielberechtigung
};

// One list entry. DWZ: one person with his memberships (a member of two clubs is one entry; the
// club fields are those of his first membership, the active one before a passive one). Empty
// text and missing numbers where the list gives none.
struct Player {
    RatingSystem source = RatingSystem::Dwz;
    std::string id;            // DWZ: club code and membership number "C0327-1044"; FIDE: FIDE ID
    std::string federationId;  // DWZ list version 2: the federation's own player number
    std::string clubCode;      // DWZ: "C0327"
    std::string membership;    // DWZ: membership number as the list writes it ("0044")
    std::string name;          // "Müller, Hans" (DWZ: an academic title follows: "…, Dr.")
    std::string club;          // DWZ: the club's name where the clubs file was imported
    std::string federation;    // FIDE: "GER"; DWZ: the FIDE-Land column
    std::string sex;           // "M" or "W"
    bool active = true;        // DWZ: status A (P: passive); FIDE: flag without "i"
    std::optional<int> birthYear;
    std::optional<int> dwz;
    std::optional<int> index;
    std::optional<int> elo;    // FIDE standard rating (DWZ list: its FIDE-Elo column)
    std::optional<int> fideK;  // FIDE standard K
    std::optional<std::int64_t> fideId;
    std::string title;           // FIDE title ("GM", "FM", …)
    std::string eligibility;     // DWZ: Spielberechtigung
    std::string lastEvaluation;  // DWZ: Letzte-Auswertung, as the list gives it
    // DWZ list since 2026: the person's ID ("NU4005017"), the one key of a person across his
    // memberships, and the week of his last evaluation as JJJJWW (202611) where the list gives one.
    std::string personId;
    std::optional<int> lastEvaluationWeek;
    std::string womenTitle;               // FIDE women's title ("WGM", …)
    std::optional<int> rapid;             // FIDE rapid rating
    std::optional<int> blitz;             // FIDE blitz rating
    std::string flags;                    // FIDE: Flag ("i", "w", "wi")
    std::string listDate;                 // the date of the list the entry comes from, "2026-06-01"
    std::vector<Membership> memberships;  // DWZ: all of them, the first as in the fields above
};

// Where a list's date comes from.
enum class DateSource {
    List,      // the list itself (its README)
    Given,     // the user (import --stand)
    FileTime,  // the file's modification time: the last fallback
};

// A club of the DWZ list's clubs file.
struct ClubEntry {
    std::string code;  // "C0505"
    std::string name;
};

// One imported list, a snapshot of its kind on its date, as `status` shows it. The database
// keeps any number of them per kind side by side, one per date.
struct ListInfo {
    std::int64_t id = 0;  // the snapshot's number in the database
    RatingSystem source = RatingSystem::Dwz;
    std::string key;       // "dwz", "dwz-vereine", "dwz-verbaende", "fide"
    std::string kind;      // "DWZ-Spielerliste Version 2", "FIDE-Liste XML", "DWZ-Vereinsliste"
    std::string listDate;  // "2026-06-01"
    DateSource dateSource = DateSource::FileTime;
    std::string fileName;    // the file (and ZIP entry) it was read from
    std::string fileHash;    // 16 hex digits (FNV-1a, 64 bit) of the bytes read
    std::string importedAt;  // local time, "2026-06-03 18:04:11"
    std::int64_t players = 0;
    std::string dateOrigin;  // the file the date was read from ("LV-0-csv.zip/README.txt")
    // Columns of the header the reader does not know and passed over, named once for the summary.
    std::vector<std::string> ignoredColumns;
    // Import: the snapshot of the same kind and date it replaced, with its file and entries.
    std::optional<std::pair<std::string, std::int64_t>> replaced;
    bool IsPlayers() const { return key == "dwz" || key == "fide"; }
};
using Snapshot = ListInfo;

// What an import reports while it runs: bytes of the file read so far and of the whole file,
// list entries stored. The callback returns false to cancel (the previous list stays).
struct Progress {
    std::uint64_t bytesRead = 0;
    std::uint64_t bytesTotal = 0;
    std::int64_t players = 0;
    // After the reading: what the import does now ("Index wird aufgebaut …"); empty while it reads.
    std::string phase;
};

struct ImportOptions {
    // The list's date where the file carries none ("2026-06-01", `--stand`); empty: the file's.
    std::string listDate;
    // A list far smaller than the one it replaces (under half of the latest of its kind) is
    // refused unless forced: it is more likely a broken download than the federation's list.
    bool force = false;
};

// Which snapshots `entferne` removes: of a kind ("dwz", "dwz-vereine", "fide"; empty: every kind),
// of a date, or all before a date. Neither date: every snapshot of the kind.
struct Removal {
    std::string key;
    std::string date;    // "2026-06-01"
    std::string before;  // "2026-06-01"
};
using ProgressCallback = std::function<bool(const Progress&)>;

struct ImportResult {
    std::vector<ListInfo> lists;  // one per list the file held (a ZIP may hold players and clubs)
};

// $XDG_DATA_HOME/pavona/wertungslisten.sqlite when XDG_DATA_HOME is an absolute path, else
// ~/.local/share/pavona/wertungslisten.sqlite.
std::filesystem::path DefaultDatabasePath();

// One connection to the database. An object is used by one thread at a time (it keeps its
// prepared statements); a window that searches while another thread imports opens one each.
class Database {
  public:
    enum class Mode {
        Create,    // read and write; a missing file (and its directory) is created
        ReadOnly,  // an existing file, never written
    };

    // Throws Error when the file is no rating-list database, was written by a newer Pavona
    // (never altered then), is missing (ReadOnly) or cannot be created.
    explicit Database(const std::filesystem::path& path, Mode mode = Mode::Create);
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;

    const std::filesystem::path& path() const;

    // Reads the file (the DWZ list in today's and the older layouts, its clubs and associations,
    // FIDE text or XML, each also in a ZIP) into a snapshot of its date in one transaction. A
    // snapshot of the same kind and date is replaced; other dates stay beside it. A list without
    // entries is refused, and one under half the size of the snapshot it replaces (or, for a new
    // date, of the latest of its kind) unless options.force. Throws Error with file, line and
    // column on bad input; the previous lists are then untouched.
    ImportResult Import(const std::filesystem::path& file, const ProgressCallback& progress = {},
                        const ImportOptions& options = {});

    // Every snapshot, by kind (DWZ players, clubs, associations, FIDE), the latest first.
    std::vector<ListInfo> Snapshots() const;
    // The snapshots removed; none that match is no error.
    std::vector<ListInfo> Remove(const Removal& removal);

    // The snapshot the searches and lookups read of its kind: by default the latest of each.
    // The DWZ list's club names come from the clubs list of the same date, else the latest.
    void Use(const ListInfo& snapshot);
    // The snapshot read of a system's players, nothing where none is imported.
    std::optional<ListInfo> InUse(RatingSystem source) const;

    // The persons with a membership of the club in the DWZ snapshot in use, by name.
    std::vector<Player> ClubMembers(std::string_view clubCode) const;
    // One entry per membership of that club in the DWZ snapshot in use, its club fields (code,
    // number, status, club name) those of the membership, `memberships` empty; one query, for a
    // club's list over many snapshots.
    std::vector<Player> ClubMemberships(std::string_view clubCode) const;
    // The clubs of the clubs list that goes with the DWZ snapshot in use (of its date, else the
    // latest), by code; none without a clubs list.
    std::vector<ClubEntry> Clubs() const;

    // Name ("mül h": prefixes of surname and given name; "Müller, Hans"), club ID
    // ("C0327-1044"), person's ID ("NU4005017") or a number (FIDE ID, the federation's player
    // number). Ranked: exact surname before prefix, active before passive, then by name; then
    // the other readings of the text (several words as one surname, the given name first, u
    // typed for ü), each below the ones before.
    std::vector<Player> Search(std::string_view text, std::size_t limit = 20) const;

    // Every entry with this ID: a club ID "C0327-1044", a person's ID "NU4005017", or a number
    // (FIDE ID in both lists, the DWZ list's player number). Each through an index.
    std::vector<Player> Lookup(std::string_view id) const;
    std::vector<Player> FindByFideId(std::int64_t fideId) const;
    std::vector<Player> FindByClubId(std::string_view clubCode, std::string_view membership) const;
    // Entries whose folded surname and given name are these (base::NormalisedName, the one fold:
    // the database stores it).
    std::vector<Player> FindByFoldedName(std::string_view surname, std::string_view given,
                                         std::optional<RatingSystem> source = {}) const;

    // The snapshots in use, as before the lists had dates: one per kind.
    std::vector<ListInfo> Status() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pavona::lists
