#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/Classic.h"
#include "engine/Errors.h"
#include "engine/EvaluateState.h"
#include "engine/RuleSet.h"
#include "engine/federation/Iteration.h"
#include "engine/federation/Tables.h"
#include "engine/federation/Wo2026.h"
#include "engine/federation/WoBis2026.h"
#include "tests/engine/StateHelpers.h"

namespace {

using namespace pavona;
using federation::DevelopmentCoefficient;
using federation::KFactor;

// Runs one player through EvaluatePlayer. An empty r0 means a player without a rating. The default
// age 40 and index 20 describe an adult in the "over 10" index group, so tests that do not care
// about the coefficient can leave both out.
PlayerResult Evaluate(RuleSetId rules, std::optional<int> r0, const std::vector<int>& opponents,
                      double points, int index = 20, int age = 40) {
    PlayerInput in;
    in.oldRating = r0;
    in.opponents = opponents;
    in.points = points;
    in.index = index;
    in.age = age;
    return EvaluatePlayer(rules, in);
}

TEST(RuleSets, NamesKeysAndDates) {
    EXPECT_EQ(RuleSets()[0].id, RuleSetId::Klassisch);
    for (const RuleSetInfo& info : RuleSets()) {
        EXPECT_EQ(RuleSetByKey(info.key), info.id);
        // Compares addresses: Info must hand out the row of the table itself, not a copy.
        EXPECT_EQ(&Info(info.id), &info);
    }
    EXPECT_EQ(Info(RuleSetId::Wo2026).name, "DWZ ab 8.6.2026");
    EXPECT_EQ(Info(RuleSetId::Wo2026).coefficientLabel, "K-Faktor");
    EXPECT_EQ(Info(RuleSetId::WoBis2026).coefficientLabel, "E.-Koeff.");
    EXPECT_EQ(RuleSetByKey("wo2026"), std::nullopt);
    EXPECT_EQ(RuleSetByKey(""), std::nullopt);
    EXPECT_EQ(RuleSetForDate(2026, 6, 7), RuleSetId::WoBis2026);
    EXPECT_EQ(RuleSetForDate(2026, 6, 8), RuleSetId::Wo2026);
    // The last day of 2025 has a later month and day than 8 June, and the first of 2027 an earlier
    // one, so these two fail if the year is not compared first.
    EXPECT_EQ(RuleSetForDate(2025, 12, 31), RuleSetId::WoBis2026);
    EXPECT_EQ(RuleSetForDate(2027, 1, 1), RuleSetId::Wo2026);
}

// What a row says of its set is what the set's evaluation does.
TEST(RuleSets, RowsAgreeWithTheirEvaluations) {
    const std::vector<int> ten(10, 1600);
    for (const RuleSetInfo& info : RuleSets()) {
        SCOPED_TRACE(std::string(info.key));
        const int p = info.performanceFromGames;
        const std::vector<int> enough(ten.begin(), ten.begin() + p);
        EXPECT_TRUE(Evaluate(info.id, 1600, enough, p / 2.0).performance);
        if (p > 1) {
            const std::vector<int> fewer(ten.begin(), ten.begin() + p - 1);
            EXPECT_FALSE(Evaluate(info.id, 1600, fewer, 0.5).performance);
        }
        const int f = info.firstRatingFromGames;
        const std::vector<int> games(ten.begin(), ten.begin() + f);
        EXPECT_TRUE(Evaluate(info.id, std::nullopt, games, f / 2.0).newRating);
        EXPECT_EQ(Evaluate(info.id, std::nullopt, games, f).newRating.has_value(),
                  info.firstRatingAtAllPoints);
        if (f > 1) {
            const std::vector<int> fewer(ten.begin(), ten.begin() + f - 1);
            EXPECT_FALSE(Evaluate(info.id, std::nullopt, fewer, 1).newRating);
        }
        // A rated player has a coefficient with the set's decimals, a new player none.
        const PlayerResult rated = Evaluate(info.id, 1300, ten, 3, 77, 66);
        ASSERT_TRUE(rated.coefficient);
        const double scale = std::pow(10.0, info.coefficientDecimals);
        EXPECT_EQ(rated.coefficient->value * scale, std::round(rated.coefficient->value * scale));
        if (info.largestCoefficient > 0) {
            EXPECT_LE(rated.coefficient->value, info.largestCoefficient);
        }
        EXPECT_FALSE(Evaluate(info.id, std::nullopt, ten, 5).coefficient);
        // The forecast's and the detail's row functions count as the evaluation does: with no
        // game left the forecast is the new rating, and the change factor times W - We is the
        // change before its rounding. A row without them would count as another set.
        ASSERT_TRUE(info.newRatingFor && info.changeFactor && info.iterationResult);
        PlayerInput in;
        in.oldRating = 1300;
        in.opponents = ten;
        in.points = 3;
        in.index = 77;
        in.age = 66;
        EXPECT_EQ(info.newRatingFor(info, in, ten), info.classic ? std::nullopt : rated.newRating);
        ASSERT_TRUE(rated.change && rated.expected);
        EXPECT_NEAR(info.changeFactor(info, rated) * (3 - *rated.expected), *rated.change, 0.5);
    }
    // FIDE publishes no first rating below 1400.
    const PlayerResult low =
        Evaluate(RuleSetId::FideElo, std::nullopt, {1300, 1300, 1300, 1300, 1300}, 1);
    ASSERT_TRUE(low.newRating);
    EXPECT_LT(*low.newRating, Info(RuleSetId::FideElo).firstRatingPublishedFrom);
    EXPECT_FALSE(low.published);
}

// Each set lists exactly its own parts; a cap that did not cut has no value.
TEST(RuleSets, CoefficientParts) {
    const std::vector<int> six = {1950, 1700, 1494, 1179, 1476, 1800};
    const std::pair<RuleSetId, std::vector<std::string_view>> cases[] = {
        {RuleSetId::Klassisch, {"e0"}},
        {RuleSetId::WoBis2026, {"e0", "fB", "sBr", "cap"}},
        {RuleSetId::Wo2026, {"k0", "a", "b", "cap"}},
        {RuleSetId::FideElo, {}},
    };
    for (const auto& [id, keys] : cases) {
        // The inputs are chosen so that no cap cuts: under Wo2026, K is 28 * 0.875 = 24.5, far
        // below 80. That is why the cap is the one part expected without a value, while a part
        // that is merely 0, such as a, still has one.
        const PlayerResult h = Evaluate(id, 1300, six, 1, 77, 66);
        ASSERT_TRUE(h.coefficient) << Info(id).key;
        std::vector<std::string_view> listed;
        for (const CoefficientPart& part : Info(id).coefficientParts(*h.coefficient)) {
            listed.push_back(part.key);
            EXPECT_FALSE(part.label.empty());
            EXPECT_EQ(part.value.has_value(), part.key != "cap") << part.key;
        }
        // Comparing whole vectors checks the order of the parts too, not just their presence.
        EXPECT_EQ(listed, keys) << Info(id).key;
    }
    // Player H under WO 2026: K0 28, a 0, b 0.875.
    const auto parts =
        Info(RuleSetId::Wo2026)
            .coefficientParts(*Evaluate(RuleSetId::Wo2026, 1300, six, 1, 77, 66).coefficient);
    EXPECT_EQ(parts[0].value, 28);
    EXPECT_EQ(parts[1].value, 0);
    EXPECT_EQ(parts[2].value, 0.875);
    EXPECT_EQ(parts[0].label, "K0 (Grundwert)");
}

// The worked values of the regulations' example tournament and its appendix 4.
TEST(WorkedValues, OfTheRegulations) {
    // Pairs of rating difference and expected score in thousandths. The entries for 120 and -120
    // mirror each other: 664 + 336 = 1000.
    const std::pair<int, int> table[] = {
        {-100, 362}, {120, 664}, {220, 782}, {259, 820},  {270, 830}, {300, 856},  {420, 931},
        {520, 967},  {744, 996}, {921, 999}, {-120, 336}, {139, 688}, {-229, 209},
    };
    for (auto [d, p] : table) {
        EXPECT_EQ(dwz::TableScore(d), p) << "P(" << d << ")";
    }

    // Player H: K from K0 28 and the braking factor 0.875.
    const PlayerResult h =
        Evaluate(RuleSetId::Wo2026, 1300, {1950, 1700, 1494, 1179, 1476, 1800}, 1, 77, 66);
    EXPECT_DOUBLE_EQ(*h.expected, 1.308);
    EXPECT_EQ(h.coefficient->k0, 28);
    EXPECT_DOUBLE_EQ(h.coefficient->b, 0.875);
    EXPECT_DOUBLE_EQ(h.coefficient->value, 24.5);
    // 1300 + 24.5 * (1 - 1.308) = 1292.454, rounded to 1292.
    EXPECT_EQ(h.newRating, 1292);
    EXPECT_EQ(h.change, -8);

    // The differences -120, 300, 139, 921 and -229 read 336, 856, 688, 999 and 209 from the table
    // above, together 3.088. The new rating is 2100 + 32 * (2.5 - 3.088) = 2081.18.
    const PlayerResult b =
        Evaluate(RuleSetId::Wo2026, 2100, {2220, 1800, 1961, 1179, 2329}, 2.5, 55, 22);
    EXPECT_DOUBLE_EQ(*b.expected, 3.088);
    EXPECT_EQ(b.coefficient->k0, 32);
    EXPECT_DOUBLE_EQ(b.coefficient->value, 32.0);
    EXPECT_EQ(b.newRating, 2081);

    struct KCase {
        int r0, index, age;
        bool atLeastExpected;
        double k;
        double a;
    };
    // Row 1950 shows the bonus for a young player who reaches the expected score: a = (2000 -
    // 1950) / 30 = 1.667, which takes K from 32 to 33.667, kept as 33.7.
    const KCase ks[] = {
        {2220, 31, 40, true, 25.0, 0},  {2100, 55, 22, false, 32.0, 0},
        {2000, 25, 55, false, 25.0, 0}, {1950, 15, 16, true, 33.7, 50.0 / 30},
        {1800, 6, 20, false, 42.0, 0},  {1700, 8, 43, false, 34.0, 0},
        {1640, 3, 24, true, 48.0, 0},   {1300, 77, 66, false, 24.5, 0},
    };
    for (const KCase& c : ks) {
        // KFactor takes the age before the index, the other way round from KCase. Both are int, so
        // a swap would compile unnoticed.
        const Coefficient k = KFactor(c.r0, c.age, c.index, c.atLeastExpected);
        EXPECT_DOUBLE_EQ(k.value, c.k) << c.r0;
        EXPECT_NEAR(k.a, c.a, 1e-12) << c.r0;
    }

    // The adult 1650, index 13, W - We = +0.619 (W 3, We 2.381).
    const Coefficient adult = KFactor(1650, 40, 13, true);
    EXPECT_DOUBLE_EQ(adult.value, 28.0);
    // The integer arguments carry fixed scales: K 28.0 as 280 tenths, 3 points as 6 half points,
    // We 2.381 as 2381 thousandths. 1650 + 28 * 0.619 = 1667.33.
    EXPECT_EQ(federation::NewRating2026(1650, 280, 6, 2381), 1667);

    // The gain shrinks as the rating rises, 328 at 1200, 184 at 1600 and 40 at 2000, and is gone
    // at 2110; the lift must not lower a rating above that.
    const std::pair<int, int> lift[] = {
        {1200, 1528}, {1600, 1784}, {2000, 2040}, {2110, 2110}, {2500, 2500},
    };
    for (auto [r, lifted] : lift) {
        EXPECT_EQ(federation::LiftRating(r), lifted) << r;
    }
}

TEST(Tables, SymmetricMonotoneAndBounded) {
    // Stops one short of 1200 because the body also reads d + 1. The ASSERTs end the test at the
    // first bad entry, so a broken table does not print thousands of failures.
    for (int d = -1200; d < 1200; ++d) {
        ASSERT_EQ(dwz::TableScore(d) + dwz::TableScore(-d), 1000) << d;
        ASSERT_LE(dwz::TableScore(d), dwz::TableScore(d + 1)) << d;
    }
    EXPECT_EQ(dwz::TableScore(0), 500);
    EXPECT_EQ(dwz::TableScore(5000), 1000);
    EXPECT_EQ(dwz::TableDifference(500), 0);
    EXPECT_EQ(dwz::TableDifference(995), 729);
    // From 995 upwards the difference stays at 729, and likewise at -729 from 5 downwards; even a
    // score below 0 is accepted and held at the end.
    EXPECT_EQ(dwz::TableDifference(1000), 729);
    EXPECT_EQ(dwz::TableDifference(5), -729);
    EXPECT_EQ(dwz::TableDifference(-40), -729);
    // The inverse meets the table: P(D(p)) is p, give or take the tables' rounding.
    for (int p = 5; p <= 995; ++p) {
        EXPECT_NEAR(dwz::TableScore(dwz::TableDifference(p)), p, 1) << p;
    }
}

TEST(DevelopmentCoefficient, PartsAndLimits) {
    struct Case {
        int r0, age, index;
        bool atLeastExpected;
        int e, cap;
        double fB;
        bool braked;
    };
    // E0 is (r0 / 1000)^4 plus 15 for the adults or 5 for the young: 1.8^4 + 15 = 25.4976. The
    // young player's fB is r0 / 2000, 0.9 at 1800, but at least 0.5. The braking surcharge appears
    // below 1300 when the score falls short of the expectation. A cap of 0 means that no limit cut
    // the value.
    const Case cases[] = {
        {1800, 40, 20, true, 25, 0, 1, false},    // E0 25.4976
        {1800, 18, 20, true, 14, 0, 0.9, false},  // (10.4976 + 5) * 0.9 = 13.95
        {1800, 18, 20, false, 15, 0, 1, false},   // fB only when W >= We
        {600, 10, 20, true, 5, 0, 0.5, false},    // (0.1296 + 5) * 0.5 = 2.56, at least 5
        {1000, 40, 20, false, 22, 0, 1, true},    // 16 + e^2 - 1 = 22.39
        {800, 40, 2, false, 42, 0, 1, true},      // 15.41 + e^(10/3) - 1 = 42.44: no cap 30
        {400, 40, 20, false, 150, 150, 1, true},  // 15.03 + e^6 - 1 = 417
        {2400, 40, 3, true, 15, 15, 1, false},    // 48.18, at most 5 x 3
        {2400, 40, 0, true, 5, 5, 1, false},      // index 0 counts as 1
        {2600, 40, 20, true, 30, 30, 1, false},   // 60.7, at most 30
    };
    for (const Case& c : cases) {
        const Coefficient e = DevelopmentCoefficient(c.r0, c.age, c.index, c.atLeastExpected);
        // The coefficient is a whole number here, so the unrounded values in the table's comments
        // must round to it.
        EXPECT_EQ(e.value, c.e) << c.r0 << "/" << c.age;
        EXPECT_EQ(e.cap, c.cap) << c.r0 << "/" << c.age;
        EXPECT_DOUBLE_EQ(e.fB, c.fB) << c.r0;
        EXPECT_EQ(e.sBr > 0, c.braked) << c.r0;
    }
    // 1800 adult, five opponents at 1800, 3.5 points: 1800 + 800 * 1 / (25 + 5) = 1826.67.
    const PlayerResult r =
        Evaluate(RuleSetId::WoBis2026, 1800, {1800, 1800, 1800, 1800, 1800}, 3.5);
    EXPECT_EQ(r.coefficient->value, 25);
    EXPECT_EQ(r.newRating, 1827);
    EXPECT_EQ(r.change, 27);
}

TEST(KFactor, IndexGroupsAndCap) {
    // index 0 counts as 1, above 10 as "over 10"; groups by age and rating.
    EXPECT_EQ(KFactor(2100, 40, 0, false).k0, 60);
    EXPECT_EQ(KFactor(2100, 40, 10, false).k0, 27);
    EXPECT_EQ(KFactor(2100, 40, 11, false).k0, 25);
    // Index 4 is kept for three calls, so the differences between 46, 39 and 42 come from age and
    // rating alone.
    EXPECT_EQ(KFactor(2100, 25, 4, false).k0, 46);
    EXPECT_EQ(KFactor(2200, 25, 4, false).k0, 39);
    EXPECT_EQ(KFactor(1999, 26, 4, false).k0, 42);
    // A young 1000 winning: 60 + 1000 / 30 = 93.3, at most 80.
    const Coefficient young = KFactor(1000, 12, 1, true);
    EXPECT_DOUBLE_EQ(young.value, 80.0);
    // The cap is recorded because it cut the value, which lets a display name the limit that
    // applied.
    EXPECT_EQ(young.cap, 80);
    // Losing at 1000: b = 1800 / 2400, 60 * 0.75 = 45.
    EXPECT_DOUBLE_EQ(KFactor(1000, 12, 1, false).value, 45.0);
}

TEST(FederationFirstRating, Corrections) {
    // From 1100 up to 2000 the correction adds 8 % of the distance to 2000: 1500 + 0.08 * 500 =
    // 1540. Lower values are squeezed into the range from 1100 to 1172, and a negative one still
    // gives 1100.
    const std::pair<int, int> wo2026[] = {
        {2300, 2300}, {2000, 2000}, {1999, 1999}, {1500, 1540},
        {1100, 1172}, {1000, 1165}, {0, 1100},    {-50, 1100},
    };
    for (auto [ri, first] : wo2026) {
        EXPECT_EQ(federation::kWo2026.correctFirstRating(ri), first) << ri;
    }
    // Below 800 the older set uses 700 + ri / 8: 400 gives 750. There is no floor at 700, so -8
    // gives 699.
    const std::pair<int, int> bis[] = {{1500, 1500}, {800, 800}, {799, 800}, {400, 750}, {-8, 699}};
    for (auto [ri, first] : bis) {
        EXPECT_EQ(federation::kWoBis2026.correctFirstRating(ri), first) << ri;
    }
}

// Which results each set defines, by games and score.
TEST(Conditions, PerformanceAndFirstRating) {
    const std::vector<int> five = {1500, 1600, 1700, 1800, 1900};
    const std::vector<int> four = {1500, 1600, 1700, 1800};
    struct Case {
        RuleSetId rules;
        std::optional<int> r0;
        const std::vector<int>* opponents;
        double points;
        bool performance, newRating;
    };
    // The sets part at full points: a new player with 5 of 5 gets a first rating under Wo2026 but
    // only a performance under WoBis2026. Without any points neither is defined for him, while a
    // rated player always gets a new rating here.
    const Case cases[] = {
        {RuleSetId::Wo2026, 1700, &four, 2, false, true},
        {RuleSetId::Wo2026, 1700, &five, 0, false, true},
        {RuleSetId::Wo2026, 1700, &five, 5, true, true},
        {RuleSetId::Wo2026, std::nullopt, &four, 2, false, false},
        {RuleSetId::Wo2026, std::nullopt, &five, 0, false, false},
        {RuleSetId::Wo2026, std::nullopt, &five, 0.5, true, true},
        {RuleSetId::Wo2026, std::nullopt, &five, 5, true, true},
        {RuleSetId::WoBis2026, std::nullopt, &five, 5, true, false},
        {RuleSetId::WoBis2026, std::nullopt, &five, 0, false, false},
        {RuleSetId::WoBis2026, std::nullopt, &five, 4.5, true, true},
    };
    for (const Case& c : cases) {
        const PlayerResult r = Evaluate(c.rules, c.r0, *c.opponents, c.points);
        EXPECT_EQ(r.performance.has_value(), c.performance)
            << Info(c.rules).key << " " << c.opponents->size() << " " << c.points;
        EXPECT_EQ(r.newRating.has_value(), c.newRating)
            << Info(c.rules).key << " " << c.opponents->size() << " " << c.points;
        // The flag tells that the player came without a rating; it is set even when no first
        // rating results.
        EXPECT_EQ(r.firstRating, !c.r0.has_value());
    }
    // 100 %: the fictitious draw against Rc 1700 makes it 5.5 of 6, so the performance lies
    // where the table sum against the five and 1700 is 5.5.
    const PlayerResult all = Evaluate(RuleSetId::Wo2026, std::nullopt, five, 5);
    ASSERT_TRUE(all.performance);
    std::vector<int> withDraw = five;
    withDraw.push_back(1700);
    // The performance is a whole number, so the sum cannot hit 5500 exactly. Near zero the table
    // climbs about 1.4 thousandths per rating point (500 at 0, 638 at 100), and six games add up
    // such steps.
    EXPECT_NEAR(federation::ExpectedScore(*all.performance, withDraw), 5500, 6);
    EXPECT_EQ(all.newRating, federation::kWo2026.correctFirstRating(*all.performance));
}

// A new player at 100 % (WO 2026, age 11): 7 of 7 against 1605, 1648, 1208, 1669, 1371, 1584,
// 1246, Rc 1475.857. The start is over his real games: 1476 + D(1.000) = 1476 + 729 = 2205
// (with the fictitious draw in p it would be 1476 + D(0.938) = 1911). The steps, with the draw
// against Rc, settle at Ri 1978; the first rating is 1978 + 0.08 * (2000 - 1978) = 1979.76,
// 1980. A rated player's performance keeps the draw in its start: 1911, settling at 1976.
TEST(EvaluatePlayer, FirstRatingAtAllPointsStartsOverTheRealGames) {
    const std::vector<int> opponents = {1605, 1648, 1208, 1669, 1371, 1584, 1246};
    // The opponents' ratings add up to 10331 and 7 points are passed as 14 half points. The last
    // argument decides whether the fictitious draw enters the start.
    EXPECT_EQ(federation::StartValue(10331, 7, 14, false), 2205);
    EXPECT_EQ(federation::StartValue(10331, 7, 14, true), 1911);
    const PlayerResult r = Evaluate(RuleSetId::Wo2026, std::nullopt, opponents, 7, 1, 11);
    EXPECT_EQ(r.performance, 1978);
    EXPECT_EQ(r.newRating, 1980);
    // Without a first rating involved the start is 1911; the whole-number steps stop at 1976
    // instead of 1978 because they approach from below.
    EXPECT_EQ(federation::Performance(opponents, 14), 1976);
}

TEST(EvaluatePlayer, RefusesImpossibleScores) {
    const std::vector<int> two = {1500, 1600};
    // One value for each reason to refuse: more points than games, fewer than none, and a score
    // that is not a multiple of a half.
    for (double points : {2.5, -0.5, 1.25}) {
        EXPECT_THROW(Evaluate(RuleSetId::Wo2026, 1600, two, points), Error) << points;
        EXPECT_THROW(Evaluate(RuleSetId::WoBis2026, std::nullopt, two, points), Error) << points;
    }
    // EXPECT_THROW checks only the type; catching the error here also pins the text the user
    // reads. FAIL reports the case where nothing is thrown.
    try {
        Evaluate(RuleSetId::Wo2026, 1600, two, 3);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Mehr Punkte als Partien: bitte die Punkte oder die Gegner berichtigen");
    }
}

TEST(EvaluatePlayer, CoefficientByHand) {
    PlayerInput in;
    const std::vector<int> opponents = {1950, 1700, 1494, 1179, 1476, 1800};
    in.oldRating = 1300;
    in.opponents = opponents;
    in.points = 1;
    in.index = 77;
    in.age = 66;
    in.coefficientByHand = 40.5;
    const PlayerResult r = EvaluatePlayer(RuleSetId::Wo2026, in);
    EXPECT_TRUE(r.coefficient->byHand);
    EXPECT_EQ(r.coefficient->k0, 28);  // the parts stay for the display
    // 1300 + 40.5 * (1 - 1.308) = 1287.526
    EXPECT_EQ(r.newRating, 1288);
    // The same input serves both sets. A value by hand takes the place of K in one formula and of
    // E in the other, where it stands in the denominator beside the six games.
    in.coefficientByHand = 10;
    // 1300 + 800 * (-0.308) / (10 + 6) = 1284.6
    EXPECT_EQ(EvaluatePlayer(RuleSetId::WoBis2026, in).newRating, 1285);
}

// The table's steps can circle: 3 of 6 against these opponents go 1614, 1632, 1637, 1638,
// 1639 (We 3.004, step -1), 1638 (We 2.996, step +1), ... The mean 1638.5 rounded half up ends
// it at 1639.
TEST(WholeNumberIteration, CircleEndsAtItsMean) {
    const std::vector<int> opponents = {1740, 1855, 1475, 1102, 1588, 1923};
    std::vector<federation::StagedGame> games;
    for (int o : opponents) {
        games.push_back({-1, o});
    }
    federation::StagedPlayer p;
    p.games = 6;
    p.points2 = 6;
    // The ratings add up to 9683, a mean of 1613.83, and half the points add a difference of 0, so
    // the start is 1614. The array is both input and output: the iteration replaces the start with
    // its result.
    std::array<int, 1> estimate{federation::StartValue(9683, 6, 6, false)};
    EXPECT_EQ(estimate[0], 1614);
    std::array<int, federation::kIterationHistory> history{};
    const auto out = federation::WholeNumberIteration(std::span(&p, 1), games, estimate, history);
    EXPECT_TRUE(out.cycled);
    EXPECT_FALSE(out.capped);
    EXPECT_EQ(estimate[0], 1639);
    // Performance must end the same circle in the same way as the direct call.
    EXPECT_EQ(federation::Performance(opponents, 6), 1639);
}

// Random tournaments of one player: the properties every evaluation keeps.
TEST(RuleSetProperties, OverRandomInputs) {
    // A fixed seed repeats the same inputs on each run with the same standard library, so a
    // failing trial number can be found again.
    std::mt19937 random(20260608);
    std::uniform_int_distribution<int> rating(700, 2700);
    std::uniform_int_distribution<int> games(1, 30);
    std::uniform_int_distribution<int> index(0, 40);
    std::uniform_int_distribution<int> age(8, 80);
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<int> opponents(static_cast<std::size_t>(games(random)));
        for (int& o : opponents) {
            o = rating(random);
        }
        PlayerInput in;
        in.oldRating = rating(random);
        in.opponents = opponents;
        in.index = index(random);
        in.age = age(random);
        const int n = static_cast<int>(opponents.size());
        for (RuleSetId rules : {RuleSetId::WoBis2026, RuleSetId::Wo2026}) {
            // Starts anew for each set, because new ratings are compared only along the rising
            // scores of one set: another half point must never lower the result.
            int last = -1;
            // Counts in half points so that each possible score from 0 to n is visited without
            // adding up fractions.
            for (int w2 = 0; w2 <= 2 * n; ++w2) {
                in.points = w2 / 2.0;
                const PlayerResult r = EvaluatePlayer(rules, in);
                ASSERT_TRUE(r.newRating);
                if (rules == RuleSetId::Wo2026) {
                    ASSERT_LE(r.coefficient->value, 80);
                    ASSERT_GE(*r.newRating, 1100);
                }
                ASSERT_GE(*r.newRating, last) << Info(rules).key << " trial " << trial;
                last = *r.newRating;
                // The performance is where the table sum reaches W, up to the table's steps.
                if (r.performance && w2 < 2 * n) {
                    // w2 half points are 500 * w2 thousandths. Six rating points below the
                    // performance the sum must not exceed that, and six above it must not fall
                    // short. Full points are left out, since there the fictitious draw shifts the
                    // performance.
                    ASSERT_LE(federation::ExpectedScore(*r.performance - 6, opponents), 500 * w2);
                    ASSERT_GE(federation::ExpectedScore(*r.performance + 6, opponents), 500 * w2);
                }
            }
        }
    }
}

