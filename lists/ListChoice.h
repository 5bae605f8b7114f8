#pragma once
// Which snapshot of a list counts for a tournament: the ratings the players had before it. A list
// dated on or after the first round may already hold the tournament's result; then each player's
// week of his last evaluation tells whether his DWZ is still the one before it.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lists/Database.h"

namespace pavona::lists {

// "15.09.2026", "2026-09-15" (also "1.9.2026") as "2026-09-15"; nothing for anything else or a
// day that does not exist.
std::optional<std::string> ParseDate(std::string_view text);

// The ISO week of a day "2026-03-12" as JJJJWW (202611).
int IsoWeek(std::string_view isoDate);

struct SnapshotChoice {
    std::optional<ListInfo> snapshot;  // none: no list of the system is imported
    // The snapshot is dated on or after the first round: its DWZ may already hold the
    // tournament, player by player (MayHoldTournament).
    bool notBefore = false;
};

// The latest snapshot of source's players dated before firstRound ("2026-06-01"; empty: the
// latest of all), or, with chosenDate, the one of that date (Error when there is none). When
// only later snapshots exist, the latest is taken and notBefore set.
SnapshotChoice ChooseSnapshot(const Database& db, RatingSystem source, std::string_view firstRound,
                              std::string_view chosenDate = {});

// Whether the player's entry in a list dated on or after the first round may already hold the
// tournament: his last evaluation in the first round's week or later, or a DWZ without the
// week it is from; in FIDE's list, which names no week, any Elo.
bool MayHoldTournament(const Player& entry, std::string_view firstRound);

// "DWZ aus der Liste vom 15.09.2026: enthält vielleicht schon dieses Turnier: Nr. 3 Müller,
// Hans; …", for the players by start number and name ("Elo aus …" for FIDE's list).
std::string LaterListNotice(const ListInfo& snapshot,
                            const std::vector<std::pair<int, std::string>>& players);

}  // namespace pavona::lists
