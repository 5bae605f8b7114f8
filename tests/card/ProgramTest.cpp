// pavona-karte on the command line, run in-process: a tournament file's row equal to
// pavona-auswertung's for the player at the chain's rating, and the German refusals.
#include <gtest/gtest.h>

#include <sstream>

#include "app/auswertung/Program.h"
#include "app/karte/Program.h"
#include "lists/Database.h"
#include "settings/StoreEntry.h"
#include "tests/base/Scratch.h"

namespace {

// Exit status and both streams of one in-process run. The tests here expect status 0 or 2, so the
// initial -1 cannot pass for a result.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Works for both programs because each Main takes the arguments as views plus two streams, and
// returns the exit status. The streams are string buffers, so a test can read what would have gone
// to the terminal.
template <class MainFn>
Outcome RunMain(MainFn main, const std::vector<std::string>& args) {
    // The views point into the strings of args and copy nothing; args has to outlive the call to
    // main, which it does as the caller's reference.
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out;
    std::ostringstream err;
    Outcome o;
    o.status = main(views, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

Outcome Karte(const std::vector<std::string>& args) {
    return RunMain(pavona::karte::Main, args);
}

// A CSV's lines as fields; the header line is the one whose first field is first.
std::vector<std::vector<std::string>> CsvTable(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline stops at the line feed and leaves the carriage return of a CRLF line, which
        // would otherwise stick to the last field and spoil its name or value.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields;
        std::string field;
        std::istringstream parts(line);
        // Splits at every semicolon and gives quotes no meaning. "a;;b" gives three fields with an
        // empty middle one, "a;b;" only two because nothing follows the last semicolon, and an
        // empty line gives none.
        while (std::getline(parts, field, ';')) {
            fields.push_back(field);
        }
        lines.push_back(fields);
    }
    return lines;
}

// Returns the first line below the header whose field at column equals value, keyed by the
// header's names, so tests do not depend on the order of the columns. Without a match the map is
// empty, and at() on it throws, which fails the test.
std::map<std::string, std::string> RowWhere(const std::string& csv, const std::string& header,
                                            std::size_t column, const std::string& value) {
    const auto table = CsvTable(csv);
    std::vector<std::string> names;
    for (const auto& line : table) {
        // Lines before the first header are passed over because names is still empty. A further
        // line with the same first field replaces names, so rows are keyed by the nearest header
        // above them. The size check keeps blank and short lines from being indexed past their
        // end.
        if (!line.empty() && line[0] == header) {
            names = line;
        } else if (!names.empty() && line.size() > column && line[column] == value) {
            std::map<std::string, std::string> row;
            // Stops at the shorter of the two: a line that lost its empty last fields in CsvTable
            // simply lacks those keys.
            for (std::size_t i = 0; i < names.size() && i < line.size(); ++i) {
                row[names[i]] = line[i];
            }
            return row;
        }
    }
    return {};
}

const std::string kDocs = PAVONA_DOCS;

// A store with one entry as Pavona2 saves it: no old rating, opponents 1500, 1600, 1700.
std::string Store() {
    // Only the first three of the 30 places are filled; the rest stay empty strings. The refusal
    // "passen nicht zu 3 Partien" below rests on this count.
    std::array<std::string, 30> opponents;
    opponents[0] = "1500";
    opponents[1] = "1600";
    opponents[2] = "1700";
    return "[Daten]\nVereinsabend=" +
           pavona::settings::BuildEntry("", opponents, {1980, 1, 1, 10}) + "\n";
}

// Gives these tests a suite name of their own; At, Put, Get and dir_ come from Scratch.
class KarteProgram : public Scratch {};

// Hartmann (1433-31, born 1975, of the example open) plays a typed tournament first, ending
// 14.06.2026; his row of the open (28.06.2026) starts from what that left, and equals the row
// pavona-auswertung gives him when his players file line says that rating and index.
TEST_F(KarteProgram, FileRowEqualsTheTournamentProgramsRow) {
    // The typed games make 4.5 points out of five, with a decimal comma in the last. Their day
    // lies two weeks before the end of the open, so they become number 1 and the open number 2,
    // although both are evaluated in one call.
    const Outcome card = Karte({"--spieler", "Hartmann, Sven", "--geburtsjahr", "1975", "--start",
                                "1433-31", "--stand", "2026-07-01", "--ohne-liste", "--partien",
                                "1500:1 1500:1 1500:1 1400:1 1450:0,5", "--am", "14.06.2026",
                                kDocs + "/stadtmeisterschaft-2026.trf", "--players",
                                kDocs + "/stadtmeisterschaft-2026-spieler.csv", "--format", "csv"});
    ASSERT_EQ(card.status, 0) << card.err;
    const auto first = RowWhere(card.out, "Nr", 0, "1");
    const auto open = RowWhere(card.out, "Nr", 0, "2");
    ASSERT_FALSE(open.empty()) << card.out;
    // The chain's central rule: what one row leaves is what the next one starts from, rating and
    // index together.
    EXPECT_EQ(open.at("Vorher"), first.at("Nachher"));
    const std::string before = open.at("Vorher");  // "1481-32"
    // Splits the value at the dash: "1481-32" gives the rating 1481 and the index 32. The index is
    // one above the starting 31 because the typed tournament was evaluated.
    const std::size_t dash = before.find('-');
    ASSERT_NE(dash, std::string::npos);
    EXPECT_EQ(before.substr(dash + 1), "32");

    // Edits a copy of the example's players file and puts it into the scratch directory, so the
    // example itself stays as it is. With 1481-32 the line begins "Hartmann,
    // Sven;24630204;1481;32;", and whatever follows the index is kept.
    std::string players = *Get(kDocs + "/stadtmeisterschaft-2026-spieler.csv");
    const std::string line = "Hartmann, Sven;24630204;1433;31;";
    const std::size_t at = players.find(line);
    ASSERT_NE(at, std::string::npos);
    players.replace(
        at, line.size(),
        "Hartmann, Sven;24630204;" + before.substr(0, dash) + ";" + before.substr(dash + 1) + ";");
    Put(At("spieler.csv"), players);
    const Outcome whole =
        RunMain(pavona::auswertung::Main, {kDocs + "/stadtmeisterschaft-2026.trf", "--players",
                                           At("spieler.csv"), "--ohne-liste", "--format", "csv"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    // This program's table is searched by the name in its second column, the card's table by the
    // row number in its first.
    const auto row = RowWhere(whole.out, "Nr", 1, "Hartmann, Sven");
    ASSERT_FALSE(row.empty()) << whole.out;
    EXPECT_EQ(row.at("Alt"), before.substr(0, dash));
    EXPECT_EQ(open.at("Partien"), row.at("Partien"));
    EXPECT_EQ(open.at("Punkte"), row.at("Punkte"));
    EXPECT_EQ(open.at("Erwartet"), row.at("Erwartet"));
    // The same coefficient under two headings: a chain can also hold events under the rules until
    // 7 June 2026, whose coefficient is E and not K.
    EXPECT_EQ(open.at("E/K"), row.at("K"));
    EXPECT_EQ(open.at("Leistung"), row.at("Leistung"));
    // "Neu" is compared as a rating alone, so the index is added by hand: 31 at the start, 32
    // after the typed games, 33 after the open.
    EXPECT_EQ(open.at("Nachher"), row.at("Neu") + "-33");
}

TEST_F(KarteProgram, RefusesWithAGermanMessage) {
    const std::string trf = kDocs + "/stadtmeisterschaft-2026.trf";
    Put(At("Pavona2.ini"), Store());
    // A second Hartmann, Sven born 1975 (Schulz's line renamed): by name he is there twice.
    std::string twice = *Get(trf);
    const std::size_t schulz =
        twice.find("Schulz, Dieter                    1689 GER    24630136 1961");
    ASSERT_NE(schulz, std::string::npos);
    // The new text is exactly as long as the 59 characters it replaces, 34 for the name with its
    // blanks and 25 for the rest, because TRF finds its fields by column. The number 24630136
    // stays, so the two players share only name and birth year.
    twice.replace(schulz, 59, "Hartmann, Sven                    1689 GER    24630136 1975");
    Put(At("zweimal.trf"), twice);
    // Each case pairs a command line with a part of the message it must give. "-45" is an index
    // without a rating and "1500" a rating without an index; "1500:1 1600:0" adds up to 1, which
    // contradicts the 2 given as points.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--spieler", "Niemand, Nils", "--geburtsjahr", "1970", "--ohne-liste", trf},
         "„Niemand, Nils“ (geboren 1970) steht nicht in der Datei"},
        {{"--spieler", "Hartmann, Sven", "--ohne-liste", trf}, "nur mit Geburtsjahr"},
        {{"--spieler", "Hartmann, Sven", "--geburtsjahr", "1975", "--ohne-liste",
          At("zweimal.trf")},
         "„Hartmann, Sven“ (geboren 1975) steht 2-mal in der Datei"},
        {{"--spieler", "24630204", "--ohne-liste", "--start", "-45", trf}, "ohne DWZ"},
        {{"--spieler", "24630204", "--ohne-liste", "--start", "1500", trf}, "fehlt der Index"},
        {{"--spieler", "X, Y", "--ohne-liste", "--ohne-dwz", "--partien", "1500:1"},
         "hat kein Datum"},
        {{"--spieler", "X, Y", "--ohne-liste", "--ohne-dwz", "--eintrag", "Weg", "--am", "1.7.2026",
          "--punkte", "1", "--ini", At("Pavona2.ini")},
         "„Weg“ steht nicht (mehr) im Speicher"},
        {{"--spieler", "X, Y", "--ohne-liste", "--ohne-dwz", "--eintrag", "Vereinsabend", "--am",
          "1.7.2026", "--ini", At("Pavona2.ini")},
         "fehlen die Punkte"},
        {{"--spieler", "X, Y", "--ohne-liste", "--ohne-dwz", "--eintrag", "Vereinsabend", "--am",
          "01.07.2026", "--punkte", "4", "--ini", At("Pavona2.ini")},
         "passen nicht zu 3 Partien"},
        {{"--spieler", "X, Y", "--ohne-liste", "--ohne-dwz", "--partien", "1500 1600", "--am",
          "1.7.2026"},
         "fehlen die Punkte"},
        {{"--spieler", "X, Y", "--ohne-liste", "--ohne-dwz", "--partien", "1500:1 1600:0", "--am",
          "1.7.2026", "--punkte", "2"},
         "nicht die Summe"},
        {{"--spieler", "X, Y", "--gibtsnicht"},
         "Unbekannte Option „--gibtsnicht“ (Aufruf siehe „pavona-karte --help“)"},
        {{"--spieler", "X, Y", "--ohne-liste"}, "Keine Turniere"},
        {{"--spieler", "X, Y", "--partien", "1500:1", "--am", "1.7.2026", "--ziel", "2000"},
         "--ziel braucht ein geplantes Turnier"},
        {{"--spieler", "24630204", "--ohne-liste", "--geburtsjahr", "1975", trf, "-o", trf},
         "Eingabedatei"},
        {{"--spieler", "24630204", "--db", At("fehlt.sqlite"), trf}, "fehlt.sqlite"},
    };
    // The checks are EXPECT, so one failing case does not hide those after it. Standard output has
    // to stay empty, so that no partial card appears beside an error.
    for (const auto& c : cases) {
        const Outcome o = Karte(c.args);
        EXPECT_EQ(o.status, 2) << c.message;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_TRUE(o.out.empty());
    }
    // Several cases read the store; after all of them it must still hold the same text.
    EXPECT_EQ(Get(At("Pavona2.ini")), Store());
}

// Without --start the start comes from the DWZ list (of 15 June 2026): Hartmann 1433-31, born
// 1975, last evaluated in week 9 of 2025 (Sunday 2 March 2025), so the open of June 2026 is
// pending; the list value is an official point.
TEST_F(KarteProgram, StartFromTheDwzList) {
    {
        // The block ends the life of db before Karte opens the same file.
        pavona::lists::Database db(At("listen.sqlite"));
        db.Import(kDocs + "/stadtmeisterschaft-2026-dwz.zip");
    }
    // "M0103-0133" is the club number and the member number joined by a dash, the columns ZPS and
    // Mitgliedsnummer of the list. The name in the output must therefore come from the list.
    const Outcome o = Karte({"--spieler", "M0103-0133", "--db", At("listen.sqlite"),
                             kDocs + "/stadtmeisterschaft-2026.trf", "--format", "json"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"spieler\": \"Hartmann, Sven\""), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\"dwz\": 1433, \"index\": 31, \"fide\": false, \"geburtsjahr\": 1975"),
              std::string::npos);
    EXPECT_NE(o.out.find("\"dwzVorher\": 1433, \"indexVorher\": 31"), std::string::npos);
    EXPECT_NE(o.out.find("\"offiziell\": [{\"datum\""), std::string::npos);
    // The same player found by name and birth year instead, this time in the text format, which
    // shows the week of the last evaluation as its Sunday.
    const Outcome text = Karte({"--spieler", "Hartmann, Sven", "--geburtsjahr", "1975", "--db",
                                At("listen.sqlite"), kDocs + "/stadtmeisterschaft-2026.trf"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("letzte Auswertung 02.03.2025"), std::string::npos) << text.out;

    // A later list of 1 September 2026 holds the open (his last evaluation in week 30, to
    // Sunday 26 July): it starts from there, the open is counted, both lists are official points.
    Put(At("september.csv"),
        "ID,ZPS,Mitgliedsnummer,Status,\"Name,Vorname\",Geschlecht,Spielberechtigung,Geburtsjahr,"
        "\"Letzte Auswertung\",DWZ,Index,FIDE-Elozahl,FIDE-Titel,FIDE-ID,FIDE-Land,Vorname,"
        "Nachname\r\n"
        "NU4100014,M0103,0133,A,\"Hartmann,Sven\",M,D,1975,202630,1477,32,0,,24630204,GER,Sven,"
        "Hartmann\r\n");
    {
        // The CSV has no column for the date of the list, so the options supply it. The import
        // adds to the database: the list of 15 June is still reported as an official point below.
        pavona::lists::Database db(At("listen.sqlite"));
        pavona::lists::ImportOptions options;
        options.listDate = "2026-09-01";
        options.force = true;
        db.Import(At("september.csv"), {}, options);
    }
    const Outcome later = Karte({"--spieler", "M0103-0133", "--db", At("listen.sqlite"),
                                 kDocs + "/stadtmeisterschaft-2026.trf"});
    ASSERT_EQ(later.status, 0) << later.err;
    // The newer list wins as the start. Its last evaluation, 26 July, lies after the end of the
    // open on 28 June, so evaluating the open again would count it twice.
    EXPECT_NE(later.out.find("Start:   1477-32"), std::string::npos) << later.out;
    EXPECT_NE(later.out.find("bereits gewertet"), std::string::npos);
    // Before the list the start comes from the chain has no value to differ from.
    EXPECT_NE(later.out.find("Offiziell 15.06.2026: 1433-31 (DWZ-Liste vom 15.06.2026)\n"),
              std::string::npos);
    // Unlike the check above, this one does not include the end of the line, so text may follow
    // the value here.
    EXPECT_NE(later.out.find("Offiziell 01.09.2026: 1477-32"), std::string::npos);
}

// The federation's XML report of a tournament is a tournament file like TRF: the same row.
TEST_F(KarteProgram, FederationReportAsTheTrf) {
    // The report's UUIDs are kept below XDG_DATA_HOME: this test's directory.
    const std::string oldData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    const std::string players = kDocs + "/karte/sommer-2026-spieler.csv";
    // One program writes the report from the TRF and the other reads it back, so this covers the
    // round trip and not only the reading.
    const Outcome report = RunMain(pavona::auswertung::Main,
                                   {kDocs + "/karte/sommer-2026.trf", "--players", players,
                                    "--ohne-liste", "--format", "dsb-xml", "-o", At("sommer.xml")});
    ASSERT_EQ(report.status, 0) << report.err;
    // Arguments common to both runs; only the tournament file differs, so any difference between
    // the rows comes from its format.
    const std::vector<std::string> start = {
        "--spieler", "24699001",   "--geburtsjahr", "1988",     "--start", "1828-25",
        "--stand",   "2026-07-01", "--ohne-liste",  "--format", "csv"};
    std::vector<std::string> fromTrf = start;
    fromTrf.insert(fromTrf.end(), {kDocs + "/karte/sommer-2026.trf", "--players", players});
    std::vector<std::string> fromXml = start;
    fromXml.insert(fromXml.end(), {At("sommer.xml"), "--players", players});
    const Outcome a = Karte(fromTrf);
    const Outcome b = Karte(fromXml);
    ::setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // Compares every column of the row. Two empty maps would be equal as well, but the at() below
    // throws on an empty one, so a missing row still fails.
    EXPECT_EQ(RowWhere(a.out, "Nr", 0, "1"), RowWhere(b.out, "Nr", 0, "1"));
    // 1828 + 28 (3 - 2.583) = 1839.676 -> 1840.
    EXPECT_EQ(RowWhere(b.out, "Nr", 0, "1").at("Nachher"), "1840-26");
}

// A store entry with a day and points, a planned tournament and a target, in JSON.
TEST_F(KarteProgram, StoreEntryAndTargetInJson) {
    Put(At("Pavona2.ini"), Store());
    // --am appears twice and each belongs to the event named before it: 06.09.2026 to the store
    // entry, 15.11.2026 to the planned five games against 1622. The entry is asked for in lower
    // case and must still be found as "Vereinsabend".
    const Outcome o = Karte({"--spieler",
                             "X, Y",
                             "--ohne-liste",
                             "--start",
                             "1600-20",
                             "--geburtsjahr",
                             "1980",
                             "--stand",
                             "2026-08-01",
                             "--eintrag",
                             "vereinsabend",
                             "--am",
                             "06.09.2026",
                             "--punkte",
                             "1,5",
                             "--ini",
                             At("Pavona2.ini"),
                             "--geplant",
                             "5x1622",
                             "--am",
                             "15.11.2026",
                             "--ziel",
                             "1650",
                             "--format",
                             "json",
                             "-o",
                             At("karte.json")});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string json = *Get(At("karte.json"));
    // 1600 against 1500 1600 1700: 0.638 + 0.500 + 0.362 = 1.500 = W: no change, index 21.
    EXPECT_NE(json.find("\"name\": \"Vereinsabend\""), std::string::npos) << json;
    // The rating holds at 1600, yet the index goes from 20 to 21, because every evaluation raises
    // it.
    EXPECT_NE(json.find("\"dwzNachher\": 1600, \"indexNachher\": 21"), std::string::npos);
    // Checks only that the target is reported; the arithmetic of the fewest points is tested in
    // ChainTest.cpp.
    EXPECT_NE(json.find("\"ziel\": {\"ziel\": 1650"), std::string::npos);
}

}  // namespace
