#pragma once
// Finding a tournament's player in an imported list: by FIDE ID first, then by the national ID
// (club code and membership number) where the tournament file has one, then by the folded name
// together with the year of birth. Two entries that fit and differ are never guessed between.

#include <optional>
#include <string>
#include <vector>

#include "lists/Database.h"

namespace pavona::lists {

// A player as the tournament file knows him.
struct Wanted {
    std::string name;        // "Müller, Hans"
    std::string fideId;      // digits; empty when none
    std::string nationalId;  // "C0327-1044"; empty when none
    std::optional<int> birthYear;
};

enum class MatchedBy { FideId, NationalId, NameAndBirthYear };

struct ListMatch {
    enum class Outcome { NotFound, Found, Ambiguous };
    Outcome outcome = Outcome::NotFound;
    MatchedBy by = MatchedBy::FideId;
    Player player;                   // Found: the entry (of several club rows of one person: the
                                     // first, they carry the same values)
    std::vector<Player> candidates;  // Ambiguous: the entries that fit
};

// The player's entry in the list of source. A name is matched only with a year of birth, on
// both sides; without one the player is not found by name.
ListMatch MatchPlayer(const Database& db, RatingSystem source, const Wanted& wanted);

// "durch die FIDE-ID", "durch die Mitgliedsnummer", "durch Name und Geburtsjahr"
std::string MatchedByText(MatchedBy by);

}  // namespace pavona::lists
