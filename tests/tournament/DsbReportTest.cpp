// The federation's tournament report: read as a tournament, written from one, and both ways
// giving the evaluation the TRF file gives.
#include "tournament/DsbReport.h"

#include <gtest/gtest.h>

#include <random>

#include "base/Errors.h"
#include "tests/app/Helpers.h"
#include "tests/base/Scratch.h"
#include "tests/tournament/SchemaCheck.h"
#include "tournament/Evaluation.h"
#include "tournament/Forecasts.h"
#include "tournament/TournamentUuids.h"

namespace pavona::tournament {
namespace {

using auswertung::testing::ReadData;
using auswertung::testing::ReadText;

// The same two UUIDs stand in the header and tournament of kFull, so a report read from it and
// written with Fixed() can be compared with it as text.
constexpr std::string_view kTournamentUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr std::string_view kFileUuid = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

// Pins the UUIDs, the creation date and the system name, so that two reports written from the same
// data can be compared as whole strings. The sender stays unset: ReportToReportKeepsEveryElement
// fills it in, and WhatTheFilesLackIsNamed counts on the notice about it.
DsbReportOptions Fixed() {
    DsbReportOptions o;
    o.tournamentUuid = kTournamentUuid;
    o.fileUuid = kFileUuid;
    o.creationDate = "2026-06-29T18:00:00Z";
    o.system = "Pavona Test";
    return o;
}

// Takes the text of the players CSV, not a path; "spieler.csv" is just the name handed to the
// reader. An empty text means evaluating without a players file.
std::string Json(const TrfFile& file, const std::string& players) {
    EvaluationOptions options;
    std::optional<PlayersFile> csv;
    if (!players.empty()) {
        csv = ReadPlayersCsv(players, "spieler.csv");
    }
    // The pointer refers into the optional above, which is declared outside the if so that it
    // lives until the report is formatted.
    const Evaluation e = EvaluateInputs(file, csv ? &*csv : nullptr, options);
    return FormatJson(ReportOf(e));
}

// The report of the file, with the years of birth of the players file where there is one.
std::string Written(const TrfFile& file, const std::string& players = {},
                    const DsbReportOptions& options = Fixed()) {
    std::optional<PlayersFile> csv;
    if (!players.empty()) {
        csv = ReadPlayersCsv(players, "spieler.csv");
    }
    // Only the XML is kept; a test that needs the notices calls WriteDsbReport itself.
    return WriteDsbReport(file, AssembleTournament(file, csv ? &*csv : nullptr), options).xml;
}

// A TRF player line: start number, name, Elo (0: none), birth date, then one "opp c r" entry
// per round, each as TRF places it (column 92 on, ten wide).
std::string Line(int number, const std::string& name, int elo, const std::string& birth,
                 const std::vector<std::string>& rounds) {
    // The line starts as blanks in its full length, 91 columns of head and ten for each round, so
    // that a field nobody sets stays blank. With five rounds that is 141 characters.
    std::string line(91 + 10 * rounds.size(), ' ');
    // Columns count from 1 as in TRF, hence the minus one. The text overwrites as many characters
    // as it has, so the other fields keep their columns; a text longer than its field runs into
    // the next one, where a later put overwrites it.
    const auto put = [&](int column, const std::string& text) {
        line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    };
    char start[16];
    // Right-aligned in four places: number 12 becomes "  12" in columns 5 to 8.
    std::snprintf(start, sizeof start, "%4d", number);
    put(1, "001");
    put(5, start);
    put(10, "m");
    put(15, name);
    // The FIDE ID depends on the rating: a player with Elo 0 has both fields blank. The start
    // number is added to a base, so no two players of one tournament share an ID.
    if (elo > 0) {
        put(49, std::to_string(elo));
        put(58, std::to_string(24800000 + number));
    }
    put(54, "GER");
    put(70, birth);
    // Round r, counted from 0, starts at column 92 + 10 * r, so the third is at 112. An entry such
    // as "   2 w 1" has eight characters, which leaves two blanks before the next round. An empty
    // entry leaves its ten columns blank, and Generated builds on that.
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        put(92 + 10 * static_cast<int>(r), rounds[r]);
    }
    return line + "\n";
}

// A Swiss-like tournament of invented players: some new (no DWZ), forfeits, byes of every kind,
// rounds a player was not paired in, all rounds dated.
std::pair<std::string, std::string> Generated(unsigned seed, int players, int rounds) {
    // One generator feeds every choice, so adding, removing or moving a pick changes everything
    // drawn after it. The standard leaves the algorithm of std::shuffle open, so a seed gives the
    // same tournament only with the same standard library. The round trip doesn't mind, as both of
    // its sides come from the same text.
    std::mt19937 random(seed);
    // Gives 0 to n - 1; n must be positive, since it is the divisor.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<std::string> lines(static_cast<std::size_t>(players));
    std::string csv = "Name;DWZ;Index;Geburtsjahr\n";
    for (int i = 0; i < players; ++i) {
        const std::string name = "Spieler" + std::to_string(i + 1) + ", Vorname";
        // Every fourth player (i = 3, 7, ...) gets no Elo and so no FIDE ID; the others get 1500
        // to 2199. The rounds are passed as empty strings, which reserves their columns for the
        // entries written once the pairings are drawn.
        std::string line = Line(i + 1, name, i % 4 != 3 ? 1500 + pick(700) : 0,
                                std::to_string(1950 + pick(60)) + "/01/01",
                                std::vector<std::string>(static_cast<std::size_t>(rounds)));
        // Takes off the newline that Line appends; it comes back when the lines are joined at the
        // end.
        line.pop_back();
        lines[static_cast<std::size_t>(i)] = line;
        // The rating is 1300 to 2199 and the index 1 to 60. The year of birth is left empty here,
        // so it can only come from the TRF line.
        if (i % 5 != 4) {  // every fifth a new player
            csv += name + ";" + std::to_string(1300 + pick(900)) + ";" +
                   std::to_string(1 + pick(60)) + ";\n";
        }
    }
    // 91 characters, the same head width as in the player lines; each date then adds two blanks
    // and eight characters. The ten columns of a round's date are thus the ten columns of its
    // results.
    std::string dates = "132" + std::string(88, ' ');
    for (int r = 0; r < rounds; ++r) {
        char date[32];
        // Round r is played on day r + 1 of the month, so the number of rounds must not exceed the
        // days of July. The last date equals the 052 line built below.
        std::snprintf(date, sizeof date, "  26/07/%02d", r + 1);
        dates += date;
        std::vector<int> order(static_cast<std::size_t>(players));
        for (int i = 0; i < players; ++i) {
            order[static_cast<std::size_t>(i)] = i;
        }
        // The shuffled order is the pairing: after those who sit out, neighbours play each other,
        // the first of the two with White. Nothing keeps two players from meeting again in a later
        // round.
        std::shuffle(order.begin(), order.end(), random);
        const int column = 92 + 10 * r;
        // The player is an index from 0, the opponent a start number from 1, or 0 for none. The
        // text has eight characters for numbers up to 9999, exactly the width replaced, so later
        // columns don't move: entry(0, 5, 'w', '1') writes "   5 w 1" into the first player's
        // line.
        const auto entry = [&](int player, int opponent, char colour, char result) {
            char text[16];
            std::snprintf(text, sizeof text, "%4d %c %c", opponent, colour, result);
            lines[static_cast<std::size_t>(player)].replace(static_cast<std::size_t>(column - 1), 8,
                                                            text);
        };
        // With 1, the first player of the order gets no entry at all and the round stays blank for
        // them.
        std::size_t k = static_cast<std::size_t>(pick(2));  // not paired this round
        // An odd rest leaves one player without an opponent, who gets one of the five bye codes;
        // after that the rest is even. Of 12 players with k = 1, eleven are left: one bye and five
        // games. Of 7 with k = 1, six are left: three games and no bye.
        if ((order.size() - k) % 2 == 1) {
            entry(order[k], 0, '-', "UHZ+-"[pick(5)]);
            ++k;
        }
        for (; k + 1 < order.size(); k += 2) {
            const int white = order[k];
            const int black = order[k + 1];
            // One game in ten on average is won by forfeit by White and one in ten by Black; the
            // other eight are shared evenly by win, loss and draw.
            const int outcome = pick(10);
            const char w = outcome == 0 ? '+' : outcome == 1 ? '-' : "10="[pick(3)];
            // Black's result mirrors White's, so the two lines of a game agree: '+' faces '-', '1'
            // faces '0', and what remains is the draw, '=' on both sides.
            const char b = w == '+' ? '-' : w == '-' ? '+' : w == '1' ? '0' : w == '0' ? '1' : '=';
            entry(white, black + 1, 'w', w);
            entry(black, white + 1, 'b', b);
        }
    }
    // The end date needs two digits for the day: 5 rounds give 2026/07/05, the day of the last
    // round.
    std::string trf = "012 Generiertes Open\n022 Beispielstadt\n042 2026/07/01\n052 2026/07/" +
                      (rounds < 10 ? "0" + std::to_string(rounds) : std::to_string(rounds)) +
                      "\n092 Individual: Swiss-System\n102 Muster, Max\n122 90 min + 30 s\n" +
                      dates + "\n";
    for (const std::string& line : lines) {
        trf += line + "\n";
    }
    return {trf, csv};
}

// The first line where two texts differ, rather than both texts whole.
void ExpectSameLines(const std::string& actual, const std::string& expected) {
    std::size_t line = 1;
    std::size_t a = 0;
    std::size_t e = 0;
    while (a < actual.size() || e < expected.size()) {
        const std::size_t aEnd = std::min(actual.find('\n', a), actual.size());
        const std::size_t eEnd = std::min(expected.find('\n', e), expected.size());
        const std::string_view x(actual.data() + a, aEnd - a);
        const std::string_view y(expected.data() + e, eEnd - e);
        if (x != y) {
            ADD_FAILURE() << "Zeile " << line << ": " << x << "\n  erwartet: " << y;
            return;
        }
        a = aEnd + 1;
        e = eEnd + 1;
        ++line;
    }
}

// One case of the round trip. Both trf and players hold the contents of the files, not their
// paths; the name only labels a failure.
struct RoundTrip {
    std::string name;
    std::string trf;
    std::string players;
};

std::vector<RoundTrip> RoundTrips() {
    std::vector<RoundTrip> cases = {
        {"README", ReadText(std::string(PAVONA_DOCS) + "/stadtmeisterschaft-2026.trf"),
         ReadText(std::string(PAVONA_DOCS) + "/stadtmeisterschaft-2026-spieler.csv")},
        {"round-robin.trf", ReadData("round-robin.trf"), ReadData("round-robin.csv")},
        {"new-players.trf", ReadData("new-players.trf"), ReadData("new-players.csv")},
    };
    // Even and odd numbers of players, so that the byes for an odd rest come up in different ways,
    // and as many rounds as players in the last case.
    for (const auto& [seed, players, rounds] :
         {std::tuple{1u, 12, 5}, std::tuple{2u, 31, 9}, std::tuple{3u, 7, 7}}) {
        auto [trf, csv] = Generated(seed, players, rounds);
        cases.push_back({"generiert " + std::to_string(seed), trf, csv});
    }
    return cases;
}

// TRF -> report -> read -> evaluation: the same JSON as the TRF itself; the report read and
// written again is the same report.
TEST(DsbReport, RoundTripGivesTheSameEvaluation) {
    for (const RoundTrip& c : RoundTrips()) {
        SCOPED_TRACE(c.name);
        const TrfFile trf = ReadTrf(c.trf, "turnier.trf");
        // The report passes through text on its way back, so what the XML doesn't carry is missing
        // in the second evaluation and shows up as a differing line.
        const std::string xml = Written(trf, c.players);
        EXPECT_VALID_REPORT(xml);
        const TrfFile back = ReadDsbReport(xml, "turnier.xml");
        std::string expected = Json(trf, c.players);
        // A report always has its dates; a TRF file may lack 042 and 052.
        for (const auto& [key, day, given] : {std::tuple{"startDay", back.startDay, trf.startDay},
                                              {"endDay", back.endDay, trf.endDay}}) {
            const std::string none = "\"" + std::string(key) + "\": null";
            // The day is filled in only where the TRF gave none and the JSON really says null. A
            // day the TRF did give is left as it is, so a report that changed it still fails the
            // comparison.
            if (!given && expected.find(none) != std::string::npos) {
                expected.replace(expected.find(none), none.size(),
                                 "\"" + std::string(key) + "\": \"" + IsoDate(*day) + "\"");
            }
        }
        ExpectSameLines(Json(back, c.players), expected);
        // Written with the same fixed options and the same players file, the second report must
        // equal the first to the byte.
        EXPECT_EQ(Written(back, c.players), xml);
    }
}

// A tournament still running: the report has the rounds to come, so the forecast stays.
TEST(DsbReport, RunningTournamentKeepsItsForecast) {
    const std::string whole = ReadText(std::string(PAVONA_DOCS) + "/stadtmeisterschaft-2026.trf");
    std::string text;
    for (std::string_view rest = whole; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
        std::string line(rest.substr(0, end - 1));
        if (line.starts_with("001")) {
            // 91 columns of head and five rounds of ten make 141, so the entries of the later
            // rounds are cut off. The minimum keeps a shorter line from being padded. Lines other
            // than 001 stay whole.
            line.resize(std::min<std::size_t>(line.size(), 91 + 5 * 10));  // five rounds played
        }
        text += line + "\n";
        rest.remove_prefix(end);
    }
    const std::string players =
        ReadText(std::string(PAVONA_DOCS) + "/stadtmeisterschaft-2026-spieler.csv");
    const TrfFile trf = ReadTrf(text, "laufend.trf");
    const std::string xml = Written(trf, players);
    EXPECT_VALID_REPORT(xml);
    const TrfFile back = ReadDsbReport(xml, "laufend.xml");
    EvaluationOptions options;
    const PlayersFile csv = ReadPlayersCsv(players, "spieler.csv");
    // Both forecasts use the same players file, options and last argument, so a difference can
    // only come from the tournament file.
    const auto forecast = [&](const TrfFile& file) {
        const Evaluation e = EvaluateInputs(file, &csv, options);
        return ForecastRemainingRounds(e.file, e.assembled.tournament, e.result, 2000);
    };
    const TournamentForecast before = forecast(trf);
    const TournamentForecast after = forecast(back);
    // Without this the rest could pass with nothing left to forecast on either side.
    ASSERT_TRUE(before.running);
    // The number of rounds survives although the player lines hold no more than five.
    EXPECT_EQ(after.rounds, 7);
    EXPECT_TRUE(after.running);
    // Must stop the test when it fails, because the loop uses the index of one list in the other.
    ASSERT_EQ(after.players.size(), before.players.size());
    for (std::size_t i = 0; i < before.players.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after.players[i].remaining, before.players[i].remaining);
        // Also stops the test: below, both forecasts are dereferenced after checking only the
        // first.
        ASSERT_EQ(after.players[i].forecast.has_value(), before.players[i].forecast.has_value());
        if (before.players[i].forecast) {
            EXPECT_EQ(after.players[i].forecast->newRating, before.players[i].forecast->newRating);
            EXPECT_EQ(after.players[i].forecast->pointsToReach,
                      before.players[i].forecast->pointsToReach);
        }
    }
}

