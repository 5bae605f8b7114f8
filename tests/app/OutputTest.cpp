// The three output formats.
#include "app/auswertung/Output.h"

#include <gtest/gtest.h>

#include "tests/app/Helpers.h"
#include "tournament/Text.h"

namespace pavona::auswertung {
namespace {

using testing::RunProgram;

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
        width += DisplayWidth(line.substr(b, n));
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
    ASSERT_EQ(lines.size(), 10u) << o.out;
    EXPECT_EQ(lines[0], "Vereinsmeisterschaft Gruppe A");
    EXPECT_EQ(lines[1], "letzter Tag 06.03.2026 · DWZ bis 7.6.2026 · 6 Spieler") << lines[1];
    const std::string& header = lines[3];
    const int neuEnd = DisplayWidth(header.substr(0, header.find("Neu") + 3));
    for (std::size_t i = 4; i < 10; ++i) {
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
    ASSERT_TRUE(
        o.out.starts_with("\xEF\xBB\xBFNr;Name;FIDE-ID;Alt;Partien;Punkte;Erwartet;Schnitt;K;"));
    EXPECT_NE(o.out.find("\r\n1;Adler, Anton;24700001;1990;3;2,5;"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace pavona::auswertung
