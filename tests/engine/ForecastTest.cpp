#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "engine/Forecast.h"
#include "engine/PlayerDetail.h"
#include "engine/Tournament.h"

namespace {

using namespace pavona;

// Players H and B of the regulations' example (WO 2026), in a tournament of more rounds than
// they have played. H: R0 1300, index 77, age 66, W = 1 against 1950 1700 1494 1179 1476 1800,
// We = 1.308, W < We: b = 0.875, K = 28 * 0.875 = 24.5. The three rounds left are counted at
// his opponents' average so far, 9599 / 6 -> 1600: P(-300) = 1 - 0.856 = 0.144 each.
const std::vector<int> kOpponentsOfH = {1950, 1700, 1494, 1179, 1476, 1800};

struct Case {
    const char* what;
    int oldRating;
    int index;
    int age;
    std::vector<int> played;
    double points;
    std::vector<int> remaining;
    std::optional<int> target;
    std::optional<int> newRating;
    std::optional<double> toHold;
    std::optional<double> toReach;
    int atAverage = 0;
};

class ForecastCase : public ::testing::TestWithParam<Case> {};

TEST_P(ForecastCase, WorkedFromTheRules) {
    const Case& c = GetParam();
    ForecastInput in;
    in.rules = RuleSetId::Wo2026;
    in.oldRating = c.oldRating;
    in.index = c.index;
    in.age = c.age;
    in.played = c.played;
    in.points = c.points;
    in.remaining = c.remaining;
    in.remainingAtAverage = c.atAverage;
    const Forecast f = ForecastPlayer(in, c.target);
    EXPECT_EQ(f.newRating, c.newRating);
    EXPECT_EQ(f.pointsToHold, c.toHold);
    EXPECT_EQ(f.pointsToReach, c.toReach);
}

INSTANTIATE_TEST_SUITE_P(
    Wo2026, ForecastCase,
    ::testing::Values(
        // Remaining games at expectation leave W - We = -0.308: 1300 + 24.5 * -0.308 -> 1292.
        // We over all nine games 1.308 + 0.432 = 1.740. One more point: W = 2 >= We, so a = 4,
        // b = 1, K = 32: 1300 + 32 * 0.26 = 1308.32 -> 1308 holds; half a point gives
        // 1300 + 24.5 * -0.24 = 1294.12 -> 1294, does not. 1310 needs 1.5: 1300 + 32 * 0.76
        // = 1324.32.
        Case{"H with three rounds left",
             1300,
             77,
             66,
             kOpponentsOfH,
             1,
             {1600, 1600, 1600},
             1310,
             1292,
             1.0,
             1.5},
        // Nothing left: the forecast is the result, 2100 + 32 * (2.5 - 3.088) -> 2081.
        Case{"B after the last round",
             2100,
             55,
             22,
             {2220, 1800, 1961, 1179, 2329},
             2.5,
             {},
             2200,
             2081,
             std::nullopt,
             std::nullopt},
        // H cannot reach 1400 with three wins: 1300 + 32 * (4 - 1.740) = 1372.32.
        Case{"H out of reach",
             1300,
             77,
             66,
             kOpponentsOfH,
             1,
             {1600, 1600, 1600},
             1400,
             1292,
             1.0,
             std::nullopt},
        // The same three rounds with their opponents not known yet, at the average 1600.
        Case{"H at the average", 1300, 77, 66, kOpponentsOfH, 1, {}, 1310, 1292, 1.0, 1.5, 3}),
    [](const ::testing::TestParamInfo<Case>& test) {
        std::string name = test.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

// Player H's games one by one: the table values of the example and their shares of the change
// 24.5 * (1 - 1.308) = -7.546.
TEST(PlayerDetail, GamesOfPlayerH) {
    Tournament t;
    t.lastDay = Date{2026, 6, 21};
    const auto add = [&t](int dwz, int birthYear, int index) {
        TournamentPlayer p;
        p.startNumber = static_cast<int>(t.players.size()) + 1;
        p.dwz = dwz;
        p.birthYear = birthYear;
        p.index = index;
        t.players.push_back(p);
        return static_cast<int>(t.players.size()) - 1;
    };
    const int h = add(1300, 1960, 77);
    for (const int rating : kOpponentsOfH) {
        const int o = add(rating, 1980, 20);
        const double points = rating == 1179 ? 1 : 0;
        t.players[0].games.push_back({o, points});
        t.players[static_cast<std::size_t>(o)].games.push_back({h, 1 - points});
    }
    const TournamentResult r = EvaluateTournament(RuleSetId::Wo2026, t);
    const PlayerDetail d = DetailOf(t, r, 0);
    const double expected[] = {0.011, 0.079, 0.246, 0.666, 0.267, 0.039};
    ASSERT_EQ(d.games.size(), 6u);
    double shares = 0;
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(d.games[k].opponentRating, kOpponentsOfH[k]);
        ASSERT_TRUE(d.games[k].expected);
        EXPECT_NEAR(*d.games[k].expected, expected[k], 1e-9) << k;
        ASSERT_TRUE(d.games[k].share);
        shares += *d.games[k].share;
    }
    EXPECT_NEAR(shares, -7.546, 1e-9);
    EXPECT_EQ(r.players[0].age, 66);
    EXPECT_FALSE(d.correction);
}

// FIDE: R0 2436 (K 10), seven games against 2401 (D = 35: 0.55 each, We = 3.85), W = 4:
// Delta R = 10 * 0.15 = 1.5, rounded half away from zero to 2, as the evaluation rounds it.
// 4 - 3.85 in floating point falls short of 0.15. Klassisch forecasts nothing.
TEST(Forecast, RoundsTheChangeAsTheEvaluationDoes) {
    const std::vector<int> opponents(7, 2401);
    ForecastInput in;
    in.rules = RuleSetId::FideElo;
    in.oldRating = 2436;
    in.age = 40;
    in.played = opponents;
    in.points = 4;
    PlayerInput player;
    player.oldRating = 2436;
    player.opponents = opponents;
    player.points = 4;
    player.age = 40;
    const PlayerResult evaluated = EvaluatePlayer(RuleSetId::FideElo, player);
    ASSERT_TRUE(evaluated.expected && evaluated.coefficient);
    EXPECT_DOUBLE_EQ(*evaluated.expected, 3.85);
    EXPECT_EQ(evaluated.coefficient->value, 10);
    EXPECT_EQ(evaluated.newRating, 2438);
    EXPECT_EQ(ForecastPlayer(in).newRating, 2438);

    in.rules = RuleSetId::Klassisch;
    in.remaining = opponents;
    const Forecast none = ForecastPlayer(in, 2500);
    EXPECT_FALSE(none.newRating || none.pointsToHold || none.pointsToReach);
}

}  // namespace
