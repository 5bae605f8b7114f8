#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Classic.h"
#include "engine/Errors.h"
#include "engine/Tournament.h"

namespace {

using namespace pavona;

// A tournament built game by game; each game goes into both players' lists.
struct Builder {
    Tournament t;
    int Add(std::string name, std::optional<int> dwz, int birthYear = 1980, int index = 20) {
        TournamentPlayer p;
        p.startNumber = static_cast<int>(t.players.size()) + 1;
        p.name = std::move(name);
        p.dwz = dwz;
        p.index = index;
        p.birthYear = birthYear;
        t.players.push_back(std::move(p));
        return static_cast<int>(t.players.size()) - 1;
    }
    void Game(int a, int b, double pointsOfA) {
        t.players[static_cast<std::size_t>(a)].games.push_back({b, pointsOfA});
        t.players[static_cast<std::size_t>(b)].games.push_back({a, 1 - pointsOfA});
    }
};

// Player H of the regulations' example: his opponents are rated players who played only him.
TEST(DwzTournament, PlayerHOfTheRegulations) {
    Builder b;
    b.t.lastDay = Date{2026, 6, 21};
    const int h = b.Add("H", 1300, 1960, 77);
    const std::pair<int, double> games[] = {{1950, 0}, {1700, 0}, {1494, 0},
                                            {1179, 1}, {1476, 0}, {1800, 0}};
    for (auto [rating, points] : games) {
        b.Game(h, b.Add("Gegner", rating), points);
    }
    const TournamentResult r = EvaluateTournament(RuleSetId::Wo2026, b.t);
    const PlayerResult& hr = r.players[static_cast<std::size_t>(h)].result;
    EXPECT_EQ(hr.games, 6);
    EXPECT_DOUBLE_EQ(*hr.expected, 1.308);
    EXPECT_DOUBLE_EQ(hr.coefficient->value, 24.5);
    EXPECT_EQ(hr.newRating, 1292);
}

// A round robin of five rated players A-E (adults, index 20) and two new players N1, N2, and a
// new player N3 who left after four games against A-D. Row's score:
//
//        A    B    C    D    E    N1   N2   N3
//   A    -    1    1    ½    0    1    1    1
//   B    0    -    ½    1    0    ½    1    0
//   C    0    ½    -    ½    0    0    1    ½
//   D    ½    0    ½    -    0    0    1    ½
//   E    1    1    1    1    -    0    1
//   N1   0    ½    1    1    1    -    0
//   N2   0    0    0    0    0    1    -
//
// Derived from the rules, with P(D) = Phi(|D| / 282.84) to 3 decimals and D(p) = 282.84 *
// PhiInverse(p), both rounded half up:
// - N3: 4 games, no first rating; his games count for nobody and are kept for later.
// - Stage 1: N1, 3.5 of 5 against A-E, Rc 1600, start 1600 + D(0.7) = 1600 + 148 = 1748.
//   N2 has 0 of 5 against rated players: no stage 1. Stage 2 with N1 at 1748: 1 of 6,
//   Rc 1624.67, start 1625 + D(0.167) = 1625 - 273 = 1352.
// - Joint steps (N1, N2): 1748/1352, -71/-56, -31/-31, -15/-18, -6/-10, -4/-5, -1/-4, -1/-1,
//   -1/-1, 0/-1, 0/0: Ri 1618 and 1225 after nine steps (the tenth changes nothing).
// WO 2026: first ratings 1618 + 0.08 * 382 = 1648.56 -> 1649 and 1225 + 0.08 * 775 = 1287.
//   E's performance against A-D, N1 1649, N2 1287 with 5 of 6 points: 1987, more than 300
//   above 1200, so A-D count him at 1987; the new players' iteration is not run again.
//   A: W 4.5, We 5.069, K 25 -> 2000 + 25 * (-0.569) = 1985.8 -> 1986
//   B: W 3, We 3.843, K 28 -> 1776;  C: W 2, We 2.462, K 28 -> 1587
//   D: W 2, We 1.199, K 28 + 4 -> 1425.6 -> 1426;  E: W 5, We 0.773, K 32 -> 1335.3 -> 1335
// WO bis: first ratings 1618 and 1225 uncorrected; E's performance against them is 1981,
//   special. The iteration again with E at 1981: N1 starts at 1756 + D(0.7) = 1904, N2 at
//   1781 + D(0.167) = 1508, ending at 1784 and 1415 after eight steps.
//   A: W 4.5, We 4.949, E 30 -> 2000 + 800 * (-0.449) / 36 = 1990.0
//   B: We 3.618, E 25 -> 1784;  C: We 2.169, E 22 -> 1595;  D: We 0.922, E 19 -> 1434
//   E: We 0.581, E 17 -> 1200 + 800 * 4.419 / 23 = 1353.7 -> 1354
class RoundRobin : public ::testing::Test {
  protected:
    void SetUp() override {
        b.t.lastDay = Date{2026, 7, 1};
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            ids.push_back(b.Add(name, 2000 - 200 * static_cast<int>(ids.size())));
        }
        ids.push_back(b.Add("N1", std::nullopt, 1990));
        ids.push_back(b.Add("N2", std::nullopt, 2000));
        const double scores[7][7] = {
            {-1, 1, 1, 0.5, 0, 1, 1},   {0, -1, 0.5, 1, 0, 0.5, 1}, {0, 0.5, -1, 0.5, 0, 0, 1},
            {0.5, 0, 0.5, -1, 0, 0, 1}, {1, 1, 1, 1, -1, 0, 1},     {0, 0.5, 1, 1, 1, -1, 0},
            {0, 0, 0, 0, 0, 1, -1},
        };
        for (int i = 0; i < 7; ++i) {
            for (int j = i + 1; j < 7; ++j) {
                b.Game(ids[i], ids[j], scores[i][j]);
            }
        }
        n3 = b.Add("N3", std::nullopt);
        const double n3Scores[4] = {0, 1, 0.5, 0.5};
        for (int j = 0; j < 4; ++j) {
            b.Game(n3, ids[j], n3Scores[j]);
        }
    }
    const TournamentPlayerResult& Of(const TournamentResult& r, int i) const {
        return r.players[static_cast<std::size_t>(i)];
    }
    Builder b;
    std::vector<int> ids;
    int n3 = 0;
};

