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
    // Ratings are from a list before July 2026: lift them first (the DWZ and the leftover
    // games' opponents, under the three DWZ sets; FIDE ratings never).
    bool lift = false;
    // The year the age goes by when the tournament has no last day (the caller's: the engine
    // reads no clock). With neither every player counts as an adult, as without a birth year.
    std::optional<int> year = std::nullopt;
};

struct TournamentPlayerResult {
    PlayerResult result;
    std::optional<int> oldRating;  // as evaluated (after the lift)
    // The age the rules counted with; none under FIDE without a birth year or a last day (the
    // player counts as older than 18).
    std::optional<int> age;
    bool special = false;  // counted by his opponents with his performance
    // New players: 1 or 2 of the first-rating iteration, 0 none (Klassisch: 1 with a first
    // rating, which it takes from the games against rated players alone).
    int stage = 0;
    std::optional<int> startValue;  // staged new players: the iteration's start
    // Where no first rating came: the earlier leftover games and this tournament's games
    // against rated players (at R0) and new players who got a first rating (at that rating).
    std::vector<LeftoverGame> leftover;
    // For each of his games (in the order of TournamentPlayer::games) the opponent's rating as
    // the evaluation counted it; none where the game did not count.
    std::vector<std::optional<int>> counted;
};

struct TournamentResult {
    RuleSetId rules = RuleSetId::Wo2026;
    // The new players' whole-number iteration (its last run): steps, and whether it circled.
    int iterationSteps = 0;
    bool iterationCycled = false;
    std::vector<TournamentPlayerResult> players;  // in the order of Tournament::players
};

// The one door for a whole tournament under every set: the tournament is checked the same way
// first, so a bad file gets the same German message whatever the set. Each player's games are
// taken from his own list. The age is AgeInYear of lastDay's year (else options.year) and the
// birth year; without a birth year a player counts as an adult (26). A new player's result: games,
// points, average and We over the games the iteration counted, performance the iteration's Ri,
// newRating the corrected first rating. A rated player's performance is the one against his
// opponents' R0 (and first ratings) that decides the special evaluation. Throws the engine's errors
// on inconsistent input (an opponent index out of range, a score other than 0, 0.5 or 1).
TournamentResult EvaluateTournament(RuleSetId rules, const Tournament& t,
                                    const TournamentOptions& options = {});

// The year the ages go by: the last day's, else options.year.
std::optional<int> EvaluationYear(const Tournament& t, const TournamentOptions& options);
// A player's age in that year (AgeInYear); without a year he counts as an adult (26).
int TournamentAge(const TournamentPlayer& p, std::optional<int> year);

// The registry's tournament evaluations, reached through EvaluateTournament on a checked
// tournament: the classic engine's, and the federation's by the row's Rules.
TournamentResult EvaluateClassicTournament(const RuleSetInfo& info, const Tournament& t,
                                           const TournamentOptions& options);
TournamentResult EvaluateFederationTournament(const RuleSetInfo& info, const Tournament& t,
                                              const TournamentOptions& options);

}  // namespace pavona
