// Chains worked by hand from the federation's rules (appendix 2.1's table, appendix 1.3's K0,
// appendix 4's lift); each expected value's working is beside it.
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "card/Chain.h"
#include "card/WhatIf.h"

namespace pavona::card {
namespace {

Event Typed(std::string name, Date last, std::vector<int> opponents, std::vector<double> points,
            std::optional<Date> first = std::nullopt) {
    Event e;
    e.name = std::move(name);
    e.lastDay = last;
    e.firstDay = first;
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        e.games.push_back({opponents[i], points[i]});
    }
    return e;
}

// W points spread as wins, a draw and losses: only the sum counts for a rated player.
Event Scored(std::string name, Date last, std::vector<int> opponents, double w,
             std::optional<Date> first = std::nullopt) {
    std::vector<double> points;
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        const double here = std::min(1.0, std::max(0.0, w));
        points.push_back(here >= 1 ? 1 : (here >= 0.5 ? 0.5 : 0));
        w -= points.back();
    }
    return Typed(std::move(name), last, std::move(opponents), points, first);
}

const std::vector<int> kOpponentsH = {1950, 1700, 1494, 1179, 1476, 1800};
const std::vector<int> kOpponentsB = {2220, 1800, 1961, 1179, 2329};

std::vector<const Row*> EventRows(const ChainResult& c) {
    std::vector<const Row*> rows;
    for (const Row& r : c.rows) {
        if (r.kind == RowKind::Event) {
            rows.push_back(&r);
        }
    }
    return rows;
}

// Player H (1300, index 77, born 1960: 66 in 2026) plays H's tournament, then B's.
// 1. The regulations' values: We 1.308, W 1 < We, b = (1300 + 800) / 2400 = 0.875, K0 28
//    (26 and over, below 2000, over 10), K 24.5, Rn = 1300 + 24.5 (1 - 1.308) = 1292.454 -> 1292.
// 2. From 1292, index 78: against 2220, 1800, 1961, 1179, 2329 the differences are -928, -508,
//    -669, 113, -1037, table values 0.001, 0.036, 0.009, 0.655, 0.000, We 0.701; W 2.5 >= We and
//    below 1600 as an adult: a = 4; K0 28, K 32.0; Rn = 1292 + 32 (2.5 - 0.701) = 1349.568 -> 1350.
TEST(Chain, ConsecutiveEventsCarryRatingAndIndex) {
    Card card;
    card.start.dwz = 1300;
    card.start.index = 77;
    card.start.birthYear = 1960;
    card.start.listDate = Date{2026, 8, 1};
    card.events.push_back(Scored("Turnier B", {2026, 10, 4}, kOpponentsB, 2.5));
    card.events.push_back(Scored("Turnier H", {2026, 9, 20}, kOpponentsH, 1));
    const ChainResult c = EvaluateChain(card);
    const auto rows = EventRows(c);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(c.rows.size(), 2u);  // no lift: the list is of July 2026 or later
    EXPECT_EQ(rows[0]->name, "Turnier H");
    EXPECT_EQ(rows[0]->number, 1);
    EXPECT_NEAR(*rows[0]->expected, 1.308, 1e-9);
    EXPECT_DOUBLE_EQ(*rows[0]->coefficient, 24.5);
    EXPECT_EQ(rows[0]->ratingAfter, 1292);
    EXPECT_EQ(rows[0]->indexAfter, 78);
    EXPECT_EQ(rows[0]->change, -8);
    EXPECT_EQ(rows[1]->ratingBefore, 1292);
    EXPECT_EQ(rows[1]->indexBefore, 78);
    EXPECT_NEAR(*rows[1]->expected, 0.701, 1e-9);
    EXPECT_DOUBLE_EQ(*rows[1]->coefficient, 32.0);
    EXPECT_EQ(rows[1]->ratingAfter, 1350);
    EXPECT_EQ(rows[1]->indexAfter, 79);
    EXPECT_EQ(c.rating, 1350);
    EXPECT_EQ(c.index, 79);
    EXPECT_TRUE(c.notices.empty());
}