TEST_F(RoundRobin, Wo2026) {
    const TournamentResult r = EvaluateTournament(RuleSetId::Wo2026, b.t);
    EXPECT_EQ(r.rules, RuleSetId::Wo2026);
    const TournamentPlayerResult& n1 = Of(r, ids[5]);
    const TournamentPlayerResult& n2 = Of(r, ids[6]);
    EXPECT_EQ(n1.stage, 1);
    EXPECT_EQ(n2.stage, 2);
    EXPECT_EQ(n1.startValue, 1748);
    EXPECT_EQ(n2.startValue, 1352);
    EXPECT_EQ(r.iterationSteps, 9);
    EXPECT_FALSE(r.iterationCycled);
    EXPECT_EQ(n1.result.performance, 1618);
    EXPECT_EQ(n2.result.performance, 1225);
    EXPECT_EQ(n1.result.newRating, 1649);
    EXPECT_EQ(n2.result.newRating, 1287);
    EXPECT_TRUE(n1.result.firstRating);
    EXPECT_EQ(n1.result.games, 6);
    EXPECT_EQ(n2.result.points, 1);
    // N1's average as his iteration saw it: E at R0, N2 at his estimate 1225.
    EXPECT_DOUBLE_EQ(n1.result.average, (2000 + 1800 + 1600 + 1400 + 1200 + 1225) / 6.0);

    const TournamentPlayerResult& e = Of(r, ids[4]);
    EXPECT_TRUE(e.special);
    EXPECT_EQ(e.result.performance, 1987);
    const int expected[5] = {1986, 1776, 1587, 1426, 1335};
    const double we[5] = {5.069, 3.843, 2.462, 1.199, 0.773};
    for (int k = 0; k < 5; ++k) {
        const TournamentPlayerResult& p = Of(r, ids[k]);
        EXPECT_EQ(p.result.newRating, expected[k]) << k;
        EXPECT_NEAR(*p.result.expected, we[k], 1e-12) << k;
        EXPECT_EQ(p.result.games, 6) << k;  // N3's game does not count
        EXPECT_EQ(p.special, k == 4) << k;
        EXPECT_EQ(p.oldRating, 2000 - 200 * k);
    }
    EXPECT_DOUBLE_EQ(Of(r, ids[3]).result.coefficient->value, 32.0);

    const TournamentPlayerResult& left = Of(r, n3);
    EXPECT_EQ(left.stage, 0);
    EXPECT_FALSE(left.result.newRating);
    ASSERT_EQ(left.leftover.size(), 4u);
    EXPECT_EQ(left.leftover[1].opponentRating, 1800);
    EXPECT_EQ(left.leftover[1].points, 1);
}

