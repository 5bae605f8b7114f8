#pragma once
// What-if on a player's card: the points a planned tournament needs, and what a tournament
// submitted late does to every later evaluation.

#include <optional>
#include <string>
#include <vector>

#include "card/Chain.h"

namespace pavona::card {

// A tournament still to be played: its opponents' ratings, or a number of games at an average.
struct PlannedEvent {
    std::string name = "Geplantes Turnier";
    std::optional<Date> firstDay;
    Date lastDay;
    std::vector<int> opponents;
};

// games opponents all rated average.
PlannedEvent PlannedAtAverage(std::string name, const Date& lastDay, int games, int average);

struct TargetAnswer {
    // The rating and index the planned tournament starts from, after every pending event that
    // comes before it in the federation's order (a lift row included).
    std::optional<int> ratingBefore;
    std::optional<int> indexBefore;
    RuleSetId rules = RuleSetId::Wo2026;
    int games = 0;
    std::optional<int> target;
    // The fewest points (in half points' steps) whose rating reaches the target, and the
    // rating before (none: even every game won does not reach it; a player without a rating
    // has nothing to hold).
    std::optional<double> toReach;
    std::optional<double> toHold;
    std::optional<int> ratingAtReach;
    std::optional<int> ratingAtHold;
    std::optional<int> ratingAtAll;  // every game won
};

// Throws what the chain throws; Error for a planned tournament without opponents.
TargetAnswer AnswerTarget(const Card& card, const PlannedEvent& planned, std::optional<int> target);

// The rating after the planned tournament with w2 half points: the check of an answer.
std::optional<int> RatingWith(const Card& card, const PlannedEvent& planned, int points2);

// One later row of a card with a late tournament: before (without it) and after.
struct LateRow {
    int event = -1;
    std::string name;
    Date lastDay;
    std::optional<int> ratingBefore;  // the row's result without the late tournament
    std::optional<int> ratingAfter;   // with it
    std::optional<int> changeBefore;
    std::optional<int> changeAfter;
    std::optional<int> indexBefore;
    std::optional<int> indexAfter;
};

struct LateEffect {
    int event = -1;  // the late tournament
    std::vector<LateRow> rows;
    std::optional<int> finalBefore;
    std::optional<int> finalAfter;
};

// The card with and without the event; the rows after it in the federation's order.
LateEffect LateInsertion(const Card& card, int eventIndex);

}  // namespace pavona::card