// Games of less than one move become forfeits: the report knows no other unplayed game.
TEST(DsbReport, UnderOneMoveBecomesForfeit) {
    const TrfFile trf = ReadTrf(ReadData("swiss-byes.trf"), "swiss-byes.trf");
    const std::string xml = Written(trf);
    EXPECT_VALID_REPORT(xml);
    const TrfFile back = ReadDsbReport(xml, "swiss-byes.xml");
    const TournamentFacts before = AssembleTournament(trf, nullptr).facts;
    const TournamentFacts after = AssembleTournament(back, nullptr).facts;
    EXPECT_EQ(after.ratedGames, before.ratedGames);
    EXPECT_EQ(after.byes, before.byes);
    // The games under one move are added to the forfeits, not lost: 2 forfeits and 1 such game
    // before would make 3 forfeits after, with the rated games and byes unchanged.
    EXPECT_EQ(after.forfeits, before.forfeits + before.underOneMove);
    EXPECT_EQ(after.underOneMove, 0);
    // Compares only the lengths of the two JSON texts, so a digit replaced by another digit passes
    // here.
    EXPECT_EQ(Json(back, ReadData("swiss-byes.csv")).size(),
              Json(trf, ReadData("swiss-byes.csv")).size());
}

// Every element the schema has, in the order the writer writes them.
constexpr std::string_view kFull = R"(<?xml version="1.0" encoding="UTF-8"?>
<DSB_DWZ_TournamentReport xmlns="http://www.schachbund.de/XMLSchema" version="2.5">
  <header>
    <creationDate>2026-06-29T18:00:00Z</creationDate>
    <sender>Vereinsspielleiter &amp; Co.</sender>
    <system>Pavona Test</system>
    <fileUUID>7c9e6679-7425-40de-944b-e07fc1f90ae7</fileUUID>
  </header>
  <tournament>
    <tournamentUUID>0f8fad5b-d9cb-469f-a165-70867728950e</tournamentUUID>
    <label>Vereinsturnier &lt;A&gt;</label>
    <tournamentType>SR</tournamentType>
    <timecontrol>90 min + 30 s</timecontrol>
    <rounds>3</rounds>
    <startDate>2026-06-20</startDate>
    <endDate>2026-06-27</endDate>
    <location>Musterstadt</location>
    <url>https://example.org/turnier</url>
    <notes>Runde 3 verlegt</notes>
    <ageClass>U18</ageClass>
  </tournament>
  <players>
    <player>
      <tournamentPlayerNumber>1</tournamentPlayerNumber>
      <dsbId>NU4005017</dsbId>
      <surname>Muster</surname>
      <forename>Anna Maria</forename>
      <dobYear>2010</dobYear>
      <dobDate>2010-03-14</dobDate>
      <vkz>C0327</vkz>
      <numberClubMember>1044</numberClubMember>
      <club>SK Musterstadt</club>
      <fideId>24871234</fideId>
      <fideRating>1712</fideRating>
      <sex>w</sex>
    </player>
    <player>
      <tournamentPlayerNumber>2</tournamentPlayerNumber>
      <surname>Beispiel</surname>
      <forename>Ben</forename>
      <dobYear>1975</dobYear>
      <sex>m</sex>
    </player>
    <player>
      <tournamentPlayerNumber>3</tournamentPlayerNumber>
      <surname>###COMPUTER###</surname>
      <forename>###COMPUTER###</forename>
      <dobYear>2000</dobYear>
    </player>
    <player>
      <tournamentPlayerNumber>4</tournamentPlayerNumber>
      <surname>Ohnegleich</surname>
      <forename>Ohnegleich</forename>
      <dobYear>1990</dobYear>
    </player>
  </players>
  <games>
    <game>
      <round>1</round>
      <date>2026-06-20</date>
      <tournamentPlayerNumberWhite>1</tournamentPlayerNumberWhite>
      <tournamentPlayerNumberBlack>2</tournamentPlayerNumberBlack>
      <pointWhite>0</pointWhite>
      <pointBlack>-</pointBlack>
    </game>
    <game>
      <round>1</round>
      <date>2026-06-20</date>
      <tournamentPlayerNumberWhite>3</tournamentPlayerNumberWhite>
      <tournamentPlayerNumberBlack>4</tournamentPlayerNumberBlack>
      <pointWhite>-</pointWhite>
      <pointBlack>-</pointBlack>
    </game>
    <game>
      <round>2</round>
      <date>2026-06-27</date>
      <tournamentPlayerNumberWhite>4</tournamentPlayerNumberWhite>
      <tournamentPlayerNumberBlack>1</tournamentPlayerNumberBlack>
      <pointWhite>0.5</pointWhite>
      <pointBlack>0</pointBlack>
    </game>
    <game>
      <round>2</round>
      <noneWhitePlayer>true</noneWhitePlayer>
      <tournamentPlayerNumberBlack>2</tournamentPlayerNumberBlack>
      <pointWhite>-</pointWhite>
      <pointBlack>1</pointBlack>
    </game>
    <game>
      <round>3</round>
      <date>2026-06-27</date>
      <tournamentPlayerNumberWhite>2</tournamentPlayerNumberWhite>
      <tournamentPlayerNumberBlack>4</tournamentPlayerNumberBlack>
      <pointWhite>1</pointWhite>
      <pointBlack>0</pointBlack>
    </game>
  </games>