// The same two tournaments ending on one day: the earlier first day goes first, and with equal
// first days the name; both rows and a notice say that the federation may order them otherwise.
TEST(Chain, EqualLastDaysByFirstDayThenName) {
    Card card;
    card.start.dwz = 1300;
    card.start.index = 77;
    card.start.birthYear = 1960;
    card.start.listDate = Date{2026, 8, 1};
    card.events.push_back(
        Scored("A Schnellturnier", {2026, 9, 20}, kOpponentsB, 2.5, Date{2026, 9, 20}));
    card.events.push_back(Scored("Z Open", {2026, 9, 20}, kOpponentsH, 1, Date{2026, 9, 12}));
    ChainResult c = EvaluateChain(card);
    auto rows = EventRows(c);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->name, "Z Open");
    EXPECT_EQ(rows[0]->ratingAfter, 1292);
    EXPECT_EQ(rows[1]->ratingAfter, 1350);
    EXPECT_TRUE(rows[0]->sameDayAsNeighbour && rows[1]->sameDayAsNeighbour);
    ASSERT_EQ(c.notices.size(), 1u);
    EXPECT_NE(c.notices[0].find("Reihenfolge kann abweichen"), std::string::npos);

    card.events[1].firstDay = Date{2026, 9, 20};
    c = EvaluateChain(card);
    rows = EventRows(c);
    EXPECT_EQ(rows[0]->name, "A Schnellturnier");
    // B's games now first, from 1300-77: differences -920, -500, -661, 121, -1029, table
    // 0.001, 0.039, 0.010, 0.666, 0.000, We 0.716; a = 4, K 32.0:
    // 1300 + 32 (2.5 - 0.716) = 1357.088 -> 1357.
    EXPECT_EQ(rows[0]->ratingAfter, 1357);
}

// Across 8 June 2026: start 1600-20 from a list of January 2026, born 1980.
// 1. 10.05.2026, rules until 7 June 2026: opponents 1650 1550 1600 1700 1500, table 0.430
//    0.570 0.500 0.362 0.638, We 2.500, W 3. E0 = 1.6^4 + 15 = 21.5536, fB 1, SBr 0, E 22;
//    Rn = 1600 + 800 (3 - 2.5) / (22 + 5) = 1614.81 -> 1615, index 21.
// 2. The lift before the first evaluation under the 2026 rules: 0.64 * 1615 + 760 = 1793.6 ->
//    1794, index stays 21.
// 3. 21.06.2026, WO 2026: opponents 1800 1850 1750 1900 1700, table 0.492 0.422 0.562 0.354
//    0.630, We 2.460, W 2 < We, 1600 and above: b 1; K0 28, K 28.0;
//    Rn = 1794 + 28 (2 - 2.46) = 1781.12 -> 1781, index 22.
TEST(Chain, LiftRowWhereEarlierRatingMeetsTheNewRules) {
    Card card;
    card.start.dwz = 1600;
    card.start.index = 20;
    card.start.birthYear = 1980;
    card.start.listDate = Date{2026, 1, 1};
    card.events.push_back(Scored("Sommeropen", {2026, 6, 21}, {1800, 1850, 1750, 1900, 1700}, 2));
    card.events.push_back(
        Scored("Frühjahrsopen", {2026, 5, 10}, {1650, 1550, 1600, 1700, 1500}, 3));
    const ChainResult c = EvaluateChain(card);
    ASSERT_EQ(c.rows.size(), 3u);
    EXPECT_EQ(c.rows[0].kind, RowKind::Event);
    EXPECT_FALSE(Info(c.rows[0].rules).lift);
    EXPECT_DOUBLE_EQ(*c.rows[0].coefficient, 22);
    EXPECT_EQ(c.rows[0].ratingAfter, 1615);
    EXPECT_EQ(c.rows[1].kind, RowKind::Lift);
    EXPECT_EQ(c.rows[1].ratingBefore, 1615);
    EXPECT_EQ(c.rows[1].ratingAfter, 1794);
    EXPECT_EQ(c.rows[1].indexAfter, 21);
    EXPECT_EQ(c.rows[1].number, 0);
    EXPECT_EQ(c.rows[2].ratingBefore, 1794);
    EXPECT_NEAR(*c.rows[2].expected, 2.46, 1e-9);
    EXPECT_EQ(c.rows[2].ratingAfter, 1781);
    EXPECT_EQ(c.rows[2].indexAfter, 22);
    EXPECT_EQ(c.rows[2].number, 2);
    // Lifted once: a third event under the 2026 rules has no second lift row.
    card.events.push_back(Scored("Herbstopen", {2026, 9, 6}, {1781, 1781, 1781, 1781, 1781}, 2.5));
    EXPECT_EQ(EvaluateChain(card).rows.size(), 4u);
}