TEST_F(RoundRobin, WoBis2026RunsTheNewPlayersAgain) {
    const TournamentResult r = EvaluateTournament(RuleSetId::WoBis2026, b.t);
    EXPECT_EQ(Of(r, ids[5]).startValue, 1904);
    EXPECT_EQ(Of(r, ids[6]).startValue, 1508);
    EXPECT_EQ(r.iterationSteps, 8);
    EXPECT_EQ(Of(r, ids[5]).result.newRating, 1784);
    EXPECT_EQ(Of(r, ids[6]).result.newRating, 1415);
    EXPECT_TRUE(Of(r, ids[4]).special);
    EXPECT_EQ(Of(r, ids[4]).result.performance, 1981);
    // Here the new players' iteration counted E at his performance; N2's estimate is 1415.
    EXPECT_DOUBLE_EQ(Of(r, ids[5]).result.average, (2000 + 1800 + 1600 + 1400 + 1981 + 1415) / 6.0);
    const int expected[5] = {1990, 1784, 1595, 1434, 1354};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Of(r, ids[k]).result.newRating, expected[k]) << k;
    }
}

// N3's four games and one leftover game from earlier reach the five of a first rating.
TEST_F(RoundRobin, LeftoverGamesCountAndTheLiftAppliesToThem) {
    b.t.players[static_cast<std::size_t>(n3)].leftover.push_back({1500, 0.5});
    const TournamentResult r = EvaluateTournament(RuleSetId::Wo2026, b.t);
    EXPECT_EQ(Of(r, n3).stage, 1);
    EXPECT_TRUE(Of(r, n3).result.newRating);
    EXPECT_EQ(Of(r, n3).result.games, 5);
    EXPECT_EQ(Of(r, ids[0]).result.games, 7);  // now A's game against N3 counts

    // Lifted: A-E become 2040, 1912, 1784, 1656, 1528; the leftover game 1500 -> 1720.
    const TournamentResult lifted = EvaluateTournament(RuleSetId::Wo2026, b.t, {.lift = true});
    EXPECT_EQ(Of(lifted, ids[4]).oldRating, 1528);
    EXPECT_EQ(Of(lifted, ids[1]).oldRating, 1912);
    EXPECT_DOUBLE_EQ(Of(lifted, n3).result.average, (2040 + 1912 + 1784 + 1656 + 1720) / 5.0);
}

// Under WO 2026 a new player with no point against rated players and no stage-2 game keeps his
// games; under the rules until 7 June 2026 100 % gives no first rating either.
TEST(DwzTournament, FirstRatingRefused) {
    for (RuleSetId rules : {RuleSetId::Wo2026, RuleSetId::WoBis2026}) {
        Builder b;
        b.t.lastDay = Date{2026, 3, 1};
        const int zero = b.Add("Null", std::nullopt);
        const int full = b.Add("Voll", std::nullopt);
        for (int k = 0; k < 5; ++k) {
            const int o = b.Add("R", 1500 + 50 * k);
            b.Game(zero, o, 0);
            b.Game(full, o, 1);
        }
        const TournamentResult r = EvaluateTournament(rules, b.t);
        EXPECT_FALSE(r.players[0].result.newRating);
        EXPECT_EQ(r.players[0].leftover.size(), 5u);
        EXPECT_EQ(r.players[1].result.newRating.has_value(), rules == RuleSetId::Wo2026);
        // Rated players' games against a new player without a first rating do not count.
        EXPECT_EQ(r.players[2].result.games, rules == RuleSetId::Wo2026 ? 1 : 0);
    }
}

TEST(DwzTournament, KlassischCountsNewPlayersAtTheirFirstRating) {
    Builder b;
    const int n = b.Add("Neu", std::nullopt);
    const int a = b.Add("A", 1700);
    const int c = b.Add("C", 1900);
    b.Game(n, a, 1);
    b.Game(n, c, 0.5);
    b.Game(a, c, 0.5);
    const TournamentResult r = EvaluateTournament(RuleSetId::Klassisch, b.t);
    EXPECT_EQ(r.rules, RuleSetId::Klassisch);
    // The classic first rating of 1.5 of 2 against 1700 and 1900 ...
    CalcState s;
    s.Gegner[1] = 1700;
    s.Gegner[2] = 1900;
    s.Punkte = 1.5;
    s.PunkteManuell = true;
    FirstRating(s);
    const auto first = static_cast<int>(std::lround(s.DwzNeu));
    EXPECT_EQ(r.players[0].result.newRating, first);
    EXPECT_EQ(r.players[0].stage, 1);
    // ... is what A's game against him counts with.
    EXPECT_EQ(r.players[1].result.games, 2);
    EXPECT_NEAR(r.players[1].result.average, (first + 1900) / 2.0, 1e-9);
}