// A state as the windows leave it, drawn at random.
CalcState RandomState(std::mt19937& random) {
    std::uniform_int_distribution<int> rating(-999, 3000);
    std::uniform_int_distribution<int> place(0, 3);
    CalcState s;
    for (int i = 1; i <= 30; ++i) {
        // About one place in four is filled, which leaves gaps between opponents. Draws below 400
        // are raised to 400, so roughly a third of the opponents sit exactly on that lowest
        // rating.
        s.Gegner[static_cast<std::size_t>(i)] =
            place(random) == 0 ? static_cast<std::int16_t>(std::max(400, rating(random))) : 0;
    }
    s.DwzAlt = std::uniform_int_distribution<int>(400, 2700)(random);
    s.JKoeff = 15;
    s.TIndex = std::uniform_int_distribution<int>(0, 10)(random);
    s.GebJahr = std::uniform_int_distribution<int>(1940, 2020)(random);
    s.HeuteJahr = 2026;
    s.PunkteManuell = place(random) == 0;
    // Up to 4 points by hand can exceed the number of opponents drawn, so error cases may occur
    // among the states.
    s.Punkte = s.PunkteManuell ? std::uniform_int_distribution<int>(0, 8)(random) / 2.0 : 0;
    // Comes last because E is to be computed from the fields drawn above.
    CalcEKoeff(s);
    return s;
}