// A new player. 05.07.2026: three games (1500: 1, 1600: 0, 1700: ½) give no first rating (five
// are needed); they are carried. 13.09.2026: three more (1550: 0, 1650: ½, 1450: 1), six in
// all, 3 points: Rc = 9450 / 6 = 1575, start 1575 + D(0.5) = 1575; at 1575 the differences
// are ±75, ±25, ±125 in pairs, We 3.000 = W, so the iteration stops at Ri 1575; corrected
// 1575 + 0.08 (2000 - 1575) = 1609, index 1.
TEST(Chain, NewPlayerFirstRatingFromCarriedGames) {
    Card card;
    card.start.birthYear = 1990;
    card.events.push_back(Typed("Vereinsblitz", {2026, 7, 5}, {1500, 1600, 1700}, {1, 0, 0.5}));
    card.events.push_back(
        Typed("Stadtmeisterschaft", {2026, 9, 13}, {1550, 1650, 1450}, {0, 0.5, 1}));
    ChainResult c = EvaluateChain(card);
    ASSERT_EQ(c.rows.size(), 2u);
    EXPECT_FALSE(c.rows[0].ratingAfter);
    EXPECT_EQ(c.rows[0].leftoverAfter, 3);
    EXPECT_EQ(c.rows[1].games, 6);
    EXPECT_DOUBLE_EQ(c.rows[1].points, 3);
    EXPECT_EQ(c.rows[1].performance, 1575);
    EXPECT_TRUE(c.rows[1].firstRating);
    EXPECT_EQ(c.rows[1].ratingAfter, 1609);
    EXPECT_EQ(c.rows[1].indexAfter, 1);
    EXPECT_EQ(c.rows[1].leftoverAfter, 0);

    // Two years after the first tournament its games are gone: three games, no first rating.
    card.events[1].lastDay = Date{2028, 7, 5};
    c = EvaluateChain(card);
    EXPECT_EQ(c.rows[1].leftoverDropped, 3);
    EXPECT_FALSE(c.rows[1].ratingAfter);
    EXPECT_EQ(c.leftover.size(), 3u);
    // A day earlier they still count.
    card.events[1].lastDay = Date{2028, 7, 4};
    EXPECT_EQ(EvaluateChain(card).rating, 1609);
}

// A new player's carried games from before 8 June 2026 are lifted with the scale. 10.05.2026
// (rules until 7 June 2026): 1500: 1, 1600: 0, 1700: ½, three games, no first rating. The lift
// before 13.09.2026: 0.64 R + 760 gives 1720, 1784, 1848. Then 1752: 0, 1816: ½, 1688: 1; six
// games, 3 points, Rc = 10608 / 6 = 1768; at 1768 the differences are ±48, ±16, ±80 in pairs,
// We 3.000 = W, Ri 1768; corrected 1768 + 0.08 (2000 - 1768) = 1786.56 -> 1787.
TEST(Chain, CarriedGamesAreLifted) {
    Card card;
    card.start.birthYear = 1990;
    card.events.push_back(Typed("Mai", {2026, 5, 10}, {1500, 1600, 1700}, {1, 0, 0.5}));
    card.events.push_back(Typed("September", {2026, 9, 13}, {1752, 1816, 1688}, {0, 0.5, 1}));
    const ChainResult c = EvaluateChain(card);
    ASSERT_EQ(c.rows.size(), 3u);
    EXPECT_EQ(c.rows[1].kind, RowKind::Lift);
    EXPECT_FALSE(c.rows[1].ratingAfter);
    EXPECT_EQ(c.rows[1].leftoverAfter, 3);
    EXPECT_EQ(c.rows[2].performance, 1768);
    EXPECT_EQ(c.rows[2].ratingAfter, 1787);
}

