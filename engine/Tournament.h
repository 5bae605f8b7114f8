#pragma once
// A whole tournament and its evaluation by a rule set: every rated player's new rating, the new
// players' first ratings jointly, rated players' games against new players at their first
// ratings, and (WO 2026 and earlier) the special evaluation of a performance far above R0.
// The readers of tournament files fill a Tournament; the evaluation knows no file format.

#include <optional>
#include <string>
#include <vector>

#include "engine/RuleSet.h"

namespace pavona {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

// A game that counts for the rating: forfeits, byes and games under one move are left out by
// the reader. points is the player's own score: 0, 0.5 or 1.
struct TournamentGame {
    int opponent = 0;  // index into Tournament::players
    double points = 0;
};

// A game from an earlier tournament kept for a later first rating.
struct LeftoverGame {
    int opponentRating = 0;
    double points = 0;
};

struct TournamentPlayer {
    int startNumber = 0;
    std::string name;
    std::string fideId;
    std::optional<int> dwz;         // R0 under the DWZ sets; none: a new player
    int index = 0;                  // DWZ evaluations so far
    std::optional<int> fideRating;  // R0 under FIDE
    std::optional<int> fideK;       // K given in the players file
    std::optional<int> birthYear;
    std::vector<TournamentGame> games;
    std::vector<LeftoverGame> leftover;
};

struct Tournament {
    std::string name;
    std::optional<Date> lastDay;  // the last round's date; decides the set under "auto"
    std::vector<TournamentPlayer> players;
};

struct TournamentOptions {
    bool lift = false;  // ratings are from a list before July 2026: lift them first
};

struct TournamentPlayerResult {
    PlayerResult result;
    std::optional<int> oldRating;  // as evaluated (after the lift)
    bool special = false;          // counted by his opponents with his performance
    int stage = 0;                 // new players: 1 or 2 of the first-rating iteration, 0 none
    std::vector<LeftoverGame> leftover;  // games kept for later where no first rating came
};

struct TournamentResult {
    RuleSetId rules = RuleSetId::Wo2026;
    std::vector<TournamentPlayerResult> players;  // in the order of Tournament::players
};

// Throws the engine's errors on inconsistent input (an opponent index out of range, say).
TournamentResult EvaluateTournament(RuleSetId rules, const Tournament& t,
                                    const TournamentOptions& options = {});

}  // namespace pavona
