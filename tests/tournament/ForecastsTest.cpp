// The rounds left of a tournament still running, and whom each player still meets.
#include "tournament/Forecasts.h"

#include <gtest/gtest.h>

#include "tests/tournament/Data.h"
#include "tournament/Assemble.h"

namespace pavona::tournament {
namespace {

using testing::PlayerLine;

// A round robin of four, three rounds dated; the third is played only in the finished file. A
// leads with two draws against 2000s; his last opponent is D (1600).
std::string RoundRobin(bool finished) {
    std::string trf = "012 Rundenturnier\n132";
    trf.resize(91, ' ');
    trf += "26/01/09  26/01/16  26/01/23\n";
    const auto last = [finished](const char* entry) {
        return finished ? std::vector<std::string>{entry} : std::vector<std::string>{};
    };
    const auto rounds = [](std::vector<std::string> played, std::vector<std::string> third) {
        played.insert(played.end(), third.begin(), third.end());
        return played;
    };
    trf += PlayerLine(1, "A", 2000, rounds({"   2 w =", "   3 b ="}, last("   4 w 1")));
    trf += PlayerLine(2, "B", 2000, rounds({"   1 b =", "   4 w 1"}, last("   3 b =")));
    trf += PlayerLine(3, "C", 2000, rounds({"   4 b 1", "   1 w ="}, last("   2 w =")));
    trf += PlayerLine(4, "D", 1600, rounds({"   3 w 0", "   2 b 0"}, last("   1 b 0")));
    return trf;
}

TEST(Forecasts, ARoundRobinMeetsTheOpponentsNotMetYet) {
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "one round left");
        const TrfFile file = ReadTrf(RoundRobin(finished), "rr.trf");
        const AssembledTournament a = AssembleTournament(file, nullptr);
        const TournamentResult result = EvaluateTournament(RuleSetId::FideElo, a.tournament);
        const TournamentForecast f =
            ForecastRemainingRounds(file, a.tournament, result, std::nullopt);
        EXPECT_EQ(f.rounds, 3);
        EXPECT_EQ(f.running, !finished);
        ASSERT_EQ(f.players.size(), 4u);
        if (finished) {
            EXPECT_FALSE(f.players[0].forecast);
            continue;
        }
        EXPECT_TRUE(f.players[0].paired);
        EXPECT_EQ(f.players[0].remaining, 1);
        ASSERT_TRUE(f.players[0].forecast);
        // Against D (We 0.92 at 400 points' difference) a draw loses rating, a win holds it;
        // at the average of his opponents so far (2000) a draw would do.
        EXPECT_EQ(f.players[0].forecast->pointsToHold, 1.0);
    }
}

}  // namespace
}  // namespace pavona::tournament