TEST(EvaluateState, KlassischIsTheClassicEngine) {
    std::mt19937 random(1971);
    for (int trial = 0; trial < 500; ++trial) {
        const CalcState start = RandomState(random);
        // Every third trial, starting with the first, takes the path for a player without a
        // rating.
        const bool rated = trial % 3 != 0;
        CalcState classic = start;
        CalcState viaRules = start;
        bool classicThrew = false;
        try {
            // The qualifier picks the classic engine's function, not the helper of the same name
            // in this namespace.
            pavona::Evaluate(classic, rated);
        } catch (const Error&) {
            classicThrew = true;
        }
        bool rulesThrew = false;
        try {
            EvaluateState(RuleSetId::Klassisch, viaRules, rated);
        } catch (const Error&) {
            rulesThrew = true;
        }
        ASSERT_EQ(classicThrew, rulesThrew) << trial;
        // Compared after errors as well: whatever an evaluation had written before it threw must
        // also agree.
        ASSERT_TRUE(classic == viaRules) << trial;
    }
}

// Player H as the main window holds him: 1300, six opponents, 1 point, index 77, born 1960.
CalcState PlayerH() {
    CalcState s;
    // Must come before place 12 is set, because SetOpponents clears all places first.
    pavona::testing::SetOpponents(s, {1950, 1700, 1494, 1179, 1476});
    s.Gegner[12] = 1800;  // a gap, and a place in the further-opponents window
    s.DwzAlt = 1300;
    s.Punkte = 1;
    s.PunkteManuell = true;
    s.TIndex = 77;
    s.GebJahr = 1960;
    s.HeuteJahr = 2026;
    return s;
}

