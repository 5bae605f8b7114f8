#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/Errors.h"
#include "engine/Fide.h"
#include "engine/Tournament.h"

namespace {

using pavona::PlayerInput;
using pavona::PlayerResult;

// The coefficient, 0 where there is none (a new player).
double K(const PlayerResult& r) {
    return r.coefficient ? r.coefficient->value : 0;
}

std::vector<int> Times(int n, int rating) {
    return std::vector<int>(static_cast<std::size_t>(n), rating);
}

struct FideCase {
    const char* what;
    std::optional<int> oldRating;
    std::vector<int> opponents;
    double points;
    int age;
    std::optional<double> kByHand;
    // expected
    double we;
    double k;
    std::optional<int> newRating;
    std::optional<int> performance;
    bool published = true;
};

// Every value worked out by hand from FIDE's tables: PD by |D| (upper ends 3, 10, 17, ...), dp by
// whole percentage (50 % 0, 57 % 50, 60 % 72, ...), K and the first rating's two draws.
TEST(FideElo, WorkedValues) {
    const std::optional<double> none;
    const std::optional<int> unrated;
    // clang-format off
    const std::vector<FideCase> cases = {
        // D 3 is the last of 0.50. 20 * 0.50 = 10. 100 %: 1997 + 800.
        {"|D| 3", 2000, {1997}, 1, 30, none, 0.50, 20, 2010, 2797},
        // D 4 is the first of 0.51. 20 * -0.51 = -10.2. 0 %: 1996 - 800.
        {"|D| 4", 2000, {1996}, 0, 30, none, 0.51, 20, 1990, 1196},
        // The weaker player: 1 - 0.51. 20 * 0.01 = 0.2 -> 0. 50 %: 2000 + 0.
        {"weaker side", 1996, {2000}, 0.5, 30, none, 0.49, 20, 1996, 2000},
        // D -35 lies in 33..39 (0.55): 0.45; 10 * 0.05 = 0.5 -> +1.
        {"half up away from zero", 2400, {2435}, 0.5, 30, none, 0.45, 10, 2401, 2435},
        // 10 * -0.05 = -0.5 -> -1.
        {"half down away from zero", 2435, {2400}, 0.5, 30, none, 0.55, 10, 2434, 2400},
        // D 649 counts as 400 (392..411: 0.92). 10 * -0.92 = -9.2 -> -9.
        {"400 rule at 2649", 2649, {2000}, 0, 30, none, 0.92, 10, 2640, 1200},
        // From 2650 D 650 counts (620..735: 0.99). 10 * -0.99 = -9.9 -> -10.
        {"no 400 rule at 2650", 2650, {2000}, 0, 30, none, 0.99, 10, 2640, 1200},
        // The 2000 player's D -650 still counts as -400: 0.08. 20 * 0.92 = 18.4 -> 18.
        {"400 rule against 2650", 2000, {2650}, 1, 30, none, 0.08, 20, 2018, 3450},
        // D 735 is the last of 0.99, 736 gives 1.00. 10 * 0.01 = 0.1 -> 0.
        {"|D| 735", 2700, {1965}, 1, 30, none, 0.99, 10, 2700, 2765},
        {"|D| 736", 2700, {1964}, 1, 30, none, 1.00, 10, 2700, 2764},
        // K 40 to the year of the 18th birthday under 2300: 40 * 0.5 = 20.
        {"K junior", 2299, {2299}, 1, 18, none, 0.50, 40, 2319, 3099},
        {"K at 19", 2299, {2299}, 1, 19, none, 0.50, 20, 2309, 3099},
        {"K junior at 2300", 2300, {2300}, 1, 18, none, 0.50, 20, 2310, 3100},
        {"K 2399", 2399, {2399}, 1, 30, none, 0.50, 20, 2409, 3199},
        {"K 2400 junior", 2400, {2400}, 1, 16, none, 0.50, 10, 2405, 3200},
        // 40 * 18 = 720 > 700: 38 * 18 = 684, 39 * 18 = 702. W - We = 10 - 9. 10/18 = 55.6 % -> 56.
        {"K 40 over 18 games", 2000, Times(18, 2000), 10, 15, none, 9.00, 38, 2038, 2043},
        // 40 * 17 = 680 stays. 9.5/17 = 55.9 % -> 56 (43).
        {"K 40 over 17 games", 2000, Times(17, 2000), 9.5, 15, none, 8.50, 40, 2040, 2043},
        // 20 * 36 = 720: 19 * 36 = 684. 19/36 = 52.8 % -> 53 (21).
        {"K 20 over 36 games", 2000, Times(36, 2000), 19, 30, none, 18.00, 19, 2019, 2021},
        // New to the list, by hand: 40 * (3.5 - 2.5). 70 %: 149.
        {"K by hand", 1700, Times(5, 1700), 3.5, 30, 40.0, 2.50, 40, 1740, 1849},
        // By hand too: 24 * 30 = 720, 23 * 30 = 690. 16/30 = 53.3 % -> 53 (21).
        {"K by hand over 30 games", 1700, Times(30, 1700), 16, 30, 40.0, 15.00, 23, 1723, 1721},
        // 49.5/50 = 99 %: 677. 20 * 50 > 700: K 14; 14 * 24.5 = 343.
        {"99 %", 2000, Times(50, 2000), 49.5, 30, none, 25.00, 14, 2343, 2677},
        // 1/8 = 12.5 % -> 13 %: -dp(87) = -322. 20 * (1 - 4) = -60.
        {"percentage half up", 2000, Times(8, 2000), 1, 30, none, 4.00, 20, 1940, 1678},
        // Rc 2000.5 + 0 -> 2001. D 0 and D -1 both 0.50.
        {"performance half up", 2000, {2000, 2001}, 1, 30, none, 1.00, 20, 2000, 2001},
        // D 75 (69..76: 0.60) twice; 12.5 * (1 - 1.20) = -2.5 -> -3. 50 %: 1925.
        {"K with a decimal by hand", 2000, {1925, 1925}, 1, 30, 12.5, 1.20, 12.5, 1997, 1925},
        {"no games", 2000, {}, 0, 30, none, 0, 20, 2000, std::nullopt},

        // First ratings: Ra over the games and two draws against 1800, score (W + 1)/(n + 2).
        // We at the first rating: D 164 0.72, 64 0.59, -36 0.45, -136 0.32, -236 0.20.
        // Ra = 14100/7 = 2014.29; 4/7 = 57.1 % -> 57 (50); 2064.29. Rc 2100, 60 %: 72.
        {"new", unrated, {1900, 2000, 2100, 2200, 2300}, 3, 30, none, 2.28, 0, 2064, 2172},
        // Ra = 15600/7 = 2228.57; 5.5/7 = 78.6 % -> 79 (230); 2458.57 -> 2200. 90 %: 366.
        // We at 2200: D -200 0.24.
        {"new cap", unrated, Times(5, 2400), 4.5, 30, none, 1.20, 0, 2200, 2766},
        // Ra = 10906/7 = 1558; 2/7 = 28.6 % -> 29: -158; 1400. Rc 1461.2, 20 %: -240 -> 1221.2.
        // We at 1400: D -61 0.42 (four times), D -62 0.41.
        {"new 1400", unrated, {1461, 1461, 1461, 1461, 1462}, 1, 30, none, 2.09, 0, 1400, 1221},
        // Ra = 10902/7 = 1557.43; -158 -> 1399.43 -> 1399, not published. Rc 1460.4 - 240.
        {"1399", unrated, {1460, 1460, 1461, 1461, 1460}, 1, 30, none, 2.08, 0, 1399, 1220, false},
        // Ra = 15604/8 = 1950.5; 4/8 = 50 %: 0; 1950.5 -> 1951. Rc 2000.67 -> 2001.
        // We at 1951: D -49 and -53 both 0.43.
        {"new .5", unrated, {2000, 2000, 2000, 2000, 2000, 2004}, 3, 30, none, 2.58, 0, 1951, 2001},
        // Ra = 13600/7 = 1942.86; 1.5/7 = 21.4 % -> 21: -230; 1712.86 -> 1713. 10 %: -366.
        // We at 1713: D -287 0.16.
        {"new from half a point", unrated, Times(5, 2000), 0.5, 30, none, 0.80, 0, 1713, 1634},
        {"new, 0 points", unrated, Times(5, 2000), 0, 30, none, 0, 0, unrated, 1200},
        {"new, 4 games", unrated, Times(4, 2000), 2, 30, none, 0, 0, unrated, 2000},
        // Ra 1800; 6/7 = 85.7 % -> 86 (309): 2109. 100 %: 1800 + 800. We at 2109: D 309 0.86.
        {"new, all won", unrated, Times(5, 1800), 5, 30, none, 4.30, 0, 2109, 2600},
    };
    // clang-format on
    for (const FideCase& c : cases) {
        PlayerInput in;
        in.oldRating = c.oldRating;
        in.opponents = c.opponents;
        in.points = c.points;
        in.age = c.age;
        in.coefficientByHand = c.kByHand;
        const PlayerResult r = pavona::EvaluateFidePlayer(in);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(r.games, static_cast<int>(c.opponents.size()));
        EXPECT_EQ(r.points, c.points);
        EXPECT_NEAR(r.expected.value_or(0), c.we, 1e-9);
        EXPECT_EQ(K(r), c.k);
        EXPECT_EQ(r.coefficient && r.coefficient->byHand,
                  c.kByHand.has_value() && c.oldRating.has_value());
        EXPECT_EQ(r.newRating, c.newRating);
        EXPECT_EQ(r.performance, c.performance);
        EXPECT_EQ(r.published, c.published);
        EXPECT_EQ(r.firstRating, !c.oldRating && c.newRating);
        if (c.oldRating) {
            ASSERT_TRUE(r.change.has_value());
            EXPECT_EQ(*r.change, *c.newRating - *c.oldRating);
        } else {
            EXPECT_FALSE(r.change.has_value());
        }
    }
}

TEST(FideElo, AverageOfTheOpponents) {
    const std::vector<int> opponents = {1900, 2000, 2150};
    PlayerInput in;
    in.oldRating = 2000;
    in.opponents = opponents;
    in.points = 1.5;
    EXPECT_NEAR(pavona::EvaluateFidePlayer(in).average, 6050.0 / 3, 1e-9);
}

TEST(FideElo, BadInputIsAnError) {
    const std::vector<int> opponents = {2000, 2000};
    PlayerInput in;
    in.oldRating = 2000;
    in.opponents = opponents;
    in.points = 2.5;
    EXPECT_THROW(pavona::EvaluateFidePlayer(in), pavona::Error);
    in.points = -0.5;
    EXPECT_THROW(pavona::EvaluateFidePlayer(in), pavona::Error);
    in.points = 1.25;
    EXPECT_THROW(pavona::EvaluateFidePlayer(in), pavona::Error);
    in.points = 1;
    in.coefficientByHand = 0;
    EXPECT_THROW(pavona::EvaluateFidePlayer(in), pavona::Error);
}

// Five rated players, G new with five games against them, H new with one.
class FideTournament : public ::testing::Test {
  protected:
    void SetUp() override {
        t.lastDay = pavona::Date{2026, 5, 10};
        Add("A", 2100, 1990);  // 36: K 20
        Add("B", 1900, 2010);  // 16: K 40
        Add("C", 2450, {});    // K 10
        Add("D", 1700, {});
        t.players.back().fideK = 40;  // new to the list
        Add("E", 2000, 2008);         // 18: K 40
        Add("G", {}, {});
        Add("H", {}, {});
        Game(0, 1, 1);  // A - B 1-0
        Game(0, 2, 0);
        Game(1, 2, 0.5);
        Game(3, 4, 1);
        Game(0, 5, 0.5);  // the rated players' games against G and H do not count
        Game(1, 5, 0);
        Game(2, 5, 1);
        Game(3, 5, 0.5);
        Game(4, 5, 0);
        Game(0, 6, 1);
        Game(5, 6, 1);
    }
    void Add(const char* name, std::optional<int> rating, std::optional<int> birthYear) {
        pavona::TournamentPlayer& p = t.players.emplace_back();
        p.startNumber = static_cast<int>(t.players.size());
        p.name = name;
        p.fideRating = rating;
        p.birthYear = birthYear;
    }
    void Game(int white, int black, double whitePoints) {
        t.players[static_cast<std::size_t>(white)].games.push_back({black, whitePoints});
        t.players[static_cast<std::size_t>(black)].games.push_back({white, 1 - whitePoints});
    }
    pavona::Tournament t;
};

TEST_F(FideTournament, EveryPlayer) {
    struct Expected {
        int games;
        double points;
        double we;
        double k;
        std::optional<int> newRating;
        std::optional<int> performance;
    };
    const Expected expected[] = {
        // A: D 200 (198..206) 0.76, D -350 (345..357) 0.11; 20 * (1 - 0.87) = 2.6 -> 3.
        //    Rc 2175, 50 %.
        {2, 1, 0.87, 20, 2103, 2175},
        // B: D -200 0.24, D -550 as -400 0.08; 40 * (0.5 - 0.32) = 7.2 -> 7.
        //    Rc 2275, 25 %: -dp(75) = -193.
        {2, 0.5, 0.32, 40, 1907, 2082},
        // C: 0.89 + 0.92; 10 * (1.5 - 1.81) = -3.1 -> -3. Rc 2000, 75 %: 193.
        {2, 1.5, 1.81, 10, 2447, 2193},
        // D: D -300 (291..302) 0.15; 40 * 0.85 = 34. Rc 2000, 100 %.
        {1, 1, 0.15, 40, 1734, 2800},
        // E: 0.85; 40 * -0.85 = -34. Rc 1700, 0 %.
        {1, 0, 0.85, 40, 1966, 900},
        // G: Ra = (10150 + 3600)/7 = 1964.29; 4/7 = 57 %: 50; 2014.29 -> 2014. Rc 2030, 60 %.
        //    We at 2014: D -86 0.38, 114 0.66, -436 as -400 0.08, 314 0.86, 14 0.52.
        {5, 3, 2.50, 0, 2014, 2102},
        // H: one game against a rated player, no first rating. 2100 - 800.
        {1, 0, 0, 0, std::nullopt, 1300},
    };
    const pavona::TournamentResult result =
        pavona::EvaluateTournament(pavona::RuleSetId::FideElo, t);
    EXPECT_EQ(result.rules, pavona::RuleSetId::FideElo);
    ASSERT_EQ(result.players.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(t.players[i].name);
        const pavona::TournamentPlayerResult& p = result.players[i];
        const Expected& e = expected[i];
        EXPECT_EQ(p.oldRating, t.players[i].fideRating);
        EXPECT_EQ(p.result.games, e.games);
        EXPECT_EQ(p.result.points, e.points);
        EXPECT_NEAR(p.result.expected.value_or(0), e.we, 1e-9);
        EXPECT_EQ(K(p.result), e.k);
        EXPECT_EQ(p.result.coefficient && p.result.coefficient->byHand, i == 3);
        EXPECT_EQ(p.result.newRating, e.newRating);
        EXPECT_EQ(p.result.performance, e.performance);
    }
    EXPECT_TRUE(result.players[5].result.firstRating);
    EXPECT_EQ(result.players[5].stage, 1);
    EXPECT_TRUE(result.players[5].leftover.empty());
    EXPECT_EQ(result.players[6].stage, 0);
    ASSERT_EQ(result.players[6].leftover.size(), 1u);
    EXPECT_EQ(result.players[6].leftover[0].opponentRating, 2100);
    EXPECT_EQ(result.players[6].leftover[0].points, 0);
}

TEST_F(FideTournament, WithoutTheLastDayNobodyCountsAsJunior) {
    t.lastDay.reset();
    const pavona::TournamentResult result =
        pavona::EvaluateTournament(pavona::RuleSetId::FideElo, t);
    EXPECT_EQ(K(result.players[1].result), 20);  // B: 20 * 0.18 = 3.6 -> 4
    EXPECT_EQ(result.players[1].result.newRating, 1904);
    EXPECT_EQ(K(result.players[3].result), 40);  // given in the file
}

// The same check and the same words as under the federation's sets.
TEST_F(FideTournament, GamesAgainstNoPlayerOfTheListAreAnError) {
    const std::pair<pavona::TournamentGame, const char*> cases[] = {
        {{7, 1}, "Spieler C: eine Partie ohne gültigen Gegner"},
        {{2, 1}, "Spieler C: eine Partie ohne gültigen Gegner"},  // against himself
        {{4, 0.25}, "Spieler C: eine Partie zählt 0, ½ oder 1 Punkt"},
    };
    t.players[2].games.emplace_back();
    for (const auto& [game, message] : cases) {
        t.players[2].games.back() = game;
        try {
            pavona::EvaluateTournament(pavona::RuleSetId::FideElo, t);
            ADD_FAILURE() << message;
        } catch (const pavona::Error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

}  // namespace
