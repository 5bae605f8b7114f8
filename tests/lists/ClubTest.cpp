// The club's list from invented snapshots: ranks, changes, leavers, passive members, a member of
// two of the club's codes, and what each format shows of it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "lists/Club.h"
#include "lists/ClubFormats.h"
#include "tests/lists/ListFiles.h"

namespace pavona::lists {
namespace {

// Derives the rest from the digits of personId: "NU07" gives membership 1007, ID C0505-1007 and
// birth year 1977. The ID needs two characters and then a number, or std::stoi throws. One person
// under two codes gets the same membership number but two IDs, as C0505-1006 and C0506-1006 for
// Franz.
Player Member(std::string personId, std::string name, std::optional<int> dwz,
              std::optional<int> index = {}, std::optional<int> elo = {}, bool active = true,
              std::string code = "C0505") {
    Player p;
    p.personId = std::move(personId);
    p.name = std::move(name);
    p.clubCode = std::move(code);
    p.membership = std::to_string(1000 + std::stoi(p.personId.substr(2)));
    p.id = p.clubCode + "-" + p.membership;
    p.dwz = dwz;
    p.index = index;
    p.elo = elo;
    p.active = active;
    p.birthYear = 1970 + std::stoi(p.personId.substr(2));
    // The week goes with the DWZ, so a member without a rating has no evaluation either.
    p.lastEvaluationWeek = dwz ? std::optional(202623) : std::nullopt;
    return p;
}

// June: six people; September: one left, three came, one got his first DWZ. Franz is a member
// under both of the club's codes, passive under one.
std::vector<ClubSnapshot> TwoSnapshots() {
    // Franz's active row stands before his passive one here and after it in September, so choosing
    // the active one cannot rest on the order of the rows.
    ClubSnapshot june{
        "2026-06-01",
        {Member("NU01", "Albers, Anna", 1800, 40, 1850), Member("NU02", "Brandt, Bernd", 1650, 20),
         Member("NU03", "Conrad, Carla", {}), Member("NU04", "Dorn, Dieter", 1500, 12),
         Member("NU05", "Engel, Emil", 1400, 8, {}, false),
         Member("NU06", "Falk, Franz", 1700, 30, {}, true, "C0506"),
         Member("NU06", "Falk, Franz", 1700, 30, {}, false)}};
    // Four members have 1700, to be told apart by Elo: 1900 and 1750, then two without. Jahn
    // stands before Igel on purpose of the check: only sorting by name can put Igel first.
    ClubSnapshot september{
        "2026-09-15",
        {Member("NU01", "Albers, Anna", 1812, 41, 1850), Member("NU02", "Brandt, Bernd", 1650, 21),
         Member("NU03", "Conrad, Carla", 1320, 1),
         Member("NU05", "Engel, Emil", 1400, 8, {}, false),
         Member("NU06", "Falk, Franz", 1690, 31, {}, false),
         Member("NU06", "Falk, Franz", 1690, 31, {}, true, "C0506"),
         Member("NU07", "Groß, Gerd", 1700, 50, 1900),
         Member("NU08", "Huber, Hanna", 1700, 9, 1750), Member("NU10", "Jahn, Jörg", 1700, 3),
         Member("NU09", "Igel, Ida", 1700, 5)}};
    // The titles are set by position: back() is Igel and entries[6] is Groß. Rows added or moved
    // above shift them to someone else.
    september.entries.back().title = "WFM";
    september.entries[6].title = "FM";
    return {september, june};  // any order
}

// Builds the list anew from the same data, so two calls with the same argument can be compared
// with each other. The "&" in the name gives the HTML test something to escape.
ClubList Club(bool passive = false) {
    return MakeClubList({"C0505", "C0506"}, "SF Nord & Süd", TwoSnapshots(), passive);
}

TEST(ClubListTest, RanksMembersByDwzThenEloThenNameWithTheirChange) {
    const ClubList list = Club();
    EXPECT_EQ(list.listDate, "2026-09-15");
    EXPECT_EQ(list.previousDate, "2026-06-01");
    // By DWZ: 1812, four times 1700, 1690, 1650, 1320. Within the 1700s Groß (Elo 1900) comes
    // before Huber (1750), and those without an Elo follow by name.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Albers, Anna", "+12"}, {"Groß, Gerd", "neu"},         {"Huber, Hanna", "neu"},
        {"Igel, Ida", "neu"},    {"Jahn, Jörg", "neu"},         {"Falk, Franz", "-10"},
        {"Brandt, Bernd", "±0"}, {"Conrad, Carla", "erste DWZ"}};
    // ASSERT, since the loop indexes members by the size of expected and would read past the end
    // of a shorter list.
    ASSERT_EQ(list.members.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        // Ranks run on without sharing: the four members with 1700 have 2, 3, 4 and 5.
        EXPECT_EQ(list.members[i].rank, static_cast<int>(i) + 1);
        EXPECT_EQ(list.members[i].entry.name, expected[i].first);
        EXPECT_EQ(ChangeText(list.members[i]), expected[i].second);
    }
    // Franz once, by his active membership.
    EXPECT_EQ(list.members[5].entry.clubCode, "C0506");
    EXPECT_TRUE(list.members[5].entry.active);
    // Dorn alone has no row in September. Franz's two rows must not make him a leaver under either
    // code.
    ASSERT_EQ(list.leavers.size(), 1u);
    EXPECT_EQ(list.leavers[0].name, "Dorn, Dieter");
}

TEST(ClubListTest, PassiveMembersOnlyWhenAskedAndAfterTheActiveOnes) {
    const ClubList list = Club(true);
    // September has 10 rows for 9 people: the eight active ones and Engel. Franz's passive row
    // adds no second line for him.
    ASSERT_EQ(list.members.size(), 9u);
    // His 1400 is above Conrad's 1320, so by DWZ alone he would not be last.
    EXPECT_EQ(list.members.back().entry.name, "Engel, Emil");
    EXPECT_EQ(list.members.back().rank, 9);
    EXPECT_EQ(ChangeText(list.members.back()), "±0");
    // The loop binds to a member of the temporary ClubList, which keeps the whole list alive until
    // the loop ends. Going through a function that returns a reference would not ensure that.
    for (const ClubMember& m : Club(false).members) {
        EXPECT_TRUE(m.entry.active) << m.entry.name;
    }
}

TEST(ClubListTest, HistoryAveragesTheMembersShownAndFollowsEachMember) {
    const ClubList list = Club();
    ASSERT_EQ(list.history.size(), 2u);
    // June: Anna, Bernd, Carla (no DWZ), Dieter, Franz; Emil is passive.
    EXPECT_EQ(list.history[0].members, 5);
    // Conrad counts as a member but not as rated, so the average below divides by 4 and not by 5.
    EXPECT_EQ(list.history[0].rated, 4);
    // 6650 / 4 = 1662.5, which the CSV test expects as "1662,5". Comparing exactly is fine, as a
    // half has an exact binary form.
    EXPECT_DOUBLE_EQ(*list.history[0].averageDwz, (1800 + 1650 + 1500 + 1700) / 4.0);
    EXPECT_EQ(list.history[1].members, 8);
    // 13272 / 8 = 1659. Franz goes in once with his 1690, although he has two rows.
    EXPECT_DOUBLE_EQ(*list.history[1].averageDwz, (1812 + 1650 + 1320 + 1690 + 1700 * 4) / 8.0);
    // One place for each snapshot, the oldest first, although TwoSnapshots returns September
    // before June. A snapshot without the member leaves an empty place, so that the places of
    // different members match.
    EXPECT_EQ(list.members[0].history, (std::vector<std::optional<int>>{1800, 1812}));
    EXPECT_EQ(list.members[1].history, (std::vector<std::optional<int>>{{}, 1700}));
}

TEST(ClubListTest, ComparesWithTheLastSnapshotThatHeldTheMember) {
    // Away in the middle snapshot: compared with the first, and no leaver in the last.
    std::vector<ClubSnapshot> s = {
        {"2026-01-01",
         {Member("NU01", "Albers, Anna", 1800), Member("NU02", "Brandt, Bernd", 1600)}},
        {"2026-03-01", {Member("NU02", "Brandt, Bernd", 1610)}},
        {"2026-05-01",
         {Member("NU01", "Albers, Anna", 1790), Member("NU02", "Brandt, Bernd", 1610)}}};
    const ClubList list = MakeClubList({"C0505"}, "", s, false);
    ASSERT_EQ(list.members.size(), 2u);
    // 1790 against 1800 from January, as March has no row for her. Treating the gap as a new entry
    // would give "neu" instead.
    EXPECT_EQ(ChangeText(list.members[0]), "-10");
    EXPECT_EQ(list.members[0].previousDate, "2026-01-01");
    // The gap in March stays an empty place; closing it would put the 1800 under the wrong date.
    EXPECT_EQ(list.members[0].history, (std::vector<std::optional<int>>{1800, {}, 1790}));
    EXPECT_TRUE(list.leavers.empty());
    // One snapshot alone: nothing to compare with, nobody is "neu".
    const ClubList single = MakeClubList({"C0505"}, "", {s[0]}, false);
    // An empty text differs from "±0", which says that there was a comparison and nothing changed.
    EXPECT_EQ(ChangeText(single.members[0]), "");
    EXPECT_TRUE(single.previousDate.empty());
}

TEST(ClubListTest, WithoutPersonIdsMembersAreKnownByClubAndNumber) {
    // The older lists: no ID of the person; the number's leading zeros may differ.
    const auto old = [](std::string number, std::string name, int dwz) {
        // personId and id stay empty, so what is left to know a member by is the club code with
        // the number.
        Player p;
        p.clubCode = "C0505";
        p.membership = std::move(number);
        p.name = std::move(name);
        p.dwz = dwz;
        return p;
    };
    const ClubList list = MakeClubList(
        {"C0505"}, "",
        {{"2025-01-01", {old("0044", "Albers, Anna", 1800), old("7", "Brandt, Bernd", 1600)}},
         {"2025-04-01", {old("44", "Albers, Anna", 1790), old("8", "Brandt, Bernd", 1600)}}},
        false);
    // "0044" and "44" are the same number, so Anna is compared: 1790 - 1800 = -10. Bernd's name
    // and DWZ are the same in both lists, yet 7 and 8 make him two members, one gone and one new.
    ASSERT_EQ(list.members.size(), 2u);
    EXPECT_EQ(ChangeText(list.members[0]), "-10");
    EXPECT_EQ(ChangeText(list.members[1]), "neu");  // another number: another member
    ASSERT_EQ(list.leavers.size(), 1u);
    EXPECT_EQ(list.leavers[0].membership, "7");
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

TEST(ClubFormatsTest, TextShowsEveryMemberTheLeaversTheSourceAndTheConsent) {
    const std::string text = FormatClubText(Club());
    EXPECT_TRUE(Contains(text, "Vereinsliste SF Nord & Süd (C0505, C0506)\n")) << text;
    EXPECT_TRUE(
        Contains(text, "DWZ-Liste vom 15.09.2026; Änderungen seit der Liste vom 01.06.2026"));
    EXPECT_TRUE(
        Contains(text, "   1  Albers, Anna     1812-41     1850  1971  23/2026        +12\n"))
        << text;
    EXPECT_TRUE(Contains(text, "Ausgetreten seit der Liste vom 01.06.2026\nName"));
    EXPECT_TRUE(
        Contains(text, "   2  Groß, Gerd       1700-50  FM 1900  1977  23/2026        neu\n"));
    EXPECT_TRUE(Contains(text, "Dorn, Dieter"));
    // SourceLine gets a second list from Club(), which equals the first, so the text must hold
    // exactly the same line.
    EXPECT_TRUE(Contains(text, SourceLine(Club())));
    EXPECT_TRUE(Contains(text, ConsentNote()));
}

TEST(ClubFormatsTest, CsvAsTheOtherProgramsWriteIt) {
    // The file opens with the byte order mark and two lines on the club, so the column heads do
    // not come first. A new member has nothing to be compared with, hence the empty field after
    // "neu" in Igel's line.
    const std::string csv = FormatClubCsv(Club());
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFVerein;SF Nord & Süd\r\nZPS;C0505;C0506\r\n"));
    EXPECT_TRUE(Contains(csv,
                         "\r\nRang;Name;Status;DWZ;Index;Elo;Titel;Geburtsjahr;Letzte "
                         "Auswertung;Änderung;Verglichen mit;ID;Personen-ID\r\n"
                         "1;Albers, Anna;aktiv;1812;41;1850;;1971;23/2026;+12;01.06.2026;"
                         "C0505-1001;NU01\r\n"));
    EXPECT_TRUE(
        Contains(csv, "\r\n4;Igel, Ida;aktiv;1700;5;;WFM;1979;23/2026;neu;;C0505-1009;NU09\r\n"));
    EXPECT_TRUE(
        Contains(csv, "\r\n01.06.2026;Dorn, Dieter;aktiv;1500;12;;1974;C0505-1004;NU04;\r\n"));
    // Date, members, rated members and average, the last with a decimal comma: 6650 / 4 as 1662,5.
    EXPECT_TRUE(Contains(csv, "\r\n01.06.2026;5;4;1662,5\r\n"));
    // The first line feed has to be the second half of the first CR LF. A bare line feed before it
    // would make the left side smaller.
    EXPECT_EQ(csv.find('\n'), csv.find("\r\n") + 1);
}

TEST(ClubFormatsTest, JsonCarriesChangesAndHistory) {
    const std::string json = FormatClubJson(Club());
    EXPECT_TRUE(Contains(json, "\"codes\": [\n      \"C0505\",\n      \"C0506\"\n    ]"));
    // The change is given as a kind, a number and the text shown, so a reader of the JSON need not
    // take "+12" apart.
    EXPECT_TRUE(Contains(json,
                         "\"change\": \"difference\",\n      \"difference\": 12,\n      "
                         "\"changeText\": \"+12\""))
        << json;
    EXPECT_TRUE(Contains(json, "\"change\": \"firstRating\""));
    // Someone who joined in September has null for June, not a shorter array, so the places still
    // go with the snapshots.
    EXPECT_TRUE(Contains(json, "\"history\": [\n        null,\n        1700\n      ]"));
    EXPECT_TRUE(Contains(json, "\"leavers\": [\n    {\n      \"name\": \"Dorn, Dieter\""));
}

TEST(ClubFormatsTest, PageIsSelfContainedAndHoldsEveryRow) {
    const ClubList list = Club();
    const std::string html = FormatClubHtml(list);
    EXPECT_TRUE(
        html.starts_with("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">"));
    // Each of these could fetch something from elsewhere. "http" is searched in the whole page, so
    // an address in plain text or in a namespace attribute fails as well.
    for (const std::string_view outside : {"<script", "src=", "href=", "http", "url(", "@import"}) {
        EXPECT_FALSE(Contains(html, outside)) << outside;
    }
    // The "&" of the club's name has to arrive as &amp;.
    EXPECT_TRUE(Contains(html, "<h1>Vereinsliste SF Nord &amp; Süd (C0505, C0506)</h1>"));
    EXPECT_TRUE(Contains(html, "<svg viewBox="));
    for (const ClubMember& m : list.members) {
        SCOPED_TRACE(m.entry.name);
        EXPECT_TRUE(Contains(html, "<tr><td class=\"z\">" + std::to_string(m.rank) +
                                       "</td><td class=\"name\">" + m.entry.name + "</td>"));
    }
    EXPECT_TRUE(Contains(html, "<td class=\"z plus\">+12</td></tr>"));
    EXPECT_TRUE(Contains(html, "<td class=\"z neu\">erste DWZ</td></tr>"));
    // True for exactly one occurrence. The second search starts one character after the first hit,
    // and a text that is missing gives false too.
    const auto once = [&](const std::string& text) {
        const auto first = html.find(text);
        return first != std::string::npos && html.find(text, first + 1) == std::string::npos;
    };
    EXPECT_TRUE(once(ConsentNote()));
    EXPECT_TRUE(once(SourceLine(list)));
}

TEST(ClubFormatsTest, PdfReadsBackAsTheTable) {
    testing::Scratch scratch;
    ClubList list = Club();
    // Enough members for a second page.
    for (int i = 0; i < 80; ++i) {
        // A copy of the last member, at first Conrad, so the added rows show her "erste DWZ" as
        // well. Being a copy and not a reference, it survives push_back moving the vector.
        ClubMember m = list.members.back();
        // There are 8 members at the start, so the new ranks run from 9 to 88.
        m.rank = static_cast<int>(list.members.size()) + 1;
        m.entry.name = "Zander, Zoë " + std::to_string(i);
        list.members.push_back(m);
    }
    list.members[1].entry.name = "Łukasiewicz, Bożena";
    const auto pdf = scratch.Write("liste.pdf", FormatClubPdf(list));
    const auto text = scratch.Path("liste.txt");
    const std::string command = "pdftotext -layout " + pdf.string() + " " + text.string();
    // Without the tool the test is skipped and not failed. The PDF has been produced by then, so
    // an exception while writing it would still show.
    if (std::system("command -v pdftotext >/dev/null") != 0) {
        GTEST_SKIP() << "pdftotext (poppler-utils) fehlt";
    }
    // Without this check a failed conversion would appear further down as missing text.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string read = scratch.Read(text);
    EXPECT_TRUE(Contains(read, "Vereinsliste SF Nord & Süd (C0505, C0506)")) << read;
    // The last of the 80 added rows: the table must not stop at the end of a page.
    EXPECT_TRUE(Contains(read, "Zander, Zoë 79"));
    // Beyond Windows-1252 the standard fonts have no letter: the base letter, not "?".
    EXPECT_TRUE(Contains(read, "Lukasiewicz, Bozena"));
    EXPECT_TRUE(Contains(read, "\f"));  // a second page
    EXPECT_TRUE(Contains(read, "erste DWZ"));
    EXPECT_TRUE(Contains(read, "Zustimmung des Deutschen Schachbunds"));
}

}  // namespace
}  // namespace pavona::lists
