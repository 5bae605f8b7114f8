// The players file and how its lines find the tournament's players.
#include "tournament/PlayersCsv.h"

#include <gtest/gtest.h>

#include "base/Errors.h"
#include "tests/tournament/Data.h"
#include "tournament/Assemble.h"

namespace pavona::tournament {
namespace {

// Feeds short CSV texts to the players file reader and checks the records, notices and errors that
// come back. ReadPlayersCsv gets the bytes and a file name that only has to reappear in messages.
// A defect that makes the file unusable throws base::InputError, while a value the reader can do
// without leaves an entry in the notices. The last test carries the result on into Assemble, which
// joins it with a tournament file, fills in the players' data and reports unmatched lines through
// the warnings vector.
TEST(PlayersCsv, SeparatorsEncodingsAndQuoting) {
    // ";" with BOM and CRLF, columns in another order, a quoted name holding the separator.
    const PlayersFile a = ReadPlayersCsv(
        "\xEF\xBB\xBFgeburtsjahr;DWZ;\"Name\";FIDE-ID;Verein\r\n"
        "1980;1850-45;\"Meier; Hans\";4711;SK \"\"Turm\"\"\r\n"
        "\r\n"
        "01.05.2004;;\"Nachname, \"\"Spitz\"\"\";;\r\n",
        "a.csv");
    ASSERT_EQ(a.players.size(), 2u);
    EXPECT_EQ(a.players[0].name, "Meier; Hans");
    EXPECT_EQ(a.players[0].fideId, "4711");
    // No Index column exists here: the one field "1850-45" is split at the hyphen into rating 1850
    // and index 45.
    EXPECT_EQ(a.players[0].dwz, 1850);
    EXPECT_EQ(a.players[0].index, 45);
    EXPECT_EQ(a.players[0].birthYear, 1980);
    EXPECT_EQ(a.players[0].line, 2);
    EXPECT_EQ(a.players[1].name, "Nachname, \"Spitz\"");
    // An empty field is a missing value, not a rating of 0.
    EXPECT_FALSE(a.players[1].dwz.has_value());
    // From a full date only the year is kept: "01.05.2004" gives 2004.
    EXPECT_EQ(a.players[1].birthYear, 2004);
    EXPECT_EQ(a.players[1].line, 4);

    // "," in Windows-1252, K and earlier games.
    const PlayersFile b = ReadPlayersCsv(
        "Name,K,Restpartien,Index\nM\xFCller,40,1750:1 1820:0.5  1600:\xBD,7\n", "b.csv");
    ASSERT_EQ(b.players.size(), 1u);
    // The input byte 0xFC is "ü" in Windows-1252 and is not valid UTF-8 here; names are handed on
    // as UTF-8.
    EXPECT_EQ(b.players[0].name, "Müller");
    EXPECT_EQ(b.players[0].fideK, 40);
    EXPECT_EQ(b.players[0].index, 7);
    // Games are separated by blanks, and the two blanks after "1820:0.5" must not produce an empty
    // fourth entry.
    ASSERT_EQ(b.players[0].leftover.size(), 3u);
    EXPECT_EQ(b.players[0].leftover[1].opponentRating, 1820);
    EXPECT_EQ(b.players[0].leftover[1].points, 0.5);
    // Byte 0xBD is the sign "½" in Windows-1252, so it means the same 0.5 that the second game
    // spells out.
    EXPECT_EQ(b.players[0].leftover[2].points, 0.5);
}

TEST(PlayersCsv, MalformedLinesNameLineAndColumn) {
    // Each text is paired with the start of its message. Columns count characters from 1: in
    // "Meier;1850-x" the bad index is at 12, behind "Meier;" (6), "1850" (10) and the hyphen (11).
    // "Müller;1750:2" gives 8, where counting UTF-8 bytes would give 9. "DWZ" and "dwz" clash
    // because header names are compared without case.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "p.csv: die Datei ist leer; erwartet wird eine Kopfzeile"},
        {"DWZ;Index\n1800;3\n",
         "p.csv: Zeile 1, Spalte 1: die Kopfzeile nennt weder eine Spalte „Name“ noch „FIDE-ID“"},
        {"Name;DWZ;dwz\n",
         "p.csv: Zeile 1, Spalte 10: die Spalte „dwz“ steht zweimal in der Kopfzeile"},
        {"Name;DWZ\nMeier;18o0\n",
         "p.csv: Zeile 2, Spalte 7: die DWZ „18o0“ ist keine gültige Zahl"},
        {"Name;DWZ\nMeier;1850-x\n",
         "p.csv: Zeile 2, Spalte 12: der Index „x“ ist keine gültige Zahl"},
        {"Name;K\nMeier;0\n", "p.csv: Zeile 2, Spalte 7: K 0 ist kein Entwicklungskoeffizient"},
        {"Name;Restpartien\nMeier;1750:1 1820-1\n",
         "p.csv: Zeile 2, Spalte 14: Restpartie „1820-1“ ist nicht in der Form "
         "Wertungszahl:Punkte (etwa 1750:1 1820:0,5)"},
        {"Name;Restpartien\nMüller;1750:2\n", "p.csv: Zeile 2, Spalte 8: Restpartie „1750:2“"},
        {"Name;DWZ\n\"Meier;1800\n",
         "p.csv: Zeile 2, Spalte 1: das Anführungszeichen wird nicht geschlossen"},
        {"Name;DWZ\n\"Meier\" x;1800\n",
         "p.csv: Zeile 2, Spalte 9: nach dem schließenden Anführungszeichen fehlt das "
         "Trennzeichen"},
        {"Name;DWZ\n;1800\n",
         "p.csv: Zeile 2, Spalte 1: die Zeile nennt weder einen Namen noch eine FIDE-ID"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadPlayersCsv(text, "p.csv");
            ADD_FAILURE() << "no error for: " << message;
        } catch (const base::InputError& e) {
            // Only the beginning is compared, since the "1750:2" case lists a shortened message. A
            // message that is too short fails as well, because substr stops at its end.
            EXPECT_EQ(std::string(e.what()).substr(0, message.size()), message) << e.what();
        }
    }
}

// A year of birth or FIDE ID that cannot be read counts as missing, unknown columns are passed
// over; each is noted with its place.
TEST(PlayersCsv, PassedOverValuesAreNoted) {
    const std::string known =
        "(bekannt sind Name, FIDE-ID, DWZ, Index, Geburtsjahr, K, Restpartien)";
    // The count tells a line that loses one value (1) from a line that is dropped altogether (0).
    struct Case {
        std::string text;
        std::string notice;
        std::size_t players;
    };
    // The header with "Idx", an empty name and "Verein" gives a single notice for both unknown
    // columns, and the empty one is not mentioned.
    const std::vector<Case> cases = {
        {"Name;Geburtsjahr\nMeier;80\n",
         "p.csv: Zeile 2, Spalte 7: das Geburtsjahr „80“ ist ungültig; gilt als fehlend", 1},
        {"Name;FIDE-ID\nMeier;12-34\n",
         "p.csv: Zeile 2, Spalte 7: ungültige FIDE-ID „12-34“; gilt als fehlend, zugeordnet wird "
         "über den Namen",
         1},
        {"FIDE-ID;DWZ\n12-34;1800\n",
         "p.csv: Zeile 2, Spalte 1: ungültige FIDE-ID „12-34“ und kein Name; die Zeile wird "
         "übergangen",
         0},
        {"Name;Idx\nMeier;5\n", "p.csv: Zeile 1: unbekannte Spalte „Idx“; übergangen " + known, 1},
        {"Name;Idx;;Verein\nMeier;5;;SK\n",
         "p.csv: Zeile 1: unbekannte Spalten „Idx“, „Verein“; übergangen " + known, 1},
    };
    for (const Case& c : cases) {
        const PlayersFile file = ReadPlayersCsv(c.text, "p.csv");
        // Comparing the whole vector also catches a second, unexpected notice.
        EXPECT_EQ(file.notices, std::vector<std::string>{c.notice});
        ASSERT_EQ(file.players.size(), c.players) << c.notice;
        // The dropped line leaves no player to look at. In the other cases the name survives and
        // the unreadable value stays unset; "Idx" must not be taken for Index either.
        if (c.players > 0) {
            EXPECT_EQ(file.players[0].name, "Meier");
            EXPECT_FALSE(file.players[0].birthYear.has_value());
            EXPECT_EQ(file.players[0].fideId, "");
            EXPECT_FALSE(file.players[0].index.has_value());
        }
    }
}

// By FIDE ID first, else by the name without case, blanks, punctuation and umlaut spelling;
// lines that find nobody are reported, two lines for one player are an error.
TEST(PlayersCsv, MatchingToTheTournament) {
    const TrfFile trf = ReadTrf(testing::ReadData("round-robin.trf"), "round-robin.trf");
    const PlayersFile csv = ReadPlayersCsv(testing::ReadData("round-robin.csv"), "rr.csv");
    std::vector<std::string> warnings;
    const Tournament t = Assemble(trf, &csv, warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(t.players[0].dwz, 1720);  // "Mueller,Juergen" for "Müller, Jürgen"
    EXPECT_EQ(t.players[1].dwz, 1655);  // "WEISS, Günther" for "Weiß, Günther"
    EXPECT_EQ(t.players[3].dwz, 1580);  // "Baecker, Soeren" for "Bäcker, Søren"
    EXPECT_EQ(t.players[5].dwz, 1495);  // "Celik, Zoe" for "Çelik, Zoë"
    EXPECT_EQ(t.players[5].index, 13);
    EXPECT_EQ(t.players[5].birthYear, 1985);

    const TrfFile swiss = ReadTrf(testing::ReadData("swiss-byes.trf"), "swiss-byes.trf");
    const PlayersFile extra = ReadPlayersCsv(
        "Name;FIDE-ID;DWZ\nirgendwer;24700003;1999\nNiemand, Nina;;1500\n;99999;1400\n", "x.csv");
    // The vector is used again, so it is emptied to let the count below cover this call alone.
    warnings.clear();
    const Tournament s = Assemble(swiss, &extra, warnings);
    EXPECT_EQ(s.players[2].dwz, 1999);  // the ID wins over a name that fits nobody
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "x.csv: Zeile 3: „Niemand, Nina“ spielt in diesem Turnier nicht mit; übergangen");
    EXPECT_EQ(warnings[1],
              "x.csv: Zeile 4: FIDE-ID 99999 spielt in diesem Turnier nicht mit; übergangen");

    // A name two players share is matched by nobody; the notice names both by start number.
    std::string namesake = testing::ReadData("swiss-byes.trf");
    // Both names have 12 characters, so the fixed columns behind the name stay where they are.
    namesake.replace(namesake.find("Bauer, Berta"), 12, "Adler, Anton");
    warnings.clear();
    const PlayersFile adler = ReadPlayersCsv("Name;DWZ\nAdler, Anton;1800\n", "x.csv");
    const Tournament n = Assemble(ReadTrf(namesake, "n.trf"), &adler, warnings);
    // Not even the first of the two namesakes gets the rating.
    EXPECT_FALSE(n.players[0].dwz.has_value());
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "x.csv: Zeile 2: „Adler, Anton“ heißen mehrere Spieler des Turniers "
                            "(Nr. 1 Adler, Anton; Nr. 2 Adler, Anton); ohne FIDE-ID nicht "
                            "zuzuordnen, übergangen"});

    const PlayersFile twice =
        ReadPlayersCsv("Name;FIDE-ID\nCramer, Carl;\n;24700003\n", "twice.csv");
    try {
        Assemble(swiss, &twice, warnings);
        ADD_FAILURE();
    } catch (const base::InputError& e) {
        EXPECT_STREQ(e.what(),
                     "twice.csv: Zeile 3: der Spieler „Cramer, Carl“ steht schon in Zeile 2");
    }
}

}  // namespace
}  // namespace pavona::tournament
