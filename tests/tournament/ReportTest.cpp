// The report's three formats, from the files through the pipeline as both programs take it.
#include "tournament/Report.h"

#include <gtest/gtest.h>

#include "base/Errors.h"
#include "base/Text.h"
#include "tests/tournament/Data.h"
#include "tournament/Evaluation.h"

namespace pavona::tournament {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The report for a command line's words: the tournament file, "-p" players file, "--rules" key,
// "--lift", "--format" text, csv or json; fixture names as "@name". Without the rating lists.
Outcome RunProgram(const std::vector<std::string>& words) {
    std::string trf;
    std::string players;
    EvaluationOptions options;
    ReportFormat format = ReportFormat::Text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const auto path = [](const std::string& name) {
            return name.starts_with("@") ? testing::DataPath(name.substr(1)) : name;
        };
        if (w == "-p") {
            players = path(words.at(++i));
        } else if (w == "--lift") {
            options.lift = true;
        } else if (w == "--rules") {
            options.rules = RuleSetByKey(words.at(++i));
        } else if (w == "--format") {
            const std::string& f = words.at(++i);
            format = f == "csv" ? ReportFormat::Csv : f == "json" ? ReportFormat::Json : format;
        } else {
            trf = path(w);
        }
    }
    Outcome o;
    try {
        const Evaluation e = EvaluateFiles(trf, players, options);
        for (const std::string& notice : e.notices) {
            o.err += notice + "\n";
        }
        o.out = FormatReport(format, ReportOf(e));
        o.status = 0;
    } catch (const Error& e) {
        o.err += e.what();
        o.status = 2;
    }
    return o;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The character that covers the given terminal column (from 1) of a UTF-8 line.
std::string AtDisplayColumn(const std::string& line, int column) {
    int width = 0;
    for (std::size_t b = 0; b < line.size();) {
        std::size_t n = 1;
        while (b + n < line.size() && (static_cast<unsigned char>(line[b + n]) & 0xC0) == 0x80) {
            ++n;
        }
        width += base::DisplayWidth(line.substr(b, n));
        if (width >= column) {
            return line.substr(b, n);
        }
        b += n;
    }
    return {};
}

// Names with umlauts, "ß" and "ø" take one column each: every row's new rating ends in the
// column where the header's "Neu" ends.
TEST(Output, TextTableIsAlignedByDisplayWidth) {
    const auto o = RunProgram({"@round-robin.trf", "-p", "@round-robin.csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    const auto lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 15u) << o.out;
    EXPECT_EQ(lines[0], "Vereinsmeisterschaft Gruppe A");
    EXPECT_EQ(lines[5], "Regeln:  DWZ bis 7.6.2026, nach dem letzten Tag 06.03.2026") << lines[5];
    const std::string& header = lines[8];
    const int neuEnd = base::DisplayWidth(header.substr(0, header.find("Neu") + 3));
    for (std::size_t i = 9; i < 15; ++i) {
        for (int back = 0; back < 4; ++back) {
            const std::string c = AtDisplayColumn(lines[i], neuEnd - back);
            EXPECT_TRUE(c.size() == 1 && c[0] >= '0' && c[0] <= '9') << lines[i];
        }
        EXPECT_EQ(AtDisplayColumn(lines[i], neuEnd + 1), " ") << lines[i];
        EXPECT_EQ(AtDisplayColumn(lines[i], neuEnd - 4), " ") << lines[i];
    }
    EXPECT_NE(o.out.find("Müller, Jürgen"), std::string::npos);
}

TEST(Output, JsonEscapesAndCarriesTheParts) {
    const testing::ScratchDir dir;
    // The same width as the name it replaces, so that the columns stay.
    const std::string name = "Hansen \"Holle\" \\H";
    std::string trf = testing::ReadData("worked-2026.trf");
    trf.replace(trf.find("Hansen, Holger   "), 17, name);
    std::string csv = testing::ReadData("worked.csv");
    csv.replace(csv.find("Hansen, Holger"), 14, "\"Hansen \"\"Holle\"\" \\H\"");
    const auto o =
        RunProgram({dir.Write("q.trf", trf), "-p", dir.Write("q.csv", csv), "--format", "json"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"name\": \"Hansen \\\"Holle\\\" \\\\H\""), std::string::npos)
        << o.out.substr(0, 2000);
    // H's parts: K0 28, b = (1300 + 800) / 2400 = 0.875, K 24.5, new rating 1292.
    EXPECT_NE(o.out.find("\"k0\": 28"), std::string::npos);
    EXPECT_NE(o.out.find("\"b\": 0.875"), std::string::npos);
    EXPECT_NE(o.out.find("\"value\": 24.5"), std::string::npos);
    EXPECT_NE(o.out.find("\"newRating\": 1292"), std::string::npos);
    EXPECT_NE(o.out.find("\"performance\": null"), std::string::npos);  // one-game opponents
    // Exactly WO 2026's parts: none of the rules until 7 June 2026; the cap did not cut.
    for (const char* classic : {"\"e0\"", "\"fB\"", "\"sBr\""}) {
        EXPECT_EQ(o.out.find(classic), std::string::npos) << classic;
    }
    EXPECT_NE(o.out.find("\"cap\": null"), std::string::npos);
}

TEST(Output, CsvQuotesWhatNeedsIt) {
    const auto o = RunProgram({"@swiss-byes.trf", "-p", "@swiss-byes.csv", "--format", "csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_TRUE(o.out.starts_with("\xEF\xBB\xBFTurnier;Schnellturnier mit Freilosen\r\n"));
    EXPECT_NE(
        o.out.find("\r\n\r\nNr;Name;FIDE-ID;Alt;Index;Alter;Partien;Punkte;Erwartet;Schnitt;K;"),
        std::string::npos);
    EXPECT_NE(o.out.find("\r\n1;Adler, Anton;24700001;1990;12;56;3;2,5;"), std::string::npos)
        << o.out;
}

// Each rated player's index and age as evaluated, with their sources; a value from neither file
// is the default and marked in the text. H without index (1, so K0 60), B without birth year
// (26): the worked values change, and the report says why.
TEST(Output, IndexAndAgeWithTheirSources) {
    const testing::ScratchDir dir;
    std::string csv = testing::ReadData("worked.csv");
    csv.replace(csv.find("1300;77;1960"), 12, "1300;;1960");
    csv.replace(csv.find("2100;55;2004"), 12, "2100;55;");
    const std::string trf = testing::DataPath("worked-2026.trf");
    const std::string players = dir.Write("p.csv", csv);
    const testing::CsvTable t(RunProgram({trf, "-p", players, "--format", "csv"}).out);
    struct Case {
        std::string player, column, value;
    };
    const std::vector<Case> cases = {
        {"Hansen, Holger", "Index", "1"},
        {"Hansen, Holger", "Quelle Index", "Vorgabe"},
        {"Hansen, Holger", "Alter", "66"},
        {"Hansen, Holger", "Quelle Alter", "Spielerdatei"},
        {"Hansen, Holger", "Quelle Alt", "Spielerdatei"},
        {"Brandt, Bernd", "Index", "55"},
        {"Brandt, Bernd", "Quelle Index", "Spielerdatei"},
        {"Brandt, Bernd", "Alter", "26"},
        {"Brandt, Bernd", "Quelle Alter", "Vorgabe"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t(c.player, c.column), c.value) << c.player << " " << c.column;
    }
    const auto text = RunProgram({trf, "-p", players});
    ASSERT_EQ(text.status, 0);
    const auto row = [&](const std::string& name) {
        const std::size_t at = text.out.find(name);
        return at == std::string::npos ? "" : text.out.substr(at, text.out.find('\n', at) - at);
    };
    EXPECT_NE(row("Hansen, Holger").find("1300      1*     66 "), std::string::npos)
        << row("Hansen, Holger");
    EXPECT_NE(row("Brandt, Bernd").find("2100     55      26*"), std::string::npos)
        << row("Brandt, Bernd");
    EXPECT_NE(
        text.out.find(
            "\n* nicht in den Dateien; es gilt die Vorgabe der Auswertung (siehe die Hinweise)\n"),
        std::string::npos);

    // TRF26: the DWZ from the "GER" records and the birth year from the player lines.
    const testing::CsvTable trf26(
        RunProgram({"@worked-trf26.trf", "-p", "@worked-trf26.csv", "--format", "csv"}).out);
    EXPECT_EQ(trf26("Hansen, Holger", "Quelle Alt"), "Turnierdatei");
    EXPECT_EQ(trf26("Hansen, Holger", "Quelle Alter"), "Turnierdatei");
    EXPECT_EQ(trf26("Hansen, Holger", "Quelle Index"), "Spielerdatei");
    // New players: no index or age shown, the rules do not use them.
    const testing::CsvTable fresh(
        RunProgram({"@new-players.trf", "-p", "@new-players.csv", "--format", "csv"}).out);
    EXPECT_EQ(fresh("Neu, Nora", "Index"), "");
    EXPECT_EQ(fresh("Neu, Nora", "Quelle Index"), "");
}

// The head: the tournament's data, its games by what became of them, the rule set and how it was
// chosen. The fixture's 9 played games, 3 forfeits (one double), 2 games of less than one move
// and 4 byes, counted by hand.
TEST(Output, HeadCarriesTheTournamentsData) {
    const auto text = RunProgram({"@swiss-byes.trf", "-p", "@swiss-byes.csv"});
    ASSERT_EQ(text.status, 0) << text.err;
    const auto lines = Lines(text.out);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
              (std::vector<std::string>{
                  "Schnellturnier mit Freilosen",
                  "Termin:  03.10.2026 bis 04.10.2026",
                  "Runden:  4",
                  "Partien: 9 gewertet; nicht gewertet: 3 kampflos, 2 unter einem Zug; Runden ohne "
                  "Partie: 4 spielfrei oder Freilos",
                  "Regeln:  DWZ ab 8.6.2026, nach dem letzten Tag 04.10.2026",
                  "Spieler: 8",
                  "",
              }));

    const testing::CsvTable t(RunProgram({"@swiss-byes.trf", "-p", "@swiss-byes.csv", "--rules",
                                          "wo-bis-2026", "--lift", "--format", "csv"})
                                  .out);
    const std::vector<std::pair<std::string, std::string>> head = {
        {"Turnier", "Schnellturnier mit Freilosen"},
        {"Beginn", "03.10.2026"},
        {"Ende", "04.10.2026"},
        {"Letzte Runde", ""},
        {"Runden", "4"},
        {"Gewertete Partien", "9"},
        {"Nicht gewertet: kampflos", "3"},
        {"Nicht gewertet: unter einem Zug", "2"},
        {"Ohne Partie: spielfrei oder Freilos", "4"},
        {"Regelwerk", "DWZ bis 7.6.2026;wo-bis-2026"},
        {"Regelwerk gewählt", "mit --rules"},
        {"Wertungszahlen angehoben", "ja"},
        {"Spieler", "8"},
    };
    for (const auto& [name, value] : head) {
        EXPECT_EQ(t.Head(name), value) << name;
    }
    EXPECT_EQ(t.size(), 8u);
}

// JSON: a new player's start value Rp beside his iteration's result; the sources by key.
// Nora: 2.5 of 5 against 1500, Rp = 1500 + D(0.5) = 1500.
TEST(Output, JsonCarriesTheStartValueAndTheSources) {
    const auto o = RunProgram({"@new-players.trf", "-p", "@new-players.csv", "--format", "json"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::size_t nora = o.out.find("\"name\": \"Neu, Nora\"");
    const std::size_t nils = o.out.find("\"name\": \"Neumann, Nils\"");
    const std::size_t paul = o.out.find("\"name\": \"Paul1, Peter\"");
    ASSERT_TRUE(nora != std::string::npos && nils != std::string::npos &&
                paul != std::string::npos);
    const std::string noraPart = o.out.substr(nora, nils - nora);
    const std::string paulPart = o.out.substr(paul, o.out.find("Paul2", paul) - paul);
    EXPECT_NE(noraPart.find("\"startValue\": 1500,"), std::string::npos) << noraPart;
    EXPECT_NE(noraPart.find("\"performance\": 1500,"), std::string::npos);
    EXPECT_NE(noraPart.find("\"newRating\": 1540,"), std::string::npos);
    EXPECT_NE(paulPart.find("\"startValue\": null,"), std::string::npos);
    EXPECT_NE(paulPart.find("\"dwz\": \"playersFile\""), std::string::npos) << paulPart;
    EXPECT_NE(paulPart.find("\"index\": \"playersFile\""), std::string::npos);
    EXPECT_NE(paulPart.find("\"age\": 41,"), std::string::npos);
    EXPECT_NE(o.out.find("\"place\": \"Musterstadt\""), std::string::npos);
    EXPECT_NE(o.out.find("\"chosen\": \"lastDay\""), std::string::npos);
}

}  // namespace
}  // namespace pavona::tournament
