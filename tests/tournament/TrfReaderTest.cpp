// The TRF reader and the tournament built from it.
#include "tournament/TrfReader.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/Errors.h"
#include "tests/tournament/Data.h"
#include "tournament/Assemble.h"

namespace pavona::tournament {
namespace {

using testing::ReadData;

// Checks how tournament text in fixed columns becomes a TrfFile, and how Assemble turns that into
// players with their rated games. ReadTrf throws base::InputError with line and column when a
// required field or the pairing is wrong, and adds a notice when an optional field cannot be read.
// The helper here lists one player's games as pairs of the opponent's start number and the points
// scored, translating the opponent from an index into the players. It returns an empty list for an
// unknown start number. Later tests cut up two shared player lines by offset, where offset n is
// column n + 1.
std::vector<std::pair<int, double>> Games(const Tournament& t, int startNumber) {
    std::vector<std::pair<int, double>> games;
    for (const TournamentPlayer& p : t.players) {
        if (p.startNumber == startNumber) {
            for (const TournamentGame& g : p.games) {
                games.emplace_back(t.players[static_cast<std::size_t>(g.opponent)].startNumber,
                                   g.points);
            }
        }
    }
    return games;
}

// Forfeits (+ -), a double forfeit, games of less than one move (W L D), byes (H U F Z) and
// their "0000" opponents count for nobody; everything played with 1, = or 0 counts for both.
TEST(TrfReader, OnlyPlayedGamesAreRated) {
    const TrfFile trf = ReadTrf(ReadData("swiss-byes.trf"), "swiss-byes.trf");
    ASSERT_EQ(trf.players.size(), 8u);
    // The reader keeps the bye with its letter and opponent 0; it is dropped only when the
    // tournament is assembled.
    EXPECT_EQ(trf.players[2].rounds[1].result, 'H');
    EXPECT_EQ(trf.players[2].rounds[1].opponent, 0);
    std::vector<std::string> warnings;
    // The null pointer stands for no players file, so everything below comes from the tournament
    // file.
    const Tournament t = Assemble(trf, nullptr, warnings);
    using G = std::vector<std::pair<int, double>>;
    // The lists are compared in order, and each game appears from both sides: 0.5 against 2 here,
    // 0.5 against 1 in the next list. The eight lists hold 18 entries, which makes 9 games.
    EXPECT_EQ(Games(t, 1), (G{{5, 1}, {2, 0.5}, {3, 1}}));
    EXPECT_EQ(Games(t, 2), (G{{1, 0.5}, {3, 0}}));
    EXPECT_EQ(Games(t, 3), (G{{7, 0.5}, {1, 0}, {2, 1}}));
    EXPECT_EQ(Games(t, 4), (G{{8, 1}}));
    EXPECT_EQ(Games(t, 5), (G{{1, 0}, {7, 0}, {6, 0.5}}));
    EXPECT_EQ(Games(t, 6), (G{{7, 0}, {5, 0.5}}));
    EXPECT_EQ(Games(t, 7), (G{{3, 0.5}, {5, 1}, {6, 1}}));
    EXPECT_EQ(Games(t, 8), (G{{4, 0}}));
    EXPECT_EQ(t.players[0].fideRating, 2010);
    EXPECT_EQ(t.players[0].fideId, "24700001");
    EXPECT_EQ(t.players[0].birthYear, 1970);  // "1970/00/00": the year without day and month
}

TEST(TrfReader, Windows1252WithCrlfAndTheLastDayFromTheRoundDates) {
    const TrfFile trf = ReadTrf(ReadData("round-robin.trf"), "round-robin.trf");
    ASSERT_EQ(trf.players.size(), 6u);
    EXPECT_EQ(trf.players[0].name, "Müller, Jürgen");
    EXPECT_EQ(trf.players[3].name, "Bäcker, Søren");
    EXPECT_EQ(trf.players[5].name, "Çelik, Zoë");
    EXPECT_EQ(trf.players[0].rounds.size(), 5u);
    // Without an end date in the file, the last day below can only come from the five round dates.
    EXPECT_FALSE(trf.endDay.has_value());
    EXPECT_EQ(trf.roundDates.size(), 5u);
    EXPECT_EQ(trf.LastDay(), (Date{2026, 3, 6}));

    std::string crOnly = ReadData("round-robin.trf");
    // Erasing the character after the match removes the line feed and leaves a bare carriage
    // return, which must end a line too. The search can go on from the same place because the text
    // has moved up by one.
    for (auto at = crOnly.find("\r\n"); at != std::string::npos; at = crOnly.find("\r\n", at)) {
        crOnly.erase(at + 1, 1);
    }
    EXPECT_EQ(ReadTrf(crOnly, "mac.trf").players.size(), 6u);
}

// A writer that pads UTF-8 names by bytes shifts the rest of the line by one column per umlaut;
// such a line is read by bytes. A line that fits neither way is reported by characters.
TEST(TrfReader, Utf8NamesPaddedByBytes) {
    const std::string head = "012 Test\n052 2026/06/20\n";
    // "Jürgen" takes one column more in bytes than in characters.
    const std::string a =
        "001    1 m    Müller, Jürgen                  1800 GER    12345678 1980/01/01  1.0    1"
        "     2 w 1\n";
    const std::string b =
        "001    2 m    Weiß, Günther                   1700 GER    12345679 1981/01/01  0.0    2"
        "     1 b 0\n";
    // "Müller, Jürgen" has 14 characters but 16 bytes, so its rating starts at byte offset 48,
    // where it belongs, but at character offset 46.
    const TrfFile trf = ReadTrf(head + a + b, "bytes.trf");
    ASSERT_EQ(trf.players.size(), 2u);
    EXPECT_EQ(trf.players[0].name, "Müller, Jürgen");
    EXPECT_EQ(trf.players[0].fideRating, 1800);
    EXPECT_EQ(trf.players[1].name, "Weiß, Günther");
    EXPECT_EQ(trf.players[1].rounds.at(0).opponent, 1);
    EXPECT_EQ(trf.players[0].fideId, "12345678");
    EXPECT_TRUE(trf.notices.empty());
    // Counted by characters this line only loses its birth date ("980/01/01"); by bytes it reads
    // whole, and that reading wins.
    const std::string c = "001    3 m    Jäger, Jan" + std::string(22, ' ') +
                          "      GER    12345680 1980/01/01  0.0\n";
    // Neither reading fails outright for this line, so an error alone cannot decide between them;
    // the notice for the lost date has to count as well.
    const TrfFile third = ReadTrf(head + a + b + c, "bytes.trf");
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(third.notices.empty()) << third.notices.front();
    EXPECT_EQ(third.players.at(2).birthYear, 1980);
    EXPECT_EQ(third.players.at(2).fideId, "12345680");
    try {
        // Byte offset 48 is the first digit of the rating, which becomes "x800". Reading by bytes
        // now fails too, and reading by characters was already out of step.
        ReadTrf(head + a.substr(0, 48) + "x" + a.substr(49) + b, "bytes.trf");
        ADD_FAILURE();
    } catch (const base::InputError& e) {
        EXPECT_EQ(e.line(), 3);
    }
}

TEST(TrfReader, Trf26NationalRatingsAndBirthDates) {
    const TrfFile trf = ReadTrf(ReadData("worked-trf26.trf"), "worked-trf26.trf");
    std::vector<std::string> warnings;
    // With no players file given, the ratings 1300 and 2100 must come from the tournament file
    // itself.
    const Tournament t = Assemble(trf, nullptr, warnings);
    EXPECT_EQ(t.players[0].dwz, 1300);
    EXPECT_EQ(t.players[0].birthYear, 1960);
    EXPECT_EQ(t.players[1].dwz, 2100);
    EXPECT_EQ(t.lastDay, (Date{2026, 6, 21}));  // 132 in TRF26's four-digit years
}

TEST(TrfReader, Dates) {
    // Two-digit years are read as 20xx, and the day may come first with dots or slashes. 29
    // February passes in 2024 but not in 2026, which is no leap year. A missing part, a thirteenth
    // month or a five-digit year gives no date at all.
    const std::vector<std::pair<std::string, std::optional<Date>>> cases = {
        {"2026/06/14", Date{2026, 6, 14}}, {"26/06/14", Date{2026, 6, 14}},
        {"2026-06-14", Date{2026, 6, 14}}, {"14.06.2026", Date{2026, 6, 14}},
        {"14/06/2026", Date{2026, 6, 14}}, {"2024/02/29", Date{2024, 2, 29}},
        {"2026/02/29", std::nullopt},      {"2026/13/01", std::nullopt},
        {"2026/06", std::nullopt},         {"Juni 2026", std::nullopt},
        {"2026/6/x", std::nullopt},        {"12026/06/14", std::nullopt},
    };
    for (const auto& [text, date] : cases) {
        EXPECT_EQ(ParseDate(text), date) << text;
    }
}

// A small valid file of two players who met in round 1, for the cases that replace one line.
const std::string kHead = "012 Test\n052 2026/06/20\n";
// 1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890
const std::string p1 =
    "001    1 m    Erster, Eins                      1800 GER    12345678 1980/01/01  1.0    1 "
    "    2 w 1";
// The counterpart of p1: each names the other as opponent, the colours differ and the results 1
// and 0 fit together, so changing one side alone breaks the pairing. Both lines have 99
// characters, with the rating at offset 48, the opponent at 91 to 94, the colour at 96 and the
// result at 98.
const std::string p2 =
    "001    2 m    Zweiter, Zwei                     1700 GER    12345679 1981/01/01  0.0    2 "
    "    1 b 0";

// A small valid file and, per case, one line replaced: the message names line and column.
TEST(TrfReader, MalformedFilesNameLineAndColumn) {
    struct Case {
        std::string line1;
        std::string line2;
        std::string message;
    };
    const std::vector<Case> cases = {
        {p1.substr(0, 4) + "   x" + p1.substr(8), p2,
         "Zeile 3, Spalte 5: ungültige Startnummer „x“"},
        {p1.substr(0, 14) + std::string(33, ' ') + p1.substr(47), p2,
         "Zeile 3, Spalte 15: der Name fehlt"},
        {p1.substr(0, 48) + "18x0" + p1.substr(52), p2,
         "Zeile 3, Spalte 49: die Elo „18x0“ ist keine Zahl"},
        {p1.substr(0, 98) + "x", p2, "Zeile 3, Spalte 99: unbekanntes Ergebnis „x“ (Runde 1)"},
        {p1.substr(0, 96) + "g" + p1.substr(97), p2,
         "Zeile 3, Spalte 97: ungültige Farbe „g“ (erwartet w, b oder -) (Runde 1)"},
        {p1.substr(0, 91) + "   3" + p1.substr(95), p2,
         "Zeile 3, Spalte 92: Runde 1: Gegner mit Startnummer 3 fehlt in der Datei"},
        {p1.substr(0, 91) + "   1" + p1.substr(95), p2,
         "Zeile 3, Spalte 92: Runde 1: der Spieler ist als sein eigener Gegner eingetragen"},
        {p1.substr(0, 91) + "0000" + p1.substr(95), p2,
         "Zeile 3, Spalte 92: eine gespielte Partie ohne Gegner (Runde 1)"},
        {p1.substr(0, 98), p2, "Zeile 3, Spalte 99: das Ergebnis fehlt (Runde 1)"},
        {p1 + "x", p2, "Zeile 3, Spalte 100: unerwartetes Zeichen „x“ (Runde 1)"},
        {p1, p2.substr(0, 98) + "1",
         "Zeile 3, Spalte 99: Runde 1: das Ergebnis passt nicht zu Zeile 4 (dort „1“)"},
        {p1, p2.substr(0, 91) + "0000 - Z",
         "Zeile 3, Spalte 92: Runde 1: die Zeile 4 des Gegners nennt diese Partie nicht"},
        {p1, p1, "Zeile 4, Spalte 5: Startnummer 1 steht schon in Zeile 3"},
        {p1, p2 + "\nGER    3                                      1650",
         "Zeile 5, Spalte 5: zur Startnummer 3 gibt es keine Spielerzeile (001)"},
        {p1, p2 + "\n132" + std::string(88, ' ') + "26/06/20  26/06/3x",
         "Zeile 5, Spalte 102: ungültiges Rundendatum „26/06/3x“"},
    };
    for (const Case& c : cases) {
        const std::string text = kHead + c.line1 + "\n" + c.line2 + "\n";
        try {
            ReadTrf(text, "t.trf");
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const base::InputError& e) {
            // The 7 is the length of "t.trf: ", the file name put in front of the expected text.
            EXPECT_EQ(std::string(e.what()).substr(0, 7 + c.message.size()), "t.trf: " + c.message)
                << e.what();
        }
    }
    // The file as a whole.
    try {
        ReadTrf("012 Leer\r\n", "leer.trf");
        ADD_FAILURE();
    } catch (const base::InputError& e) {
        EXPECT_STREQ(e.what(), "leer.trf: keine Spielerzeile (001) gefunden");
    }
    try {
        // The length 4 is needed because a plain literal would end at the null byte. The literal
        // is split because "\001" would be read as one octal escape; this way the bytes are '0',
        // null, '0', '1', and the null byte is in column 2.
        ReadTrf(kHead + std::string("0\0"
                                    "01",
                                    4),
                "bin.trf");
        ADD_FAILURE();
    } catch (const base::InputError& e) {
        EXPECT_STREQ(
            e.what(),
            "bin.trf: Zeile 3, Spalte 2: Nullbyte gefunden; die Datei ist keine Textdatei");
    }
    // And the untouched pair is fine.
    EXPECT_EQ(ReadTrf(kHead + p1 + "\n" + p2 + "\n", "t.trf").players.size(), 2u);
}

// What the evaluation can do without is noted with its place and left out; the rest of the line
// still counts.
TEST(TrfReader, UnreadableOptionalFieldsAreNotedAndLeftOut) {
    // Both the text and the year must be gone: "1980/01/0x" does not leave 1980 behind, unlike
    // "1970/00/00", which is accepted for its year.
    const auto noBirthYear = [](const TrfPlayer& p) {
        return p.birthDate.empty() && !p.birthYear.has_value();
    };
    // The function looks only at the field that was damaged, as each case spoils a different one.
    struct Case {
        std::string line;
        std::string notice;
        std::function<bool(const TrfPlayer&)> leftOut;
    };
    // The replacements are as wide as what they replace, so the fields behind them stay in place.
    // The column in a notice is where the field begins, not its first visible character: "  x1" is
    // reported at 86, although the "x" is at 88.
    const std::vector<Case> cases = {
        {p1.substr(0, 9) + "x" + p1.substr(10),
         "t.trf: Zeile 3, Spalte 10: unbekanntes Geschlecht „x“ (erwartet m, w oder f); gilt als "
         "fehlend",
         [](const TrfPlayer& p) { return p.sex.empty(); }},
        {p1.substr(0, 10) + " XY" + p1.substr(13),
         "t.trf: Zeile 3, Spalte 11: unbekannter Titel „XY“; gilt als fehlend",
         [](const TrfPlayer& p) { return p.title.empty(); }},
        {p1.substr(0, 57) + "  1234567AB" + p1.substr(68),
         "t.trf: Zeile 3, Spalte 58: ungültige FIDE-ID „1234567AB“; gilt als fehlend",
         [](const TrfPlayer& p) { return p.fideId.empty(); }},
        {p1.substr(0, 69) + "120242    " + p1.substr(79),
         "t.trf: Zeile 3, Spalte 70: ungültiges Geburtsdatum „120242“ (erwartet JJJJ/MM/TT); gilt "
         "als fehlend",
         noBirthYear},
        {p1.substr(0, 69) + "1980/01/0x" + p1.substr(79),
         "t.trf: Zeile 3, Spalte 70: ungültiges Geburtsdatum „1980/01/0x“ (erwartet JJJJ/MM/TT); "
         "gilt als fehlend",
         noBirthYear},
        {p1.substr(0, 85) + "  x1" + p1.substr(89),
         "t.trf: Zeile 3, Spalte 86: ungültiger Rang „x1“; gilt als fehlend",
         [](const TrfPlayer& p) { return !p.rank.has_value(); }},
    };
    for (const Case& c : cases) {
        const TrfFile trf = ReadTrf(kHead + c.line + "\n" + p2 + "\n", "t.trf");
        EXPECT_EQ(trf.notices, std::vector<std::string>{c.notice});
        ASSERT_EQ(trf.players.size(), 2u);
        const TrfPlayer& p = trf.players[0];
        // Rating and result show that the rest of the line was still read, also where it lies
        // behind the damaged field.
        EXPECT_EQ(p.fideRating, 1800) << c.notice;
        EXPECT_EQ(p.rounds.at(0).result, '1') << c.notice;
        EXPECT_TRUE(c.leftOut(p)) << c.notice;
    }
    // Valid values of every optional field pass without a word, in either case.
    const TrfFile valid =
        ReadTrf(kHead + "102 Muster, Max\n" + p1.substr(0, 9) + "wWGM" + p1.substr(13) + "\n" +
                    p2.substr(0, 9) + "fcm" + p2.substr(12) + "\n",
                "t.trf");
    // The titles are put in without moving any column: "WGM" fills the three places after the sex,
    // "cm" only the first two.
    EXPECT_TRUE(valid.notices.empty());
    EXPECT_EQ(valid.players[0].title, "WGM");
    // The title is kept as written and not turned into capitals.
    EXPECT_EQ(valid.players[1].title, "cm");
    EXPECT_EQ(valid.players[1].rank, 2);
    EXPECT_EQ(valid.arbiter, "Muster, Max");
}

// The latest round date decides the last day; the end date of 052 only without round dates.
TEST(TrfReader, TheLastRoundDecidesTheLastDay) {
    TrfFile trf;
    trf.endDay = Date{2026, 6, 8};
    EXPECT_EQ(trf.LastDay(), (Date{2026, 6, 8}));
    // The latest date is in the middle, so taking the last entry would give 5 June. It is also
    // earlier than the end date of 8 June, which shows that round dates win even when the end date
    // is later.
    trf.roundDates = {Date{2026, 6, 6}, Date{2026, 6, 7}, Date{2026, 6, 5}};
    EXPECT_EQ(trf.LastDay(), (Date{2026, 6, 7}));
    EXPECT_EQ(trf.LastRound(), (Date{2026, 6, 7}));
}

}  // namespace
}  // namespace pavona::tournament