</DSB_DWZ_TournamentReport>
)";

TEST(DsbReport, ReportToReportKeepsEveryElement) {
    const TrfFile file = ReadDsbReport(kFull, "voll.xml");
    EXPECT_VALID_REPORT(std::string(kFull));
    DsbReportOptions options = Fixed();
    // Fixed() leaves the sender empty, while its other values are those in the header of kFull.
    // Without this line the texts would differ in the sender.
    options.sender = file.report->sender;
    // Compares the whole text, so the order of the elements, the indentation and the escapes such
    // as &amp; count as well.
    EXPECT_EQ(Written(file, {}, options), kFull);
    if (::pavona::testing::DsbSchema() != nullptr) {  // the validator does say no
        std::string noYear(kFull);
        // 23 is the length of the element searched for. The year is taken from the second player,
        // who has no dobDate either; without the schema at hand this check is left out.
        noYear.erase(noYear.find("<dobYear>1975</dobYear>"), 23);
        EXPECT_NE(::pavona::testing::SchemaErrors(noYear), "");
    }
}

// "0" against "-" is rated for White only, "0.5" against "0" for both as written; a bye and a
// computer's games for nobody. The federation's ID is the national ID the lists are searched by.
TEST(DsbReport, ReadAsTheTournamentTheRulesSee) {
    const TrfFile file = ReadDsbReport(kFull, "voll.xml");
    // The escapes of the XML are resolved: &lt;A&gt; has become <A>.
    EXPECT_EQ(file.name, "Vereinsturnier <A>");
    EXPECT_EQ(file.place, "Musterstadt");
    EXPECT_EQ(file.rounds, 3);
    EXPECT_EQ(file.LastDay(), (Date{2026, 6, 27}));
    const AssembledTournament a = AssembleTournament(file, nullptr);
    const Tournament& t = a.tournament;
    ASSERT_EQ(t.players.size(), 4u);
    // Surname and forename are joined with a comma. The fourth player has the same word in both,
    // and it appears just once in the name.
    EXPECT_EQ(t.players[0].name, "Muster, Anna Maria");
    EXPECT_EQ(t.players[3].name, "Ohnegleich");
    EXPECT_EQ(t.players[0].birthYear, 2010);
    EXPECT_EQ(t.players[0].fideId, "24871234");
    EXPECT_EQ(t.players[0].fideRating, 1712);
    // A game stores its opponent as an index into t.players. Turning it into the start number lets
    // the expected pairs be read against the numbers in the XML.
    const auto games = [&](std::size_t i) {
        std::vector<std::pair<int, double>> g;
        for (const TournamentGame& game : t.players[i].games) {
            g.emplace_back(t.players[static_cast<std::size_t>(game.opponent)].startNumber,
                           game.points);
        }
        return g;
    };
    using G = std::vector<std::pair<int, double>>;
    // Player 1 lost to 2 in round 1, where Black's "-" doesn't matter for White, and has 0 from
    // the game with 4 in round 2.
    EXPECT_EQ(games(0), (G{{2, 0.0}, {4, 0.0}}));
    EXPECT_EQ(games(1), (G{{4, 1.0}}));  // not the "-" of round 1, not the bye
    EXPECT_EQ(games(2), G{});            // the computer
    // In round 2 player 4 has 0.5 against a 0, and the two points are kept although they don't add
    // up to 1. The game with the computer in round 1 is absent.
    EXPECT_EQ(games(3), (G{{1, 0.5}, {2, 0.0}}));
    // The games 1-2, 4-1 and 2-4. The first counts although it is rated for one side only.
    EXPECT_EQ(a.facts.ratedGames, 3);
    EXPECT_EQ(a.facts.forfeits, 1);  // the computer's game
    EXPECT_EQ(a.facts.byes, 1);
    // Only the first player has a dsbId.
    ASSERT_EQ(file.nationalRatings.size(), 1u);
    EXPECT_EQ(file.nationalRatings[0].nationalId, "NU4005017");
    EXPECT_EQ(file.nationalRatings[0].startNumber, 1);
    EXPECT_EQ(file.players[1].rounds.size(), 3u);
    // Index 1 is round 2, where the report has noneWhitePlayer and a point for Black.
    EXPECT_EQ(file.players[1].rounds[1].result, 'U');
    EXPECT_TRUE(a.notices.empty());

    // The last dated game before endDate: the last game decides, and that is said in the
    // report's own terms.
    std::string early(kFull);
    // The order of the two replacements matters. The first removes the date of round 3, the last
    // one in the text, so that the second search finds the date of round 2 and moves it to the
    // 21st. The <endDate> of the 27th doesn't match the pattern and stays, which creates the
    // contradiction the notice is about.
    early.replace(early.rfind("<date>2026-06-27</date>"), 23, "");
    early.replace(early.rfind("<date>2026-06-27</date>"), 23, "<date>2026-06-21</date>");
    const AssembledTournament e = AssembleTournament(ReadDsbReport(early, "früh.xml"), nullptr);
    EXPECT_EQ(e.tournament.lastDay, (Date{2026, 6, 21}));
    ASSERT_EQ(e.notices.size(), 1u);
    EXPECT_NE(e.notices[0].find("(endDate) ist nicht der Tag der letzten datierten Partie"),
              std::string::npos)
        << e.notices[0];
}

