/*
 * Answers questions about a card without changing it: what score in a planned tournament reaches
 * or holds a rating, what rating a given score leads to, and what one tournament on the card did
 * to those after it. For a planned tournament, the pending events before it are stepped through
 * once; the state reached is then the common starting point for each score tried. For a late
 * tournament, the whole chain is evaluated with and without it and the rows are compared.
 */
#include "card/WhatIf.h"

#include <algorithm>

#include "base/Errors.h"

namespace pavona::card {

namespace {

// points2 is the score in half points, which keeps the arithmetic whole: 3 over three opponents
// gives 1, 0.5 and 0.
Event AsEvent(const PlannedEvent& planned, int points2) {
    Event e;
    e.name = planned.name;
    e.firstDay = planned.firstDay;
    e.lastDay = planned.lastDay;
    e.state = EventState::Pending;
    // The score spread over the games: wins first, then a draw; only the sum counts.
    int left = points2;
    for (int r : planned.opponents) {
        const int here = std::min(left, 2);
        e.games.push_back({r, here / 2.0});
        left -= here;
    }
    return e;
}

// The state before the planned event: every pending event that comes before it.
State StateBefore(const Card& card, const PlannedEvent& planned, std::vector<Row>& rows) {
    if (planned.opponents.empty()) {
        throw Error("Das geplante Turnier hat keine Gegner");
    }
    Card with = card;
    // The planned event joins a copy of the card only to get its place in the federation's order.
    // Its score of 0 is never applied, because the loop stops on reaching it.
    with.events.push_back(AsEvent(planned, 0));
    const int plannedIndex = static_cast<int>(with.events.size()) - 1;
    State s = StartState(card.start);
    for (int i : FederationOrder(with.events)) {
        if (i == plannedIndex) {
            break;
        }
        const Event& e = with.events[static_cast<std::size_t>(i)];
        // Events already contained in the start rating are left out, or they would be counted
        // twice.
        if (!IsCounted(card.start, e)) {
            Step(s, e, i, rows);
        }
    }
    return s;
}

// The state is taken by value, so each call starts from the same point however many scores are
// tried. The index -1 marks an event that is not on the card, and the last row added is the
// event's own.
std::optional<int> After(State s, const PlannedEvent& planned, int points2,
                         std::vector<Row>& rows) {
    Step(s, AsEvent(planned, points2), -1, rows);
    return rows.back().ratingAfter;
}

}  // namespace

PlannedEvent PlannedAtAverage(std::string name, const Date& lastDay, int games, int average) {
    if (games < 1 || games > 99) {
        throw Error("Die Zahl der geplanten Partien " + std::to_string(games) +
                    " liegt nicht zwischen 1 und 99");
    }
    if (average < 1 || average > 3000) {
        throw Error("Der Gegnerschnitt " + std::to_string(average) +
                    " liegt nicht zwischen 1 und 3000");
    }
    PlannedEvent p;
    p.name = std::move(name);
    p.lastDay = lastDay;
    // Each opponent gets the average itself: 7 games at 1900 become seven ratings of 1900.
    p.opponents.assign(static_cast<std::size_t>(games), average);
    return p;
}

TargetAnswer AnswerTarget(const Card& card, const PlannedEvent& planned,
                          std::optional<int> target) {
    std::vector<Row> rows;
    const State before = StateBefore(card, planned, rows);
    TargetAnswer a;
    a.ratingBefore = before.rating;
    if (before.rating) {
        a.indexBefore = before.index;
    }
    a.rules = RuleSetForDate(planned.lastDay.year, planned.lastDay.month, planned.lastDay.day);
    a.games = static_cast<int>(planned.opponents.size());
    a.target = target;
    // The rating grows with the points; every score is tried, so the first that reaches is
    // the fewest.
    for (int w2 = 0; w2 <= 2 * a.games; ++w2) {
        std::vector<Row> scratch;
        const std::optional<int> r = After(before, planned, w2, scratch);
        // The lift row (if any) comes first: the rating to hold is the one after it.
        const std::optional<int>& start = scratch.back().ratingBefore;
        // Replaces the values set before the loop, since a lift row can change the rating the
        // event really starts from.
        if (w2 == 0) {
            a.ratingBefore = start;
            a.indexBefore = scratch.back().indexBefore;
        }
        if (w2 == 2 * a.games) {
            a.ratingAtAll = r;
        }
        if (r && start && !a.toHold && *r >= *start) {
            a.toHold = w2 / 2.0;
            a.ratingAtHold = r;
        }
        // Stays empty if no target was given or if even a full score falls short; ratingAtAll then
        // still shows the most that can be had.
        if (r && target && !a.toReach && *r >= *target) {
            a.toReach = w2 / 2.0;
            a.ratingAtReach = r;
        }
    }
    return a;
}

std::optional<int> RatingWith(const Card& card, const PlannedEvent& planned, int points2) {
    std::vector<Row> rows;
    const State before = StateBefore(card, planned, rows);
    return After(before, planned, points2, rows);
}

LateEffect LateInsertion(const Card& card, int eventIndex) {
    if (eventIndex < 0 || eventIndex >= static_cast<int>(card.events.size())) {
        throw Error("Kein solches Turnier auf der Karte");
    }
    // Works on a copy, so that the card keeps the tournament while the second chain is computed
    // without it.
    Card without = card;
    without.events.erase(without.events.begin() + eventIndex);
    const ChainResult with = EvaluateChain(card);
    const ChainResult before = EvaluateChain(without);
    LateEffect out;
    out.event = eventIndex;
    out.finalBefore = before.rating;
    out.finalAfter = with.rating;
    // Removing an event moves the later ones down by one: with event 2 taken out, event 4 of the
    // card is event 3 in the shorter chain.
    const auto withoutIndex = [&](int i) { return i > eventIndex ? i - 1 : i; };
    bool after = false;
    // Rows are compared only from the late tournament onwards, in chain order and not in card
    // order. If no row carries its index, the list stays empty.
    for (const Row& row : with.rows) {
        if (row.event == eventIndex) {
            after = true;
            continue;
        }
        if (!after || row.kind != RowKind::Event) {
            continue;
        }
        LateRow late;
        late.event = row.event;
        late.name = row.name;
        late.lastDay = row.lastDay;
        late.ratingAfter = row.ratingAfter;
        late.changeAfter = row.change;
        late.indexAfter = row.indexAfter;
        // Finds the same tournament in the chain without the late one; its values become the
        // "before" side of the row.
        for (const Row& old : before.rows) {
            if (old.kind == RowKind::Event && old.event == withoutIndex(row.event)) {
                late.ratingBefore = old.ratingAfter;
                late.changeBefore = old.change;
                late.indexBefore = old.indexAfter;
            }
        }
        out.rows.push_back(late);
    }
    return out;
}

}  // namespace pavona::card
