// The one pipeline: the rule set and the year where the file names no day, notices before a
// strict refusal.
#include "tournament/Evaluation.h"

#include <gtest/gtest.h>

#include "base/Errors.h"
#include "tests/tournament/Data.h"

namespace pavona::tournament {
namespace {

// The example of the regulations without 042, 052 and 132: no last day.
struct Dateless : ::testing::Test {
    testing::ScratchDir dir;
    std::string trf;
    std::string players = testing::DataPath("worked.csv");

    // The day-bearing lines are dropped by their three-character prefix, and every other line is
    // kept in its order, so the tests differ from the worked example only in the missing dates.
    void SetUp() override {
        std::string text;
        for (const std::string& line : Lines(testing::ReadData("worked-2026.trf"))) {
            if (!line.starts_with("042") && !line.starts_with("052") && !line.starts_with("132")) {
                text += line + "\n";
            }
        }
        trf = dir.Write("t.trf", text);
    }

    // Cuts at each newline and leaves it out of the piece. A closing newline adds no empty last
    // line, and empty text gives no lines at all.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
            // Without a further newline find returns npos, which min brings down to the text's
            // size. For "ab\nc" the ends are 2 and 4, so start goes 0, 3, 5 and the loop stops.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    // Results carry no name here, so the player is found in the assembled tournament and his index
    // is used for the results, which stand in the same order.
    static const TournamentPlayerResult& Brandt(const Evaluation& e) {
        const auto& players = e.assembled.tournament.players;
        for (std::size_t i = 0; i < players.size(); ++i) {
            if (players[i].name == "Brandt, Bernd") {
                return e.result.players.at(i);
            }
        }
        throw std::runtime_error("no Brandt");
    }
};

// Brandt, born 2004, 2100-55, 2.5 of 5 against 1898 (We 3.088): his age and with it his K come
// from the year given.
TEST_F(Dateless, AgesCountByTheYearGiven) {
    // With 2.5 - 3.088 = -0.588, a K of 32 gives -18.8 and so 2081, while a K of 25 gives -14.7
    // and so 2085. The ages are the year less 2004.
    const struct {
        int year;
        int age;
        double k;
        int newRating;
    } cases[] = {{2027, 23, 32.0, 2081}, {2030, 26, 25.0, 2085}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        EvaluationOptions options;
        options.rules = RuleSetId::Wo2026;
        options.year = c.year;
        const Evaluation e = EvaluateFiles(trf, players, options);
        const TournamentPlayerResult& b = Brandt(e);
        EXPECT_EQ(b.age, c.age);
        ASSERT_TRUE(b.result.coefficient);
        EXPECT_DOUBLE_EQ(b.result.coefficient->value, c.k);
        EXPECT_EQ(b.result.newRating, c.newRating);
    }
}

TEST_F(Dateless, RulesNamedOrChosenOrRefused) {
    EvaluationOptions options;
    try {
        EvaluateFiles(trf, players, options);
        ADD_FAILURE() << "no refusal";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  trf +
                      ": die Datei nennt keinen letzten Turniertag (weder Zeile 052 noch "
                      "Rundendaten in 132); die Regeln bitte mit --regeln angeben");
    }
    // The same options now carry a rule set for undated files only, while options.rules stays
    // unset. It counts as named, not as chosen by date.
    options.undated = RuleSetId::FideElo;
    const Evaluation e = EvaluateFiles(trf, players, options);
    EXPECT_EQ(e.rules, RuleSetId::FideElo);
    EXPECT_FALSE(e.rulesByDate);
    EXPECT_TRUE(e.rulesNamed);
}

// Strict: the notices reach the caller, then the refusal; nothing is evaluated.
TEST_F(Dateless, StrictRefusesAfterTheNotices) {
    EvaluationOptions options;
    options.rules = RuleSetId::Wo2026;
    options.strict = true;
    std::vector<std::string> seen;
    // The notices are copied out in the callback because the call ends in an exception and returns
    // no Evaluation to read them from.
    options.prepared = [&](const Evaluation& e) { seen = e.notices; };
    EXPECT_THROW(
        {
            try {
                EvaluateFiles(trf, players, options);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "wegen --streng keine Auswertung (1 Meldung)");
                // Rethrown so that EXPECT_THROW still sees the Error after its text was checked.
                throw;
            }
        },
        Error);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0],
              "Kein Turnierdatum (weder 132 noch 052): das Alter zählt nach dem "
              "laufenden Jahr");
}

}  // namespace
}  // namespace pavona::tournament
