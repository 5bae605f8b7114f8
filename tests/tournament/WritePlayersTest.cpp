// The players file written back reads as the same tournament.
#include "tournament/WritePlayers.h"

#include <gtest/gtest.h>

#include "tests/tournament/Data.h"
#include "tournament/Assemble.h"
#include "tournament/PlayersCsv.h"
#include "tournament/TrfReader.h"

namespace pavona::tournament {
namespace {

// Assembles a tournament from a TRF file and a players file, edits it in memory, formats it as CSV
// and parses that text again. Players are then compared by position, so the written rows must keep
// the tournament's order.
TEST(WritePlayers, ReadsBackAsTheSameTournament) {
    const TrfFile trf = ReadTrf(testing::ReadData("new-players.trf"), "new-players.trf");
    const PlayersFile given =
        ReadPlayersCsv(testing::ReadData("new-players-leftover.csv"), "new-players-leftover.csv");
    AssembledTournament a = AssembleTournament(trf, &given);
    // A reference, so the edits below reach what FormatPlayersCsv(a) writes.
    Tournament& t = a.tournament;
    // Values a window may set: a quoted name, a K, a birth year.
    t.players[0].name = "Meier; \"Hans\"";
    t.players[0].fideK = 40;
    t.players[1].birthYear = 2011;
    // Changes along with the value: with a source of Default, the check below would expect no
    // birth year instead of 2011.
    a.sources[1].birthYear = ValueSource::PlayersFile;

    const std::string text = FormatPlayersCsv(a);
    // The UTF-8 byte order mark; ReadPlayersCsv gets the text with it still in front.
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    const PlayersFile back = ReadPlayersCsv(text, "back.csv");
    // Fatal, because the loop indexes back.players up to the tournament's count.
    ASSERT_EQ(back.players.size(), t.players.size());
    for (std::size_t i = 0; i < t.players.size(); ++i) {
        const TournamentPlayer& p = t.players[i];
        const CsvPlayer& c = back.players[i];
        EXPECT_EQ(c.name, p.name);
        EXPECT_EQ(c.fideId, p.fideId);
        EXPECT_EQ(c.dwz, p.dwz);
        const PlayerSources& s = a.sources[i];
        // The rules' stand-ins stay out of the file.
        EXPECT_EQ(c.index,
                  p.dwz && s.index != ValueSource::Default ? std::optional(p.index) : std::nullopt);
        EXPECT_EQ(c.birthYear, s.birthYear != ValueSource::Default ? p.birthYear : std::nullopt);
        EXPECT_EQ(c.fideK, p.fideK);
        // Fatal for the same reason: c.leftover is indexed up to p's count.
        ASSERT_EQ(c.leftover.size(), p.leftover.size());
        for (std::size_t k = 0; k < p.leftover.size(); ++k) {
            EXPECT_EQ(c.leftover[k].opponentRating, p.leftover[k].opponentRating);
            EXPECT_EQ(c.leftover[k].points, p.leftover[k].points);
        }
    }
}

}  // namespace
}  // namespace pavona::tournament