// Start 1600-20, born 1980, list of August 2026; A (20.09.2026) and B (18.10.2026) pending, then
// L (06.09.2026) submitted late, before both (all WO 2026, K0 28, no a or b at 1600 and above).
// Without L: A 1800 1850 1750 1900 1700, W 2, We 1.232, 1600 + 28 (2 - 1.232) = 1621.504 -> 1622;
//   B 1500 1450 1550 1600 1650, W 3, We 2.987 (at 1622), 1622 + 28 * 0.013 = 1622.364 -> 1622.
// With L: L 1400 1450 1500 1350 1550, W 4, We 3.482, 1600 + 28 * 0.518 = 1614.504 -> 1615;
//   A at 1615-21: We 1.316, 1615 + 28 * 0.684 = 1634.152 -> 1634;
//   B at 1634-22: We 3.066, 1634 - 28 * 0.066 = 1632.152 -> 1632.
Card LateCard() {
    Card card;
    card.start.dwz = 1600;
    card.start.index = 20;
    card.start.birthYear = 1980;
    card.start.listDate = Date{2026, 8, 1};
    card.events.push_back(Scored("A", {2026, 9, 20}, {1800, 1850, 1750, 1900, 1700}, 2));
    card.events.push_back(Scored("B", {2026, 10, 18}, {1500, 1450, 1550, 1600, 1650}, 3));
    card.events.push_back(Scored("L", {2026, 9, 6}, {1400, 1450, 1500, 1350, 1550}, 4));
    card.events[2].late = true;
    return card;
}

TEST(Chain, LateEventChangesEveryLaterRow) {
    const LateEffect late = LateInsertion(LateCard(), 2);
    ASSERT_EQ(late.rows.size(), 2u);
    EXPECT_EQ(late.rows[0].name, "A");
    EXPECT_EQ(late.rows[0].ratingBefore, 1622);
    EXPECT_EQ(late.rows[0].ratingAfter, 1634);
    EXPECT_EQ(late.rows[0].indexBefore, 21);
    EXPECT_EQ(late.rows[0].indexAfter, 22);
    EXPECT_EQ(late.rows[1].ratingBefore, 1622);
    EXPECT_EQ(late.rows[1].changeBefore, 0);
    EXPECT_EQ(late.rows[1].ratingAfter, 1632);
    EXPECT_EQ(late.rows[1].changeAfter, -2);
    EXPECT_EQ(late.finalBefore, 1622);
    EXPECT_EQ(late.finalAfter, 1632);
}

// After A and B (1622-22), a planned tournament on 15.11.2026 of five games at 1622: table
// values 0.5 each, We 2.5, K 28.0 either way (1600 and above), Rn = 1622 + 28 (W - 2.5):
// 3.5 points give 1650 exactly, 3 give 1636; 2.5 hold 1622, 2 give 1608.
TEST(Chain, TargetIsTheFewestPoints) {
    Card card = LateCard();
    card.events.pop_back();
    const PlannedEvent planned = PlannedAtAverage("Pokal", {2026, 11, 15}, 5, 1622);
    const TargetAnswer a = AnswerTarget(card, planned, 1650);
    EXPECT_EQ(a.ratingBefore, 1622);
    EXPECT_EQ(a.indexBefore, 22);
    ASSERT_TRUE(a.toReach && a.toHold);
    EXPECT_DOUBLE_EQ(*a.toReach, 3.5);
    EXPECT_EQ(a.ratingAtReach, 1650);
    EXPECT_DOUBLE_EQ(*a.toHold, 2.5);
    // Minimal: half a point less misses each.
    EXPECT_LT(*RatingWith(card, planned, static_cast<int>(*a.toReach * 2) - 1), 1650);
    EXPECT_LT(*RatingWith(card, planned, static_cast<int>(*a.toHold * 2) - 1), 1622);
    EXPECT_EQ(RatingWith(card, planned, 4), 1608);
    // Out of reach: every game won gives 1622 + 28 * 2.5 = 1692.
    const TargetAnswer far = AnswerTarget(card, planned, 1700);
    EXPECT_FALSE(far.toReach);
    EXPECT_EQ(far.ratingAtAll, 1692);
}