// A small valid report; each case changes one piece of it.
constexpr std::string_view kSmall = R"(<?xml version="1.0" encoding="UTF-8"?>
<DSB_DWZ_TournamentReport xmlns="http://www.schachbund.de/XMLSchema" version="2.5">
<tournament><tournamentUUID>0f8fad5b-d9cb-469f-a165-70867728950e</tournamentUUID>
<label>T</label><tournamentType>SW</tournamentType><timecontrol>90</timecontrol>
<rounds>2</rounds><startDate>2026-06-20</startDate><endDate>2026-06-21</endDate>
<location>O</location></tournament>
<players>
<player><tournamentPlayerNumber>1</tournamentPlayerNumber><surname>A</surname><forename>B</forename><dobYear>1980</dobYear><fideId>123</fideId></player>
<player><tournamentPlayerNumber>2</tournamentPlayerNumber><surname>C</surname><forename>D</forename><dobYear>1981</dobYear></player>
</players>
<games>
<game><round>1</round><date>2026-06-20</date><tournamentPlayerNumberWhite>1</tournamentPlayerNumberWhite><tournamentPlayerNumberBlack>2</tournamentPlayerNumberBlack><pointWhite>1</pointWhite><pointBlack>0</pointBlack></game>
</games>
</DSB_DWZ_TournamentReport>
)";