TEST(EvaluateState, FederationWritesTheDisplayedFields) {
    CalcState s = PlayerH();
    // Fills the results with values that no evaluation produces, so a field left alone can be told
    // from one that was written.
    pavona::testing::MarkResults(s);
    const std::int16_t classicE = s.EKoeff;
    const PlayerResult r = EvaluateState(RuleSetId::Wo2026, s, true);
    EXPECT_DOUBLE_EQ(r.coefficient->value, 24.5);
    EXPECT_EQ(s.EKoeff, classicE);  // the classic E stays; K is in the result
    EXPECT_EQ(s.Runden, 6);
    EXPECT_DOUBLE_EQ(s.Ewert, 1.308);
    // The six ratings add up to 9599; the mean is stored unrounded, and the opponent in place 12
    // is part of it.
    EXPECT_DOUBLE_EQ(s.Niveau, 9599.0 / 6);
    EXPECT_EQ(s.DwzNeu, 1292);
    EXPECT_EQ(s.Differenz, -8);
    ASSERT_TRUE(r.performance);
    EXPECT_EQ(s.Leistung, *r.performance);
    EXPECT_EQ(s.DwzAlt, 1300);
    EXPECT_EQ(s.LeistungLinear, -3.25);  // not the federation's
    EXPECT_EQ(s.Calcs, 1);

    // Points left to the default: RoundHalf(1.308) = 1.5, written back.
    s.PunkteManuell = false;
    EvaluateState(RuleSetId::Wo2026, s, true);
    EXPECT_EQ(s.Punkte, 1.5);
    EXPECT_EQ(s.Calcs, 2);

    // Blocked: nothing changes, nothing is counted.
    CalcState blocked = PlayerH();
    // The copy is taken after the block is set, so the comparison covers the entire state,
    // including Calcs.
    blocked.CalcBlocked = true;
    const CalcState before = blocked;
    EvaluateState(RuleSetId::WoBis2026, blocked, true);
    EXPECT_TRUE(blocked == before);
}

