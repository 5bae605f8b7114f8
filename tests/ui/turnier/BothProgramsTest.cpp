// One table of tournaments through both programs' doors: pavona-auswertung's command line (Main)
// and the tournament window's session. Both evaluate through the one pipeline, so their CSV and
// JSON are the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/RuleSet.h"
#include "lists/Database.h"
#include "tests/app/Helpers.h"
#include "tests/tournament/SchemaCheck.h"
#include "tournament/DsbReport.h"
#include "ui/turnier/Session.h"

namespace {

using pavona::auswertung::testing::RunProgram;
using pavona::tournament::testing::CsvTable;
using pavona::tournament::testing::ReadData;
using pavona::tournament::testing::ScratchDir;

const std::string kDocs = PAVONA_DOCS;

int ThisYear() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day{today}.year());
}

// The lines of text without those that start with one of the records.
std::string Without(const std::string& text, const std::vector<std::string>& records) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        const std::string line = text.substr(start, end - start);
        bool drop = false;
        for (const std::string& r : records) {
            drop = drop || line.starts_with(r);
        }
        if (!drop) {
            out += line;
        }
        start = end;
    }
    return out;
}

struct Case {
    const char* what;
    std::string trf;
    std::string players;                   // empty: none
    std::optional<std::string> rules;      // a key; none: by the last day
    bool lists = false;                    // the DWZ list of the example in a database
    std::optional<std::string> brandtNew;  // Brandt's new rating, where the case has him
};

TEST(BothPrograms, GiveTheSameReport) {
    const ScratchDir dir;
    // The example of the regulations without any date (042, 052, 132): ages count by this year.
    // Brandt is 23 whatever the year, so that the rules give him K 32.0 and 2081.
    const std::string dateless =
        dir.Write("ohne-datum.trf", Without(ReadData("worked-2026.trf"), {"042", "052", "132"}));
    std::string csv = ReadData("worked.csv");
    csv.replace(csv.find("Brandt, Bernd;2100;55;2004"), 26,
                "Brandt, Bernd;2100;55;" + std::to_string(ThisYear() - 23));
    const std::string datelessPlayers = dir.Write("ohne-datum.csv", csv);
    const std::string database = (dir.path() / "listen.sqlite").string();
    pavona::lists::Database(database).Import(kDocs + "/stadtmeisterschaft-2026-dwz.zip");

    const std::string trf = kDocs + "/stadtmeisterschaft-2026.trf";
    const std::string players = kDocs + "/stadtmeisterschaft-2026-spieler.csv";
    // The example as the federation's report (written without remembering its UUID).
    const pavona::tournament::TrfFile file =
        pavona::tournament::ReadTrf(pavona::tournament::testing::ReadText(trf), trf);
    pavona::tournament::DsbReportOptions written;
    written.tournamentUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    written.fileUuid = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    const std::string report = dir.Write(
        "beispiel.xml", pavona::tournament::WriteDsbReport(
                            file, pavona::tournament::AssembleTournament(file, nullptr), written)
                            .xml);
    EXPECT_VALID_REPORT(pavona::tournament::testing::ReadText(report));
    const Case cases[] = {
        {"the README's example as a report", report, players, std::nullopt, false, std::nullopt},
        {"the report and the DWZ list", report, "", std::nullopt, true, std::nullopt},
        {"the README's example", trf, players, std::nullopt, false, std::nullopt},
        {"the example from its TRF and the DWZ list", trf, "", std::nullopt, true, std::nullopt},
        {"the example from its TRF alone", trf, "", std::nullopt, false, std::nullopt},
        {"FIDE", trf, players, "fide", false, std::nullopt},
        {"Klassisch", trf, players, "klassisch", false, std::nullopt},
        {"FIDE with the list", trf, "", "fide", true, std::nullopt},
        {"without a date", dateless, datelessPlayers, "wo-2026", false, "2081"},
    };
    // A TRF without DWZ but with Elo: the notice names what would supply the ratings.
    {
        turnier::Session session;
        session.OpenTrf(trf);
        const std::vector<std::string> notices = session.Notices();
        EXPECT_NE(std::find_if(notices.begin(), notices.end(),
                               [](const std::string& n) {
                                   return n.starts_with("Keine Wertungszahlen") &&
                                          n.ends_with(
                                              "; die Turnierdatei hat Elo-Zahlen: nach "
                                              "FIDE-Elo wertet --regeln fide (im Fenster "
                                              "„Regelwerk“)");
                               }),
                  notices.end());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = {c.trf};
        turnier::Session session;
        session.OpenTrf(c.trf);
        if (!c.players.empty()) {
            arguments.insert(arguments.end(), {"--players", c.players});
            session.OpenPlayers(c.players);
        }
        if (c.rules) {
            arguments.insert(arguments.end(), {"--rules", *c.rules});
            session.SetRules(*pavona::RuleSetByKey(*c.rules));
        }
        std::vector<std::string> notices;
        if (c.lists) {
            arguments.insert(arguments.end(), {"--db", database});
            notices = session.FillFromLists(database).notices;
        } else {
            arguments.emplace_back("--ohne-liste");
        }
        const auto asCsv = RunProgram([&] {
            auto a = arguments;
            a.insert(a.end(), {"--format", "csv"});
            return a;
        }());
        ASSERT_EQ(asCsv.status, 0) << asCsv.err;
        EXPECT_EQ(session.Csv(), asCsv.out);
        // The notices the window shows are the command line's, word for word.
        for (const std::string& n : session.Notices()) {
            notices.push_back(n);
        }
        std::string hints;
        for (const std::string& n : notices) {
            hints += "pavona-auswertung: Hinweis: " + n + "\n";
        }
        EXPECT_EQ(asCsv.err, hints);
        arguments.insert(arguments.end(), {"--format", "json"});
        const auto asJson = RunProgram(arguments);
        ASSERT_EQ(asJson.status, 0) << asJson.err;
        EXPECT_EQ(session.Json(), asJson.out);
        if (c.brandtNew) {
            const CsvTable table(session.Csv());
            EXPECT_EQ(table("Brandt, Bernd", "Alter"), "23");
            EXPECT_EQ(table("Brandt, Bernd", "K"), "32,0");
            EXPECT_EQ(table("Brandt, Bernd", "Neu"), *c.brandtNew);
        }
    }
}

}  // namespace
