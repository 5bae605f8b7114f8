#pragma once
// A club's rating list: its members in one snapshot of the DWZ list, ranked, each with the
// change since the previous snapshot that held him, the members who left since the previous
// snapshot, and the club's history over the snapshots held. Built from the club's entries of
// each snapshot, so that it needs no database.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/Database.h"

namespace pavona::lists {

// The club's entries (membership rows of its codes) in one snapshot of the DWZ list.
struct ClubSnapshot {
    std::string listDate;  // "2026-06-01"
    std::vector<Player> entries;
};

enum class ClubChange {
    None,         // no DWZ now, or nothing to compare with
    Difference,   // a DWZ now and in the previous snapshot that held the member
    New,          // in no earlier snapshot of the club
    FirstRating,  // held before without a DWZ, now with one
};

struct ClubMember {
    int rank = 0;  // 1, 2, … over the members shown, active before passive
    Player entry;  // the membership row of the list's snapshot
    ClubChange change = ClubChange::None;
    int difference = 0;        // Difference: the DWZ now less the one before
    std::string previousDate;  // the snapshot compared with; empty for New
    // The member's DWZ in each snapshot of ClubList::history; nothing where he was no member or
    // had no DWZ.
    std::vector<std::optional<int>> history;
};

struct ClubHistoryPoint {
    std::string listDate;
    int members = 0;  // members counted (active, and passive ones where shown)
    int rated = 0;    // of them with a DWZ
    std::optional<double> averageDwz;
};

struct ClubList {
    std::vector<std::string> codes;  // "C0505", and more for a club with several numbers
    std::string name;                // from the clubs file; empty where it was not imported
    std::string listDate;            // the snapshot shown
    std::string previousDate;        // the snapshot before it; empty when it is the only one
    bool passiveShown = false;
    std::vector<ClubMember> members;  // ranked
    std::vector<Player> leavers;      // in the previous snapshot, not in this one; by name
    // Per leaver, where LoadClubList found him in the snapshot shown: "SV Musterstadt-Nord
    // (M0102)", "in keinem Verein der Liste"; empty without a person's ID to look him up by.
    // Empty as a whole from MakeClubList.
    std::vector<std::string> leaversNow;
    std::vector<ClubHistoryPoint> history;  // every snapshot up to listDate, oldest first
};

// The club's list from its snapshots (any order; the latest is the one shown, later ones must
// have been left out by the caller). A person is told apart by his person ID, else by the
// federation's player number, else by club code and membership number; one of two memberships
// within the club's codes counts, the active one first. Sorted by DWZ, then Elo (both highest
// first, none last), then name; passive members only when `passive`, after the active ones.
ClubList MakeClubList(std::vector<std::string> codes, std::string name,
                      std::vector<ClubSnapshot> snapshots, bool passive);

// "+12", "-7", "±0", "neu", "erste DWZ"; empty for None.
std::string ChangeText(const ClubMember& member);

// The week of the last evaluation as "11/2026" (JJJJWW in the list), else the list's own code.
std::string EvaluationText(const Player& entry);

// "1802-45", "1802" without an index; empty without a DWZ.
std::string RatingText(const Player& entry);

// A membership's club as the lists name it: "SK Musterstadt 1920 (M0101)", the code alone
// without a clubs list.
std::string ClubText(const Membership& membership);

// The club's codes and name as one heading: "SK Musterstadt (C0505, C0506)".
std::string ClubTitle(const ClubList& list);

// What `pavona-liste verein` asks for.
struct ClubRequest {
    // Club codes ("C0505", in any case), or words that together name a club of the clubs list.
    std::vector<std::string> clubs;
    std::string listDate;  // "2026-09-15": the DWZ snapshot of that date; empty: the latest
    bool passive = false;
};

// The club's list from the database's DWZ snapshots up to the chosen one. A name is resolved by
// the clubs list of the chosen snapshot's date (else the latest): folded as names are, an exact
// name first (all codes of that name: a club with several numbers), else the one club whose name
// holds it. Throws Error naming what it cannot find: no DWZ list, no snapshot of that date, a
// code in neither the clubs list nor any snapshot, a name that fits no club or several.
ClubList LoadClubList(Database& db, const ClubRequest& request);

}  // namespace pavona::lists