// A planned tournament counts after every pending event before it, and before the later ones.
TEST(Chain, TargetBetweenPendingEvents) {
    Card card = LateCard();
    card.events.pop_back();
    // Between A (1622-21 after it) and B: five games at 1622, 2.5 points hold 1622.
    const TargetAnswer a = AnswerTarget(card, PlannedAtAverage("X", {2026, 10, 1}, 5, 1622), 1622);
    EXPECT_EQ(a.ratingBefore, 1622);
    EXPECT_EQ(a.indexBefore, 21);
    EXPECT_DOUBLE_EQ(*a.toReach, 2.5);
}

TEST(Chain, CountedEventsAndStartValues) {
    Card card = LateCard();
    card.start.lastEvaluation = Date{2026, 9, 20};  // A is in the start already
    ChainResult c = EvaluateChain(card);
    ASSERT_EQ(c.rows.size(), 3u);
    EXPECT_EQ(c.rows[1].kind, RowKind::Counted);
    EXPECT_EQ(c.rows[1].name, "A");
    EXPECT_EQ(c.rows[0].name, "L");
    EXPECT_EQ(c.rows[0].kind, RowKind::Counted);
    // B alone from 1600-20: 1500 1450 1550 1600 1650 give 0.638 0.702 0.570 0.500 0.430,
    // We 2.840, 1600 + 28 * 0.16 = 1604.48 -> 1604.
    EXPECT_EQ(c.rows[2].ratingAfter, 1604);
    card.events[0].state = EventState::Pending;
    EXPECT_EQ(EventRows(EvaluateChain(card)).size(), 2u);

    // A FIDE rating as the start of a player without DWZ carries the index 6.
    Card fide;
    fide.start.dwz = 1900;
    fide.start.fromFide = true;
    fide.start.birthYear = 1980;
    fide.events.push_back(Scored("X", {2026, 9, 6}, {1900, 1900, 1900, 1900, 1900}, 2.5));
    c = EvaluateChain(fide);
    EXPECT_EQ(c.rows[0].indexBefore, 6);
    EXPECT_EQ(c.index, 7);
}

TEST(Chain, BadInputIsRefused) {
    const auto refused = [](const Card& card, std::string_view text) {
        try {
            EvaluateChain(card);
            ADD_FAILURE() << "nicht abgelehnt: " << text;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
    };
    Card card;
    card.start.index = 45;
    refused(card, "aber keine DWZ");
    card.start.dwz = 1850;
    card.start.index.reset();
    refused(card, "fehlt der Index");
    card.start.index = 45;
    card.events.push_back(Scored("Ohne Datum", {2026, 9, 6}, {1900}, 1));
    card.events[0].lastDay.reset();
    refused(card, "„Ohne Datum“ hat kein Datum");
}

TEST(Chain, WeeksOfLastEvaluation) {
    EXPECT_EQ(DayNumber(*SundayOfWeek(202611)), 20260315);
    EXPECT_EQ(DayNumber(*SundayOfWeek(202601)), 20260104);
    EXPECT_EQ(DayNumber(*SundayOfWeek(202053)), 20210103);
    EXPECT_EQ(DayNumber(*SundayOfWeek(202653)), 20270103);
    EXPECT_FALSE(SundayOfWeek(202553));
    EXPECT_FALSE(SundayOfWeek(202600));
}

}  // namespace
}  // namespace pavona::card
