#pragma once
// The federation's tournament report (DSB_DWZ_TournamentReport, version 2.5): read into the
// structure a TRF file gives, so that assembling and evaluating take one path, and written from
// the tournament as evaluated.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tournament/Assemble.h"
#include "tournament/ListFill.h"
#include "tournament/TrfReader.h"

namespace pavona::tournament {

inline constexpr std::string_view kDsbNamespace = "http://www.schachbund.de/XMLSchema";
inline constexpr std::string_view kDsbVersion = "2.5";
// The name a computer has in both name fields.
inline constexpr std::string_view kComputerName = "###COMPUTER###";

// Whether the bytes are XML (after a BOM and blanks the first character is "<"): TRF never is,
// so an XML file is taken for a report and its reader says what is wrong with it.
bool LooksLikeXml(std::string_view bytes);

// Streams the report with expat, namespace-aware; a DOCTYPE (and so every entity) is refused.
// Each game becomes a round entry in both players' lines with its own date: "1" "0.5" "0" as
// "1" "=" "0", "+" "-" as they are, so that "0" against "-" is rated for White only; against a
// noneWhitePlayer or noneBlackPlayer a bye ("1" U, "0.5" H, "0" Z, "+" "-" as they are); a
// computer's games as forfeits. Rounds without a game are left blank up to `rounds`. dsbId
// becomes the player's national ID (a "GER" record without a rating), the club code and number
// where there is no dsbId. Throws base::InputError with line and column for everything the schema
// forbids and for what it states but cannot check: player numbers used twice, a game naming no
// player, points played above 1, a round above `rounds`, a date outside startDate and endDate.
TrfFile ReadDsbReport(std::string_view bytes, std::string_view fileName);

struct DsbReportOptions {
    std::string tournamentUuid;  // required
    std::string fileUuid;        // required: new for every file
    std::string creationDate;    // xs:dateTime, "2026-06-29T18:04:11+02:00"
    std::string sender;          // --absender; empty: the TRF's arbiter (102)
    std::string system;          // empty: "Pavona <version>"
    // Per player, from the DWZ list (IdentitiesFromLists); the files' own values go first.
    std::vector<ListIdentity> identities;
};

struct DsbReport {
    std::string xml;
    // What the federation requires and the files lack (a year of birth, the place, the time
    // control, the sender), by player where it concerns players; the report is written anyway.
    std::vector<std::string> notices;
};

// The report of the tournament as evaluated: the players' values as assembled (years of birth
// and ratings from the players file or the lists too), the person's ID and club from the file
// or else options.identities, every round of every player once. Throws
// Error when no valid report can be written: no player with a year of birth, no game played,
// fewer than two players.
DsbReport WriteDsbReport(const TrfFile& file, const AssembledTournament& assembled,
                         const DsbReportOptions& options);

// The first and last day a game was played (a result from the board, both players present),
// as startDate and endDate give them; none without a dated played game.
std::optional<std::pair<Date, Date>> PlayedDates(const TrfFile& file);

// The schema's tournament type: the report's own or TRF 092 where it names one ("SW",
// "Individual: Swiss-System", "Rundenturnier"), else by the pairings: everyone met everyone SR,
// otherwise SW.
std::string TournamentType(const TrfFile& file);

// A random UUID (RFC 4122, version 4), lower case.
std::string NewUuid();
// Whether the text has a UUID's form (8-4-4-4-12 hexadecimal digits).
bool IsUuid(std::string_view text);

}  // namespace pavona::tournament