// A round robin of A-E (2000, 1800, 1600, 1400, 1200; born 1980, index 20) and the new player
// N, who wins all five games. Row's score:
//
//        A    B    C    D    E    N
//   A    -    1    ½    1    1    0
//   B    0    -    1    ½    1    0
//   C    ½    0    -    1    ½    0
//   D    0    ½    0    -    1    0
//   E    0    0    ½    0    -    0
//
// Worked from the rules (WO 2026): N's start is over his real games, Rc 1600 + D(1.000) =
// 1600 + 729 = 2329. Each step adds D(0.5 + (5.5 - We) / 6), We over the five games and the
// fictitious draw against Rc 1600: 2329, 2289, 2255, 2227, 2204, 2186, 2172, 2162, 2154, 2148,
// 2144, 2141, 2139, 2138, 2137, 2136, 2135, then a step of 0: Ri 2135 after 16 steps, which
// stays as his first rating (2000 and over). (With the draw in the start, 1600 + D(0.917) =
// 1992, the steps would stop at 2134.) No rated player's performance is 300 above his R0.
//   A: W 3.5, We 0.760 + 0.921 + 0.983 + 0.998 + 0.317 (N at 2135) = 3.979, K 25,
//      2000 + 25 * (-0.479) = 1988.0 -> 1988
//   B: W 2.5, We 3.022, K 28 -> 1785;  C: W 2, We 2.029, K 28 -> 1599
//   D: W 1.5, We 1.101, K 28 + 4 -> 1412.8 -> 1413;  E: W 0.5, We 0.338, K 32 -> 1205
TEST(DwzTournament, NewPlayerAtAllPointsInARoundRobin) {
    Builder b;
    b.t.lastDay = Date{2026, 7, 1};
    std::vector<int> ids;
    for (int k = 0; k < 5; ++k) {
        ids.push_back(b.Add(std::string(1, static_cast<char>('A' + k)), 2000 - 200 * k));
    }
    const int n = b.Add("N", std::nullopt, 2000);
    const double scores[5][5] = {
        {-1, 1, 0.5, 1, 1}, {0, -1, 1, 0.5, 1}, {0.5, 0, -1, 1, 0.5}, {0, 0.5, 0, -1, 1}, {},
    };
    for (int i = 0; i < 5; ++i) {
        for (int j = i + 1; j < 5; ++j) {
            b.Game(ids[static_cast<std::size_t>(i)], ids[static_cast<std::size_t>(j)],
                   scores[i][j]);
        }
        b.Game(n, ids[static_cast<std::size_t>(i)], 1);
    }
    const TournamentResult r = EvaluateTournament(RuleSetId::Wo2026, b.t);
    const TournamentPlayerResult& np = r.players[static_cast<std::size_t>(n)];
    EXPECT_EQ(np.startValue, 2329);
    EXPECT_EQ(r.iterationSteps, 16);
    EXPECT_EQ(np.result.performance, 2135);
    EXPECT_EQ(np.result.newRating, 2135);
    const int expected[5] = {1988, 1785, 1599, 1413, 1205};
    const double we[5] = {3.979, 3.022, 2.029, 1.101, 0.338};
    for (std::size_t k = 0; k < 5; ++k) {
        const TournamentPlayerResult& p = r.players[static_cast<std::size_t>(ids[k])];
        EXPECT_FALSE(p.special) << k;
        EXPECT_NEAR(*p.result.expected, we[k], 1e-12) << k;
        EXPECT_EQ(p.result.newRating, expected[k]) << k;
    }
}

