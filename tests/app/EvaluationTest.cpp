// Whole tournaments from TRF files through the program, against the regulations' worked values.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/Helpers.h"

namespace pavona::auswertung {
namespace {

using testing::CsvTable;
using testing::RunProgram;

// The regulations' example (appendix 3.1): player H (R0 1300, index 77, age 66) and player B
// (R0 2100, index 55, age 22), each against opponents who played only them.
TEST(Evaluation, WorkedPlayersOfTheRegulationsUnderWo2026) {
    const auto o = RunProgram({"@worked-2026.trf", "--players", "@worked.csv", "--format", "csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const CsvTable t(o.out);
    EXPECT_EQ(t.size(), 13u);
    EXPECT_EQ(t("Hansen, Holger", "Erwartet"), "1,308");
    EXPECT_EQ(t("Hansen, Holger", "K"), "24,5");
    EXPECT_EQ(t("Hansen, Holger", "Neu"), "1292");
    EXPECT_EQ(t("Hansen, Holger", "Differenz"), "-8");
    EXPECT_EQ(t("Hansen, Holger", "Partien"), "6");
    EXPECT_EQ(t("Hansen, Holger", "Punkte"), "1,0");
    EXPECT_EQ(t("Brandt, Bernd", "Erwartet"), "3,088");
    EXPECT_EQ(t("Brandt, Bernd", "K"), "32,0");
    EXPECT_EQ(t("Brandt, Bernd", "Neu"), "2081");
}

// TRF26: the DWZ from the "GER" records, the birth year from the player lines, the index from a
// ","-separated players file matched by FIDE ID; no 052, so the last day comes from 132.
TEST(Evaluation, Trf26NationalRatingsGiveTheSameWorkedValues) {
    const auto o =
        RunProgram({"@worked-trf26.trf", "--players", "@worked-trf26.csv", "--format", "csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    const CsvTable t(o.out);
    EXPECT_EQ(t("Hansen, Holger", "K"), "24,5");
    EXPECT_EQ(t("Hansen, Holger", "Neu"), "1292");
    EXPECT_EQ(t("Brandt, Bernd", "Neu"), "2081");
}

// The same games a day before 8 June 2026: "auto" takes the rules until 7 June 2026. By them
// (hand-computed from the formulas): H: E0 = 1.3^4 + 15 = 17.86, E = 18,
// Rn = 1300 + 800 * (1 - 1.308) / (18 + 6) = 1289.73 -> 1290; B: E0 = 2.1^4 + 10 = 29.45,
// E = 29, Rn = 2100 + 800 * (2.5 - 3.088) / (29 + 5) = 2086.16 -> 2086.
TEST(Evaluation, AutoChoosesTheRulesByTheLastDay) {
    const auto before = RunProgram({"@worked-before.trf", "-p", "@worked.csv", "--format", "csv"});
    ASSERT_EQ(before.status, 0) << before.err;
    const CsvTable t(before.out);
    EXPECT_EQ(t("Hansen, Holger", "E"), "18");
    EXPECT_EQ(t("Hansen, Holger", "Neu"), "1290");
    EXPECT_EQ(t("Brandt, Bernd", "E"), "29");
    EXPECT_EQ(t("Brandt, Bernd", "Neu"), "2086");

    const auto json = RunProgram({"@worked-before.trf", "-p", "@worked.csv", "--format=json"});
    EXPECT_NE(json.out.find("\"key\": \"wo-bis-2026\""), std::string::npos);
    const auto after = RunProgram({"@worked-2026.trf", "-p", "@worked.csv", "--format=json"});
    EXPECT_NE(after.out.find("\"key\": \"wo-2026\""), std::string::npos);
    EXPECT_NE(after.out.find("\"lastDay\": \"2026-06-21\""), std::string::npos);

    // Named rules win over the date.
    const auto named = RunProgram(
        {"@worked-before.trf", "-p", "@worked.csv", "--rules", "wo-2026", "--format", "csv"});
    EXPECT_EQ(CsvTable(named.out)("Hansen, Holger", "Neu"), "1292");
}

// New players: Nora against five players of 1500 with 2.5 points: start 1500 + D(0.5) = 1500,
// We = 2.5 = W, so the iteration stays; corrected 1500 + 0.08 * (2000 - 1500) = 1540.
// Nils has four games only and gets none: they are listed as leftover games; with one earlier
// game (1500:0,5) from the players file he has five, 2.5 points, and the same 1540.
TEST(Evaluation, FirstRatingsAndLeftoverGames) {
    const auto o = RunProgram({"@new-players.trf", "-p", "@new-players.csv", "--format", "csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    const CsvTable t(o.out);
    EXPECT_EQ(t("Neu, Nora", "Neu"), "1540");
    EXPECT_EQ(t("Neu, Nora", "Alt"), "");
    EXPECT_EQ(t("Neu, Nora", "Erstbewertung"), "ja");
    EXPECT_EQ(t("Neu, Nora", "Stufe"), "1");
    EXPECT_EQ(t("Neumann, Nils", "Neu"), "");
    EXPECT_EQ(t("Neumann, Nils", "Erstbewertung"), "nein");
    EXPECT_EQ(t("Neumann, Nils", "Restpartien"), "1500:1 1500:0,5 1500:0,5 1500:0");

    const auto more =
        RunProgram({"@new-players.trf", "-p", "@new-players-leftover.csv", "--format", "csv"});
    ASSERT_EQ(more.status, 0) << more.err;
    EXPECT_EQ(CsvTable(more.out)("Neumann, Nils", "Neu"), "1540");
}

// FIDE: a first rating with two hypothetical draws against 1800 added: 3.5 of 7 against
// (5 * 1500 + 2 * 1800) / 7 = 1585.7, dp(50 %) = 0, so 1586.
TEST(Evaluation, FideFirstRating) {
    const auto o = RunProgram({"@new-players.trf", "--rules", "fide", "--format", "csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(CsvTable(o.out)("Neu, Nora", "Neu"), "1586");
}

// Appendix 4's lift through the whole path: 1200 -> 1528, 1600 -> 1784, 2000 -> 2040,
// 2110 -> 2110, 2500 -> 2500, each the old rating as evaluated. One round of draws 1-2, 3-4, 5-6.
TEST(Evaluation, LiftConvertsTheOldRatingsFirst) {
    const std::vector<std::pair<int, std::string>> lifts = {{1200, "1528"}, {1600, "1784"},
                                                            {2000, "2040"}, {2110, "2110"},
                                                            {2500, "2500"}, {1000, "1400"}};
    std::string trf = "012 Anhebung\n052 2026/07/05\n";
    std::string csv = "Name;DWZ;Index\n";
    for (int i = 1; i <= 6; ++i) {
        const int opponent = i % 2 ? i + 1 : i - 1;
        const std::string name = "Spieler " + std::to_string(i);
        trf += testing::PlayerLine(i, name, 0,
                                   {"   " + std::to_string(opponent) + (i % 2 ? " w =" : " b =")});
        csv += name + ";" + std::to_string(lifts[static_cast<std::size_t>(i - 1)].first) + ";20\n";
    }
    const testing::ScratchDir dir;
    const std::string trfPath = dir.Write("lift.trf", trf);
    const std::string csvPath = dir.Write("lift.csv", csv);
    const auto o = RunProgram({trfPath, "-p", csvPath, "--lift", "--format", "csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    const CsvTable t(o.out);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(t("Spieler " + std::to_string(i), "Alt"),
                  lifts[static_cast<std::size_t>(i - 1)].second)
            << lifts[static_cast<std::size_t>(i - 1)].first;
    }
    const auto plain = RunProgram({trfPath, "-p", csvPath, "--format", "csv"});
    EXPECT_EQ(CsvTable(plain.out)("Spieler 1", "Alt"), "1200");
}

// WO 2026's special evaluation: 1300 winning five of five against 1700s performs far more than
// 300 above his R0, so his opponents count him at his performance (above 1700), not at 1300:
// their expected score falls below one half instead of near 0.92.
TEST(Evaluation, SpecialEvaluationOfAPerformanceFarAboveTheOldRating) {
    std::string trf = "012 Sonderwertung\n052 2026/07/05\n";
    std::string csv = "Name;DWZ;Index\nSieger, Sam;1300;20\n";
    std::vector<std::string> rounds;
    for (int i = 2; i <= 6; ++i) {
        rounds.push_back("   " + std::to_string(i) + " w 1");
    }
    trf += testing::PlayerLine(1, "Sieger, Sam", 0, rounds);
    for (int i = 2; i <= 6; ++i) {
        std::vector<std::string> own(static_cast<std::size_t>(i - 2), "        ");
        own.push_back("   1 b 0");
        trf += testing::PlayerLine(i, "Gegner " + std::to_string(i), 0, own);
        csv += "Gegner " + std::to_string(i) + ";1700;20\n";
    }
    const testing::ScratchDir dir;
    const auto o = RunProgram(
        {dir.Write("sonder.trf", trf), "-p", dir.Write("sonder.csv", csv), "--format", "csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    const CsvTable t(o.out);
    EXPECT_EQ(t("Sieger, Sam", "Sonderwertung"), "ja");
    EXPECT_EQ(t("Sieger, Sam", "Bemerkung"), "Sonderwertung");
    EXPECT_GT(std::stoi(t("Sieger, Sam", "Leistung")), 1600);
    EXPECT_EQ(t("Gegner 2", "Sonderwertung"), "nein");
    EXPECT_EQ(t("Gegner 2", "Erwartet").substr(0, 2), "0,");
    EXPECT_LT(t("Gegner 2", "Erwartet"), "0,5");
}

// The README's example: every player leaves with a rating, the four new ones with a first one.
TEST(Evaluation, ExampleOpenOfTheReadme) {
    const std::string docs = std::string(PAVONA_TEST_DATA) + "/../../../docs/";
    const auto o = RunProgram({docs + "stadtmeisterschaft-2026.trf", "--players",
                               docs + "stadtmeisterschaft-2026-spieler.csv", "--format", "csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const CsvTable t(o.out);
    EXPECT_EQ(t.size(), 17u);
    for (const char* name : {"Lindner, Jonas", "Özdemir, Selin", "Braun, Luca"}) {
        EXPECT_NE(t(name, "Neu"), "") << name;
        EXPECT_NE(t(name, "Alt"), "") << name;
    }
    for (const char* name : {"Jäger, Emil", "Nowak, Piotr", "Vogel, Greta", "Roth, Anton"}) {
        EXPECT_EQ(t(name, "Erstbewertung"), "ja") << name;
    }
    EXPECT_EQ(t("Roth, Anton", "Partien"), "8");  // six here, two from earlier tournaments
}

// FIDE's K from the players file: Adler (2010) scored 2.5 against 1750, 1940 and 1880; by the
// table of 8.1.2 We = 0.82 + 0.60 + 0.68 = 2.10, so K 20 gives +8 (2018) and K 10 +4 (2014).
TEST(Evaluation, FideKFromThePlayersFile) {
    const testing::ScratchDir dir;
    const std::string csv = dir.Write("k.csv", "FIDE-ID;K\n24700001;10\n");
    const auto given =
        RunProgram({"@swiss-byes.trf", "-p", csv, "--rules", "fide", "--format=csv"});
    ASSERT_EQ(given.status, 0) << given.err;
    const CsvTable t(given.out);
    EXPECT_EQ(t("Adler, Anton", "Erwartet"), "2,100");
    EXPECT_EQ(t("Adler, Anton", "K"), "10");
    EXPECT_EQ(t("Adler, Anton", "Neu"), "2014");
    const auto rules = RunProgram({"@swiss-byes.trf", "--rules", "fide", "--format=csv"});
    EXPECT_EQ(CsvTable(rules.out)("Adler, Anton", "Neu"), "2018");
}

TEST(Evaluation, AutoWithoutAnyDateIsAnError) {
    std::string trf = testing::ReadData("worked-2026.trf");
    for (const char* code : {"\n042 ", "\n052 ", "\n132 "}) {
        const auto at = trf.find(code);
        ASSERT_NE(at, std::string::npos);
        trf.erase(at + 1, trf.find('\n', at + 1) - at);
    }
    const testing::ScratchDir dir;
    const std::string path = dir.Write("ohne-datum.trf", trf);
    const auto o = RunProgram({path, "-p", "@worked.csv"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("ohne-datum.trf: die Datei nennt keinen letzten Turniertag"),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("--regeln"), std::string::npos);
    EXPECT_EQ(RunProgram({path, "-p", "@worked.csv", "--rules", "wo-2026"}).status, 0);
}

// The date of the last round decides the rule set and the year the age counts by; 052 only
// without round dates. Two players of 1500 (index 5, born 2006) draw: under WO 2026 at age 20
// K = K0 44 + a (2000 - 1500) / 30 = 60.7, at 21 K = 44 + 4 = 48.0; until 7 June 2026 at 20
// E0 = 1.5^4 + J 5 = 10.06 and fB = 1500 / 2000 = 0.75, E = round(7.55) = 8.
TEST(Evaluation, TheLastRoundDecidesRulesAndAge) {
    struct Case {
        std::string endDay;     // 052
        std::string lastRound;  // the last of 132
        std::string rules;      // the CSV head's rule set
        std::string age;
        std::string coefficient;
    };
    const std::vector<Case> cases = {
        {"2026/06/08", "26/06/07", "DWZ bis 7.6.2026;wo-bis-2026", "20", "8"},
        {"2026/06/07", "26/06/08", "DWZ ab 8.6.2026;wo-2026", "20", "60,7"},
        {"2027/01/02", "26/12/31", "DWZ ab 8.6.2026;wo-2026", "20", "60,7"},
        {"2026/12/31", "27/01/02", "DWZ ab 8.6.2026;wo-2026", "21", "48,0"},
        {"2027/01/02", "", "DWZ ab 8.6.2026;wo-2026", "21", "48,0"},
    };
    const testing::ScratchDir dir;
    const std::string csv = dir.Write(
        "p.csv", "Name;DWZ;Index;Geburtsjahr\nA, Anna;1500;5;2006\nB, Bert;1500;5;2006\n");
    for (const Case& c : cases) {
        std::string trf = "012 Daten\n052 " + c.endDay + "\n";
        if (!c.lastRound.empty()) {
            trf += "132" + std::string(88, ' ') + "26/06/01  " + c.lastRound + "\n";
        }
        trf += testing::PlayerLine(1, "A, Anna", 0, {"   2 w =", "   2 b ="}) +
               testing::PlayerLine(2, "B, Bert", 0, {"   1 b =", "   1 w ="});
        const auto o = RunProgram({dir.Write("t.trf", trf), "-p", csv, "--format", "csv"});
        ASSERT_EQ(o.status, 0) << o.err;
        const CsvTable t(o.out);
        const std::string what = c.endDay + " / " + c.lastRound;
        EXPECT_EQ(t.Head("Regelwerk"), c.rules) << what;
        EXPECT_EQ(t("A, Anna", "Alter"), c.age) << what;
        EXPECT_EQ(t("A, Anna", t.Head("Regelwerk").starts_with("DWZ bis") ? "E" : "K"),
                  c.coefficient)
            << what;
        // Where 052 and 132 disagree, the notice says which counts.
        EXPECT_EQ(o.err.find("es gilt die letzte Runde") != std::string::npos, !c.lastRound.empty())
            << o.err;
    }
}

}  // namespace
}  // namespace pavona::auswertung