// Replaces the first place where the piece occurs, so the pattern must be long enough to hit the
// right one: "<date>2026-06-20<" finds the game but not the <startDate> with the same day. A piece
// that doesn't occur fails the test, and the replace then throws.
std::string Changed(std::string_view from, std::string_view to) {
    std::string text(kSmall);
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(DsbReport, FaultsNamedWithTheirPlace) {
    // The unchanged report must be readable; otherwise a rejection below could have a cause other
    // than the changed piece.
    ASSERT_EQ(ReadDsbReport(kSmall, "t.xml").players.size(), 2u);
    // An empty message means that the report must be accepted, and the line is then not looked at.
    // Otherwise the message is a part of the expected text, and the line counts from 1 in the
    // changed XML.
    struct Case {
        std::string xml;
        std::string message;
        int line;
    };
    const Case cases[] = {
        {Changed("<DSB_DWZ_TournamentReport ",
                 "<!DOCTYPE r [<!ENTITY e \"x\">]>\n<DSB_DWZ_TournamentReport "),
         "DOCTYPE", 2},
        {Changed("http://www.schachbund.de/XMLSchema", "http://example.org/other"), "Namensraum",
         2},
        {Changed("version=\"2.5\"", "version=\"2.4\""), "Version „2.4“", 2},
        {std::string(kSmall.substr(0, kSmall.size() / 2)), "fehlerhaft", 8},
        {Changed("<tournamentPlayerNumber>2<", "<tournamentPlayerNumber>1<"),
         "Teilnehmernummer 1 steht schon in Zeile 8", 9},
        {Changed("<tournamentPlayerNumberBlack>2<", "<tournamentPlayerNumberBlack>7<"),
         "Teilnehmernummer 7, die kein Spieler hat", 12},
        {Changed("<pointWhite>1<", "<pointWhite>0.5<"), "", 0},  // 0.5 against 0 is allowed
        {Changed("<pointBlack>0<", "<pointBlack>0.5<"), "mehr als 1", 12},
        {Changed("<fideId>123<", "<fideId><"), "Leere FIDE-ID oder 0", 8},
        {Changed("<fideId>123<", "<fideId>0<"), "Leere FIDE-ID oder 0", 8},
        {Changed("<round>1<", "<round>3<"), "Runde 3 liegt über den 2 Runden", 12},
        {Changed("<date>2026-06-20<", "<date>2026-06-22<"), "außerhalb des Turniers", 12},
        {Changed("<tournamentPlayerNumberWhite>1</tournamentPlayerNumberWhite>",
                 "<noneWhitePlayer>true</noneWhitePlayer>"),
         "", 0},
        {Changed("<tournamentPlayerNumberWhite>1</tournamentPlayerNumberWhite><"
                 "tournamentPlayerNumberBlack>2</tournamentPlayerNumberBlack>",
                 "<noneWhitePlayer>true</noneWhitePlayer><noneBlackPlayer>true</noneBlackPlayer>"),
         "ohne Spieler", 12},
        {Changed("<tournamentPlayerNumberBlack>2</tournamentPlayerNumberBlack>", ""),
         "genau eins von <tournamentPlayerNumberBlack> und <noneBlackPlayer>", 12},
        {Changed("<label>T</label>", ""), "In <tournament> fehlt <label>", 6},
        {Changed("<location>O</location>", "<location>O</location><ort>X</ort>"),
         "Unbekanntes Element <ort>", 6},
        {Changed("<rounds>2<", "<rounds>zwei<"), "Ungültiger Wert „zwei“ in <rounds>", 5},
        {Changed("<tournamentType>SW<", "<tournamentType>Schweizer<"), "in <tournamentType>", 4},
        {"<playerslist><player/></playerslist>", "keine Turniermeldung", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        if (c.message.empty()) {
            EXPECT_NO_THROW(ReadDsbReport(c.xml, "t.xml"));
            continue;
        }
        // Only an InputError counts as a rejection; another kind of exception leaves the test body
        // and fails it. The message must name file and line, and the line must also be available
        // from the exception.
        try {
            ReadDsbReport(c.xml, "t.xml");
            ADD_FAILURE() << "nicht abgelehnt: " << c.message;
        } catch (const base::InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("t.xml: Zeile "), std::string::npos) << e.what();
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_GT(e.column(), 0);
        }
    }
}

// What the federation requires and the files lack: a notice naming it, by player for the years
// of birth; the report is written. Without any year of birth or played game there is none.
TEST(DsbReport, WhatTheFilesLackIsNamed) {
    // Gives a date for the round but neither 022 nor 122, and leaves the birth date of the second
    // player blank. With the sender missing from Fixed() that makes the four notices.
    const std::string trf = "012 Ohne Ort\n132" + std::string(88, ' ') + "26/06/20\n" +
                            Line(1, "Alpha, Anna", 1800, "1980/01/01", {"   2 w 1"}) +
                            Line(2, "Beta, Bernd", 1700, "", {"   1 b 0"});
    const TrfFile file = ReadTrf(trf, "t.trf");
    const DsbReport report = WriteDsbReport(file, AssembleTournament(file, nullptr), Fixed());
    // Stops the test when the count is wrong, since the notices are then read by index.
    ASSERT_EQ(report.notices.size(), 4u);
    EXPECT_NE(report.notices[0].find("der Ort (022)"), std::string::npos);
    EXPECT_NE(report.notices[1].find("die Bedenkzeit (122)"), std::string::npos);
    EXPECT_NE(report.notices[2].find("der Absender"), std::string::npos);
    EXPECT_NE(report.notices[3].find("Geburtsjahr fehlt für 1 Spieler"), std::string::npos);
    EXPECT_NE(report.notices[3].find("Nr. 2 Beta, Bernd"), std::string::npos);
    // Left out, not guessed: the report is not valid then, as the notice says.
    EXPECT_EQ(report.xml.find("<dobYear></dobYear>"), std::string::npos);
    if (::pavona::testing::DsbSchema() != nullptr) {
        EXPECT_NE(::pavona::testing::SchemaErrors(report.xml).find("dobYear"), std::string::npos);
    }
    // A missing place is written as an empty element, unlike a missing year of birth, whose
    // element is left out.
    EXPECT_NE(report.xml.find("<location></location>"), std::string::npos);

    // For files that can't become a report at all: the writer must throw, and the message must
    // contain the given text.
    const auto refused = [](const std::string& text, const std::string& message) {
        const TrfFile f = ReadTrf(text, "t.trf");
        try {
            WriteDsbReport(f, AssembleTournament(f, nullptr), Fixed());
            ADD_FAILURE() << "geschrieben: " << message;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    };
    // A played game, but no year of birth for either player.
    refused("052 2026/06/20\n" + Line(1, "Alpha, Anna", 0, "", {"   2 w 1"}) +
                Line(2, "Beta, Bernd", 0, "", {"   1 b 0"}),
            "kein Spieler hat ein Geburtsjahr");
    // The reverse: both years are there, but the only game was decided by forfeit.
    refused("052 2026/06/20\n" + Line(1, "Alpha, Anna", 0, "1980", {"   2 w +"}) +
                Line(2, "Beta, Bernd", 0, "1980", {"   1 b -"}),
            "keine gespielte Partie");
}

TEST(DsbReport, TournamentTypeFromTheFileElseThePairings) {
    // Three players who meet each other once, 1-2, 1-3 and 2-3, with one bye in each round: a
    // complete round robin.
    const std::string lines =
        Line(1, "Alpha, Anna", 0, "1980", {"   2 w 1", "   3 b =", "   0 - U"}) +
        Line(2, "Beta, Bernd", 0, "1980", {"   1 b 0", "   0 - U", "   3 w 1"}) +
        Line(3, "Gamma, Gerd", 0, "1980", {"   0 - U", "   1 w =", "   2 b 0"});
    // Only 1-2 was played and the third player met nobody, so the pairings are not complete.
    const std::string partial = Line(1, "Alpha, Anna", 0, "1980", {"   2 w 1", "   0 - U"}) +
                                Line(2, "Beta, Bernd", 0, "1980", {"   1 b 0", "   0 - U"}) +
                                Line(3, "Gamma, Gerd", 0, "1980", {});
    // Where 092 names a type, it wins over the pairings: "Individual: Round-Robin" gives SR even
    // for the incomplete ones, and "Team: Swiss-System" gives TW for the complete ones. An empty
    // or unknown text leaves it to the pairings: SR when complete, else SW. The first entry spells
    // out std::tuple because the type of the list is deduced from it.
    for (const auto& [type, body, expected] : {
             std::tuple{"SW", lines, "SW"},
             {"Individual: Round-Robin", partial, "SR"},
             {"Team: Swiss-System", lines, "TW"},
             {"Schweizer System, hybrid", lines, "SW-H"},
             {"", lines, "SR"},
             {"Stadtmeisterschaft", partial, "SW"},
         }) {
        SCOPED_TRACE(type);
        const TrfFile file = ReadTrf("092 " + std::string(type) + "\n" + body, "t.trf");
        EXPECT_EQ(TournamentType(file), expected);
    }
}

// Adds nothing to Scratch; it gives the tests that need a directory a suite name of their own.
class DsbReportUuid : public Scratch {};

// The same tournament keeps its UUID: the same file, or the same start and place after a
// rename; a file name used again for a later tournament gets a new one.
TEST_F(DsbReportUuid, RememberedForTheTournament) {
    const std::string store = At("data/pavona/turnier-uuids.tsv");
    const std::string text = ReadText(std::string(PAVONA_DOCS) + "/stadtmeisterschaft-2026.trf");
    Put(At("open.trf"), text);
    const TrfFile file = ReadTrf(text, At("open.trf"));
    const UuidChoice first = ChooseTournamentUuid(store, file);
    EXPECT_EQ(first.origin, UuidOrigin::New);
    EXPECT_TRUE(IsUuid(first.uuid));
    // From here on the store knows the tournament; the lookups below run against this entry.
    RememberTournamentUuid(store, file, first.uuid);

    const UuidChoice again = ChooseTournamentUuid(store, file);
    EXPECT_EQ(again.uuid, first.uuid);
    EXPECT_EQ(again.origin, UuidOrigin::Remembered);
    EXPECT_NE(UuidMessage(again).find("(gleiche Datei)"), std::string::npos);

    // The same text under another path, so the file name can't match and the start and place must.
    const TrfFile renamed = ReadTrf(text, At("open-korrigiert.trf"));
    const UuidChoice moved = ChooseTournamentUuid(store, renamed);
    EXPECT_EQ(moved.uuid, first.uuid);
    EXPECT_NE(UuidMessage(moved).find("gleicher Beginn und Ort"), std::string::npos);

    // Moves the tournament from June to September: 26/06/20 becomes 26/09/10, also inside
    // 2026/06/20. Both patterns have seven characters, so the columns hold, and the new text
    // doesn't contain the old one, so the search moves on.
    std::string next = text;
    for (std::size_t at = next.find("26/06/2"); at != std::string::npos;
         at = next.find("26/06/2", at)) {
        next.replace(at, 7, "26/09/1");
    }
    next.replace(next.find("012 Offene"), 10, "012 Herbst ");
    // The path is the remembered one, but the start is not. The path alone must not be enough, or
    // two tournaments would share one UUID.
    const UuidChoice later = ChooseTournamentUuid(store, ReadTrf(next, At("open.trf")));
    EXPECT_EQ(later.origin, UuidOrigin::New);
    EXPECT_NE(later.uuid, first.uuid);

    // A UUID given by the caller wins over the remembered one, and one that isn't a UUID is
    // refused rather than replaced.
    EXPECT_EQ(ChooseTournamentUuid(store, file, kTournamentUuid).uuid, kTournamentUuid);
    EXPECT_THROW(ChooseTournamentUuid(store, file, "1234"), Error);
    const TrfFile report = ReadDsbReport(kFull, At("voll.xml"));
    // A report brings its own UUID, which is used although the store has no entry for it.
    EXPECT_EQ(ChooseTournamentUuid(store, report).uuid, kTournamentUuid);
    EXPECT_EQ(ChooseTournamentUuid(store, report).origin, UuidOrigin::Report);
}

TEST(DsbReport, NewUuidsAreRandomVersion4) {
    const std::string a = NewUuid();
    EXPECT_TRUE(IsUuid(a));
    // In the 8-4-4-4-12 layout, position 14 starts the third group and holds the version; position
    // 19 starts the fourth, whose first digit must be 8, 9, a or b for the standard variant.
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(std::string_view("89ab").find(a[19]), std::string_view::npos);
    EXPECT_NE(NewUuid(), a);
}

}  // namespace
}  // namespace pavona::tournament