// Player B of the regulations (2100, index 55, age 22; W 2.5 against 2220, 1800, 1961, 1179,
// 2329, We 3.088) meets two new players whose first ratings are those two values:
// - X wins against B and 1650, 1800, 2050, 1800 (Rc 1880): start 1880 + 729 = 2609, Ri 2329
//   after 16 steps, which stays. (With the draw in the start, 2272, the steps stop at 2327, and
//   B's We would be 3.090.)
// - Y scores 2.5 against B (0), 1000 (1), 900 (½), 950 (1), 1200 (0), Rc 1230: start 1230 +
//   D(0.5) = 1230, Ri 1108 after 5 steps; 1108 + 0.08 * 892 = 1179.36 -> 1179.
TEST(DwzTournament, PlayerBAgainstTwoNewPlayers) {
    Builder b;
    b.t.lastDay = Date{2026, 7, 1};
    const int pb = b.Add("B", 2100, 2004, 55);
    const int x = b.Add("X", std::nullopt);
    const int y = b.Add("Y", std::nullopt);
    const std::pair<int, double> bGames[] = {{2220, 0.5}, {1800, 1}, {1961, 0}};
    for (auto [rating, points] : bGames) {
        b.Game(pb, b.Add("Gegner", rating), points);
    }
    b.Game(pb, x, 0);
    b.Game(pb, y, 1);
    for (int rating : {1650, 1800, 2050, 1800}) {
        b.Game(x, b.Add("Gegner", rating), 1);
    }
    const std::pair<int, double> yGames[] = {{1000, 1}, {900, 0.5}, {950, 1}, {1200, 0}};
    for (auto [rating, points] : yGames) {
        b.Game(y, b.Add("Gegner", rating), points);
    }
    const TournamentResult r = EvaluateTournament(RuleSetId::Wo2026, b.t);
    EXPECT_EQ(r.players[static_cast<std::size_t>(x)].startValue, 2609);
    EXPECT_EQ(r.players[static_cast<std::size_t>(x)].result.newRating, 2329);
    EXPECT_EQ(r.players[static_cast<std::size_t>(y)].result.newRating, 1179);
    const PlayerResult& br = r.players[static_cast<std::size_t>(pb)].result;
    EXPECT_EQ(br.games, 5);
    EXPECT_NEAR(*br.expected, 3.088, 1e-12);
    EXPECT_DOUBLE_EQ(br.coefficient->value, 32.0);
    EXPECT_EQ(br.newRating, 2081);
}

// The engine reads no clock: without a last day the caller's year counts, and without either a
// player counts as an adult, as without a birth year. Here a junior of 2010 (16 in 2026) wins
// against a player of his rating: K0 32 (index 20, up to 25), a = (2000 - 1400) / 30 = 20, K 52;
// as an adult K0 28, a 4, K 32.
TEST(DwzTournament, TheAgeGoesByTheCallersYear) {
    Builder b;
    const int junior = b.Add("Jung", 1400, 2010, 20);
    b.Game(junior, b.Add("Alt", 1400), 1);
    b.t.lastDay = Date{2026, 7, 1};
    const TournamentResult dated = EvaluateTournament(RuleSetId::Wo2026, b.t);
    b.t.lastDay.reset();
    const TournamentResult given = EvaluateTournament(RuleSetId::Wo2026, b.t, {.year = 2026});
    const TournamentResult none = EvaluateTournament(RuleSetId::Wo2026, b.t);
    b.t.players[0].birthYear.reset();
    const TournamentResult adult = EvaluateTournament(RuleSetId::Wo2026, b.t, {.year = 2026});
    const auto k = [junior](const TournamentResult& r) {
        return r.players[static_cast<std::size_t>(junior)].result.coefficient->value;
    };
    EXPECT_DOUBLE_EQ(k(dated), 52.0);
    EXPECT_DOUBLE_EQ(k(given), k(dated));
    EXPECT_DOUBLE_EQ(k(none), k(adult));
    EXPECT_DOUBLE_EQ(k(adult), 32.0);
}

TEST(DwzTournament, InconsistentInputIsRefused) {
    struct Case {
        int opponent;
        double points;
        const char* message;
    };
    const Case cases[] = {
        {5, 1, "Spieler Eins: eine Partie ohne gültigen Gegner"},
        {-1, 1, "Spieler Eins: eine Partie ohne gültigen Gegner"},
        {0, 1, "Spieler Eins: eine Partie ohne gültigen Gegner"},
        {1, 0.25, "Spieler Eins: eine Partie zählt 0, ½ oder 1 Punkt"},
    };
    // The same words whatever the set.
    for (const RuleSetInfo& info : RuleSets()) {
        for (const Case& c : cases) {
            Builder b;
            b.Add("Eins", 1500);
            b.Add("Zwei", 1600);
            b.t.players[0].games.push_back({c.opponent, c.points});
            try {
                EvaluateTournament(info.id, b.t);
                ADD_FAILURE() << info.key << ": " << c.message;
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), c.message) << info.key;
            }
        }
    }
}

}  // namespace