// Points left to the default follow the set's own table: 2000 against 1810 (D = 190) is 0.75
// in FIDE's table (189 to 197) but 0.749 in the federation's, which rounds to another half.
TEST(EvaluateState, FideDefaultPointsFollowFidesTable) {
    // Guards the test itself: if both values rounded to the same half, the check on Punkte could
    // not tell the two tables apart.
    ASSERT_NE(RoundHalf(0.75), RoundHalf(0.749));
    CalcState s;
    s.DwzAlt = 2000;
    s.Gegner[1] = 1810;
    s.GebJahr = 1980;
    s.HeuteJahr = 2026;
    const PlayerResult r = EvaluateState(RuleSetId::FideElo, s, true);
    EXPECT_DOUBLE_EQ(*r.expected, 0.75);
    EXPECT_EQ(s.Punkte, RoundHalf(0.75));
}

TEST(EvaluateState, FirstRatingPath) {
    CalcState s = PlayerH();
    s.PunkteManuell = false;
    EvaluateState(RuleSetId::Wo2026, s, false);
    EXPECT_EQ(s.Punkte, 3);  // half of the six games
    EXPECT_NE(s.DwzNeu, kNoFirstRating);
    EXPECT_GE(s.DwzNeu, 1100);
    // There is no old rating to compare with, so the difference is 0 although DwzAlt still holds
    // 1300.
    EXPECT_EQ(s.Differenz, 0);

    // Four games: no first rating, no performance; Leistung is left as it was.
    s.Gegner[12] = 0;
    s.Gegner[5] = 0;
    s.Leistung = -4.25;
    const PlayerResult r = EvaluateState(RuleSetId::Wo2026, s, false);
    EXPECT_EQ(s.Runden, 4);
    // The points are not by hand, so the 3 written by the previous call is replaced by half of the
    // four remaining games.
    EXPECT_EQ(s.Punkte, 2);
    EXPECT_EQ(s.DwzNeu, kNoFirstRating);
    EXPECT_EQ(s.Leistung, -4.25);
    EXPECT_FALSE(r.performance);
    EXPECT_FALSE(r.newRating);

    // No opponent at all: the mark, quietly.
    s.Gegner.fill(0);
    // An empty field is not an error: the call must return without throwing and leave the mark for
    // no first rating.
    EvaluateState(RuleSetId::WoBis2026, s, false);
    EXPECT_EQ(s.Runden, 0);
    EXPECT_EQ(s.DwzNeu, kNoFirstRating);

    // Points by hand above the games after opponents were removed: the German message.
    CalcState more = PlayerH();
    // PlayerH has his points marked as set by hand, so 6.5 is kept and meets the check against six
    // games; default points would simply be recomputed.
    more.Punkte = 6.5;
    EXPECT_THROW(EvaluateState(RuleSetId::Wo2026, more, true), Error);
}

}  // namespace
